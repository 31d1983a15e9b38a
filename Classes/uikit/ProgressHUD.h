#pragma once
// The progress HUD behind KXProgressHUD: one shared HUD over the key window showing a counted
// spinner or a self-dismissing toast (error, info, success, text), with style settings that
// apply to the next form shown. Screens use KXProgressHUD, which restores the house style first.
#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QString>

class ProgressHUDView;
class QWidget;

class ProgressHUD : public QObject {
    Q_OBJECT
  public:
    enum class Form { None, Spinner, Error, Info, Success, Image };
    enum class MaskType { None, Black };

    static constexpr int kFadeMs = 150;
    static constexpr double kBlackMaskAlpha = 0.5;

    static ProgressHUD* shared();

    // Style of the next form.
    void setMinimumSize(const QSizeF& size) { m_style.minimumSize = size; }
    void setBackgroundColor(const QColor& color) { m_style.background = color; }
    void setForegroundColor(const QColor& color) { m_style.foreground = color; }
    void setMinimumDismissTimeInterval(double seconds) { m_style.minimumDismissSeconds = seconds; }
    void setMaskType(MaskType mask) { m_style.mask = mask; }
    void setOffsetFromCenter(const QPointF& offset) { m_style.offset = offset; }

    // The indefinite spinner, one more pending activity (the count restarts when a toast shows).
    void show(const QString& status = {});
    // Self-dismissing forms: they replace what is shown and keep the count.
    void showError(const QString& status);
    void showInfo(const QString& status);
    void showSuccess(const QString& status);
    void showImage(const QImage& image, const QString& status);
    // One activity fewer; at zero the HUD goes, whatever it shows.
    void popActivity();
    // The count restarts and the HUD goes after the delay.
    void dismissWithDelay(double seconds);
    void dismiss();

    // How long a toast with this text stays: grows with its length, never under the minimum.
    double displayDurationForString(const QString& text) const;

    // What is on screen.
    bool isVisible() const { return m_form != Form::None; }
    Form form() const { return m_form; }
    QString status() const { return m_status; }
    int activityCount() const { return m_activityCount; }
    MaskType shownMask() const { return m_shown.mask; }
    QColor shownBackground() const { return m_shown.background; }
    QColor shownForeground() const { return m_shown.foreground; }
    QSizeF shownMinimumSize() const { return m_shown.minimumSize; }
    // The HUD view while it is in a window (it stays there, faded out, after a dismissal).
    QWidget* view() const;
    // The box the HUD draws, in the view's coordinates.
    QRectF boxRect() const;

  private:
    struct Style {
        QSizeF minimumSize;
        QColor background = QColor(255, 255, 255, 230);
        QColor foreground = Qt::black;
        double minimumDismissSeconds = 5.0;
        MaskType mask = MaskType::None;
        QPointF offset;
    };
    friend class ProgressHUDView;

    ProgressHUD() = default;
    void present(Form form, const QString& status);
    void showToast(Form form, const QString& status);
    void scheduleDismiss(int milliseconds);
    void cancelTimer();

    Style m_style;
    Style m_shown;
    Form m_form = Form::None;
    QString m_status;
    int m_activityCount = 0;
    int m_timer = 0;
    int m_delayTimer = 0; // a timed dismissal outlives the forms shown meanwhile
    QPointer<ProgressHUDView> m_view;
};
