/*
 * A self-painting button whose widget geometry follows a stored frame and the view transform kept
 * by ViewAnimation. A call to setFrame or any dynamic property change re-places it. Painting
 * scales from frame units to the current widget size, so the image and title shrink or grow with
 * the transform.
 */
#include "uikit/KXCButton.h"

#include "ui/Fonts.h"
#include "ui/ViewAnimation.h"

#include <QDynamicPropertyChangeEvent>
#include <QPainter>

KXCButton::KXCButton(QWidget* parent) : QAbstractButton(parent) {}

void KXCButton::setTitleColor(const QColor& color) {
    m_titleColor = color;
    update();
}

void KXCButton::setFrame(const QRect& frame) {
    m_frame = frame;
    applyTransform();
}

QRectF KXCButton::imageRect() const {
    const double H = m_frame.height();
    const double R = heightRate;
    // The image share is H * R / (R + 1) less the margin: H 100, R 3 and margin 5 give 70, and the
    // title then starts at 75 with 25 left. With R 0 the margin alone makes the value negative,
    // and it is clamped to 0.
    const double A = R + 1 > 0 ? H * R / (R + 1) - imageTitleMargin : 0;
    return QRectF(0, 0, m_frame.width(), qMax(0.0, A));
}

QRectF KXCButton::titleRect() const {
    const QRectF image = imageRect();
    const double top = image.height() + imageTitleMargin;
    return QRectF(0, top, m_frame.width(), qMax(0.0, m_frame.height() - top));
}

bool KXCButton::event(QEvent* event) {
    if (event->type() == QEvent::DynamicPropertyChange)
        applyTransform();
    return QAbstractButton::event(event);
}

void KXCButton::applyTransform() {
    // Scale about the centre, then move: where the button shows now.
    const QTransform t = ViewAnimation::transform(this);
    // Only the translation and the x and y scale are used: frame (10, 20, 100, 120) scaled by 0.5
    // and moved down 300 shows at (35, 350, 50, 60).
    const QPointF centre = QRectF(m_frame).center() + QPointF(t.dx(), t.dy());
    const QSizeF size(m_frame.width() * t.m11(), m_frame.height() * t.m22());
    const QRectF shown(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(),
                       size.height());
    setGeometry(shown.toRect());
}

void KXCButton::paintEvent(QPaintEvent*) {
    // An empty frame returns here, before the scale below would divide by its zero size.
    if (m_frame.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(double(width()) / m_frame.width(), double(height()) / m_frame.height());
    // The highlighted image shows only while the button is pressed, and only when one is set.
    const QImage image = isDown() && !m_highlighted.isNull() ? m_highlighted : m_image;
    const QRectF area = imageRect();
    if (!image.isNull() && !area.isEmpty()) {
        const QSizeF fit = QSizeF(image.size()).scaled(area.size(), Qt::KeepAspectRatio);
        p.drawImage(QRectF(area.center().x() - fit.width() / 2, area.center().y() - fit.height() / 2,
                           fit.width(), fit.height()),
                    image);
    }
    p.setFont(Fonts::systemFont(kTitleFontSize));
    p.setPen(m_titleColor);
    p.drawText(titleRect(), Qt::AlignCenter, text());
}
