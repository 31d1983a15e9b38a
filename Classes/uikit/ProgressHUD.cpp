/*
 * Runs the shared HUD: each show call sets the form and status, copies the pending style into the
 * shown style, attaches one lazily made ProgressHUDView to the key window and refreshes it; the
 * view reads that state directly to lay out and paint. Spinners are counted through show and
 * popActivity, while toasts arm an AnimationClock timer that calls dismiss. dismiss clears the
 * state at once and fades the view, hiding it only if nothing was shown during the fade.
 */
#include "uikit/ProgressHUD.h"

#include "core/AnimationClock.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/Fonts.h"
#include "ui/UiEvents.h"
#include "ui/ViewAnimation.h"
#include "uikit/KXModalHost.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {
constexpr int kMargin = 14;
constexpr int kIconSide = 28;
constexpr int kSpacing = 8;
constexpr double kCornerRadius = 14;
constexpr int kMaxTextWidth = 200;
} // namespace

// The HUD's view: fills its window, draws the mask and the box, and either lets every tap
// through (no mask) or swallows them (black mask).
class ProgressHUDView : public QWidget {
  public:
    explicit ProgressHUDView(ProgressHUD* hud) : m_hud(hud) {
        m_spinner = new ActivityIndicatorView(ActivityIndicatorView::Style::WhiteLarge, this);
    }

    // Content is the large spinner side or the icon side, plus the status wrapped at 200 wide with
    // 8 of spacing when both exist, plus a 14 margin on each side, grown to the minimum size. An
    // Info toast with text measuring 150x36 gives content 150x72 and a 178x100 box, centred on the
    // view centre moved by the offset.
    QRectF boxRect() const {
        const auto& s = m_hud->m_shown;
        const QFontMetrics metrics(font());
        QSizeF content;
        const bool spinner = m_hud->m_form == ProgressHUD::Form::Spinner;
        const bool icon = m_hud->m_form == ProgressHUD::Form::Error ||
                          m_hud->m_form == ProgressHUD::Form::Info ||
                          m_hud->m_form == ProgressHUD::Form::Success;
        const QRect text = m_hud->m_status.isEmpty()
                               ? QRect()
                               : metrics.boundingRect(QRect(0, 0, kMaxTextWidth, 1000),
                                                      Qt::AlignCenter | Qt::TextWordWrap, m_hud->m_status);
        if (spinner)
            content = QSizeF(ActivityIndicatorView::kLargeSide, ActivityIndicatorView::kLargeSide);
        if (icon)
            content = QSizeF(kIconSide, kIconSide);
        if (!text.isEmpty()) {
            content.setWidth(qMax(content.width(), double(text.width())));
            content.setHeight(content.height() + (content.height() > 0 ? kSpacing : 0) + text.height());
        }
        QSizeF box(content.width() + 2 * kMargin, content.height() + 2 * kMargin);
        box = box.expandedTo(s.minimumSize);
        const QPointF centre = QRectF(rect()).center() + s.offset;
        return KXModalHost::centredAt(box, centre);
    }

    void refresh() {
        setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), 15));
        // Without a mask taps pass through to the window below; with the black mask the view takes
        // them and its press handlers swallow them.
        setAttribute(Qt::WA_TransparentForMouseEvents, m_hud->m_shown.mask == ProgressHUD::MaskType::None);
        if (m_hud->m_form == ProgressHUD::Form::Spinner) {
            m_spinner->setColor(m_hud->m_shown.foreground);
            const QRectF box = boxRect();
            // The spinner is centred on the box, so it follows a minimum size or an offset.
            m_spinner->move(qRound(box.center().x() - m_spinner->width() / 2.0),
                            qRound(box.center().y() - m_spinner->height() / 2.0));
            m_spinner->startAnimating();
        } else {
            m_spinner->stopAnimating();
        }
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        // Once dismissed and fully faded there is nothing to draw; while fading, the box is
        // painted from the cleared state.
        if (m_hud->m_form == ProgressHUD::Form::None && ViewAnimation::alpha(this) <= 0)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto& s = m_hud->m_shown;
        if (s.mask == ProgressHUD::MaskType::Black)
            painter.fillRect(rect(), QColor(0, 0, 0, qRound(255 * ProgressHUD::kBlackMaskAlpha)));
        const QRectF box = boxRect();
        QPainterPath shape;
        shape.addRoundedRect(box, kCornerRadius, kCornerRadius);
        painter.fillPath(shape, s.background);
        painter.setPen(QPen(s.foreground, 2));
        double textTop = box.top() + kMargin;
        const ProgressHUD::Form form = m_hud->m_form;
        if (form == ProgressHUD::Form::Error || form == ProgressHUD::Form::Info ||
            form == ProgressHUD::Form::Success) {
            const QRectF icon(box.center().x() - kIconSide / 2.0, box.top() + kMargin, kIconSide, kIconSide);
            drawIcon(painter, form, icon);
            textTop = icon.bottom() + kSpacing;
        }
        if (!m_hud->m_status.isEmpty()) {
            painter.setFont(font());
            painter.drawText(QRectF(box.left() + kMargin, textTop, box.width() - 2 * kMargin,
                                    box.bottom() - kMargin - textTop),
                             Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_hud->m_status);
        }
    }

    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }

  private:
    // Shapes scale with half the icon side (14 for 28): Success draws a check mark, Error a cross,
    // and the remaining form a circled i.
    static void drawIcon(QPainter& painter, ProgressHUD::Form form, const QRectF& r) {
        const QPointF c = r.center();
        const double h = r.width() / 2;
        if (form == ProgressHUD::Form::Success) {
            painter.drawPolyline(QPolygonF{QPointF(c.x() - h * 0.7, c.y()),
                                           QPointF(c.x() - h * 0.2, c.y() + h * 0.5),
                                           QPointF(c.x() + h * 0.7, c.y() - h * 0.5)});
        } else if (form == ProgressHUD::Form::Error) {
            painter.drawLine(QPointF(c.x() - h * 0.6, c.y() - h * 0.6),
                             QPointF(c.x() + h * 0.6, c.y() + h * 0.6));
            painter.drawLine(QPointF(c.x() + h * 0.6, c.y() - h * 0.6),
                             QPointF(c.x() - h * 0.6, c.y() + h * 0.6));
        } else {
            painter.drawEllipse(r.adjusted(2, 2, -2, -2));
            painter.drawLine(QPointF(c.x(), c.y() - h * 0.1), QPointF(c.x(), c.y() + h * 0.5));
            painter.drawPoint(QPointF(c.x(), c.y() - h * 0.4));
        }
    }

    ProgressHUD* m_hud;
    ActivityIndicatorView* m_spinner;
};

