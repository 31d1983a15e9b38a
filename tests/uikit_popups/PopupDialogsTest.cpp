/*
 * Tests the three dialog forms of KXPopupView, the input box, the tip alert and the comic form. It
 * covers their layout, button colours and tags, which buttons close the dialog, the tag chooser
 * callback and the lift while typing. DialogDelegate records every delegate call and, when it
 * holds the popup, writes a tag text back into the tag label as a caller would;
 * SilentDialogDelegate answers nothing. Tests find buttons by their text through UiDriver and tap
 * their centres. They then run finishAll and flushDeletes, so closing animations and deferred
 * deletes are done before QPointer checks.
 */
#include "PopupTestSupport.h"

#include "store/JSComic.h"
#include "ui/UiDriver.h"
#include "uikit/KXPanelView.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXPopupView.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace {

// Records cancels, confirm tags and the buttons passed to the tag chooser. popup is a QPointer, so
// once the popup is deleted the tag answer does nothing.
class DialogDelegate : public QObject, public KXPopupViewProcotol {
  public:
    void popupViewDidCancel(KXPopupView*) override { ++cancels; }
    void inputPopViewButtonClick(int tag) override { tags.append(tag); }
    // Stands in for a caller's tag choice by writing "funny, cats" into the popup's tag label; the
    // comic form test reads it back.
    void showTagspopView(QAbstractButton* button) override {
        tagButtons.append(button);
        if (popup && popup->showTagLabel())
            popup->showTagLabel()->setText(QStringLiteral("funny, cats"));
    }
    int cancels = 0;
    QList<int> tags;
    QList<QAbstractButton*> tagButtons;
    QPointer<KXPopupView> popup;
};

class SilentDialogDelegate : public QObject, public KXPopupViewProcotol {};

class PopupDialogsTest : public PopupFixture {
  protected:
    KXPlainButton* buttonTitled(KXPopupView* popup, const QString& title) {
        return qobject_cast<KXPlainButton*>(UiDriver::findButton(popup, title));
    }
    // An ASSERT inside this void helper returns from the helper only; the test goes on.
    void tap(QAbstractButton* b) {
        ASSERT_NE(b, nullptr);
        UiDriver::tapAt(b, QPoint(b->width() / 2, b->height() / 2));
    }
    // The text field as a caller finds it: the only one in the panel, the popup's second subview.
    static QLineEdit* fieldOf(KXPopupView* popup) {
        // Relies on child order: the second child must be the panel, which is checked against
        // buttonsView.
        auto* panel = qobject_cast<QWidget*>(popup->children().at(1));
        EXPECT_EQ(panel, popup->buttonsView());
        const auto fields = panel->findChildren<QLineEdit*>();
        EXPECT_EQ(fields.size(), 1);
        // value(0) gives null when there is no field, so the caller's ASSERT_NE reports the
        // failure instead of crashing.
        return fields.value(0);
    }
    // A null cover leaves title_image unset; an empty but non-null string would set it to empty.
    static JSComic comic(const QString& title, const QString& cover) {
        JSComic c;
        c.title = title;
        if (!cover.isNull())
            c.title_image = cover;
        return c;
    }
};

TEST_F(PopupDialogsTest, InputBoxOnANarrowScreen) {
    openWindow(QSize(320, 568));
    KXPopupView* popup = KXPopupView::initWithInputTittle(QStringLiteral("Name your comic"));
    popup->popup();
    AnimationClock::finishAll();
    // The panel is the screen width minus 30 (320 to 290). The field is inset 7.5 on each side:
    // 290 − 15 = 275.
    EXPECT_DOUBLE_EQ(frameOf(popup->buttonsView()).width(), 290);
    QLineEdit* field = fieldOf(popup);
    ASSERT_NE(field, nullptr);
    EXPECT_DOUBLE_EQ(frameOf(field).x(), 7.5);
    EXPECT_DOUBLE_EQ(frameOf(field).width(), 275);
    EXPECT_TRUE(field->isClearButtonEnabled());
    KXPlainButton* ok = buttonTitled(popup, QStringLiteral("OK"));
    KXPlainButton* cancel = buttonTitled(popup, QStringLiteral("CANCEL"));
    ASSERT_TRUE(ok && cancel);
    // The 60-wide buttons are aligned right: OK at 290 − 7.5 − 60 = 222.5, and CANCEL 60 to its
    // left at 162.5.
    EXPECT_DOUBLE_EQ(frameOf(ok).x(), 222.5);
    EXPECT_DOUBLE_EQ(frameOf(cancel).x(), 162.5);
    EXPECT_EQ(frameOf(ok).size(), QSizeF(60, 30));
    EXPECT_EQ(frameOf(cancel).size(), QSizeF(60, 30));
    EXPECT_EQ(ok->titleColor(), QColor(QStringLiteral("#fc6970")));
    EXPECT_EQ(cancel->titleColor(), QColor(QStringLiteral("#767676")));
    // Field bottom + padding is where the buttons start; the panel ends 2 paddings under them.
    EXPECT_DOUBLE_EQ(frameOf(ok).top(), frameOf(field).bottom() + 15);
    EXPECT_DOUBLE_EQ(frameOf(popup->buttonsView()).height(), frameOf(ok).bottom() + 15);
}

