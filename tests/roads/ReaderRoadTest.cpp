// Roads in the reader: what a reader does with a comic from the bar under it (like, comment, gift,
// share), each checked on screen and on the server.
#include "RoadPlaces.h"

#include "comments/KXCommentCell.h"
#include "comments/KXInputField.h"
#include "reader/H5ToolBarView.h"
#include "reader/H5ViewController.h"
#include "reader/KXCommentsTableViewController.h"
#include "reader/KXGiftView.h"
#include "ui/UiDriver.h"
#include "uikit/KXCenterButton.h"
#include "uikit/KXPlainButton.h"

#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// The comic the reader roads read: the first of Square's latest feed, by another author.
H5ViewController* openLatestComic(RoadApp& app) {
    // A null widget means the Square's latest feed gave no row to open; both that and a failed tap
    // return nullptr, so SetUp's assertion prints the reason kept in lastFailure().
    const RoadPlaces::ComicTarget cover = RoadPlaces::squareLatestCover(app);
    if (!cover.widget || !app.tap(cover.widget))
        return nullptr;
    // Waits for the reader screen and then for its page to report the comic drawn, returning
    // nullptr with the reason in lastFailure() if either never happens.
    return app.waitForReader();
}

// Reads the comic's row from the test server's state rather than from the app, so a test can
// compare what the screen shows with what the server stored.
QJsonObject comicRow(qint64 comicId) {
    // When the server has no such row, value_or yields an empty object, and a later
    // value("likes").toInteger() then reads 0.
    return RoadApp::server().state().row(QStringLiteral("comics"), comicId).value_or(QJsonObject());
}

// Every test starts from a fresh signed-in app with the reader open on a comic drawn by another
// author, and holds the reader's tool bar for its taps.
class ReaderRoad : public testing::Test {
  protected:
    void SetUp() override {
        // A fatal assertion in SetUp stops the test before its body runs, so no test touches a
        // reader or tool bar that was never reached.
        ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
        reader = openLatestComic(app);
        ASSERT_TRUE(reader) << app.lastFailure().toStdString();
        // Taken only after waitForReader saw the page drawn, so it names the comic on screen and
        // is the key for every server row the test reads.
        comicId = reader->comicID();
        // The first H5ToolBarView anywhere under the window; the tests assume the reader's bar is
        // the only one.
        toolBar = app.window()->findChild<H5ToolBarView*>();
        ASSERT_TRUE(toolBar);
    }

    RoadApp app;
    // Guarded pointers read as null once their widget is destroyed, rather than dangling.
    QPointer<H5ViewController> reader;
    qint64 comicId = 0;
    QPointer<H5ToolBarView> toolBar;
};

TEST_F(ReaderRoad, ALikeCountsOnScreenAndOnTheServer) {
    // The server's count before the tap; the next line asserts the button shows the same number,
    // so the later +1 compares like with like.
    const qint64 before = comicRow(comicId).value("likes").toInteger();
    ASSERT_EQ(toolBar->likeButton()->currentTitle(), QString::number(before));
    ASSERT_TRUE(app.tap(toolBar->likeButton())) << app.lastFailure().toStdString();
    // Waits until the server has answered the Comic/like request, so the row read next already
    // holds the change.
    ASSERT_TRUE(app.waitForReplies(QStringLiteral("Comic"), QStringLiteral("like")));
    // Exactly one like is added, e.g. 5 before gives 6 after.
    EXPECT_EQ(comicRow(comicId).value("likes").toInteger(), before + 1);
    // The button's title changes after the reply reaches the app, so it is polled rather than read
    // once.
    EXPECT_TRUE(app.waitUntil([&] {
        return toolBar->likeButton()->currentTitle() == QString::number(before + 1);
    })) << toolBar->likeButton()->currentTitle().toStdString();
    // Once the like is taken the button is expected to stay disabled.
    EXPECT_FALSE(toolBar->likeButton()->isEnabled());
}