ProgressHUD* ProgressHUD::shared() {
    static ProgressHUD* hud = new ProgressHUD;
    return hud;
}

QWidget* ProgressHUD::view() const {
    return m_view;
}

QRectF ProgressHUD::boxRect() const {
    return m_view && m_form != Form::None ? m_view->boxRect() : QRectF();
}

void ProgressHUD::present(Form form, const QString& status) {
    m_form = form;
    m_status = status;
    // The style is copied here, so setters called while a form is up only affect the next one.
    m_shown = m_style;
    QWidget* host = KXModalHost::keyWindow();
    if (!host)
        return; // nothing to draw on; the state still counts
    // The view is made once and reattached to the current key window on each present, framed to
    // fill it.
    if (!m_view)
        m_view = new ProgressHUDView(this);
    // A fade left from an earlier dismissal is stopped before the alpha goes back to 1.
    ViewAnimation::removeAllAnimations(m_view);
    KXModalHost::attach(m_view, host);
    KXModalHost::setFrame(m_view, QRectF(host->rect()));
    ViewAnimation::setAlpha(m_view, 1);
    m_view->refresh();
}

void ProgressHUD::show(const QString& status) {
    if (m_form != Form::None && m_form != Form::Spinner)
        m_activityCount = 0; // a spinner after a toast starts a new count
    // Cancelling the toast timer keeps a pending auto-dismiss from removing the spinner; show then
    // show gives a count of 2, so the first popActivity leaves the spinner up.
    cancelTimer();
    ++m_activityCount;
    present(Form::Spinner, status);
}

void ProgressHUD::showToast(Form form, const QString& status) {
    cancelTimer();
    present(form, status);
    UiEvents::postToast(status);
    // 20 characters give 0.5 + 1.2 = 1.7 s, raised to the 5 s default minimum, so 5000 ms.
    scheduleDismiss(qRound(displayDurationForString(status) * 1000));
}

void ProgressHUD::showError(const QString& status) {
    showToast(Form::Error, status);
}

void ProgressHUD::showInfo(const QString& status) {
    showToast(Form::Info, status);
}

void ProgressHUD::showSuccess(const QString& status) {
    showToast(Form::Success, status);
}

void ProgressHUD::showImage(const QImage& image, const QString& status) {
    (void)image; // the kit only shows text in this form
    showToast(Form::Image, status);
}

void ProgressHUD::popActivity() {
    if (m_activityCount > 0)
        --m_activityCount;
    // At zero the HUD goes even if a toast is showing or the count was already zero.
    if (m_activityCount == 0)
        dismiss();
}

void ProgressHUD::dismissWithDelay(double seconds) {
    m_activityCount = 0;
    AnimationClock::instance()->cancel(m_delayTimer);
    // A negative delay is clamped to zero, and each call replaces any earlier delayed dismissal.
    m_delayTimer = AnimationClock::after(this, qRound(qMax(0.0, seconds) * 1000), [this]() {
        m_delayTimer = 0;
        dismiss();
    });
}

void ProgressHUD::dismiss() {
    cancelTimer();
    // Timers and the count are cleared even when nothing is shown, so no stale timer fires later.
    AnimationClock::instance()->cancel(m_delayTimer);
    m_delayTimer = 0;
    m_activityCount = 0;
    if (m_form == Form::None)
        return;
    m_form = Form::None;
    m_status.clear();
    if (!m_view)
        return;
    // Gone at once for the user: taps go through while it fades.
    m_view->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    m_view->refresh();
    // Set again because refresh resets the attribute from the shown mask, which would let a
    // black-masked HUD block taps while it fades.
    m_view->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    // The guarded pointer and the form check make the fade's end do nothing if the view was
    // destroyed or a new form appeared meanwhile.
    QPointer<ProgressHUDView> view = m_view;
    ViewAnimation::animate(kFadeMs, {ViewAnimation::alphaTo(m_view, 0)}, [this, view](bool) {
        if (view && m_form == Form::None)
            view->hide();
    });
}

double ProgressHUD::displayDurationForString(const QString& text) const {
    // Half a second plus 0.06 s per character, capped at 5 s, then never below the shown minimum;
    // 100 characters give min(6.5, 5) = 5 s.
    const double byLength = qMin(0.5 + 0.06 * double(text.size()), 5.0);
    return qMax(byLength, m_shown.minimumDismissSeconds);
}

void ProgressHUD::scheduleDismiss(int milliseconds) {
    m_timer = AnimationClock::after(this, milliseconds, [this]() {
        m_timer = 0;
        dismiss();
    });
}

void ProgressHUD::cancelTimer() {
    AnimationClock::instance()->cancel(m_timer);
    m_timer = 0;
}
