/*
 * Tests the pull-to-refresh control and the load-more footer on a ScrollView 400 points high over
 * 1000 points of content. Drags go through UiDriver, and AnimationClock::finishAll settles any
 * spring or inset animation before offsets and insets are read. The refresh control goes from Idle
 * through Pulling to Refreshing on a long enough pull; endRefreshing brings it back to Idle. The
 * load-more control sets a bottom inset while loading or at its end state. It fires either when
 * the end of the content comes into view or, with DragPastEnd, only during a drag. The last test
 * checks where the footer sits for several orders of operations.
 */
#include "ui/RefreshControl.h"
#include "UiTestSupport.h"
#include "ui/ScrollView.h"
#include "ui/UiDriver.h"
#include <functional>

namespace {

class RefreshTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        scroll = new ScrollView(window.get());
        // Content 1000 high in a 400-high view gives a largest offset of 1000 - 400 = 600, where
        // the end comes into view.
        scroll->setGeometry(0, 0, 375, 400);
        scroll->setContentSize(QSizeF(375, 1000));
        window->makeKeyAndVisible();
    }
    ScrollView* scroll = nullptr;
};

} // namespace

TEST_F(RefreshTest, PullPastTheThresholdRefreshesOnce) {
    auto* refresh = new RefreshControl(scroll);
    int requests = 0;
    QObject::connect(refresh, &RefreshControl::refreshRequested, [&requests]() { ++requests; });

    // A short pull (rubber band: 40 points of 80) only shows the idle title.
    UiDriver::drag(scroll, QPoint(200, 100), QPoint(200, 180), 100, 4, 300);
    // Settling lets the rubber band spring back, so the offset returns to 0 without any request.
    AnimationClock::finishAll();
    EXPECT_EQ(requests, 0);
    EXPECT_EQ(refresh->state(), RefreshControl::State::Idle);
    EXPECT_EQ(scroll->contentOffset().y(), 0);

    // A long pull arms it; the release starts refreshing, and the list rests below the control.
    QList<RefreshControl::State> states;
    // Connected only now, so the list holds just the long pull's transitions.
    QObject::connect(refresh, &RefreshControl::stateChanged,
                     [&states](RefreshControl::State s) { states << s; });
    UiDriver::drag(scroll, QPoint(200, 50), QPoint(200, 250), 100, 5, 300);
    // Pulling comes while the finger is past the threshold, and Refreshing comes on release.
    EXPECT_EQ(states, QList<RefreshControl::State>(
                          {RefreshControl::State::Pulling, RefreshControl::State::Refreshing}));
    EXPECT_EQ(requests, 1);
    AnimationClock::finishAll();
    // While refreshing, a top inset of kHeight keeps the control above the first row, with the
    // control's top at the view's top.
    EXPECT_EQ(scroll->contentOffset().y(), -RefreshControl::kHeight);
    EXPECT_EQ(scroll->contentInset().top(), RefreshControl::kHeight);
    EXPECT_TRUE(refresh->isVisible());
    EXPECT_EQ(refresh->geometry().top(), 0);

    // Pulling again while refreshing asks nothing more.
    UiDriver::drag(scroll, QPoint(200, 50), QPoint(200, 250), 100, 5, 300);
    AnimationClock::finishAll();
    // A pull during Refreshing emits no second request.
    EXPECT_EQ(requests, 1);

    refresh->endRefreshing();
    AnimationClock::finishAll();
    EXPECT_EQ(refresh->state(), RefreshControl::State::Idle);
    // endRefreshing removes the inset, and the list scrolls back to offset 0.
    EXPECT_EQ(scroll->contentInset().top(), 0);
    EXPECT_EQ(scroll->contentOffset().y(), 0);
}

