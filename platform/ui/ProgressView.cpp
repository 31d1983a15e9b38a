/*
 * Draws a 2-pixel track across the full width at the vertical centre, overdrawn from the left by
 * the tint for the done fraction; ignores the mouse so clicks reach what lies under it.
 */
#include "ui/ProgressView.h"

#include <QPainter>
#include <cmath>

ProgressView::ProgressView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ProgressView::setProgress(double progress) {
    // NaN and infinities become 0; finite values are clamped, so 1.5 becomes 1.
    m_progress = std::isfinite(progress) ? qBound(0.0, progress, 1.0) : 0.0;
    update();
}

void ProgressView::setTintColor(const QColor& color) {
    m_tint = color;
    update();
}

void ProgressView::setTrackColor(const QColor& color) {
    m_track = color;
    update();
}

void ProgressView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Height 10 gives top = (10 - 2) / 2 = 4.
    const double top = (height() - kTrackHeight) / 2;
    painter.fillRect(QRectF(0, top, width(), kTrackHeight), m_track);
    painter.fillRect(QRectF(0, top, width() * m_progress, kTrackHeight), m_tint);
}
