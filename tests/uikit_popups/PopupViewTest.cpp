/*
 * Tests KXPopupView's button sheets: the grid with and without a title, big buttons, the long
 * column, a grid at a given frame and the badge. It checks their spacing arithmetic, which taps
 * close a sheet, busy mode, showing a kept popup again and the grow animation. makeButtons builds
 * KXPlainButtons that append their index to actions when clicked, so a test can see the caller's
 * action ran. RecordingDelegate and SilentDelegate stand for delegates that answer or ignore the
 * popup's calls. SetUp opens a fresh key window for each test, and animations are advanced by
 * hand.
 */
#include "PopupTestSupport.h"

#include "ui/ActivityIndicatorView.h"
#include "ui/UiDriver.h"
#include "uikit/KXPanelView.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXPopupView.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

// Records every delegate call, so a test can count cancels and see confirm tags and tag chooser
// buttons.
class RecordingDelegate : public QObject, public KXPopupViewProcotol {
  public:
    void popupViewDidCancel(KXPopupView*) override { ++cancels; }
    void inputPopViewButtonClick(int tag) override { tags.append(tag); }
    void showTagspopView(QAbstractButton* button) override { tagButtons.append(button); }
    int cancels = 0;
    QList<int> tags;
    QList<QAbstractButton*> tagButtons;
};

// A delegate that answers none of the popup's calls.
class SilentDelegate : public QObject, public KXPopupViewProcotol {};

class PopupViewTest : public PopupFixture {
  protected:
    void SetUp() override {
        PopupFixture::SetUp();
        openWindow();
    }
    // Builds buttons titled "B0", "B1" and so on, 50 × 50 by default. Each click lambda captures
    // its own index by value.
    QList<QAbstractButton*> makeButtons(int count, QSize size = {50, 50}) {
        QList<QAbstractButton*> list;
        for (int i = 0; i < count; ++i) {
            auto* b = new KXPlainButton(QStringLiteral("B%1").arg(i));
            b->resize(size);
            QObject::connect(b, &QAbstractButton::clicked, [this, i]() { actions.append(i); });
            list.append(b);
        }
        return list;
    }
    // Taps the backdrop well away from the panel.
    void tapBackdrop(KXPopupView* popup) { UiDriver::tapAt(popup->backdrop(), QPoint(5, 640)); }
    // Taps the middle, so the tap lands inside the button whatever its size.
    void tapButton(QAbstractButton* b) { UiDriver::tapAt(b, QPoint(b->width() / 2, b->height() / 2)); }

    QList<int> actions;
};

TEST_F(PopupViewTest, GridSheetPlacesThreePerRowAndAddsCancelWithATitle) {
    const auto buttons = makeButtons(7);
    QPointer<KXPopupView> popup = KXPopupView::initWithButtons(buttons, QStringLiteral("Share to"));
    popup->popup();
    AnimationClock::finishAll();
    // (375 − 3 × 50 − 2 × 15) / 4
    EXPECT_DOUBLE_EQ(popup->paddingX(), 48.75);
    EXPECT_TRUE(popup->showCancelBtn());
    const QRectF title = frameOf(popup->buttonsView()->findChildren<QLabel*>().first());
    const double t = title.bottom();
    EXPECT_DOUBLE_EQ(title.top(), 15);
    // Button 4: column 1, row 1.
    EXPECT_DOUBLE_EQ(frameOf(buttons[4]).center().x(), 48.75 + 25 + 98.75);
    EXPECT_DOUBLE_EQ(frameOf(buttons[4]).center().y(), t + 15 + 25 + 65);
    // Button 6 starts the third row.
    EXPECT_DOUBLE_EQ(frameOf(buttons[6]).center().y(), t + 15 + 25 + 2 * 65);
    // Height: three rows, then the CANCEL button and its spacing.
    const double grid = t + 50 + 30 + 2 * 65 + 4;
    auto* cancel = UiDriver::findButton(popup, QStringLiteral("CANCEL"));
    ASSERT_NE(cancel, nullptr);
    // CANCEL is 100 × 48 and starts at grid, so its centre is at grid + 24 and the panel ends 15
    // under it.
    EXPECT_EQ(frameOf(cancel).size(), QSizeF(100, 48));
    EXPECT_DOUBLE_EQ(frameOf(cancel).center().y(), grid + 24);
    EXPECT_DOUBLE_EQ(frameOf(popup->buttonsView()).height(), grid + 48 + 15);
    // The panel is 345 wide on the 375 screen and centred vertically.
    EXPECT_DOUBLE_EQ(frameOf(popup->buttonsView()).width(), 345);
    EXPECT_NEAR(frameOf(popup->buttonsView()).center().y(), 667 / 2.0, 0.001);

    tapButton(cancel);
    AnimationClock::finishAll();
    flushDeletes();
    EXPECT_TRUE(popup.isNull()) << "CANCEL closes and removes the sheet";
    // The CANCEL tap also logs "cancel".
    EXPECT_TRUE(logLines.contains(QStringLiteral("cancel")));
}

