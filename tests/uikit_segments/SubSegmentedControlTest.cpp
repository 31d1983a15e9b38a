/*
 * Tests SubSegmentedControl and SubSegmentedGeometry, the value type that lays out segments. Tests
 * set fields, call prepare(), then read segmentX, indicatorFrame, preTotal and indexForTouch.
 * Suffix segments are placed against the right edge and leave a gap after the left group. A touch
 * in that gap maps to p/80 for images but to -1 for dynamic text. Control tests use a 375-wide
 * host, record the index-change block and the valueChanged signal separately, and check drawn
 * pixels, scrolling or popup timing on the manual clock.
 */
#include "SegmentTestSupport.h"

#include "uikit/KXPopupView.h"
#include "uikit/SubSegmentedControl.h"

#include "ui/ScrollView.h"
#include "ui/UiDriver.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <memory>

using namespace SegmentTest;

namespace {

// p is the touch x in points, and expected is the index indexForTouch should return for it.
struct TouchCase {
    SubSegmentedGeometry::Kind kind;
    int count;
    int suffix;
    double p;
    int expected;
};

class SegmentTouchMappingTest : public ::testing::TestWithParam<TouchCase> {};

TEST_P(SegmentTouchMappingTest, TouchPicksTheSegmentUnderIt) {
    const TouchCase c = GetParam();
    SubSegmentedGeometry geo;
    geo.kind = c.kind;
    geo.width = 375;
    geo.height = 44;
    geo.count = c.count;
    geo.suffixCount = c.suffix;
    // prepare must run after the fields are set and before any query.
    geo.prepare();
    EXPECT_EQ(geo.indexForTouch(c.p), c.expected) << "p = " << c.p;
}

using K = SubSegmentedGeometry;
// Image cells here are 80 wide, and a boundary touch at 80 belongs to the left cell. With one
// suffix, the left group covers 0 to 240 and the suffix cell covers 295 to 375. A gap touch at 250
// gives 250 / 80 = 3. Fixed text uses 60-point cells whatever the suffix count, so 130 gives 2 and
// 590 gives 9.
INSTANTIATE_TEST_SUITE_P(
    Table, SegmentTouchMappingTest,
    ::testing::Values(TouchCase{K::Images, 4, 0, 0, 0},
                      TouchCase{K::Images, 4, 0, 80, 0}, // boundary: left cell
                      TouchCase{K::Images, 4, 0, 81, 1}, TouchCase{K::Images, 4, 0, 160, 1},
                      TouchCase{K::Images, 4, 1, 300, 3}, // suffix cell 295…375
                      TouchCase{K::Images, 4, 1, 250, 3}, // between the groups: 250 / 80
                      TouchCase{K::Images, 4, 1, 239, 2}, // last cell of the left group
                      TouchCase{K::Images, 5, 2, 250, 3}, // suffix cells 215…295 and 295…375
                      TouchCase{K::Images, 5, 2, 296, 4}, TouchCase{K::ImagesWithTitles, 4, 1, 374, 3},
                      TouchCase{K::Text, 10, 0, 59, 0}, TouchCase{K::Text, 10, 0, 130, 2},
                      TouchCase{K::Text, 10, 3, 590, 9})); // fixed text: no suffix, p / 60

// The suffix x is 375 − 80 = 295, and each indicator starts at its segment's x.
TEST(SubSegmentedGeometryTest, SuffixSegmentsArePinnedToTheRightEdge) {
    SubSegmentedGeometry geo;
    geo.kind = K::Images;
    geo.width = 375;
    geo.height = 44;
    geo.count = 4;
    geo.suffixCount = 1;
    geo.prepare();
    EXPECT_DOUBLE_EQ(geo.segmentX(0), 0);
    EXPECT_DOUBLE_EQ(geo.segmentX(2), 160);
    EXPECT_DOUBLE_EQ(geo.segmentX(3), 295);
    EXPECT_DOUBLE_EQ(geo.indicatorFrame(3).x(), 295);
    EXPECT_DOUBLE_EQ(geo.indicatorFrame(1).x(), 80);
    // Images with titles carry no visible stripe.
    geo.kind = K::ImagesWithTitles;
    EXPECT_DOUBLE_EQ(geo.indicatorFrame(1).height(), 0);
}

TEST(SubSegmentedGeometryTest, DynamicTextPinsItsSuffixRightAndMapsTouchesAsDrawn) {
    SubSegmentedGeometry geo;
    geo.kind = K::Text;
    geo.widthMode = K::Dynamic;
    geo.width = 375;
    geo.height = 44;
    geo.count = 3;
    geo.suffixCount = 1;
    geo.titleWidths = {40, 50, 30}; // segments 50, 60 and 40 wide with the 5-point insets
    // With 5-point insets on each side, the widths become 50, 60 and 40. Segment 1 sits at 50,
    // preTotal is 50 + 60 = 110, and the suffix sits at 375 − 40 = 335. A touch at 200 lies
    // between the groups and maps to -1.
    geo.prepare();
    EXPECT_DOUBLE_EQ(geo.segmentX(1), 50);
    EXPECT_DOUBLE_EQ(geo.segmentX(2), 335);
    EXPECT_DOUBLE_EQ(geo.indicatorFrame(2).x(), 335);
    EXPECT_DOUBLE_EQ(geo.preTotal(), 110);
    EXPECT_EQ(geo.indexForTouch(340), 2);
    EXPECT_EQ(geo.indexForTouch(60), 1);
    EXPECT_EQ(geo.indexForTouch(200), -1); // between the groups

    // Without a suffix, the 150-point row is centred: (375 − 150) / 2 = 112.5, and segment 1
    // starts at 112.5 + 50 = 162.5.
    geo.suffixCount = 0; // without a suffix the row is centred
    geo.prepare();
    EXPECT_DOUBLE_EQ(geo.segmentX(0), 112.5);
    EXPECT_DOUBLE_EQ(geo.indicatorFrame(1).x(), 162.5);
    EXPECT_EQ(geo.indexForTouch(120), 0);
}

class SubSegmentedControlTest : public ManualClockTest {
  protected:
    void SetUp() override {
        ManualClockTest::SetUp();
        host = std::make_unique<QWidget>();
        host->resize(375, 200);
    }
    // Normal images take distinct colours and every selected image is black, so a pixel shows both
    // which segment it is and whether that segment is selected.
    SubSegmentedControl* imagesControl(int count, int suffix) {
        QList<QImage> images;
        QList<QImage> selected;
        for (int i = 0; i < count; ++i) {
            images.append(solid(colors[i]));
            selected.append(solid(Qt::black));
        }
        auto* control = SubSegmentedControl::createWithSectionImages(images, selected, suffix, host.get());
        control->setGeometry(0, 100, 375, 44);
        control->setIndexChangeBlock([this](int index) { changes.append(index); });
        QObject::connect(control, &SubSegmentedControl::valueChanged, control,
                         [this](int index) { events.append(index); });
        host->show();
        return control;
    }
    const QList<QColor> colors{Qt::red, Qt::green, Qt::blue, Qt::magenta, Qt::cyan};
    std::unique_ptr<QWidget> host;
    QList<int> changes;
    QList<int> events;
};

TEST_F(SubSegmentedControlTest, TapsChangeTheSelectionAndReportOnce) {
    SubSegmentedControl* control = imagesControl(4, 1);
    // A tap at 300 picks suffix segment 3. The later tap at 250 falls in the gap, maps to 3, is
    // already selected and reports nothing. Both recorders then hold {3, 1}, and preTotalSet is
    // the left group's 3 × 80 = 240.
    UiDriver::tapAt(control, QPoint(300, 20));
    EXPECT_EQ(control->selectedSegmentIndex(), 3);
    UiDriver::tapAt(control, QPoint(250, 20)); // the selected segment again: nothing
    UiDriver::tapAt(control, QPoint(120, 20));
    EXPECT_EQ(control->selectedSegmentIndex(), 1);
    EXPECT_EQ(changes, (QList<int>{3, 1}));
    EXPECT_EQ(events, (QList<int>{3, 1}));
    EXPECT_FLOAT_EQ(control->preTotalSet(), 240);

    // With touches disabled, the tap on segment 0 changes nothing and reports nothing.
    control->setTouchEnabled(false);
    UiDriver::tapAt(control, QPoint(10, 20));
    EXPECT_EQ(control->selectedSegmentIndex(), 1);
    EXPECT_EQ(changes.size(), 2);
}

TEST_F(SubSegmentedControlTest, SuffixImageIsDrawnInTheRightHandCell) {
    SubSegmentedControl* control = imagesControl(4, 1);
    // An index of -1 clears the selection, so every segment draws its normal colour.
    control->setSelectedSegmentIndex(-1);
    const QImage shot = control->grab().toImage();
    const qreal scale = shot.devicePixelRatio();
    auto at = [&](int x, int y) { return shot.pixelColor(int(x * scale), int(y * scale)); };
    // Indicator on top (5 points): images centred at y = 19.5 - 10 + 5, from 14.5 to 34.5.
    EXPECT_TRUE(sameColor(at(40, 25), Qt::red));      // segment 0 centred in 0…80
    EXPECT_TRUE(sameColor(at(200, 25), Qt::blue));    // segment 2 centred in 160…240
    EXPECT_TRUE(sameColor(at(325, 25), Qt::magenta)); // suffix: cell 295, image one image-width in
    EXPECT_TRUE(sameColor(at(260, 25), Qt::white));   // the gap between the groups is empty
}

TEST_F(SubSegmentedControlTest, SelectedSegmentShowsItsSelectedImageAndIndicator) {
    SubSegmentedControl* control = imagesControl(3, 0);
    control->setSelectionIndicatorColor(Qt::yellow);
    control->setSelectedSegmentIndex(1);
    const QImage shot = control->grab().toImage();
    const qreal scale = shot.devicePixelRatio();
    auto at = [&](int x, int y) { return shot.pixelColor(int(x * scale), int(y * scale)); };
    EXPECT_TRUE(sameColor(at(120, 25), Qt::black)); // selected image
    EXPECT_TRUE(sameColor(at(40, 25), Qt::red));
    // The stripe runs along the top of the selected segment only. At y = 2 it is yellow over
    // segment 1 and not over segment 0.
    EXPECT_TRUE(sameColor(at(120, 2), Qt::yellow)); // stripe at the top over segment 1
    EXPECT_FALSE(sameColor(at(40, 2), Qt::yellow));
}

TEST_F(SubSegmentedControlTest, ImagesWithTitlesShowNoStripe) {
    // Two images with one title still build a control. Every pixel is scanned to show no yellow
    // stripe is drawn.
    auto* control = SubSegmentedControl::createWithSectionImagesTitles(
        {solid(Qt::red), solid(Qt::blue)}, {solid(Qt::black), solid(Qt::black)}, {QStringLiteral("One")}, 0,
        host.get());
    control->setGeometry(0, 0, 375, 44);
    control->setSelectionIndicatorColor(Qt::yellow);
    control->setSelectedSegmentIndex(0);
    host->show();
    const QImage shot = control->grab().toImage();
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x)
            ASSERT_FALSE(sameColor(shot.pixelColor(x, y), Qt::yellow, 2)) << x << "," << y;
    }
}

