/*
 * Tests the loading popup's layout, back button, result fade-out and delegate call, the reload
 * alert's layout, tap mask and button blocks, and how both widgets behave with no window at all.
 * Each test opens a window through PopupFixture, drives animations by hand with
 * AnimationClock::finishAll and advance, and reads geometry through frameOf and opacity through
 * alphaOf. Popups kept with setAutoDelete(false) are released with destroy(). The others are
 * checked for deletion through a QPointer after flushDeletes has run the deferred deletes.
 */
#include "PopupTestSupport.h"

#include "ui/ProgressView.h"
#include "ui/UiDriver.h"
#include "uikit/KXPanelView.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXPopupLoadingView.h"
#include "uikit/KXReloadAlertView.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

// Counts cancel calls, so a test can check that the back button reports exactly once.
class CancelCounter : public QObject, public KXPopupLoadingProtocol {
  public:
    void popupLoadingViewCancel() override { ++cancels; }
    int cancels = 0;
};

using LoadingPopupTest = PopupFixture;

TEST_F(LoadingPopupTest, PanelWidthFollowsTheScreenUpToItsMaximum) {
    struct Case {
        QSize screen;
        double width;
    };
    // The expected panel width is the screen width minus 30, capped at 345: 320 gives 290, 375
    // gives 345, and 768 stays at 345.
    for (const Case c : {Case{{320, 568}, 290}, Case{{375, 667}, 345}, Case{{768, 1024}, 345}}) {
        openWindow(c.screen);
        KXPopupLoadingView popup(QStringLiteral("Downloading"));
        EXPECT_DOUBLE_EQ(frameOf(popup.popupView()).width(), c.width) << c.screen.width();
        EXPECT_DOUBLE_EQ(frameOf(popup.popupView()).height(), 150);
        EXPECT_EQ(frameOf(popup.titleLabel()).topLeft(), QPointF(20, 50));
        // The progress view is inset 20 on each side, hence the width minus 40. Its centre lies 10
        // below the panel's half height of 75.
        EXPECT_DOUBLE_EQ(frameOf(popup.progressView()).width(), c.width - 40);
        EXPECT_DOUBLE_EQ(frameOf(popup.progressView()).center().y(), 75 + 10);
        EXPECT_FALSE(popup.cancelBtn()->isVisibleTo(&popup));
        // Drops the window so that the next case's openWindow starts over with its own screen
        // size.
        window.reset();
    }
}

TEST_F(LoadingPopupTest, ShowingTheBackButtonGrowsThePanelOnce) {
    openWindow();
    KXPopupLoadingView popup(QStringLiteral("Downloading"));
    popup.setAutoDelete(false);
    popup.popup(true);
    EXPECT_DOUBLE_EQ(alphaOf(&popup), 1.0);
    // Showing the back button adds 20 to the panel height (150 to 170) while the panel stays
    // centred on the 667-high screen. The half height becomes 85, so the progress centre moves to
    // 95 and the button centre to 140.
    popup.setButtonHidden(false);
    const QRectF panel = frameOf(popup.popupView());
    EXPECT_DOUBLE_EQ(panel.height(), 170);
    EXPECT_NEAR(panel.center().y(), 667 / 2.0, 0.001);
    EXPECT_TRUE(popup.cancelBtn()->isVisible());
    EXPECT_DOUBLE_EQ(frameOf(popup.cancelBtn()).center().y(), 85 + 55);
    EXPECT_DOUBLE_EQ(frameOf(popup.progressView()).center().y(), 85 + 10);
    // Showing the button again while it is already visible leaves the frame as it was, so the
    // growth happens only once.
    popup.setButtonHidden(false);
    EXPECT_EQ(frameOf(popup.popupView()), panel);
    popup.setButtonHidden(true);
    EXPECT_DOUBLE_EQ(frameOf(popup.popupView()).height(), 150);
    EXPECT_FALSE(popup.cancelBtn()->isVisible());

    // A title of only whitespace falls back to "Back"; any other title is trimmed.
    popup.setButtonTitle(QStringLiteral("  \n "));
    EXPECT_EQ(popup.cancelBtn()->text(), QStringLiteral("Back"));
    popup.setButtonTitle(QStringLiteral(" Stop downloading \n"));
    EXPECT_EQ(popup.cancelBtn()->text(), QStringLiteral("Stop downloading"));
    // Auto-delete is off, so the popup is released by hand; destroy also takes it out of the
    // window, as the next test checks.
    popup.destroy();
}

