/*
 * Tests AdView, a looping banner with left, centre and right slots, driven by a manual animation
 * clock. The fixture saves red, green and blue 40 by 20 PNGs in a temporary directory and points
 * Bundle's resources path at that directory, adding a grey BannerLoading.png for use as a
 * placeholder. Automatic paging is a 3000 ms tick followed by kTimedPageChangeMs of page change.
 * timedAdvance runs both steps.
 */
#include "SegmentTestSupport.h"

#include "uikit/AdView.h"

#include "core/Bundle.h"
#include "ui/UiDriver.h"

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>

using namespace SegmentTest;

namespace {

class AdViewTest : public ManualClockTest {
  protected:
    void SetUp() override {
        ManualClockTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        previousResources = Bundle::resourcesPath();
        Bundle::setResourcesPath(dir.path());
        for (int i = 0; i < colors.size(); ++i) {
            const QString path = dir.filePath(QStringLiteral("banner%1.png").arg(i));
            ASSERT_TRUE(solid(colors[i], 40, 20).save(path));
            urls.append(QUrl::fromLocalFile(path).toString());
        }
        ASSERT_TRUE(solid(Qt::gray, 40, 20).save(dir.filePath(QStringLiteral("BannerLoading.png"))));
        host = std::make_unique<QWidget>();
        host->resize(300, 300);
        host->show();
    }
    void TearDown() override {
        // Destroying the host first removes the views it owns while the temporary resources path
        // is still set.
        host.reset();
        Bundle::setResourcesPath(previousResources);
        ManualClockTest::TearDown();
    }
    AdView* make(const QStringList& list, quint64 pageStyle = 2) {
        AdView* view = AdView::adScrollViewWithFrame(QRect(0, 0, 300, 150), list, pageStyle, host.get());
        view->show();
        return view;
    }
    // One automatic advance: the 3 s tick, then the 0.4 s page change.
    static void timedAdvance(qint64 wait = 3000) {
        AnimationClock::advance(wait);
        AnimationClock::advance(AdView::kTimedPageChangeMs);
    }
    // Moves the clock in small steps, as the app's frame timer does.
    static void stepClock(qint64 ms, qint64 step = 10) {
        // The last step is trimmed to what remains. For example, ms 25 with step 10 advances 10,
        // 10 and then 5.
        for (qint64 done = 0; done < ms; done += step)
            AnimationClock::advance(qMin(step, ms - done));
    }
    QColor centre(AdView* view) const { return view->centerImage().pixelColor(0, 0); }
    std::array<quint64, 3> indices(AdView* view) const {
        return {view->leftImageIndex(), view->centerImageIndex(), view->rightImageIndex()};
    }