TEST_F(PopupDialogsTest, ConfirmingReportsTheTagAndKeepsTheDialog) {
    openWindow();
    struct Case {
        const char* name;
        std::function<KXPopupView*()> make;
        QString confirm;
        int tag;
    };
    // Each confirm button reports its own tag: 100 for the input box and the comic form, 200 for
    // the tip alert.
    const QList<Case> cases{
        {"input box", [] { return KXPopupView::initWithInputTittle(QStringLiteral("Title")); },
         QStringLiteral("OK"), 100},
        {"tip alert",
         [] { return KXPopupView::initWithTipTittle(QStringLiteral("Save?"), QStringLiteral("Sure")); },
         QStringLiteral("OK"), 200},
        {"comic form",
         [] { return KXPopupView::initWithComicInfo(comic(QStringLiteral("Cats"), QString())); },
         QStringLiteral("Publish"), 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogDelegate delegate;
        QPointer<KXPopupView> popup = c.make();
        popup->setDelegate(&delegate);
        popup->popup();
        AnimationClock::finishAll();
        tap(buttonTitled(popup, c.confirm));
        AnimationClock::finishAll();
        flushDeletes();
        EXPECT_EQ(delegate.tags, QList<int>{c.tag});
        ASSERT_FALSE(popup.isNull());
        EXPECT_EQ(popup->parentWidget(), window.get()) << "confirming never closes the dialog by itself";
        // The confirm tap also writes an "ok" log line, caught by the fixture's log sink.
        EXPECT_TRUE(logLines.contains(QStringLiteral("ok")));

        // CANCEL closes without telling the delegate.
        tap(buttonTitled(popup, QStringLiteral("CANCEL")));
        AnimationClock::finishAll();
        flushDeletes();
        // CANCEL deletes the popup once its animation and the deferred deletes have run.
        EXPECT_TRUE(popup.isNull());
        EXPECT_EQ(delegate.tags, QList<int>{c.tag});
        EXPECT_EQ(delegate.cancels, 0);
    }
}

TEST_F(PopupDialogsTest, OkWithoutADelegateMethodDoesNothingVisible) {
    openWindow();
    SilentDialogDelegate silent;
    QPointer<KXPopupView> popup = KXPopupView::initWithInputTittle(QStringLiteral("Title"));
    popup->setDelegate(&silent);
    popup->popup();
    AnimationClock::finishAll();
    // The silent delegate has no tag method, so OK changes nothing visible and the dialog stays
    // shown.
    tap(buttonTitled(popup, QStringLiteral("OK")));
    AnimationClock::finishAll();
    flushDeletes();
    ASSERT_FALSE(popup.isNull());
    EXPECT_TRUE(popup->isVisible());
    // A backdrop tap still closes it.
    UiDriver::tapAt(popup->backdrop(), QPoint(5, 640));
    AnimationClock::finishAll();
    flushDeletes();
    EXPECT_TRUE(popup.isNull());
}

TEST_F(PopupDialogsTest, TipAlertButtonsAreKeptAndSitUnderTheTitleWithoutMessage) {
    openWindow();
    KXPopupView* popup = KXPopupView::initWithTipTittle(QStringLiteral("Leave the editor?"), QString());
    // Without a message the panel holds one label, the title, and the confirm button sits a
    // padding of 15 under it.
    const auto labels = popup->buttonsView()->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    ASSERT_NE(popup->sureBtn(), nullptr);
    ASSERT_NE(popup->cancelBtn(), nullptr);
    EXPECT_DOUBLE_EQ(frameOf(popup->sureBtn()).top(), frameOf(labels[0]).bottom() + 15);
    // Tip alert tags: confirm is 200 and cancel is 110.
    EXPECT_EQ(popup->sureBtn()->tag(), 200);
    EXPECT_EQ(popup->cancelBtn()->tag(), 110);

    // With a message the buttons go one line (20) and a padding lower.
    KXPopupView* withMessage = KXPopupView::initWithTipTittle(QStringLiteral("Leave the editor?"),
                                                              QStringLiteral("Unsaved pages are lost"));
    // 35 is the 20-high message line plus the 15 padding.
    EXPECT_DOUBLE_EQ(frameOf(withMessage->sureBtn()).top(), frameOf(popup->sureBtn()).top() + 35);
    // A caller retitles them before showing.
    withMessage->sureBtn()->setText(QStringLiteral("Save"));
    withMessage->popup();
    EXPECT_NE(UiDriver::findButton(withMessage, QStringLiteral("Save")), nullptr);
    // The popup that was never shown is deleted here; withMessage was shown into the window.
    delete popup;
}

TEST_F(PopupDialogsTest, ComicFormOnANarrowScreen) {
    openWindow(QSize(320, 568));
    DialogDelegate delegate;
    KXPopupView* popup = KXPopupView::initWithComicInfo(comic(QStringLiteral("My cats"), QString()));
    delegate.popup = popup;
    popup->setDelegate(&delegate);
    popup->popup();
    AnimationClock::finishAll();
    // On the 320 screen the comic panel is 280 wide. The field and the cover share x 50 and width
    // 180, and the cover's height is 112.5, that is 180 × 5 / 8.
    EXPECT_DOUBLE_EQ(frameOf(popup->buttonsView()).width(), 280);
    QLineEdit* field = fieldOf(popup);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QStringLiteral("My cats"));
    EXPECT_DOUBLE_EQ(frameOf(field).x(), 50);
    EXPECT_DOUBLE_EQ(frameOf(field).width(), 180);
    QWidget* cover = popup->findChild<QLabel*>(QStringLiteral("comicCover"));
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(frameOf(cover), QRectF(50, 60, 180, 112.5));
    KXPlainButton* cancel = buttonTitled(popup, QStringLiteral("CANCEL"));
    KXPlainButton* publish = buttonTitled(popup, QStringLiteral("Publish"));
    ASSERT_TRUE(cancel && publish);
    // Cancel and Publish are each 87.5 wide and 25 apart: 40 + 87.5 + 25 = 152.5.
    EXPECT_DOUBLE_EQ(frameOf(cancel).x(), 40);
    EXPECT_DOUBLE_EQ(frameOf(cancel).width(), 87.5);
    EXPECT_DOUBLE_EQ(frameOf(publish).x(), 152.5);
    EXPECT_DOUBLE_EQ(frameOf(publish).width(), 87.5);
    EXPECT_EQ(publish->backgroundColor(), QColor(QStringLiteral("#fc6970")));

    // Without a cover the placeholder ground shows: cyan in the middle of the cover.
    const QImage shot = window->grab().toImage();
    // frameInWindow adds up the parents' offsets, so the cover's centre can be found in the grab
    // of the whole window.
    const QPoint middle = frameInWindow(cover).center().toPoint();
    EXPECT_EQ(QColor(shot.pixel(middle)), QColor(Qt::cyan));

    EXPECT_EQ(popup->showTagLabel()->text(), QStringLiteral("Tag"));
    // Choose Tags hands the tapped button to the delegate, which rewrites the label while the
    // popup stays shown.
    tap(buttonTitled(popup, QStringLiteral("Choose Tags")));
    ASSERT_EQ(delegate.tagButtons.size(), 1);
    EXPECT_EQ(delegate.tagButtons[0]->text(), QStringLiteral("Choose Tags"));
    EXPECT_EQ(popup->showTagLabel()->text(), QStringLiteral("funny, cats"));
    EXPECT_TRUE(popup->isVisible());
}

