// The follow suggestions against the test server: everything starts ticked, "完成" follows what is
// ticked in two calls and stays disabled until both have ended, completion is reported once, and
// "跳过" sends nothing.
#include "AccountScreensSupport.h"

#include "account/KXGuessLikeController.h"
#include "ui/Button.h"
#include "uikit/KXPlainButton.h"

#include <QLabel>

namespace {

// Counts the delegate's completion calls.
class Finished : public QObject, public KXGuessLikeDelegate {
  public:
    int count = 0;
    void didChoosedGuessLike() override { ++count; }
};

class FollowSuggestions : public AccountScreenTest {
  protected:
    KXGuessLikeController* showSuggestions() {
        auto* page = new KXGuessLikeController();
        // The delegate is set before presenting, so any completion reaches finished; the wait
        // requires the three topics to have loaded.
        page->setDelegate(&finished);
        present(page);
        EXPECT_TRUE(TestSupport::waitUntil([page] { return page->topicIdData().size() == 3; }));
        return page;
    }
    KXcompletecell* buttonRow(KXGuessLikeController* page) {
        // The complete and skip buttons live in row 0 of section 2.
        return qobject_cast<KXcompletecell*>(
            page->tableView()->cellForRowAtIndexPath(IndexPath::forRow(0, 2)));
    }
    void tapComplete(KXGuessLikeController* page) {
        KXcompletecell* row = buttonRow(page);
        ASSERT_NE(row, nullptr);
        KXPlainButton* complete = row->completeBtn();
        UiDriver::tapAt(complete, complete->rect().center());
        // Advancing by the cell's tap delay brings the delayed handling of the tap due on the
        // manual clock.
        AnimationClock::advance(KXcompletecell::kTapDelayMs);
    }
    static QSet<QString> idsOf(const std::optional<RecordedRequest>& request) {
        // A missing request gives an empty set; commas split the ids, empty parts are dropped, and
        // the order is ignored.
        const QStringList ids =
            request ? request->queryValue("ids").split(',', Qt::SkipEmptyParts) : QStringList();
        return QSet<QString>(ids.begin(), ids.end());
    }
    Finished finished;
};

TEST_F(FollowSuggestions, EverySuggestionStartsTickedAndIsFollowedOnce) {
    installDevice();
    KXGuessLikeController* page = showSuggestions();
    EXPECT_EQ(page->userIdData(), (QStringList{"1002", "1003", "1004", "1005"}));
    EXPECT_EQ(page->userNameData().first(), QStringLiteral("Momo Draws"));
    EXPECT_TRUE(page->userPitrueData().first().endsWith(
        QStringLiteral("app/users/avatars/avatar_1002_20261015181204.jpg")));
    // All four users and all three topics start remembered, that is ticked.
    EXPECT_EQ(page->remenberUserIdData()->size(), 4);
    EXPECT_EQ(page->remenberTopicIdData()->size(), 3);
    auto* topic =
        qobject_cast<KXDrawTableViewCell*>(page->tableView()->cellForRowAtIndexPath(IndexPath::forRow(0, 1)));
    ASSERT_NE(topic, nullptr);
    EXPECT_EQ(topic->drawNameLabel()->text(), QStringLiteral("#Winter Drawing Challenge#"));
    EXPECT_TRUE(topic->seletedView()->isChecked());

    // Delaying the user call by 300 ms makes the second tap fall while the submission is still
    // pending.
    server->setOverride("User", "user_follows_muti", TestReply::ok(QJsonValue()).delayed(300));
    tapComplete(page);
    // A second tap while submitting must not send either call again.
    tapComplete(page);
    EXPECT_TRUE(page->isSubmitting());
    EXPECT_FALSE(buttonRow(page)->completeBtn()->isEnabled());
    ASSERT_TRUE(TestSupport::waitUntil([this] { return finished.count > 0; }));
    // Settling for 100 ms gives a second completion time to show up before the count is checked.
    TestSupport::settle(100);
    EXPECT_EQ(finished.count, 1);
    EXPECT_EQ(requestCount("User", "user_follows_muti"), 1);
    EXPECT_EQ(requestCount("Comic", "topic_follows_muti"), 1);
    // Every ticked user and topic is sent, in one call each.
    EXPECT_EQ(idsOf(server->lastRequest("User", "user_follows_muti")),
              (QSet<QString>{"1002", "1003", "1004", "1005"}));
    EXPECT_EQ(idsOf(server->lastRequest("Comic", "topic_follows_muti")),
              (QSet<QString>{"401", "402", "403"}));
    EXPECT_TRUE(posted.contains(KXFoundationNotification::UserProfileChanged));
    // A further tap after both ended reports nothing more.
    tapComplete(page);
    TestSupport::settle(100);
    EXPECT_EQ(finished.count, 1);
}

TEST_F(FollowSuggestions, UntickedSuggestionsAreLeftOutAndAnEmptyChoiceStillSendsBoth) {
    installDevice();
    KXGuessLikeController* page = showSuggestions();
    // The grid of user suggestions.
    KXHotTouchTableViewCell* grid = page->cell();
    ASSERT_NE(grid, nullptr);
    // A tap on an item and a tap on a mark both change the choice.
    grid->collectionView()->tapItem(IndexPath::forItem(0, 0));
    auto* second = qobject_cast<KXHotTouchCollectionVoewCell*>(
        grid->collectionView()->cellForItemAtIndexPath(IndexPath::forItem(1, 0)));
    ASSERT_NE(second, nullptr);
    UiDriver::tapAt(second->selectedBtn(), second->selectedBtn()->rect().center());
    EXPECT_FALSE(second->selectedBtn()->isChecked());
    // The remembered users are keyed by user id.
    EXPECT_EQ(QSet<QString>(page->remenberUserIdData()->keyBegin(), page->remenberUserIdData()->keyEnd()),
              (QSet<QString>{"1004", "1005"}));
    // Row 1 of the topic section is 402; tapping it unticks it.
    page->tableView()->tapRow(IndexPath::forRow(1, 1));
    EXPECT_FALSE(page->remenberTopicIdData()->contains("402"));

    tapComplete(page);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return finished.count > 0; }));
    EXPECT_EQ(idsOf(server->lastRequest("User", "user_follows_muti")), (QSet<QString>{"1004", "1005"}));
    EXPECT_EQ(idsOf(server->lastRequest("Comic", "topic_follows_muti")), (QSet<QString>{"401", "403"}));

    // Nothing ticked at all: both calls still go, with empty lists.
    finished.count = 0;
    // A freshly presented page starts ticked again; clearing both maps leaves nothing ticked.
    gate->dismissViewController(false);
    auto* again = showSuggestions();
    again->remenberUserIdData()->clear();
    again->remenberTopicIdData()->clear();
    tapComplete(again);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return finished.count > 0; }));
    // Both calls still go out, with an empty ids value.
    EXPECT_EQ(server->lastRequest("User", "user_follows_muti")->queryValue("ids"), QString());
    EXPECT_EQ(server->lastRequest("Comic", "topic_follows_muti")->queryValue("ids"), QString());
}