TEST_F(RefreshTest, LoadMoreAsksOnceAtTheEndUntilLoaded) {
    auto* more = new LoadMoreControl(scroll);
    int requests = 0;
    QObject::connect(more, &LoadMoreControl::loadMoreRequested, [&requests]() { ++requests; });
    // 300 + 400 = 700 is short of 1000, so the end is not yet in view.
    scroll->setContentOffset(QPointF(0, 300));
    EXPECT_EQ(requests, 0);
    // 600 + 400 = 1000 reaches the end, giving one request, the Loading state and a bottom inset
    // of kHeight.
    scroll->setContentOffset(QPointF(0, 600)); // the end is in view
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(more->state(), LoadMoreControl::State::Loading);
    EXPECT_EQ(more->currentTitle(), "Loading...");
    EXPECT_EQ(scroll->contentInset().bottom(), LoadMoreControl::kHeight);
    scroll->setContentOffset(QPointF(0, 610));
    // Further scrolling while Loading asks nothing more.
    EXPECT_EQ(requests, 1);

    // More rows arrived.
    scroll->setContentSize(QSizeF(375, 2000));
    more->endLoading();
    EXPECT_EQ(scroll->contentInset().bottom(), 0);
    // The content is now 2000 high, and 1600 + 400 = 2000 reaches the new end; endLoading has made
    // the control fire again.
    scroll->setContentOffset(QPointF(0, 1600));
    EXPECT_EQ(requests, 2);
    more->setNoMoreData();
    EXPECT_EQ(more->currentTitle(), "No more data");
    scroll->setContentOffset(QPointF(0, 1650));
    // After setNoMoreData, reaching the end fires nothing.
    EXPECT_EQ(requests, 2);
    EXPECT_EQ(scroll->contentInset().bottom(), LoadMoreControl::kHeight); // the end state stays in view
    more->reset();
    // reset clears the end state and its inset.
    EXPECT_EQ(scroll->contentInset().bottom(), 0);
}

TEST_F(RefreshTest, DragPastEndTriggersOnlyWhileDragging) {
    auto* more = new LoadMoreControl(scroll, LoadMoreControl::Trigger::DragPastEnd);
    int requests = 0;
    QObject::connect(more, &LoadMoreControl::loadMoreRequested, [&requests]() { ++requests; });
    // With DragPastEnd, an offset that merely reaches 600 neither fires nor shows the footer.
    scroll->setContentOffset(QPointF(0, 600)); // at the end, but not dragged past it
    EXPECT_EQ(requests, 0);
    EXPECT_FALSE(more->isVisible());
    // An upward drag of 100 points at the end pulls past it, firing once and showing the footer.
    UiDriver::drag(scroll, QPoint(200, 300), QPoint(200, 200), 100, 5, 300);
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(more->isVisible());
}

// The footer sits right under the last row whatever came first: the owner showing it, the rows
// arriving, the list growing or scrolling, the list being resized.
TEST_F(RefreshTest, LoadMoreFooterSitsUnderTheLastRow) {
    // Each case runs its steps on a fresh list. contentHeight is the content coordinate where the
    // footer's top must land.
    struct Case {
        const char* name;
        std::function<void(ScrollView*, LoadMoreControl*)> steps;
        double contentHeight;
    };
    const Case cases[] = {
        {"shown before any row, then rows came",
         [](ScrollView* s, LoadMoreControl* m) {
             s->setContentSize(QSizeF(375, 0));
             m->show();
             s->setContentSize(QSizeF(375, 180));
         },
         180},
        {"no more data before the rows came",
         [](ScrollView* s, LoadMoreControl* m) {
             s->setContentSize(QSizeF(375, 0));
             m->setNoMoreData();
             s->setContentSize(QSizeF(375, 240));
         },
         240},
        {"loading, then a longer list, scrolled",
         [](ScrollView* s, LoadMoreControl* m) {
             // The offset 600 reaches the end of 1000 points and starts loading. The content then
             // grows to 1500, loading ends, and the list scrolls to 1200, so the footer's top
             // should be 1500 - 1200 = 300.
             s->setContentOffset(QPointF(0, 600));
             s->setContentSize(QSizeF(375, 1500));
             m->endLoading();
             m->show();
             s->setContentOffset(QPointF(0, 1200));
         },
         1500},
        {"the list resized",
         [](ScrollView* s, LoadMoreControl* m) {
             s->setContentSize(QSizeF(375, 120));
             m->setNoMoreData();
             // The width changes to 320, and the footer must follow it.
             s->setGeometry(0, 0, 320, 500);
         },
         120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new list per case keeps one case's state out of the next; the list is deleted when the
        // case ends.
        auto* list = new ScrollView(window.get());
        list->setGeometry(0, 0, 375, 400);
        list->setContentSize(QSizeF(375, 1000));
        list->show();
        auto* more = new LoadMoreControl(list);
        c.steps(list, more);
        ASSERT_TRUE(more->isVisible());
        const QRect footer = more->geometry();
        // The footer's top in the list's coordinates is the content height minus the offset; in
        // the first case that is 180 - 0 = 180.
        EXPECT_EQ(footer.top(), qRound(c.contentHeight - list->contentOffset().y()));
        EXPECT_EQ(footer.width(), list->width());
        EXPECT_EQ(footer.height(), int(LoadMoreControl::kHeight));
        delete list;
    }
}
