/*
 * Tests the shared progress HUD as it is driven through the static KXProgressHUD calls. The tests
 * cover how an activity count pairs shows with hides, how toasts and errors replace a spinner, the
 * mask and whether taps get through, how long a toast stays, and the larger tablet box. The
 * fixture puts a button behind the HUD and counts its clicks, so a test can tell whether a tap
 * reached the window or was swallowed. Time moves only through advance and
 * AnimationClock::finishAll.
 */
#include "PopupTestSupport.h"

#include "ui/UiDriver.h"
#include "ui/UiRecorder.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/ProgressHUD.h"

#include <QPushButton>

namespace {

class HUDTest : public PopupFixture {
  protected:
    // The button sits at (20, 300) and is 120 by 40, so tapBehind hits its centre at (80, 320).
    // Each click adds one to behindTaps.
    void SetUp() override {
        PopupFixture::SetUp();
        openWindow();
        button = new QPushButton(QStringLiteral("Behind"), window.get());
        button->setGeometry(20, 300, 120, 40);
        button->show();
        QObject::connect(button, &QPushButton::clicked, [this]() { ++behindTaps; });
    }
    void TearDown() override {
        // Every test uses the same shared() instance, so the HUD is dismissed here to keep one
        // test's visible HUD or leftover count out of the next test.
        ProgressHUD::shared()->dismiss();
        PopupFixture::TearDown();
    }
    // A tap where the button lies: it is clicked only when nothing swallows the tap.
    void tapBehind() { UiDriver::tapAt(window.get(), button->geometry().center()); }
    ProgressHUD* hud() { return ProgressHUD::shared(); }

    QPushButton* button = nullptr;
    int behindTaps = 0;
};

TEST_F(HUDTest, ShowsArePairedWithHides) {
    KXProgressHUD::show();
    KXProgressHUD::show();
    EXPECT_EQ(hud()->activityCount(), 2);
    KXProgressHUD::hide();
    EXPECT_TRUE(hud()->isVisible());
    EXPECT_EQ(hud()->form(), ProgressHUD::Form::Spinner);
    KXProgressHUD::hide();
    EXPECT_FALSE(hud()->isVisible());
    // isVisible turns false as soon as the last hide runs. The view itself stays shown until the
    // fade-out animation is run to its end.
    AnimationClock::finishAll();
    EXPECT_FALSE(hud()->view()->isVisible());
    // A surplus hide does not drive the count below zero: the next show needs one hide again.
    KXProgressHUD::hide();
    KXProgressHUD::show();
    KXProgressHUD::hide();
    EXPECT_FALSE(hud()->isVisible());
}

TEST_F(HUDTest, HideTakesAwayAToastAtOnce) {
    KXProgressHUD::showAlertMessage(QStringLiteral("Saved to drafts"));
    ASSERT_TRUE(hud()->isVisible());
    KXProgressHUD::hide();
    EXPECT_FALSE(hud()->isVisible());

    // An error replacing a spinner goes with the spinner's hide.
    KXProgressHUD::show();
    KXProgressHUD::showErrorWithMessage(QStringLiteral("Network error"));
    EXPECT_EQ(hud()->form(), ProgressHUD::Form::Error);
    EXPECT_EQ(hud()->status(), QStringLiteral("Network error"));
    // The error keeps the spinner's count of 1 instead of resetting it, so a single hide still
    // takes it away.
    EXPECT_EQ(hud()->activityCount(), 1);
    KXProgressHUD::hide();
    EXPECT_FALSE(hud()->isVisible());
}

TEST_F(HUDTest, SpinnerAfterAToastStartsANewCount) {
    KXProgressHUD::show();
    KXProgressHUD::show();
    // Two shows raised the count to 2. The toast drops that count, so the show after it starts
    // again at 1 and one hide is enough.
    KXProgressHUD::showMessage(QStringLiteral("Hello"));
    KXProgressHUD::show();
    EXPECT_EQ(hud()->activityCount(), 1);
    KXProgressHUD::hide();
    EXPECT_FALSE(hud()->isVisible());
}

TEST_F(HUDTest, ActivityDimsTheScreenAndSwallowsTaps) {
    KXProgressHUD::showActivityWithMessage(QStringLiteral("Uploading"));
    EXPECT_EQ(hud()->form(), ProgressHUD::Form::Spinner);
    EXPECT_TRUE(hud()->status().isEmpty()) << "the text is not shown";
    EXPECT_EQ(hud()->shownMask(), ProgressHUD::MaskType::Black);
    EXPECT_EQ(hud()->shownBackground().alpha(), 0);
    const QRectF box = hud()->boxRect();
    EXPECT_GE(box.width(), 150);
    EXPECT_GE(box.height(), 135);
    // 375 / 2.0 is the horizontal centre of the window width this test expects from openWindow.
    EXPECT_NEAR(box.center().x(), 375 / 2.0, 1);
    tapBehind();
    EXPECT_EQ(behindTaps, 0);

    // Dimmed: a white spot of the window is darker than white.
    const QImage shot = window->grab().toImage();
    // (10, 600) is the white spot from the comment above. A grey value under 200 means the black
    // mask covers it.
    EXPECT_LT(qGray(shot.pixel(10, 600)), 200);
    KXProgressHUD::hide();
    AnimationClock::finishAll();
    // Once the hide has finished animating, the mask no longer swallows taps and the button counts
    // one click.
    tapBehind();
    EXPECT_EQ(behindTaps, 1);
}

TEST_F(HUDTest, ToastAfterSpinnerHasTheHouseStyleAndLetsTapsThrough) {
    UiRecorder recorder;
    KXProgressHUD::showActivityWithMessage(QString());
    KXProgressHUD::showSuccessWithmessage(QStringLiteral("Published"));
    EXPECT_EQ(hud()->form(), ProgressHUD::Form::Success);
    EXPECT_EQ(hud()->shownMask(), ProgressHUD::MaskType::None);
    // Masking with 0xffffff drops the alpha byte, so the test checks for pure black. The line
    // after it checks an alpha of about 0.7.
    EXPECT_EQ(hud()->shownBackground().rgb() & 0xffffff, 0u);
    EXPECT_NEAR(hud()->shownBackground().alphaF(), 0.701, 0.003);
    EXPECT_EQ(hud()->shownForeground(), QColor(Qt::white));
    EXPECT_TRUE(hud()->shownMinimumSize().isNull() || hud()->shownMinimumSize() == QSizeF(0, 0));
    EXPECT_LT(hud()->boxRect().width(), 150) << "the spinner's minimum size leaked into the toast";
    tapBehind();
    EXPECT_EQ(behindTaps, 1);
    EXPECT_EQ(recorder.toasts(), QStringList{QStringLiteral("Published")});

    // Not dimmed, and the box is dark where the HUD draws it.
    const QImage shot = window->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(10, 600)), QColor(Qt::white));
    // The point is 6 pixels in from the box's left edge, at half its height.
    const QPoint inBox = (hud()->boxRect().topLeft() + QPointF(6, hud()->boxRect().height() / 2)).toPoint();
    EXPECT_LT(qGray(shot.pixel(inBox)), 100);
}