TEST_F(PopupViewTest, GridSheetWithoutTitleHasNoCancel) {
    const auto buttons = makeButtons(3);
    KXPopupView* popup = KXPopupView::initWithButtons(buttons);
    popup->popup();
    EXPECT_FALSE(popup->showCancelBtn());
    EXPECT_EQ(UiDriver::findButton(popup, QStringLiteral("CANCEL")), nullptr);
    // Without a title the grid starts at 15, there is no CANCEL, and the panel height is one 50
    // row plus 30 plus 4.
    EXPECT_DOUBLE_EQ(frameOf(popup->buttonsView()).height(), 50 + 30 + 4);
    EXPECT_DOUBLE_EQ(frameOf(buttons[0]).center().y(), 15 + 25);
}

TEST_F(PopupViewTest, BigButtonsSpaceByTheirWidthOrSeventy) {
    struct Case {
        int firstWidth;
        double expected;
    };
    // The spacing is (375 − 2 × first width − 100) / 3, with a first width of 0 replaced by 70:
    // 100 gives 25 and 0 gives 45.
    for (const Case c : {Case{100, (375.0 - 200 - 100) / 3}, Case{0, (375.0 - 140 - 100) / 3}}) {
        auto buttons = makeButtons(2, QSize(c.firstWidth, 60));
        KXPopupView* popup = KXPopupView::initWithBigSizeButtons(buttons);
        EXPECT_DOUBLE_EQ(popup->paddingX(), c.expected) << "first width " << c.firstWidth;
        EXPECT_EQ(popup->rows(), 2);
        delete popup;
    }
}

TEST_F(PopupViewTest, ButtonTapRunsTheCallersActionThenCloses) {
    const auto buttons = makeButtons(3);
    QPointer<KXPopupView> popup = KXPopupView::initWithButtons(buttons);
    popup->popup();
    AnimationClock::finishAll();
    // The caller's click action runs first; the sheet then closes and deletes itself.
    tapButton(buttons[1]);
    EXPECT_EQ(actions, QList<int>{1});
    AnimationClock::finishAll();
    flushDeletes();
    EXPECT_TRUE(popup.isNull());
}

TEST_F(PopupViewTest, BusyModeKeepsTheBackdropUntilTheIndicatorStops) {
    const auto buttons = makeButtons(3);
    RecordingDelegate delegate;
    QPointer<KXPopupView> popup = KXPopupView::initWithButtons(buttons);
    popup->setDelegate(&delegate);
    // In busy mode a button tap fades the panel to 0 and starts the indicator, while the backdrop
    // stays and taps are switched off.
    popup->setAtomic(true);
    popup->popup();
    AnimationClock::finishAll();
    tapButton(buttons[2]);
    AnimationClock::finishAll();
    EXPECT_EQ(actions, QList<int>{2});
    ASSERT_FALSE(popup.isNull());
    EXPECT_EQ(popup->parentWidget(), window.get());
    EXPECT_DOUBLE_EQ(alphaOf(popup->buttonsView()), 0.0);
    EXPECT_TRUE(popup->indicatorView()->isVisible());
    EXPECT_TRUE(popup->indicatorView()->isAnimating());
    EXPECT_FALSE(popup->tapEnable());

    tapBackdrop(popup);
    AnimationClock::finishAll();
    flushDeletes();
    ASSERT_FALSE(popup.isNull()) << "a backdrop tap in busy mode changes nothing";
    EXPECT_EQ(delegate.cancels, 0);

    // Stops the indicator at once; after the animations and the deferred deletes the popup is
    // gone.
    popup->hideAndStopIndicator();
    EXPECT_FALSE(popup->indicatorView()->isAnimating());
    AnimationClock::finishAll();
    flushDeletes();
    EXPECT_TRUE(popup.isNull());
}