TEST_F(FollowSuggestions, SkippingSendsNothingAndReportsOnce) {
    KXGuessLikeController* page = showSuggestions();
    KXPlainButton* skip = buttonRow(page)->jumbBtn();
    // Skip is tapped twice, each time with the delay advanced, yet only one completion may be
    // reported.
    UiDriver::tapAt(skip, skip->rect().center());
    AnimationClock::advance(KXcompletecell::kTapDelayMs);
    UiDriver::tapAt(skip, skip->rect().center());
    AnimationClock::advance(KXcompletecell::kTapDelayMs);
    EXPECT_EQ(finished.count, 1);
    EXPECT_TRUE(posted.contains(KXFoundationNotification::UserProfileChanged));
    TestSupport::settle(50);
    // Skipping sends neither follow call.
    EXPECT_EQ(requestCount("User", "user_follows_muti"), 0);
    EXPECT_EQ(requestCount("Comic", "topic_follows_muti"), 0);
}

TEST_F(FollowSuggestions, AFailedLoadLeavesBothButtonsWorking) {
    // The recommendation load fails with a message that must appear as a toast.
    server->setOverride("Comic", "new_user_recommend", TestReply::error("error_888", "推荐暂不可用"));
    auto* page = new KXGuessLikeController();
    page->setDelegate(&finished);
    present(page);
    ASSERT_TRUE(TestSupport::waitUntil(
        [this] { return recorder->toasts().contains(QStringLiteral("推荐暂不可用")); }));
    EXPECT_TRUE(page->userIdData().isEmpty());
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(1), 0);
    // Even with nothing loaded, complete still reports and sends the user call once.
    tapComplete(page);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return finished.count > 0; }));
    EXPECT_EQ(requestCount("User", "user_follows_muti"), 1);
}

} // namespace
