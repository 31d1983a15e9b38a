#pragma once
// The app-wide modal popup: over the whole key window, a dimmed backdrop and a white panel
// (the buttons view) that grows into place. Each initialiser builds one form: grid sheets of
// the caller's buttons, a column of long buttons, a grid at a given frame, a small badge, and
// the dialogs (input box, tip alert, comic form; KXPopupViewDialogs.cpp). The caller makes the
// buttons (size, title, own action); the popup places them, adds its close behaviour and tells
// its delegate about backdrop taps and confirming buttons.
//
// A popup removed from its window is deleted later unless the caller keeps it with
// setAutoDelete(false) (then the caller owns it and may show it again).
#include <QImage>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QWidget>

class ActivityIndicatorView;
class JSComic;
class KXPanelView;
class KXPlainButton;
class KXPopupView;
class QAbstractButton;
class QLabel;
class QLineEdit;

// What a popup tells its delegate (a QObject implementing this, held weakly). Every method is
// optional: the defaults do nothing.
class KXPopupViewProcotol {
  public:
    virtual ~KXPopupViewProcotol() = default;
    // The backdrop was tapped and the popup closed.
    virtual void popupViewDidCancel(KXPopupView* popup) { (void)popup; }
    // The confirming button of a dialog was tapped (its tag); the popup stays.
    virtual void inputPopViewButtonClick(int tag) { (void)tag; }
    // The comic form's "Choose Tags" button was tapped.
    virtual void showTagspopView(QAbstractButton* button) { (void)button; }
};

class KXPopupView : public QWidget {
    Q_OBJECT
  public:
    // Button tags the dialogs report.
    static constexpr int kConfirmTag = 100;    // input box OK, comic form Publish
    static constexpr int kTipConfirmTag = 200; // tip alert OK
    static constexpr int kCancelTag = 110;
    static constexpr double kGrowScale = 0.3;
    static constexpr double kAssumedButtonWidth = 50; // grid sheets space columns for it
    static constexpr double kBigButtonFallbackWidth = 70;
    static constexpr QSizeF kSheetCancelSize{100, 48};
    static constexpr double kKeyboardLift = 50;
    static constexpr const char* kLongFirstButtonColor = "#ff3300";

    // Grid sheets (three per row; with a title a CANCEL button goes under the grid).
    static KXPopupView* initWithButtons(const QList<QAbstractButton*>& buttons);
    static KXPopupView* initWithButtons(const QList<QAbstractButton*>& buttons, const QString& tittle);
    // Two per row, spaced by the first button's width.
    static KXPopupView* initWithBigSizeButtons(const QList<QAbstractButton*>& buttons);
    // A column of long buttons under a title and a message; the buttons' own actions close it.
    static KXPopupView* initWithLongButtons(const QList<QAbstractButton*>& buttons, const QString& tittle,
                                            const QString& message);
    // A grid at the given frame, without backdrop.
    static KXPopupView* initWithNormalViewFrame(const QRectF& frame, const QList<QAbstractButton*>& buttons,
                                                const QString& tittle);
    // A small badge: a title and a 5 × 5 image at the bottom right.
    static KXPopupView* initWithFrame(const QRectF& frame, const QImage& image, const QString& tittle);
    // Dialogs.
    static KXPopupView* initWithInputTittle(const QString& tittle);
    static KXPopupView* initWithTipTittle(const QString& tittle, const QString& message);
    static KXPopupView* initWithComicInfo(const JSComic& comic);

    // Showing and hiding.
    void popup();
    void popupInView(QWidget* view);
    void hide();
    void hideButtonsView();
    void hideAndStopIndicator();
    ActivityIndicatorView* indicatorView();

    // Actions (what the popup's own controls call).
    void onTap();
    void onButtons(QAbstractButton* button);
    void cancelBtnClick();
    void sureTouch(QAbstractButton* button);
    void cancelTouch(QAbstractButton* button);
    void onChooseTags(QAbstractButton* button);
    void textFieldDidBeginEditing(QLineEdit* field);
    void textFieldDidEndEditing(QLineEdit* field);
    bool textFieldShouldReturn(QLineEdit* field);

    bool atomic() const { return m_atomic; }
    void setAtomic(bool atomic) { m_atomic = atomic; }
    bool showCancelBtn() const { return m_showCancelBtn; }
    bool tapEnable() const { return m_tapEnable; }
    void setTapEnable(bool enable) { m_tapEnable = enable; }
    double margin() const { return m_margin; }
    double paddingY() const { return m_paddingY; }
    double paddingX() const { return m_paddingX; }
    int rows() const { return m_rows; }
    int type() const { return m_type; }
    QList<QAbstractButton*> buttons() const;
    QObject* delegate() const { return m_delegate; }
    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    KXPlainButton* sureBtn() const { return m_sureBtn; }
    KXPlainButton* cancelBtn() const { return m_cancelBtn; }
    QLabel* showTagLabel() const { return m_showTagLabel; }
    KXPanelView* buttonsView() const { return m_buttonsView; }
    KXPanelView* backdrop() const { return m_backdrop; }
    QString title() const { return m_title; }
    QString message() const { return m_message; }
    bool autoDelete() const { return m_autoDelete; }
    void setAutoDelete(bool autoDelete) { m_autoDelete = autoDelete; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    KXPopupView();
    void setupScreenWideBase();
    KXPopupViewProcotol* protocol() const;
    void removeFromSuperview();
    void finishPanel(double width, double height, double cornerRadius, const QColor& fill);
    void initializeButtonsViewWithBackgroundColor(const QColor& color, int type);
    void initializeLongButtonsViewandMessage();
    void initializeNomalButtonsView();
    void initializeInPutView();
    void initializeTipAlertView();
    void setUpAddComicShowView(const JSComic& comic);
    QLineEdit* makeTextField(const QRectF& frame);
    KXPlainButton* makeDialogButton(const QString& title, const QColor& color, int tag, bool confirming);
    QLabel* addCenteredTitle(const QString& text, double pointSize, double width, double top);

    bool m_atomic = false;
    bool m_showCancelBtn = false;
    bool m_tapEnable = true;
    bool m_autoDelete = true;
    double m_margin = 0;
    double m_paddingY = 0;
    double m_paddingX = 0;
    int m_rows = 0;
    int m_type = 0;
    QList<QPointer<QAbstractButton>> m_buttons;
    QPointer<QObject> m_delegate;
    KXPlainButton* m_sureBtn = nullptr;
    KXPlainButton* m_cancelBtn = nullptr;
    QLabel* m_showTagLabel = nullptr;
    KXPanelView* m_buttonsView = nullptr;
    KXPanelView* m_backdrop = nullptr;
    QString m_title;
    QString m_message;
    ActivityIndicatorView* m_indicatorView = nullptr;
    // Views the keyboard lifted, so ending the editing puts back exactly those.
    QList<QPointer<QWidget>> m_lifted;
};
