/*
 * Drives a spinner whose spokes brighten in turn. startAnimating registers a callback on the
 * shared AnimationClock that turns elapsed time into a phase, and paintEvent fades each spoke by
 * how far it trails that phase. stopAnimating cancels the clock entry and hides the widget when
 * m_hidesWhenStopped is set; starting or stopping twice does nothing the second time.
 */
#include "ui/ActivityIndicatorView.h"

#include "core/AnimationClock.h"

#include <QPainter>
#include <QtMath>

namespace {
constexpr int kSpokes = 12;
constexpr int kStepMs = 80;
} // namespace

ActivityIndicatorView::ActivityIndicatorView(Style style, QWidget* parent) : QWidget(parent), m_style(style) {
    // Mouse events pass through to whatever lies beneath, so the spinner does not take taps meant
    // for the view under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setStyle(style);
    hide();
}

void ActivityIndicatorView::setStyle(Style style) {
    m_style = style;
    m_color = style == Style::Gray ? QColor(0x76, 0x76, 0x76) : QColor(Qt::white);
    resize(sizeHint());
    update();
}

void ActivityIndicatorView::setColor(const QColor& color) {
    m_color = color;
    update();
}

QSize ActivityIndicatorView::sizeHint() const {
    const int side = m_style == Style::WhiteLarge ? kLargeSide : kSmallSide;
    return {side, side};
}

void ActivityIndicatorView::startAnimating() {
    if (m_animating)
        return;
    m_animating = true;
    show();
    // The clock drives the turning; settling (tests finishing animations) just stops the turning.
    m_clockId = AnimationClock::instance()->start(this, [this](qint64 elapsed) {
        // Returning false ends this clock entry, either at AnimationClock::kFinish or once
        // animating has stopped.
        if (elapsed >= AnimationClock::kFinish || !m_animating)
            return false;
        // One spoke per kStepMs, wrapping after twelve: at 1000 ms, 1000 / 80 = 12 and 12 % 12 =
        // 0, back to spoke 0; repaints happen only when the phase changes.
        const int phase = int((elapsed / kStepMs) % kSpokes);
        if (phase != m_phase) {
            m_phase = phase;
            update();
        }
        return true;
    });
}

void ActivityIndicatorView::stopAnimating() {
    if (!m_animating)
        return;
    m_animating = false;
    if (m_clockId)
        AnimationClock::instance()->cancel(m_clockId);
    m_clockId = 0;
    if (m_hidesWhenStopped)
        hide();
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides) {
    m_hidesWhenStopped = hides;
    if (hides && !m_animating)
        hide();
}

void ActivityIndicatorView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = qMin(width(), height());
    painter.translate(width() / 2.0, height() / 2.0);
    const double inner = side * 0.22;
    const double outer = side * 0.48;
    for (int i = 0; i < kSpokes; ++i) {
        QColor c = m_color;
        // The spoke at the phase is brightest; the ones behind it fade.
        const int age = (m_phase - i + kSpokes) % kSpokes;
        // Alpha falls from 1.0 at age 0 to 0.3 at age 11; with phase 3, spoke 5 has age (3 − 5 +
        // 12) % 12 = 10 and alpha 1 − 0.7·10/11 ≈ 0.36.
        c.setAlphaF(1.0 - 0.7 * age / double(kSpokes - 1));
        painter.setPen(QPen(c, qMax(2.0, side / 11), Qt::SolidLine, Qt::RoundCap));
        // Subtracting 90° puts spoke 0 straight up.
        const double a = qDegreesToRadians(i * 360.0 / kSpokes - 90.0);
        painter.drawLine(QPointF(inner * qCos(a), inner * qSin(a)),
                         QPointF(outer * qCos(a), outer * qSin(a)));
    }
}
