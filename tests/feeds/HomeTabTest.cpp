// The Home tab: both pages built at the first appearance and never again, the hand-over of the
// visible page by segment and by swipe (the truncated page index), analytics of segments and the
// page view of every appearance.
#include "FeedsScreensSupport.h"

#include "feeds/KXComicListViewController.h"
#include "feeds/KXRecommendController.h"
#include "feeds/KXSubscriptionController.h"
#include "uikit/SubSegmentedControl.h"

#include <QFontMetricsF>
#include <cmath>

namespace {

// Fixture that builds the Home tab from the main storyboard, as the app does, and reaches its two
// pages by child index.
class HomeTab : public FeedsScreenTest {
  protected:
    KXComicListViewController* showHome() {
        auto* home = qobject_cast<KXComicListViewController*>(
            Storyboard::storyboardWithName(KXScreenIds::kMainStoryboard)
                .instantiateViewController(KXScreenIds::kHomeViewController));
        EXPECT_NE(home, nullptr);
        return show(home);
    }
    // Featured is child 0 and Following is child 1; value() gives null when the child is missing,
    // so the callers' null checks catch a missing page.
    static KXRecommendController* featured(KXComicListViewController* home) {
        return qobject_cast<KXRecommendController*>(home->childViewControllers().value(0));
    }
    static KXSubscriptionController* following(KXComicListViewController* home) {
        return qobject_cast<KXSubscriptionController*>(home->childViewControllers().value(1));
    }
};

TEST_F(HomeTab, BothPagesAreBuiltAtOnceAndTheVisiblePageIsHandedOver) {
    signInAs(1001);
    KXComicListViewController* home = showHome();
    ASSERT_NE(home->segmentedControl(), nullptr);
    ASSERT_NE(featured(home), nullptr);
    ASSERT_NE(following(home), nullptr);
    // The Following page asks for its first page before it is ever shown; no page has appeared yet.
    ASSERT_TRUE(waitForAnswers("Comic", "comic_follows_new", 1));
    EXPECT_EQ(home->currentPage(), nullptr);
    EXPECT_EQ(home->segmentedControl()->sectionTitles(), (QStringList{"Featured", "Following"}));
    const int width = home->scrollView()->width();
    // Following sits one full page width to the right inside the horizontal scroll view.
    EXPECT_EQ(following(home)->view()->geometry(), QRect(width, 0, width, home->scrollView()->height()));

    // Changing the segment scrolls to x = width, makes Following the current page and hands
    // scrollsToTop to its table; only the current page's table keeps scrollsToTop.
    home->segmentChanged(1);
    AnimationClock::finishAll();
    EXPECT_EQ(home->currentPage(), following(home));
    EXPECT_TRUE(following(home)->tableView()->scrollsToTop());
    EXPECT_DOUBLE_EQ(home->scrollView()->contentOffset().x(), width);
    home->segmentChanged(0);
    AnimationClock::finishAll();
    EXPECT_FALSE(following(home)->tableView()->scrollsToTop());
    EXPECT_TRUE(featured(home)->tableView()->scrollsToTop());
    // Each segment change logs its own event, in order.
    EXPECT_EQ(analytics.names(), (QStringList{"UM_TO_FOLLOWING", "UM_MAIN_FEATURE"}));

    // A swipe that comes to rest past the middle still names the truncated page.
    analytics.clear();
    // The page index is truncated, not rounded: 0.99 × width gives index 0, so Featured stays
    // current, segment 0 stays selected and the Featured event is logged.
    home->scrollView()->setContentOffset(QPointF(width * 0.99, 0));
    home->scrollViewDidEndDecelerating(home->scrollView());
    EXPECT_EQ(home->currentPage(), featured(home));
    EXPECT_EQ(home->segmentedControl()->selectedSegmentIndex(), 0);
    EXPECT_EQ(analytics.names(), (QStringList{"UM_MAIN_FEATURE"}));
}

// On a 375-wide window the control must be wide enough for both titles, lie inside its bar and
// keep the titles from overlapping.
TEST_F(HomeTab, TheTwoTitlesFitTheirTextsAndDoNotOverlapInTheBar) {
    signInAs(1001);
    KXComicListViewController* home = showHome();
    SubSegmentedControl* control = home->segmentedControl();
    ASSERT_NE(control, nullptr);
    ASSERT_EQ(window->width(), 375);
    // The bar keeps the title view whole: it is not shrunk below the row it lays out.
    const SubSegmentedGeometry geo = control->geometryModel();
    ASSERT_EQ(geo.count, 2);
    // The content width is floored, so a fractional content width does not fail against the
    // integer widget width.
    EXPECT_GE(control->width(), int(std::floor(geo.contentWidth)));
    QWidget* bar = control->parentWidget();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->rect().contains(control->geometry()))
        << control->geometry().x() << "+" << control->width();
    QList<QRectF> titles;
    for (int i = 0; i < geo.count; ++i) {
        // The selected segment may use a different font, so each title is measured in the style of
        // its current state.
        const QFontMetricsF metrics(control->titleStyle(i, i == control->selectedSegmentIndex()).font);
        const double textWidth = metrics.horizontalAdvance(control->sectionTitles()[i]);
        SCOPED_TRACE(control->sectionTitles()[i].toStdString());
        EXPECT_GE(geo.segmentW(i), textWidth);
        const QRectF title(geo.segmentX(i), 0, geo.segmentW(i), geo.height);
        EXPECT_LE(title.right(), control->width());
        titles.append(title);
    }
    // The first title's right edge must not pass the second title's left edge.
    EXPECT_LE(titles[0].right(), titles[1].left());
}

// Pushing a screen and popping back must keep the same control and children; pageBegin is logged
// for the first appearance and for the return, and pageEnd once, for the push.
TEST_F(HomeTab, ComingBackBuildsNothingAndLogsThePageViewEachTime) {
    KXComicListViewController* home = showHome();
    SubSegmentedControl* control = home->segmentedControl();
    const auto children = home->childViewControllers();
    home->segmentChanged(1);
    home->navigationController()->pushViewController(new ViewController(), false);
    AnimationClock::finishAll();
    home->navigationController()->popViewController(false);
    AnimationClock::finishAll();
    EXPECT_EQ(home->segmentedControl(), control);
    EXPECT_EQ(home->childViewControllers(), children);
    EXPECT_EQ(home->currentPage(), following(home));
    EXPECT_EQ(analytics.names(QStringLiteral("pageBegin")).count(QStringLiteral("漫画列表")), 2);
    EXPECT_EQ(analytics.names(QStringLiteral("pageEnd")).count(QStringLiteral("漫画列表")), 1);
}

// goToRank and goToCategory each push their screen; the rank screen is popped before categories
// are opened.
TEST_F(HomeTab, BarButtonsOpenRankingsAndCategories) {
    KXComicListViewController* home = showHome();
    home->goToRank();
    ASSERT_NE(top(), nullptr);
    EXPECT_EQ(top()->identifier(), KXScreenIds::kRankTableViewController);
    navigation->popViewController(false);
    home->goToCategory();
    ASSERT_NE(top(), nullptr);
    EXPECT_EQ(top()->identifier(), KXScreenIds::kCategoryViewController);
}

} // namespace
