// The Create hub's header on a manual clock: the parts turn at their periods and directions, the
// stars twinkle at their intervals inside their areas, stopping lets every star finish and rest,
// a refresh restarts the stars only after a stop, and the buttons reach the delegate.
#include "ShellCreateSupport.h"

#include "core/NotificationCenter.h"
#include "shell/KXDrawTitleView.h"
#include "shell/KXShellNotifications.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/UiDriver.h"
#include "ui/ViewAnimation.h"
#include "uikit/KXImageViewRotate.h"

#include <QTest>
#include <cmath>
#include <numbers>

using namespace ShellCreateTest;

namespace {

// Collects the names of the delegate callbacks in the order they fire, so the button test can
// compare the whole sequence at once.
class HubHeaderRecorder : public KXDrawTitleViewProtocol {
  public:
    void onCreateButton() override { calls << "create"; }
    void onShopButton() override { calls << "shop"; }
    void onCharacterButton() override { calls << "character"; }
    void onDraftButton() override { calls << "draft"; }
    QStringList calls;
};

// Only direct children of an area count as stars, so image views nested deeper are never counted;
// starCount and every star check go through here.
QList<ImageView*> hubStars(QWidget* area) {
    return area->findChildren<ImageView*>(QString(), Qt::FindDirectChildrenOnly);
}

// Each test builds a fresh 375×420 header and shows it. TearDown destroys the header before
// ManualClockTest::TearDown runs, so the header goes while the manual clock fixture is still set
// up.
class HubHeader : public ManualClockTest {
  protected:
    void SetUp() override {
        ManualClockTest::SetUp();
        header = std::make_unique<KXDrawTitleView>();
        header->resize(375, 420);
        header->show();
    }
    void TearDown() override {
        header.reset();
        ManualClockTest::TearDown();
    }
    QList<QWidget*> areas() const {
        return {header->startStarView(), header->shopStarView(), header->characterStarView()};
    }
    // Sums the stars of all three areas. The stop and refresh tests use it to see stars removed
    // (0), rebuilt (7) or running as two sets side by side (14).
    int starCount() const {
        int n = 0;
        for (QWidget* area : areas())
            n += int(hubStars(area).size());
        return n;
    }
    std::unique_ptr<KXDrawTitleView> header;
};

} // namespace

TEST_F(HubHeader, EachPartTurnsAtItsPeriodAndDirection) {
    const struct {
        const char* name;
        double period;
        bool clockwise;
    } expected[] = {{"blueCircle", 3.5, true}, {"gear1", 3.5, false}, {"gear4", 3.5, true},
                    {"gear2", 3.5, true},      {"gear5", 5, true},    {"gear6", 5, false},
                    {"gear7", 5, true}};
    // The table below has one row per turning part, so its seven rows must match the header's own
    // list of turns.
    ASSERT_EQ(KXDrawTitleView::turns().size(), 7);
    // At 875 ms the blueCircle (3.5 s, clockwise) has made 0.875/3.5 = 0.25 turn, an angle of π/2.
    // gear6 (5 s, anticlockwise) has made 0.175 turn, an angle of −0.35π.
    AnimationClock::advance(875);
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        ImageView* part = header->turningPart(QLatin1String(e.name));
        ASSERT_NE(part, nullptr);
        EXPECT_TRUE(KXImageViewRotate::isSpinning(part));
        const double turn = 0.875 / e.period;
        // Only the fractional part of the turn counts, so the expected angle stays inside one full
        // revolution: [0, 2π) clockwise, (−2π, 0] anticlockwise.
        const double angle = (e.clockwise ? 1 : -1) * 2 * std::numbers::pi * (turn - std::floor(turn));
        EXPECT_NEAR(KXImageViewRotate::currentAngle(part), angle, 1e-9);
    }
    // They never stop on their own.
    AnimationClock::advance(60000);
    EXPECT_TRUE(KXImageViewRotate::isSpinning(header->turningPart("gear6")));
}

TEST_F(HubHeader, StarsTwinkleAtTheirIntervalsInsideTheirAreas) {
    // 3 + 2 + 2 = 7 stars in all, the count the stop and refresh tests expect.
    EXPECT_EQ(hubStars(header->startStarView()).size(), 3);
    EXPECT_EQ(hubStars(header->shopStarView()).size(), 2);
    EXPECT_EQ(hubStars(header->characterStarView()).size(), 2);
    // Before the clock moves, every star starts fully dark.
    for (QWidget* area : areas())
        for (ImageView* star : hubStars(area))
            EXPECT_EQ(ViewAnimation::alpha(star), 0);
    // The start area's stars have 1.0, 0.8 and 0.6 s: at 0.3 s the fastest is lit, at 0.6 s dark again.
    const QList<ImageView*> start = hubStars(header->startStarView());
    AnimationClock::advance(300);
    // Brightness rises linearly to full over half a star's cycle. The 0.6 s star is at its peak at
    // 0.3 s, and the 1.0 s star stands at 0.3 / 0.5 = 0.6.
    EXPECT_NEAR(ViewAnimation::alpha(start.at(2)), 1.0, 1e-9);
    EXPECT_NEAR(ViewAnimation::alpha(start.at(0)), 0.6, 1e-9);
    AnimationClock::advance(300);
    EXPECT_NEAR(ViewAnimation::alpha(start.at(2)), 0.0, 1e-9);
    // Each new twinkle, up to 29 points across, is centred over its button and shows whole: the area
    // reaches half a star beyond the button.
    const QList<Button*> buttons = {header->startBtn(), header->shopBtn(), header->characterBtn()};
    // Twenty steps of 100 ms sample the star frames across 2 s, so each star's cycle restarts
    // several times.
    for (int round = 0; round < 20; ++round) {
        AnimationClock::advance(100);
        for (int i = 0; i < 3; ++i) {
            QWidget* area = areas().at(i);
            // The button and the area are siblings, so the button's frame is moved into the area's
            // coordinates by subtracting the area's position.
            const QRect button = buttons.at(i)->geometry().translated(-area->pos()); // siblings
            for (ImageView* star : hubStars(area)) {
                const QRect frame = star->geometry();
                EXPECT_EQ(frame.width(), frame.height());
                EXPECT_LT(frame.width(), 30);
                // One point of slack allows for integer rounding of the frame centre.
                EXPECT_TRUE(button.adjusted(-1, -1, 1, 1).contains(frame.center()))
                    << frame.x() << "," << frame.y();
                // An empty frame is accepted, since a star between twinkles may have no size.
                EXPECT_TRUE(frame.isEmpty() || area->rect().contains(frame)) << frame.x() << "," << frame.y();
            }
        }
    }
}

