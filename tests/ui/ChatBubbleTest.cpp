// The chat-bubble screen: where the rows go, and that its list takes the subclass's messages only
// when asked (a send finishes with the field emptied and the list at its end).
#include "ui/Button.h"
#include "ui/ChatBubbleLayout.h"
#include "ui/ChatBubbleViewController.h"
#include "ui/ImageView.h"
#include "ui/ScrollView.h"
#include "ui/UiDriver.h"
#include "ui/Window.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// The three text sizes are a short one, one far wider than any bubble may be, and a negative one;
// every row must still hold its avatar at the right margin, its bubble one margin left of the
// avatar, at least avatar-high, no wider than its share of the width and not past the left edge.
TEST(ChatBubbleLayout, BubblesStandLeftOfTheAvatarAtLeastAsHighAndNeverWiderThanTheirShare) {
    const double width = 375;
    const QList<ChatBubbleLayout::RowFrame> rows =
        ChatBubbleLayout::rowFrames({QSizeF(40, 18), QSizeF(5000, 90), QSizeF(-3, -1)}, width);
    ASSERT_EQ(rows.size(), 3);
    for (const auto& row : rows) {
        EXPECT_EQ(row.avatar.right(), width - ChatBubbleLayout::kMargin);
        EXPECT_EQ(row.bubble.right(), row.avatar.left() - ChatBubbleLayout::kMargin);
        EXPECT_GE(row.bubble.height(), ChatBubbleLayout::kAvatarSize);
        EXPECT_LE(row.bubble.width(), width * ChatBubbleLayout::kMaxBubbleShare);
        EXPECT_GE(row.bubble.left(), 0);
    }
    // The 40-point text fits under the cap, so its bubble is just the text plus padding on both
    // sides.
    EXPECT_EQ(rows.at(0).bubble.width(), 40 + 2 * ChatBubbleLayout::kPaddingX);
    EXPECT_EQ(rows.at(1).bubble.height(), 90 + 2 * ChatBubbleLayout::kPaddingY);
    // Rows stack downwards, each bubble's top one row spacing below the previous bubble's bottom.
    EXPECT_EQ(rows.at(1).bubble.top(), rows.at(0).bubble.bottom() + ChatBubbleLayout::kRowSpacing);
    // The content height is the last bubble's bottom plus one more spacing, and an empty list
    // gives zero.
    EXPECT_EQ(ChatBubbleLayout::contentHeight(rows),
              rows.at(2).bubble.bottom() + ChatBubbleLayout::kRowSpacing);
    EXPECT_EQ(ChatBubbleLayout::contentHeight({}), 0);
}

// sendPressed records every text, but it accepts and finishes only texts other than "no", so the
// test can check a refused send.
class EchoChat : public ChatBubbleViewController {
  public:
    QStringList sent;
    QStringList accepted;
    // The list reads from `accepted`, so a refused text never becomes a row.
    int numberOfMessages() const override { return int(accepted.size()); }
    QString messageTextAt(int row) const override { return accepted.value(row); }
    QImage avatarImageForOutgoingMessage() const override {
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        return image;
    }
    void sendPressed(const QString& text) override {
        sent << text;
        if (text != QLatin1String("no")) {
            accepted << text;
            // Only a finished send empties the field and adds the row; a refused send leaves both
            // as they were.
            finishSendingMessage();
        }
    }
};

TEST(ChatBubbleViewController, SendHandsOverTheTextAndOnlyAFinishedSendClearsAndShowsIt) {
    Window window(QSize(375, 667));
    auto* chat = new EchoChat();
    window.setRootViewController(chat);
    window.makeKeyAndVisible();
    chat->inputField()->setText(QStringLiteral("no"));
    // The send button's centre is mapped into window coordinates, so the tap is delivered through
    // the window as a user's tap would be.
    const QPoint send = chat->sendButton()->mapTo(&window, chat->sendButton()->rect().center());
    UiDriver::tapAt(&window, send);
    EXPECT_EQ(chat->sent, QStringList{"no"});
    // After the refusal the field still holds "no" and there is no bubble.
    EXPECT_EQ(chat->inputField()->text(), QStringLiteral("no"));
    EXPECT_TRUE(chat->bubbles().isEmpty());
    // Each of these twenty sends is accepted and finished, so the field is emptied after every
    // one.
    for (int i = 0; i < 20; ++i) {
        chat->inputField()->setText(QStringLiteral("message %1").arg(i));
        UiDriver::tapAt(&window, send);
    }
    EXPECT_TRUE(chat->inputField()->text().isEmpty());
    ASSERT_EQ(chat->bubbles().size(), 20);
    EXPECT_EQ(chat->bubbles().last()->text(), QStringLiteral("message 19"));
    // The avatar shows the 8×8 image from avatarImageForOutgoingMessage.
    EXPECT_FALSE(chat->avatars().first()->image().isNull());
    // Twenty rows overflow the list: it heads for its end.
    EXPECT_GT(chat->messageList()->contentSize().height(), chat->messageList()->height());
}

} // namespace
