/*
 * Drives the gesture recognisers on a plain widget in the test window: taps, double taps, long
 * presses, swipes, pans, and pinches and rotations from modified wheel events. Input comes from
 * UiDriver or from QMouseEvents built by hand and sent to a widget, and AnimationClock::advance
 * moves time on, so long-press durations and the wheel's idle timeout can be reached without
 * waiting. The fixture's record helper appends each target call's state name to `calls`, so most
 * tests compare the list of states a recogniser went through. Other tests check a refusing
 * delegate, presses taken over by an enclosing view, scroll views and buttons under the pointer,
 * and disabled recognisers.
 */
#include "UiTestSupport.h"
#include "ui/GestureRecognizerDelegate.h"
#include "ui/GestureRecognizers.h"
#include "ui/ScrollView.h"
#include "ui/UiDriver.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <cmath>

namespace {

using State = GestureRecognizer::State;

class GestureTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        view = new QWidget(window.get());
        view->setGeometry(0, 100, 375, 400);
        // The label covers 10 to 110 across and 10 to 40 down, so a tap at (20, 20) lands on it.
        label = new QLabel(QStringLiteral("child"), view); // taps on children reach the view
        label->setGeometry(10, 10, 100, 30);
        window->makeKeyAndVisible();
    }
    // Records each target call as "state@x,y".
    void record(GestureRecognizer* g) {
        g->addTarget([this](GestureRecognizer* r) {
            // The table is indexed by the state's integer value; only the name goes into `calls`.
            static const char* names[] = {"Possible", "Began", "Changed", "Ended", "Cancelled", "Failed"};
            calls << QString::fromLatin1(names[int(r->state())]);
        });
    }
    QWidget* view = nullptr;
    QLabel* label = nullptr;
    QStringList calls;
};

// Refuses every gesture, so a recogniser with this delegate never begins.
class Refuser : public QObject, public GestureRecognizerDelegate {
  public:
    bool gestureRecognizerShouldBegin(QObject*) override { return false; }
};

} // namespace

TEST_F(GestureTest, TapAndDoubleTap) {
    auto* tap = new TapGestureRecognizer(view);
    auto* doubleTap = new TapGestureRecognizer(view);
    doubleTap->setNumberOfTapsRequired(2);
    int taps = 0;
    int doubles = 0;
    tap->addTarget([&taps](GestureRecognizer*) { ++taps; });
    doubleTap->addTarget([&doubles](GestureRecognizer*) { ++doubles; });
    // The single tap fires at once; the double tap needs a second tap.
    UiDriver::tapAt(view, QPoint(20, 20)); // on the label
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(tap->locationInView(), QPointF(20, 20));
    EXPECT_EQ(doubles, 0);
    // A second tap 2 points away completes the double tap and also counts as another single tap.
    UiDriver::tapAt(view, QPoint(22, 20));
    EXPECT_EQ(taps, 2);
    EXPECT_EQ(doubles, 1);
    // A drag is not a tap.
    UiDriver::drag(view, QPoint(50, 200), QPoint(150, 200));
    EXPECT_EQ(taps, 2);
}

TEST_F(GestureTest, LongPressBeginsAfterItsDuration) {
    auto* press = new LongPressGestureRecognizer(view);
    record(press);
    // Released early: nothing.
    UiDriver::tapAt(view, QPoint(100, 100));
    // Once the press is released, moving the clock on by 600 ms still starts nothing.
    AnimationClock::advance(600);
    EXPECT_TRUE(calls.isEmpty());
    // Held: begins once the time is up, then moves and ends with the pointer.
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(100, 100), view->mapToGlobal(QPointF(100, 100)),
                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &down);
    // Nothing after 400 ms, Began after 600 in all: the required duration lies in between.
    AnimationClock::advance(400);
    EXPECT_TRUE(calls.isEmpty());
    AnimationClock::advance(200);
    EXPECT_EQ(calls, QStringList({"Began"}));
    QMouseEvent move(QEvent::MouseMove, QPointF(140, 100), view->mapToGlobal(QPointF(140, 100)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &move);
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(140, 100), view->mapToGlobal(QPointF(140, 100)),
                   Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &up);
    EXPECT_EQ(calls, QStringList({"Began", "Changed", "Ended"}));
    EXPECT_EQ(press->locationInView(), QPointF(140, 100));
    // Once ended, the recogniser is back in Possible, ready for the next press.
    EXPECT_EQ(press->state(), State::Possible);
}