    QTemporaryDir dir;
    QString previousResources;
    const QList<QColor> colors{Qt::red, Qt::green, Qt::blue};
    QStringList urls;
    std::unique_ptr<QWidget> host;
};

TEST_F(AdViewTest, AdvancesEveryThreeSecondsAroundTheRing) {
    AdView* view = make(urls);
    // With three entries the centre is 0, the left slot wraps to the last entry (2), and the right
    // slot is 1. A content offset of 300, one view width, shows the middle page.
    EXPECT_EQ(indices(view), (std::array<quint64, 3>{2, 0, 1}));
    EXPECT_EQ(centre(view), QColor(Qt::red));
    EXPECT_EQ(view->pageControlNumberOfPages(), 3);

    AnimationClock::advance(2999);
    EXPECT_DOUBLE_EQ(view->adScrollView()->contentOffset().x(), 300); // no tick yet
    AnimationClock::advance(1);
    // After the tick the scroll moves, but the indices change only when the page change finishes.
    AnimationClock::advance(AdView::kTimedPageChangeMs - 1); // scrolled to the next page, not yet changed
    EXPECT_EQ(view->centerImageIndex(), 0u);
    AnimationClock::advance(1);
    EXPECT_EQ(indices(view), (std::array<quint64, 3>{0, 1, 2}));
    EXPECT_EQ(centre(view), QColor(Qt::green));
    EXPECT_EQ(view->pageControlCurrentPage(), 1);
    EXPECT_DOUBLE_EQ(view->adScrollView()->contentOffset().x(), 300);

    // The interval counts from the previous tick, so the page change already spent is taken off
    // the wait. Two more advances go 1 → 2 → 0.
    timedAdvance(3000 - AdView::kTimedPageChangeMs);
    timedAdvance(3000 - AdView::kTimedPageChangeMs);
    EXPECT_EQ(indices(view), (std::array<quint64, 3>{2, 0, 1})); // wrapped to the first entry
    EXPECT_EQ(centre(view), QColor(Qt::red));
}

TEST_F(AdViewTest, OneAndTwoImagesFillTheRing) {
    AdView* one = make(urls.mid(0, 1));
    // A single entry fills all three slots. Two entries put entry 1 on both sides.
    EXPECT_EQ(indices(one), (std::array<quint64, 3>{0, 0, 0}));
    AdView* two = make(urls.mid(0, 2));
    EXPECT_EQ(indices(two), (std::array<quint64, 3>{1, 0, 1}));
    EXPECT_EQ(two->leftImage().pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(two->rightImage().pixelColor(0, 0), QColor(Qt::green));
    timedAdvance();
    EXPECT_EQ(indices(one), (std::array<quint64, 3>{0, 0, 0}));
    EXPECT_EQ(centre(one), QColor(Qt::red));
    EXPECT_EQ(one->pageControlNumberOfPages(), 1);
    EXPECT_EQ(indices(two), (std::array<quint64, 3>{0, 1, 0}));
}

TEST_F(AdViewTest, TapReportsTheCentreEntryAndAnEmptyListReportsNone) {
    AdView* view = make(urls);
    QList<QPair<quint64, QString>> taps;
    view->setCallBack([&taps](quint64 index, const QString& entry) { taps.append({index, entry}); });
    timedAdvance();
    // (150, 60) is inside the 300 by 150 view. After one advance the tap reports centre index 1
    // and its URL.
    UiDriver::tapAt(view, QPoint(150, 60));
    ASSERT_EQ(taps.size(), 1);
    EXPECT_EQ(taps[0], qMakePair(quint64(1), urls[1]));

    AdView* empty = make({});
    empty->setCallBack([&taps](quint64 index, const QString& entry) { taps.append({index, entry}); });
    timedAdvance();
    UiDriver::tapAt(empty, QPoint(150, 60));
    ASSERT_EQ(taps.size(), 2);
    EXPECT_EQ(taps[1], qMakePair(quint64(0), QString()));
    EXPECT_TRUE(empty->centerImage().isNull());
    empty->setImageLinkURL(urls); // a list set later starts at its first entry
    EXPECT_EQ(indices(empty), (std::array<quint64, 3>{2, 0, 1}));
}

TEST_F(AdViewTest, ASwipePagesAndPushesTheNextAdvance) {
    AdView* view = make(urls);
    AnimationClock::advance(2000);
    UiDriver::drag(view, QPoint(250, 75), QPoint(40, 75), 100, 5);
    // The page settles while the clock runs: the next advance counts from then, not from the lift.
    for (int step = 0; step < 100 && view->centerImageIndex() == 0; ++step)
        AnimationClock::advance(50);
    ASSERT_EQ(view->centerImageIndex(), 1u);
    EXPECT_DOUBLE_EQ(view->adScrollView()->contentOffset().x(), 300);
    // Well past an interval after the lift, but not yet an interval plus the page change after
    // the page settled.
    stepClock(3000 + AdView::kTimedPageChangeMs - 50);
    EXPECT_EQ(view->centerImageIndex(), 1u);
    // The next 100 ms crosses the pushed deadline and pages to 2.
    stepClock(100);
    EXPECT_EQ(view->centerImageIndex(), 2u);

    UiDriver::drag(view, QPoint(40, 75), QPoint(250, 75), 100, 5);
    AnimationClock::finishAll();             // the deceleration settles; timers do not fire
    EXPECT_EQ(view->centerImageIndex(), 1u); // back one
}

TEST_F(AdViewTest, StoppingTheRollOrLeavingTheSuperviewStopsTheTimer) {
    AdView* view = make(urls);
    EXPECT_TRUE(view->isTimerRunning());
    // Turning the roll off leaves the centre at 0 through a full tick and page change.
    view->setIsNeedCycleRoll(false);
    timedAdvance();
    EXPECT_EQ(view->centerImageIndex(), 0u);

    std::unique_ptr<AdView> other(make(urls));
    // Detached from the host, the view stops its timer. The unique_ptr now owns and deletes it.
    other->setParent(nullptr);
    EXPECT_FALSE(other->isTimerRunning());
}

TEST_F(AdViewTest, PlaceholderAppliesFromTheNextLoadOn) {
    AdView* view = AdView::adScrollViewWithFrame(QRect(0, 0, 300, 150), {}, QStringLiteral("BannerLoading"),
                                                 0, host.get());
    EXPECT_TRUE(view->centerImage().isNull());
    EXPECT_EQ(view->pageControl(), nullptr); // style 0: no page control
    timedAdvance();
    // The placeholder is not shown at creation. It appears after the first automatic advance.
    EXPECT_EQ(centre(view), QColor(Qt::gray));
}

TEST_F(AdViewTest, CaptionsFollowTheCentreWhileTheyLast) {
    AdView* view = make(urls);
    // Only two captions are given for three entries. The label fills the bottom 30 points of the
    // 150-high view.
    view->setAdTitleArray({QStringLiteral("First"), QStringLiteral("Second")}, 2);
    ASSERT_NE(view->centerAdLabel(), nullptr);
    EXPECT_EQ(view->centerAdLabel()->text(), QStringLiteral("First"));
    EXPECT_EQ(view->centerAdLabel()->geometry(), QRect(0, 120, 280, 30));
    timedAdvance();
    EXPECT_EQ(view->centerAdLabel()->text(), QStringLiteral("Second"));
    timedAdvance(3000 - AdView::kTimedPageChangeMs);
    EXPECT_EQ(view->centerImageIndex(), 2u);
    EXPECT_EQ(view->centerAdLabel()->text(), QStringLiteral("Second")); // no third caption: kept
}

TEST_F(AdViewTest, LocalNamesBecomeFileUrlsOfTheAppsPictures) {
    // The names are resolved against Bundle's resources path as file URLs. banner2 (blue) is the
    // centre and banner1 (green) is on the right.
    AdView* view = AdView::adScrollViewWithFrameLocal(
        QRect(0, 0, 300, 150), {QStringLiteral("banner2.png"), QStringLiteral("banner1.png")}, 1, host.get());
    ASSERT_EQ(view->imageLinkURL().size(), 2);
    EXPECT_TRUE(QUrl(view->imageLinkURL().at(0)).isLocalFile());
    EXPECT_EQ(centre(view), QColor(Qt::blue));
    EXPECT_EQ(view->rightImage().pixelColor(0, 0), QColor(Qt::green));
}

struct PageControlCase {
    quint64 style;
    QRect frame;
};

class AdViewPageControlTest : public AdViewTest, public ::testing::WithParamInterface<PageControlCase> {};

TEST_P(AdViewPageControlTest, DotsSitAtTheBottomWhereTheStyleSays) {
    AdView* view = make(urls, GetParam().style);
    ASSERT_NE(view->pageControl(), nullptr);
    EXPECT_EQ(view->pageControl()->geometry(), GetParam().frame);
    EXPECT_FALSE(view->pageControl()->isEnabled());
}

// Style 1 puts the dots at the bottom left, style 2 centres them 10 points higher, and style 3
// puts them at the bottom right. Style 7 is placed like style 3.
INSTANTIATE_TEST_SUITE_P(Table, AdViewPageControlTest,
                         ::testing::Values(PageControlCase{1, QRect(0, 130, 60, 20)},
                                           PageControlCase{2, QRect(120, 120, 60, 20)},
                                           PageControlCase{3, QRect(240, 130, 60, 20)},
                                           PageControlCase{7, QRect(240, 130, 60, 20)}));

} // namespace