TEST_F(SubSegmentedControlTest, FixedTextSegmentsAreSixtyPointsAndScroll) {
    QStringList titles;
    for (int i = 0; i < 10; ++i)
        titles.append(i == 3 ? QStringLiteral("A rather long title") : QStringLiteral("T%1").arg(i));
    auto* control = SubSegmentedControl::createWithSectionTitles(titles, 0, host.get());
    control->setGeometry(0, 0, 375, 44);
    control->setIndexChangeBlock([this](int index) { changes.append(index); });
    host->show();
    // Ten titles × 60 points give 600 of content, and the long title stays 60 wide.
    EXPECT_DOUBLE_EQ(control->scrollView()->contentSize().width(), 600);
    control->scrollView()->setContentOffset(QPointF(100, 0));
    // With the content scrolled by 100, a tap at 30 maps to p = 130, segment 2, and a tap at 140
    // maps to p = 240, segment 4.
    UiDriver::tapAt(control, QPoint(30, 20));  // p = 130
    UiDriver::tapAt(control, QPoint(140, 20)); // p = 240: the long title keeps its 60 points
    EXPECT_EQ(changes, (QList<int>{2, 4}));
}

TEST_F(SubSegmentedControlTest, PopViewShowsTheSelectedTitleForFourSeconds) {
    Window window;
    window.makeKeyAndVisible();
    auto* control = SubSegmentedControl::createWithSectionTitles(
        {QStringLiteral("Hot"), QStringLiteral("New")}, 0, &window);
    control->setGeometry(0, 120, 375, 44);
    control->show();
    // The popup shows the selected title in an 80 by 80 view parented to the window. It sits at y
    // = 120 − 80 = 40.
    control->addPopView();
    AnimationClock::finishAll();
    KXPopupView* pop = control->popView();
    ASSERT_NE(pop, nullptr);
    EXPECT_TRUE(pop->isVisible());
    EXPECT_EQ(pop->geometry().size(), QSize(80, 80));
    EXPECT_EQ(pop->parentWidget(), &window);
    EXPECT_EQ(pop->mapTo(&window, QPoint(0, 0)).y(), 40); // 80 points above the control
    EXPECT_TRUE(UiDriver::showsText(pop, QStringLiteral("Hot")));
    // finishAll completes running animations but does not pass the four-second mark; the popup
    // disappears only once the clock reaches 4000 ms.
    AnimationClock::advance(3999);
    AnimationClock::finishAll();
    EXPECT_TRUE(pop->isVisible());
    AnimationClock::advance(1);
    AnimationClock::finishAll();
    EXPECT_FALSE(pop->isVisible());
}

} // namespace