TEST_F(HUDTest, ToastStaysItsDisplayTimeNotTheDurationAsked) {
    // The 3.0 passed here is not honoured. The toast hides at 1000 ms, the minimum display time.
    KXProgressHUD::showMessage(QStringLiteral("Hi"), 3.0);
    advance(999);
    EXPECT_TRUE(hud()->isVisible());
    advance(1);
    EXPECT_FALSE(hud()->isVisible()) << "a short toast stays the 1.0 s minimum, not the 3.0 s asked";

    // A long text stays longer than the minimum.
    const QString longText(40, QLatin1Char('x'));
    KXProgressHUD::showErrorWithMessage(longText);
    // The test reads the length from displayDurationForString and checks that the toast is still
    // visible 10 ms before it ends and hidden 10 ms after.
    const double seconds = hud()->displayDurationForString(longText);
    EXPECT_GT(seconds, 1.0);
    advance(qint64(seconds * 1000) - 10);
    EXPECT_TRUE(hud()->isVisible());
    advance(20);
    EXPECT_FALSE(hud()->isVisible());
}

TEST_F(HUDTest, TimedActivityEndsWhateverWasShownMeanwhile) {
    KXProgressHUD::show();
    KXProgressHUD::show();
    KXProgressHUD::showActivityWithDuration(2.0);
    // A timed activity sets the count to 0 instead of adding to it.
    EXPECT_EQ(hud()->activityCount(), 0);
    advance(500);
    KXProgressHUD::showAlertMessage(QStringLiteral("Almost"));
    // At 1500 ms the toast's own 1.0 s has ended, before the 2.0 s activity would have ended.
    advance(1000);
    EXPECT_FALSE(hud()->isVisible()) << "the toast's own time ended it";
    KXProgressHUD::showActivityWithMessage(QString(), 1.5);
    advance(1499);
    EXPECT_TRUE(hud()->isVisible());
    advance(1);
    EXPECT_FALSE(hud()->isVisible());
}

TEST_F(HUDTest, TabletSpinnerBoxIsLarger) {
    window.reset();
    openWindow(Screen::kTabletSize);
    KXProgressHUD::showActivityWithMessage(QString());
    // The tablet's minimum box is 300 by 270, twice the phone's 150 by 135.
    EXPECT_EQ(hud()->shownMinimumSize(), QSizeF(300, 270));
    EXPECT_GE(hud()->boxRect().width(), 300);
    EXPECT_GE(hud()->boxRect().height(), 270);
}

} // namespace