TEST_F(HubHeader, StoppedStarsFinishTheirCycleAndGoUntilARefresh) {
    // The start area's slowest star is half way up when the header stops; it still ends its cycle.
    const QList<ImageView*> start = hubStars(header->startStarView());
    // At 250 ms the 1.0 s star is 0.25 / 0.5 = 0.5 lit. It peaks at 500 ms and is dark again at
    // 1000 ms.
    AnimationClock::advance(250);
    header->setStopTwinkle(true);
    EXPECT_NEAR(ViewAnimation::alpha(start.at(0)), 0.5, 1e-9);
    AnimationClock::advance(250);
    EXPECT_NEAR(ViewAnimation::alpha(start.at(0)), 1.0, 1e-9);
    AnimationClock::advance(500);
    AnimationClock::advance(2000);
    // Finished stars are removed with deferred deletion, so posted deletes must be flushed before
    // findChildren stops seeing them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(starCount(), 0);
    AnimationClock::advance(2000);
    EXPECT_EQ(starCount(), 0); // nothing twinkles again on its own
    // A refresh after a stop clears the stop flag and rebuilds all seven stars. After 300 ms every
    // one of them is lit.
    NotificationCenter::defaultCenter().post(KXShellNotification::DrawViewRefresh);
    EXPECT_FALSE(header->stopTwinkle());
    EXPECT_EQ(starCount(), 7);
    AnimationClock::advance(300);
    int lit = 0;
    for (QWidget* area : areas())
        for (ImageView* star : hubStars(area))
            lit += ViewAnimation::alpha(star) > 0 ? 1 : 0;
    EXPECT_EQ(lit, 7);
}

TEST_F(HubHeader, AStarStillTwinklingWhenTheHeaderRestartsGoesOnBesideTheNewSet) {
    AnimationClock::advance(250);
    header->setStopTwinkle(true);
    NotificationCenter::defaultCenter().post(KXShellNotification::DrawViewRefresh);
    // Stopping and refreshing at once leaves the seven old stars in place next to the seven new
    // ones.
    EXPECT_EQ(starCount(), 14);
    AnimationClock::advance(5000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Even after 5 s and a flush of deferred deletes, the count stays at 14.
    EXPECT_EQ(starCount(), 14);
}

TEST_F(HubHeader, ARefreshWhileTwinklingRestartsOnlyTheTurningParts) {
    AnimationClock::advance(875);
    ImageView* circle = header->turningPart("blueCircle");
    ASSERT_GT(KXImageViewRotate::currentAngle(circle), 0);
    NotificationCenter::defaultCenter().post(KXShellNotification::DrawViewRefresh);
    // A refresh while the stars are running sets the rotation back to angle 0. The count staying
    // at 7 shows the stars were not rebuilt.
    EXPECT_EQ(KXImageViewRotate::currentAngle(circle), 0); // turning again from the start
    EXPECT_EQ(starCount(), 7);
}

TEST_F(HubHeader, ButtonsReachTheDelegateAndHoldingStartChangesTheMascot) {
    // Tapping with no delegate set must still find and press the button.
    ASSERT_TRUE(UiDriver::tap(header.get(), "createStartButton")); // no delegate: nothing happens
    HubHeaderRecorder recorder;
    header->setDelegate(&recorder);
    for (const char* name :
         {"createStartButton", "createCharacterButton", "createShopButton", "createDraftButton"})
        ASSERT_TRUE(UiDriver::tap(header.get(), QLatin1String(name)));
    // Calls come in tap order, not in the order the protocol declares them.
    EXPECT_EQ(recorder.calls, (QStringList{"create", "character", "shop", "draft"}));
    header->setDelegate(nullptr);
    Button* start = header->startBtn();
    // Pressing start swaps the mascot to its "_s" picture, and releasing it brings the plain
    // picture back.
    QTest::mousePress(start, Qt::LeftButton, {}, start->rect().center());
    EXPECT_EQ(header->mascotImageName(), QStringLiteral("C_TesselGirl_s"));
    QTest::mouseRelease(start, Qt::LeftButton, {}, start->rect().center());
    EXPECT_EQ(header->mascotImageName(), QStringLiteral("C_TesselGirl"));
}