TEST_F(GestureTest, APressTakenOverByAnEnclosingViewEndsTheRecognisersInsideIt) {
    // The label's long press and swipe lose the press; the view's own long press keeps it.
    auto* inner = new LongPressGestureRecognizer(label);
    auto* swipe = new SwipeGestureRecognizer(label);
    swipe->setDirection(SwipeGestureRecognizer::Right);
    auto* outer = new LongPressGestureRecognizer(view);
    QStringList innerCalls;
    int swipes = 0;
    inner->addTarget([&innerCalls](GestureRecognizer* r) { innerCalls << QString::number(int(r->state())); });
    swipe->addTarget([&swipes](GestureRecognizer*) { ++swipes; });
    record(outer);
    // Timestamps start high and grow by 700 with each event, so every event is later than the one
    // before.
    quint64 time = 7'000'000;
    const auto send = [this, &time](QEvent::Type type, const QPointF& at) {
        // Events go to the label in its own coordinates, converted from the view's through global
        // ones.
        QMouseEvent event(type, label->mapFromGlobal(view->mapToGlobal(at)), view->mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        event.setTimestamp(time += 700);
        QCoreApplication::sendEvent(label, &event);
    };
    send(QEvent::MouseButtonPress, QPointF(20, 20));
    // Sent right after the press, this takes the press away from the label's recognisers, while
    // the view's own long press goes on seeing it.
    GestureRecognizer::cancelPressesInside(view);
    AnimationClock::advance(600);
    // The release 180 points to the right would count as a right swipe, but the swipe lost the
    // press before it.
    send(QEvent::MouseButtonRelease, QPointF(200, 20));
    EXPECT_TRUE(innerCalls.isEmpty());
    EXPECT_EQ(swipes, 0);
    // The view's long press began during the 600 ms and ends with the release.
    EXPECT_EQ(calls, QStringList({"Began", "Ended"}));

    // A long press that had begun is cancelled.
    send(QEvent::MouseButtonPress, QPointF(20, 20));
    AnimationClock::advance(600);
    ASSERT_EQ(inner->state(), State::Began);
    // A long press already in Began reports Cancelled to its target and returns to Possible.
    GestureRecognizer::cancelPressesInside(view);
    EXPECT_EQ(innerCalls,
              QStringList({QString::number(int(State::Began)), QString::number(int(State::Cancelled))}));
    EXPECT_EQ(inner->state(), State::Possible);
    // Releases the pointer so no press is left down when the test ends.
    send(QEvent::MouseButtonRelease, QPointF(20, 20));
}

TEST_F(GestureTest, SwipesByDirection) {
    auto* left = new SwipeGestureRecognizer(view);
    left->setDirection(SwipeGestureRecognizer::Left);
    auto* right = new SwipeGestureRecognizer(view);
    right->setDirection(SwipeGestureRecognizer::Right);
    int lefts = 0;
    int rights = 0;
    left->addTarget([&lefts](GestureRecognizer*) { ++lefts; });
    right->addTarget([&rights](GestureRecognizer*) { ++rights; });
    // 200 points left and 10 down is mostly sideways: a left swipe; the next drag is the mirror
    // case.
    UiDriver::drag(view, QPoint(300, 200), QPoint(100, 210));
    UiDriver::drag(view, QPoint(100, 200), QPoint(300, 190));
    UiDriver::drag(view, QPoint(100, 100), QPoint(120, 300)); // mostly down: neither
    UiDriver::drag(view, QPoint(100, 200), QPoint(130, 200)); // too short
    EXPECT_EQ(lefts, 1);
    EXPECT_EQ(rights, 1);
}

TEST_F(GestureTest, PanReportsTranslationAndVelocity) {
    auto* pan = new PanGestureRecognizer(view);
    QList<QPointF> translations;
    pan->addTarget([&translations](GestureRecognizer* g) {
        translations << static_cast<PanGestureRecognizer*>(g)->translation();
    });
    record(pan);
    // The drag moves by (100, 50), so the last translation is the whole movement.
    UiDriver::drag(view, QPoint(100, 100), QPoint(200, 150), 100, 4, 0);
    EXPECT_EQ(calls.first(), "Began");
    EXPECT_EQ(calls.last(), "Ended");
    EXPECT_EQ(translations.last(), QPointF(100, 50));
    EXPECT_GT(pan->velocity().x(), 0);

    Refuser refuser;
    // With the refusing delegate the pan never begins, so no target is called at all.
    pan->setDelegate(&refuser);
    calls.clear();
    UiDriver::drag(view, QPoint(100, 100), QPoint(200, 150));
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(GestureTest, PinchAndRotationFromModifiedWheel) {
    auto* pinch = new PinchGestureRecognizer(view);
    auto* rotation = new RotationGestureRecognizer(view);
    QList<double> scales;
    pinch->addTarget(
        [&scales](GestureRecognizer* g) { scales << static_cast<PinchGestureRecognizer*>(g)->scale(); });
    record(pinch);
    auto* scroll = new ScrollView(view); // a scroll view under the pointer does not eat the gesture
    scroll->setGeometry(0, 200, 375, 200);
    scroll->setContentSize(QSizeF(375, 1000));
    scroll->show();

    // Two Ctrl-wheel steps: the first begins the pinch, the second changes it, and the scale ends
    // at 1.21.
    UiDriver::wheel(view, QPoint(100, 100), 1, Qt::ControlModifier);
    UiDriver::wheel(view, QPoint(100, 100), 1, Qt::ControlModifier);
    EXPECT_EQ(calls, QStringList({"Began", "Changed"}));
    EXPECT_NEAR(scales.last(), 1.21, 1e-9);
    // The pinch ends only once the wheel has been idle for longer than kIdleMs.
    AnimationClock::advance(WheelGestureRecognizer::kIdleMs + 1);
    EXPECT_EQ(calls.last(), "Ended");

    double angle = 0;
    rotation->addTarget(
        [&angle](GestureRecognizer* g) { angle = static_cast<RotationGestureRecognizer*>(g)->rotation(); });
    // Alt-wheel over the scroll view turns the rotation by kStepRadians per step, in the step's
    // direction, and leaves the scroll view where it was.
    UiDriver::wheel(view, QPoint(100, 300), -2, Qt::AltModifier);
    EXPECT_NEAR(angle, -2 * RotationGestureRecognizer::kStepRadians, 1e-9);
    EXPECT_EQ(scroll->contentOffset(), QPointF(0, 0));
    // A plain wheel is neither and scrolls the scroll view.
    calls.clear();
    UiDriver::wheel(view, QPoint(100, 300), -1);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_GT(scroll->contentOffset().y(), 0);
}

TEST_F(GestureTest, ButtonsKeepTheirTapsButSwipesCrossThem) {
    auto* button = new QPushButton(QStringLiteral("Tab"), view);
    button->setGeometry(0, 200, 375, 49);
    button->show();
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks]() { ++clicks; });
    auto* tap = new TapGestureRecognizer(view);
    auto* swipe = new SwipeGestureRecognizer(view);
    swipe->setDirection(SwipeGestureRecognizer::Left | SwipeGestureRecognizer::Right);
    int taps = 0;
    int swipes = 0;
    tap->addTarget([&taps](GestureRecognizer*) { ++taps; });
    swipe->addTarget([&swipes](GestureRecognizer*) { ++swipes; });

    // UiDriver::tap finds the button by its text; the button takes the click and the view's tap
    // recogniser does not fire.
    ASSERT_TRUE(UiDriver::tap(window.get(), "Tab"));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(taps, 0);
    // A drag starting and ending on the button is still a swipe, and it does not click the button.
    UiDriver::drag(view, QPoint(300, 220), QPoint(100, 220)); // across the button
    EXPECT_EQ(swipes, 1);
    EXPECT_EQ(clicks, 1);
    // Disabled recognisers see nothing.
    swipe->setEnabled(false);
    UiDriver::drag(view, QPoint(300, 220), QPoint(100, 220));
    EXPECT_EQ(swipes, 1);
}