TEST_F(LoadingPopupTest, BlankResultChangesNothing) {
    openWindow();
    KXPopupLoadingView popup(QStringLiteral("Downloading"));
    popup.setAutoDelete(false);
    popup.popup(true);
    // A result of only whitespace starts no cross-fade and no close: the result label stays
    // transparent and the popup stays in the window.
    popup.hideWithResultMessage(QStringLiteral("   \n"));
    AnimationClock::finishAll();
    EXPECT_EQ(popup.parentWidget(), window.get());
    EXPECT_DOUBLE_EQ(alphaOf(popup.titleLabel()), 1.0);
    EXPECT_DOUBLE_EQ(alphaOf(popup.progressView()), 1.0);
    ASSERT_NE(popup.resultLabel(), nullptr);
    EXPECT_DOUBLE_EQ(alphaOf(popup.resultLabel()), 0.0);
    popup.destroy();
    EXPECT_EQ(popup.parentWidget(), nullptr);
}

TEST_F(LoadingPopupTest, ResultShowsThenThePopupClosesAndCanBeShownAgain) {
    openWindow();
    KXPopupLoadingView popup(QStringLiteral("Downloading"));
    popup.setAutoDelete(false);
    // popup(false) shows with an animation, so finishAll runs before the progress is set.
    popup.popup(false);
    AnimationClock::finishAll();
    popup.setProgress(0.8);
    popup.hideWithResultMessage(QStringLiteral(" Done "));
    // After the 300 ms cross-fade the result is fully shown and the title and progress fully
    // hidden. The result is centred in the 345-wide panel of the default phone screen.
    advance(300); // the cross-fade
    EXPECT_EQ(popup.resultLabel()->text(), QStringLiteral("Done"));
    EXPECT_DOUBLE_EQ(alphaOf(popup.resultLabel()), 1.0);
    EXPECT_DOUBLE_EQ(alphaOf(popup.titleLabel()), 0.0);
    EXPECT_DOUBLE_EQ(alphaOf(popup.progressView()), 0.0);
    EXPECT_NEAR(frameOf(popup.resultLabel()).center().x(), 345 / 2.0, 0.5);
    // The result holds 600 ms after the cross-fade. At 300 + 599 ms the opacity is still 1, the
    // fade starts at 900 ms, and 150 ms into it the popup is part way.
    advance(599);
    EXPECT_DOUBLE_EQ(alphaOf(&popup), 1.0) << "the result stays 0.6 s before the fade";
    advance(1);
    advance(150);
    EXPECT_GT(alphaOf(&popup), 0.0);
    EXPECT_LT(alphaOf(&popup), 1.0);
    advance(150);
    // When the fade ends the popup leaves the window but is not deleted, because auto-delete is
    // off.
    EXPECT_EQ(popup.parentWidget(), nullptr);
    // Hiding reset it for the next job.
    EXPECT_DOUBLE_EQ(popup.progressView()->progress(), 0.0);
    EXPECT_DOUBLE_EQ(alphaOf(popup.titleLabel()), 1.0);
    EXPECT_DOUBLE_EQ(alphaOf(popup.resultLabel()), 0.0);
    // popup(true) puts it back into the window at once, without running the animations.
    popup.popup(true);
    EXPECT_EQ(popup.parentWidget(), window.get());
    popup.destroy();
}

TEST_F(LoadingPopupTest, BackClosesAndTellsTheDelegateOnce) {
    openWindow();
    CancelCounter delegate;
    // With an empty title no title label is built, so the later setTitle has nothing to change.
    QPointer<KXPopupLoadingView> popup = new KXPopupLoadingView(QString());
    EXPECT_EQ(popup->titleLabel(), nullptr);
    popup->setTitle(QStringLiteral("ignored without a title line"));
    popup->setDelegate(&delegate);
    popup->popup(true);
    popup->setButtonHidden(false);
    // Taps the back button by its text. The popup auto-deletes by default, so once the animation
    // and the deferred deletes have run it is gone.
    ASSERT_TRUE(UiDriver::tap(window.get(), QStringLiteral("Back")));
    EXPECT_EQ(delegate.cancels, 1);
    AnimationClock::finishAll();
    flushDeletes();
    EXPECT_TRUE(popup.isNull());
}

class ReloadAlertTest : public PopupFixture {
  protected:
    void SetUp() override {
        PopupFixture::SetUp();
        openWindow();
    }
};