TEST_F(PopupViewTest, BackdropTapClosesAndTellsTheDelegateOnce) {
    RecordingDelegate delegate;
    QPointer<KXPopupView> popup = KXPopupView::initWithButtons(makeButtons(2), QStringLiteral("T"));
    popup->setDelegate(&delegate);
    popup->popup();
    AnimationClock::finishAll();
    tapBackdrop(popup);
    EXPECT_EQ(delegate.cancels, 1);
    AnimationClock::finishAll();
    flushDeletes();
    EXPECT_TRUE(popup.isNull());

    // A delegate without the method is simply skipped; the popup still closes.
    SilentDelegate silent;
    // Reuses the QPointer for a second popup with a delegate that answers nothing.
    popup = KXPopupView::initWithButtons(makeButtons(2));
    popup->setDelegate(&silent);
    popup->popup();
    AnimationClock::finishAll();
    tapBackdrop(popup);
    AnimationClock::finishAll();
    flushDeletes();
    EXPECT_TRUE(popup.isNull());
}

TEST_F(PopupViewTest, KeptPopupShowsAgainAfterHiding) {
    std::unique_ptr<KXPopupView> popup(KXPopupView::initWithButtons(makeButtons(1)));
    // With auto-delete off, hide only takes the popup out of the window and the unique_ptr keeps
    // ownership, so popup() can show it again.
    popup->setAutoDelete(false);
    popup->popup();
    AnimationClock::finishAll();
    popup->hide();
    AnimationClock::finishAll();
    flushDeletes();
    EXPECT_EQ(popup->parentWidget(), nullptr);
    popup->popup();
    // Partway through the show fade the opacity lies strictly between 0 and 1; at the end it is 1
    // and the panel is back to identity.
    advance(150);
    EXPECT_GT(alphaOf(popup.get()), 0.0);
    EXPECT_LT(alphaOf(popup.get()), 1.0);
    AnimationClock::finishAll();
    EXPECT_DOUBLE_EQ(alphaOf(popup.get()), 1.0);
    EXPECT_TRUE(ViewAnimation::transform(popup->buttonsView()).isIdentity());
    EXPECT_EQ(popup->parentWidget(), window.get());
}

TEST_F(PopupViewTest, GrowsThePanelFromAThirdOverThreeTenths) {
    KXPopupView* popup = KXPopupView::initWithButtons(makeButtons(1));
    popup->popup();
    // Showing starts the panel at scale 0.3, and it reaches identity by 300 ms.
    EXPECT_DOUBLE_EQ(ViewAnimation::transform(popup->buttonsView()).m11(), 0.3);
    advance(300);
    EXPECT_TRUE(ViewAnimation::transform(popup->buttonsView()).isIdentity());
}

