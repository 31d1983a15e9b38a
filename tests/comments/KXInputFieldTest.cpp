// The comment input bar: what the delegate hears (send, return, empty text), the reply hint that the
// first edit clears and a reset keeps, and the bar growing upwards with its text.
#include "comments/KXInputField.h"
#include "ui/Screen.h"
#include "ui/UiDriver.h"
#include "uikit/KXPlainButton.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// Records every delegate call: the submitted texts and the counts of editing starts and ends.
class InputRecorder : public QObject, public KXInputFieldDelegate {
  public:
    void inputDoneWithText(const QString& text) override { sent.append(text); }
    void inputWillBeginEditing() override { ++begins; }
    void inputWillEndEditing() override { ++ends; }
    QStringList sent;
    int begins = 0;
    int ends = 0;
};

class InputFieldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host.resize(Screen::size());
        // The bar starts one line tall at y 600 inside a host the size of the screen. Growth tests
        // measure against its bottom edge.
        bar = new KXInputField(QRect(0, 600, 375, KXInputField::kHeight), &host);
        bar->setDelegate(&recorder);
        bar->updateLayout();
        host.show();
        host.activateWindow();
        // The host is made the active window so typing and key clicks reach the text view.
        QApplication::setActiveWindow(&host);
    }
    QWidget host;
    KXInputField* bar = nullptr;
    InputRecorder recorder;
};

TEST_F(InputFieldTest, SendAndReturnHandOverExactlyWhatWasTyped) {
    ASSERT_TRUE(UiDriver::typeText(&host, "commentInputText", "first line"));
    EXPECT_EQ(recorder.begins, 1);
    // Return sends the text without a newline and ends editing, but the text stays in the bar.
    QTest::keyClick(bar->inputTextView(), Qt::Key_Return);
    EXPECT_EQ(recorder.sent, QStringList{"first line"}); // the return is not part of it
    EXPECT_FALSE(bar->inputTextView()->hasFocus());
    EXPECT_EQ(bar->text(), "first line"); // the owner empties the bar after a successful send

    bar->resetInputField();
    EXPECT_FALSE(bar->hasInput());
    // The send button reports even an empty text, while Return with no text sends nothing.
    ASSERT_TRUE(UiDriver::tap(&host, "commentSendButton"));
    EXPECT_EQ(recorder.sent, (QStringList{"first line", ""})); // the owner rejects it
    // The return key does nothing without text.
    bar->showKeyboard();
    QTest::keyClick(bar->inputTextView(), Qt::Key_Return);
    EXPECT_EQ(recorder.sent.size(), 2);
}

// The "@amy" hint lives in preLabel, not in the text. A reset keeps it, the first typed character
// clears replyTo and hides the label, and the submitted text is only what was typed.
TEST_F(InputFieldTest, TheReplyHintGoesAtTheFirstEditAndIsNeverPartOfTheText) {
    bar->setReplyTo("amy");
    ASSERT_TRUE(bar->preLabel()->isVisible());
    EXPECT_EQ(bar->preLabel()->text(), "@amy");
    // A reset leaves the hint to its owner.
    bar->resetInputField();
    EXPECT_EQ(bar->replyTo(), "amy");
    EXPECT_TRUE(bar->preLabel()->isVisible());

    ASSERT_TRUE(UiDriver::typeText(&host, "commentInputText", "h"));
    EXPECT_TRUE(bar->replyTo().isEmpty());
    EXPECT_FALSE(bar->preLabel()->isVisible());
    bar->handleCommentSubmit();
    EXPECT_EQ(recorder.sent, QStringList{"h"});

    bar->setReplyTo({});
    EXPECT_EQ(bar->preLabel()->text(), "");
    EXPECT_FALSE(bar->preLabel()->isVisible());
}

// The bar grows upwards with its bottom edge fixed. The text view stops at kMaxScreenShare of the
// screen height, truncated by int(), and the bar is 10 points taller than that. A reset brings it
// back to one line.
TEST_F(InputFieldTest, TheBarGrowsUpwardsToAFifthOfTheScreenAndShrinksBack) {
    const int bottom = bar->geometry().bottom();
    const int oneLine = bar->height();
    ASSERT_TRUE(UiDriver::typeText(&host, "commentInputText", "line\nline\nline"));
    EXPECT_GT(bar->height(), oneLine);
    EXPECT_EQ(bar->geometry().bottom(), bottom);

    QString many;
    for (int i = 0; i < 40; ++i)
        many += QStringLiteral("line %1\n").arg(i);
    bar->inputTextView()->insertPlainText(many);
    const int cap = int(KXInputField::kMaxScreenShare * Screen::size().height());
    EXPECT_EQ(bar->inputTextView()->height(), cap);
    EXPECT_EQ(bar->height(), cap + 10);
    EXPECT_EQ(bar->geometry().bottom(), bottom);

    bar->resetInputField();
    EXPECT_EQ(bar->height(), oneLine);
    EXPECT_EQ(bar->geometry().bottom(), bottom);
}

TEST_F(InputFieldTest, WithoutADelegateTheBarStillEditsAndSendsNothing) {
    // With no delegate, Return still ends editing and keeps the text; only the recorder, which is
    // no longer attached, hears nothing.
    bar->setDelegate(nullptr);
    ASSERT_TRUE(UiDriver::typeText(&host, "commentInputText", "text"));
    QTest::keyClick(bar->inputTextView(), Qt::Key_Return);
    EXPECT_FALSE(bar->inputTextView()->hasFocus());
    EXPECT_EQ(bar->text(), "text");
    EXPECT_TRUE(recorder.sent.isEmpty());
}

} // namespace