TEST_F(ReaderRoad, ACommentTypedAndSentShowsInTheList) {
    // Tapping the bar's comment field opens the comments list screen, which carries its own input
    // bar.
    ASSERT_TRUE(app.tap(toolBar->addCommetTextField())) << app.lastFailure().toStdString();
    auto* list = app.waitForScreen<KXCommentsTableViewController>();
    ASSERT_TRUE(list);
    // Lets the list's showing transition finish before its input bar is checked.
    app.settle();
    // The bar shows at once, and what the user types goes into it.
    KXInputField* bar = list->inputField();
    EXPECT_TRUE(app.isOnScreen(bar->inputTextView()))
        << "no input bar on screen " << app.screenshot(QStringLiteral("reader-comment-bar")).toStdString();
    // Two lines' worth: the box and then the list row show it whole (the layout audit reads each step).
    const QString comment =
        QStringLiteral("What a lovely comic, I laughed at the cat on the second page and the sea!");
    // Types into whatever holds keyboard focus, so this relies on the input bar having taken focus
    // when the list opened.
    ASSERT_TRUE(app.type(comment)) << app.lastFailure().toStdString();
    EXPECT_EQ(bar->text(), comment);
    ASSERT_TRUE(app.tap(bar->sendButton())) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.waitForReplies(QStringLiteral("Comic"), QStringLiteral("comment_add")));
    // Exactly one comment_add request is expected, and its "message" form field must carry the
    // typed text unchanged.
    const auto sent = RoadApp::server().requestsFor(QStringLiteral("Comic"), QStringLiteral("comment_add"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().formValue(QStringLiteral("message")), comment);
    // The list reloads with the new comment in it.
    EXPECT_TRUE(app.waitUntil([&] {
        // Only cells on screen count; contains() is used because a cell may show more than the
        // comment itself.
        for (KXCommentCell* cell : app.onScreen<KXCommentCell>())
            if (cell->contentLabel()->text().contains(comment))
                return true;
        return false;
    })) << app.screenshot(QStringLiteral("reader-comment-sent")).toStdString();
}

TEST_F(ReaderRoad, AGiftMovesCoinsFromTheReaderToTheAuthor) {
    // The comic's author, read from the server; coins move to this user.
    const qint64 author = comicRow(comicId).value("author_id").toInteger();
    // Both balances are read before the gift view opens, so the checks below see only this gift's
    // change.
    const qint64 mine = RoadPlaces::coinsOf(RoadApp::kDemoUser);
    const qint64 theirs = RoadPlaces::coinsOf(author);
    ASSERT_TRUE(app.tap(toolBar->giftButton())) << app.lastFailure().toStdString();
    KXGiftView* gift = nullptr;
    // The gift view shows some time after the tap; the lambda stores the found view in gift so it
    // can be used once the wait ends.
    ASSERT_TRUE(app.waitUntil([&] { return (gift = app.window()->findChild<KXGiftView*>()) != nullptr; }));
    // A further second of clock time for the gift view to finish appearing before one of its coin
    // choices is tapped.
    app.settle(1000);
    // The choice named "giftCoin10" selects an amount of 10, which the next line checks before
    // sending.
    ASSERT_TRUE(app.tap(UiDriver::findWidget(gift, QStringLiteral("giftCoin10"))))
        << app.lastFailure().toStdString();
    EXPECT_EQ(gift->amount(), 10);
    ASSERT_TRUE(app.tap(gift->giftButton())) << app.lastFailure().toStdString();
    // Balances are read only after the server has answered gift_points.
    ASSERT_TRUE(app.waitForReplies(QStringLiteral("User"), QStringLiteral("gift_points")));
    // Ten coins move one way, e.g. mine 50 becomes 40 and the author's 20 becomes 30.
    EXPECT_EQ(RoadPlaces::coinsOf(RoadApp::kDemoUser), mine - 10);
    EXPECT_EQ(RoadPlaces::coinsOf(author), theirs + 10);
}

} // namespace