TEST_F(ReloadAlertTest, WithoutCancelOneReloadButtonIsCentredUnderTheTitle) {
    int behind = 0;
    // A button lying where the alert will be, to see whether taps get through to the window behind
    // it.
    auto* button = new QPushButton(QStringLiteral("Behind"), window.get());
    button->setGeometry(10, 300, 200, 60);
    button->show();
    QObject::connect(button, &QPushButton::clicked, [&behind]() { ++behind; });
    // The alert attaches itself to the key window when it is constructed, yet before show() it
    // lets taps through.
    auto* alert = new KXReloadAlertView(
        false, [] {}, [] {});
    EXPECT_EQ(alert->parentWidget(), window.get());
    UiDriver::tapAt(window.get(), QPoint(100, 330));
    EXPECT_EQ(behind, 1) << "the alert is not in the way before it shows";
    alert->show();
    AnimationClock::finishAll();
    UiDriver::tapAt(window.get(), QPoint(100, 330));
    EXPECT_EQ(behind, 1) << "the shown alert's mask takes the tap";
    AnimationClock::finishAll();
    EXPECT_EQ(alert->parentWidget(), window.get());
    EXPECT_EQ(alert->cancelButton(), nullptr);
    // Without cancel, the single 90-wide reload button is centred in the 250-wide container: x =
    // (250 − 90) / 2 = 80.
    EXPECT_EQ(frameOf(alert->containerView()).size(), QSizeF(250, 130));
    EXPECT_EQ(frameOf(alert->reloadButton()), QRectF(80, 75, 90, 35));
    EXPECT_EQ(alert->titleLabel()->text(), QStringLiteral("Bad network traffic, please try again"));
    EXPECT_NEAR(frameOf(alert->titleLabel()).center().x(), 125, 0.5);
    EXPECT_DOUBLE_EQ(frameOf(alert->titleLabel()).top(), 25);
}

TEST_F(ReloadAlertTest, EachButtonRunsOnlyItsBlockOnceAndTheAlertLeaves) {
    struct Case {
        QString button;
        int reloads;
        int cancels;
    };
    // Each case taps one button and expects only that button's block to run.
    for (const Case& c : {Case{QStringLiteral("Reload"), 1, 0}, Case{QStringLiteral("Cancel"), 0, 1}}) {
        SCOPED_TRACE(c.button.toStdString());
        int reloads = 0;
        int cancels = 0;
        QPointer<KXReloadAlertView> alert =
            KXReloadAlertView::showWithRefreshBlock([&reloads] { ++reloads; }, [&cancels] { ++cancels; });
        AnimationClock::finishAll();
        EXPECT_DOUBLE_EQ(alphaOf(alert), 1.0);
        ASSERT_NE(alert->cancelButton(), nullptr);
        // With cancel, the two 90-wide buttons lie 25 from the edges and 20 apart: 25 + 90 + 20 =
        // 135.
        EXPECT_EQ(frameOf(alert->cancelButton()), QRectF(25, 75, 90, 35));
        EXPECT_EQ(frameOf(alert->reloadButton()), QRectF(135, 75, 90, 35));
        ASSERT_TRUE(UiDriver::tap(alert, c.button));
        // A second tap during the fade still finds the button, but the counts stay at one, so each
        // block runs once.
        ASSERT_TRUE(UiDriver::tap(alert, c.button)) << "still on screen while it fades";
        EXPECT_EQ(reloads, c.reloads);
        EXPECT_EQ(cancels, c.cancels);
        // The fade takes about 200 ms, and halfway through the opacity is near 0.5.
        advance(100);
        EXPECT_NEAR(alphaOf(alert), 0.5, 0.2);
        advance(100);
        flushDeletes();
        EXPECT_TRUE(alert.isNull());
    }
}

} // namespace

namespace {

// Nothing to lay over: the modal widgets do nothing visible and nothing crashes.
TEST_F(LoadingPopupTest, WithoutAnyWindowModalWidgetsStayOut) {
    // This fixture opens no window until openWindow, so there is no key window.
    // showWithRefreshBlock then returns null, and the loading popup stays without a parent and
    // hidden.
    ASSERT_EQ(KXModalHost::keyWindow(), nullptr);
    int reloads = 0;
    EXPECT_EQ(KXReloadAlertView::showWithRefreshBlock([&reloads] { ++reloads; }, [] {}), nullptr);
    QPointer<KXPopupLoadingView> loading = new KXPopupLoadingView(QStringLiteral("Downloading"));
    loading->popup(false);
    EXPECT_EQ(loading->parentWidget(), nullptr);
    EXPECT_FALSE(loading->isVisible());
    // The popup has no window to close out of, so it is deleted here. The reload count of 0 shows
    // that the alert that was never made ran no block.
    delete loading;
    flushDeletes();
    EXPECT_EQ(reloads, 0);
}

} // namespace