TEST_F(PopupDialogsTest, TypingLiftsThePanelAndEndingPutsItBack) {
    openWindow();
    // The window has to be active for the field to take keyboard focus.
    QApplication::setActiveWindow(window.get());
    KXPopupView* popup = KXPopupView::initWithInputTittle(QStringLiteral("Title"));
    popup->popup();
    AnimationClock::finishAll();
    const QRectF panel = frameOf(popup->buttonsView());
    const QRectF backdrop = frameOf(popup->backdrop());
    QLineEdit* field = fieldOf(popup);
    // The user taps into the field.
    UiDriver::tapAt(field, QPoint(20, field->height() / 2));
    // If the synthetic tap gave no focus, focus is set directly so that the rest of the test still
    // runs.
    if (!field->hasFocus())
        field->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(field->hasFocus());
    // Beginning to edit moves both the panel and the backdrop up 50 and logs "begin".
    EXPECT_EQ(frameOf(popup->buttonsView()), panel.translated(0, -50));
    EXPECT_EQ(frameOf(popup->backdrop()), backdrop.translated(0, -50));
    EXPECT_TRUE(logLines.contains(QStringLiteral("begin")));

    QTest::keyClicks(field, QStringLiteral("Sunday"));
    // Return ends editing: focus leaves the field, "return" and "end" are logged, both frames go
    // back, and the typed text stays.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_FALSE(field->hasFocus());
    EXPECT_TRUE(logLines.contains(QStringLiteral("return")));
    EXPECT_TRUE(logLines.contains(QStringLiteral("end")));
    EXPECT_EQ(frameOf(popup->buttonsView()), panel);
    EXPECT_EQ(frameOf(popup->backdrop()), backdrop);
    EXPECT_EQ(fieldOf(popup)->text(), QStringLiteral("Sunday"));
}

} // namespace