TEST_F(PopupViewTest, LongColumnColoursOnlyItsFirstButtonAndLeavesClosingToTheCaller) {
    const auto buttons = makeButtons(3, QSize(200, 40));
    QPointer<KXPopupView> popup = KXPopupView::initWithLongButtons(buttons, QStringLiteral("Delete?"),
                                                                   QStringLiteral("It cannot be undone"));
    popup->popup();
    AnimationClock::finishAll();
    // Only the first button gets the red title and border; the others keep black titles.
    auto* first = qobject_cast<KXPlainButton*>(buttons[0]);
    EXPECT_EQ(first->titleColor(), QColor(QStringLiteral("#ff3300")));
    EXPECT_EQ(first->borderColor(), QColor(QStringLiteral("#ff3300")));
    EXPECT_EQ(qobject_cast<KXPlainButton*>(buttons[1])->titleColor(), QColor(Qt::black));
    EXPECT_EQ(qobject_cast<KXPlainButton*>(buttons[2])->titleColor(), QColor(Qt::black));
    // The column is 275 wide with the buttons centred. Centres lie 52 apart, which is the 40-high
    // button plus 12.
    EXPECT_DOUBLE_EQ(frameOf(popup->buttonsView()).width(), 275);
    EXPECT_DOUBLE_EQ(frameOf(buttons[1]).center().x(), 275 / 2.0);
    EXPECT_DOUBLE_EQ(frameOf(buttons[2]).center().y() - frameOf(buttons[1]).center().y(), 52);
    // Layout logs one "y=====" line per button, three here.
    EXPECT_EQ(logLines.filter(QStringLiteral("y=====")).size(), 3);
    tapButton(buttons[0]);
    AnimationClock::finishAll();
    flushDeletes();
    EXPECT_EQ(actions, QList<int>{0});
    // A long column runs the action but leaves closing to the caller, so the test deletes the
    // popup itself.
    ASSERT_FALSE(popup.isNull());
    EXPECT_TRUE(popup->isVisible());
    delete popup;
}

TEST_F(PopupViewTest, GridAtAFrameHasNoBackdropAndSpacesThreeColumns) {
    const QRectF frame(0, 400, 375, 200);
    const auto buttons = makeButtons(4, QSize(40, 40));
    KXPopupView* popup = KXPopupView::initWithNormalViewFrame(frame, buttons, QString());
    popup->popup();
    AnimationClock::finishAll();
    // A grid at a frame is type 1: no backdrop, exactly the given frame, and a panel with a
    // transparent fill.
    EXPECT_EQ(popup->backdrop(), nullptr);
    EXPECT_EQ(popup->type(), 1);
    EXPECT_EQ(frameOf(popup), frame);
    const double e = (355.0 - 150) / 6;
    EXPECT_DOUBLE_EQ(frameOf(buttons[1]).center().x(), 10 + e + 20 + 2 * e + 40);
    // Four buttons in three columns: button 3 starts the second row, centred at 20 + 55. The panel
    // is one 40 row plus 30 plus one 55 pitch.
    EXPECT_DOUBLE_EQ(frameOf(buttons[3]).center().y(), 20 + 55);
    EXPECT_DOUBLE_EQ(frameOf(popup->buttonsView()).height(), 40 + 30 + 55);
    EXPECT_EQ(popup->buttonsView()->fillColor().alpha(), 0);
}

TEST_F(PopupViewTest, BadgeShowsItsTitleAndDot) {
    QImage dot(5, 5, QImage::Format_ARGB32);
    dot.fill(Qt::red);
    QPointer<KXPopupView> badge =
        KXPopupView::initWithFrame(QRectF(100, 100, 40, 25), dot, QStringLiteral("New"));
    badge->popup();
    AnimationClock::finishAll();
    const auto labels = badge->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(labels[0]->text(), QStringLiteral("New"));
    // The title label fills the top 40 × 20 of the badge, and the 5 × 5 dot sits under it at x 30.
    // There is no backdrop, and hideAndStopIndicator closes and deletes the badge.
    EXPECT_EQ(frameOf(labels[0]), QRectF(0, 0, 40, 20));
    EXPECT_EQ(frameOf(labels[1]), QRectF(30, 20, 5, 5));
    EXPECT_EQ(badge->backdrop(), nullptr);
    badge->hideAndStopIndicator();
    AnimationClock::finishAll();
    flushDeletes();
    EXPECT_TRUE(badge.isNull());
}

TEST_F(PopupViewTest, WithoutAKeyWindowThePopupGoesIntoTheFirstWindow) {
    // Replaces the fixture's key window with one that is shown but never made key.
    window.reset();
    openWindow(Screen::kPhoneSize, /*makeKey=*/false);
    ASSERT_EQ(Window::keyWindow(), nullptr);
    KXPopupView* popup = KXPopupView::initWithButtons(makeButtons(1));
    popup->popup();
    // With no key window the popup still goes into the one shown window.
    EXPECT_EQ(popup->parentWidget(), window.get());
}

} // namespace
