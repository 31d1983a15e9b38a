// The intro animation as a view: pages turn by swipes within their ends, page moves land where the
// layout says, and the end is announced once per way: by the last page, or by "Skip>>" with its
// analytics event.
#include "account/KXAccountNotifications.h"
#include "account/KXAnimeView.h"
#include "core/AnimationClock.h"
#include "core/KXLog.h"
#include "core/NotificationCenter.h"
#include "support/AnalyticsRecorder.h"
#include "ui/ImageView.h"
#include "ui/Screen.h"
#include "ui/UiDriver.h"
#include "ui/ViewAnimation.h"

#include <gtest/gtest.h>

namespace {

class AnimeViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // With the clock set to manual, the test moves animations itself through
        // AnimationClock::finishAll.
        AnimationClock::setManual(true);
        Screen::setSize(Screen::kPhoneSize);
        // Each AnimationOver notification adds one to overs, so the tests can check that the end
        // is announced exactly once.
        NotificationCenter::defaultCenter().addObserver(&observer, KXAccountNotification::AnimationOver,
                                                        [this](const auto&) { ++overs; });
        // The 375 by 667 frame matches the phone size, so 187 and 187.5 below are the view's
        // horizontal centre.
        view = std::make_unique<KXAnimeView>(QRect(0, 0, 375, 667));
        view->show();
    }
    void TearDown() override {
        // The view is freed first, then the observer is removed, then pending animations are
        // finished, and only then does the clock return to automatic.
        view.reset();
        NotificationCenter::defaultCenter().removeObserver(&observer);
        AnimationClock::finishAll();
        AnimationClock::setManual(false);
    }
    // Centre of a figure's geometry, in the view's coordinates.
    QPoint centreOf(KXAnimeLayout::Figure figure) const { return view->figure(figure)->geometry().center(); }

    QObject observer;
    int overs = 0;
    std::unique_ptr<KXAnimeView> view;
    AnalyticsRecorder analytics;
};

TEST_F(AnimeViewTest, PagesTurnBetweenTheFirstAndTheLast) {
    view->animationStarting();
    AnimationClock::finishAll();
    // Page 1: the UFO rests left of the centre by half its width; the next page's caption waits right.
    EXPECT_LT(centreOf(KXAnimeLayout::Ufo).x(), 187);
    EXPECT_GT(centreOf(KXAnimeLayout::AnimeText02).x(), 375);
    // A backward swipe on the first page keeps index 0, because there is no page before it.
    view->onSwipe(false);
    EXPECT_EQ(view->currentIndex(), 0);

    // Pages 2 to 5 are indices 1 to 4, and the page control must show the same index as the view.
    for (int page = 2; page <= 5; ++page) {
        view->onSwipe(true);
        AnimationClock::finishAll();
        EXPECT_EQ(view->currentIndex(), page - 1);
        EXPECT_EQ(view->pageControl()->currentPage(), page - 1);
    }
    EXPECT_EQ(overs, 0);
    // The swipe from index 4 reaches page 6 (index 5) and posts AnimationOver once.
    view->onSwipe(true); // page 6 ends it
    EXPECT_EQ(overs, 1);
    // A swipe past the last page keeps index 5 and posts nothing more.
    view->onSwipe(true);
    EXPECT_EQ(view->currentIndex(), 5);
    EXPECT_EQ(overs, 1);
    // Ending by the last page records no analytics event, since UM_PAST_OVER belongs only to Skip.
    EXPECT_FALSE(analytics.names().contains(QStringLiteral("UM_PAST_OVER")));
}

TEST_F(AnimeViewTest, BackFromPageThreeToTwoPutsPageThreeAway) {
    view->animationStarting();
    view->onSwipe(true);
    view->onSwipe(true);
    AnimationClock::finishAll();
    // On page 3, after two forward swipes, the Earth is fully transparent.
    EXPECT_DOUBLE_EQ(ViewAnimation::alpha(view->figure(KXAnimeLayout::Earth)), 0);
    // Going back to page 2 must restore the Earth, re-centre AnimeText02 within 1 point, send
    // TSGirl03 off the right edge and drop the Foothold below the 667-point bottom.
    view->onSwipe(false);
    AnimationClock::finishAll();
    EXPECT_DOUBLE_EQ(ViewAnimation::alpha(view->figure(KXAnimeLayout::Earth)), 1);
    EXPECT_NEAR(centreOf(KXAnimeLayout::AnimeText02).x(), 187.5, 1);
    EXPECT_GT(centreOf(KXAnimeLayout::TSGirl03).x(), 375);
    EXPECT_GT(view->figure(KXAnimeLayout::Foothold)->geometry().top(), 666);
}

TEST_F(AnimeViewTest, SkipAnnouncesTheEndWithItsEvent) {
    view->animationStarting();
    view->onSwipe(true);
    // Skip is found by its object name "animeSkip", after one swipe so the view is not on its
    // first page.
    ASSERT_TRUE(UiDriver::tap(view.get(), QStringLiteral("animeSkip")));
    EXPECT_EQ(overs, 1);
    // Exactly one event, with no duplicates.
    EXPECT_EQ(analytics.names(), QStringList{"UM_PAST_OVER"});
}

TEST_F(AnimeViewTest, ItSaysGoodbyeWhenFreed) {
    QStringList lines;
    // The sink's id is kept so the sink can be removed once the view has been destroyed.
    const int sink = KXLogging::addSink([&lines](const QString& line) { lines << line; });
    view.reset();
    KXLogging::removeSink(sink);
    // The expected line starts with a space.
    EXPECT_TRUE(lines.contains(QStringLiteral(" Animation view dealloc")));
}

} // namespace
