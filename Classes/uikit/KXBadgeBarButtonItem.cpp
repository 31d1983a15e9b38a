/*
 * Keeps a KXBadgeLabel as a child of the custom button. setBadgeValue stores the text and shows or
 * hides the label. Each change of text, origin, padding, minimum size or font recomputes the frame
 * in updateBadgeFrame. The label paints its own rounded background, scaled by any running bounce.
 */
#include "uikit/KXBadgeBarButtonItem.h"

#include "ui/ViewAnimation.h"

#include <QPainter>
#include <QPainterPath>
#include <memory>

void KXBadgeLabel::setCornerRadius(double radius) {
    m_radius = radius;
    update();
}

void KXBadgeLabel::setBackgroundColor(const QColor& color) {
    m_background = color;
    update();
}

void KXBadgeLabel::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QTransform scale = ViewAnimation::transform(this);
    if (!scale.isIdentity()) {
        // The bounce scales about the centre.
        const QPointF centre = QRectF(rect()).center();
        painter.translate(centre);
        // Moving to the centre and back around the bounce transform makes the badge grow about its
        // middle, not its top-left corner.
        painter.setTransform(scale, true);
        painter.translate(-centre);
    }
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    painter.setClipPath(path); // clips to its bounds
    painter.fillPath(path, m_background);
    // The painter is ended before QLabel paints, since a paint device takes one active painter at
    // a time.
    painter.end();
    QLabel::paintEvent(event);
}

KXBadgeBarButtonItem::KXBadgeBarButtonItem(QWidget* customButton, QObject* parent)
    : BarButtonItem(customButton, parent), m_badge(new KXBadgeLabel(customButton)) {
    m_badge->setAlignment(Qt::AlignCenter);
    QPalette palette = m_badge->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    m_badge->setPalette(palette);
    // Taps pass through the badge to the button beneath it.
    m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_badge->hide(); // until there is something to count
    m_badge->raise();
    updateBadgeFrame();
}

void KXBadgeBarButtonItem::setBadgeValue(const QString& value, bool animated) {
    m_value = value;
    updateBadgeValueAnimated(animated);
}

void KXBadgeBarButtonItem::updateBadgeValueAnimated(bool animated) {
    // Bounces only when the caller asks, animation is on for this item, and the text really
    // changes. Earlier animations are removed so the scale restarts from 1.5.
    if (animated && m_animate && m_badge->text() != m_value) {
        ViewAnimation::removeAllAnimations(m_badge);
        ViewAnimation::setTransform(m_badge, QTransform::fromScale(kBounceScale, kBounceScale));
        ViewAnimation::animate(kBounceMs, {ViewAnimation::transformTo(m_badge, QTransform())}, {}, 0,
                               ViewAnimation::Curve::EaseOut);
    }
    m_badge->setText(m_value);
    // Nothing to count: no badge, as the platform's badge item does for "0" and no text.
    m_badge->setVisible(!m_value.isEmpty() && m_value != QLatin1String("0"));
    updateBadgeFrame();
}

QLabel* KXBadgeBarButtonItem::duplicateLabel(const QLabel* label) const {
    auto* copy = new QLabel;
    copy->setGeometry(label->geometry());
    copy->setText(label->text());
    copy->setFont(label->font());
    return copy;
}

void KXBadgeBarButtonItem::updateBadgeFrame() {
    std::unique_ptr<QLabel> copy(duplicateLabel(m_badge));
    copy->adjustSize();
    const QSize fit = copy->text().isEmpty() ? QSize(0, 0) : copy->sizeHint();
    // Height is at least the minimum size, and width at least the height, plus padding. Text
    // measuring 8 × 16 with padding 6 gives 22 × 22, a circle; "128" at 24 × 16 gives a 30 × 22
    // pill.
    const double h = std::max(double(fit.height()), m_minSize);
    const double w = std::max(double(fit.width()), h) + m_padding;
    m_badge->setGeometry(QRectF(m_origin.x(), m_origin.y(), w, h + m_padding).toRect());
    // Half the full height as the radius makes the ends semicircles.
    m_badge->setCornerRadius((h + m_padding) / 2);
    m_badge->raise();
}

void KXBadgeBarButtonItem::setBadgeOrigin(const QPointF& origin) {
    m_origin = origin;
    updateBadgeFrame();
}

void KXBadgeBarButtonItem::setBadgePadding(double padding) {
    m_padding = padding;
    updateBadgeFrame();
}

void KXBadgeBarButtonItem::setBadgeMinSize(double size) {
    m_minSize = size;
    updateBadgeFrame();
}

void KXBadgeBarButtonItem::setBadgeBGColor(const QColor& color) {
    // A colour does not change the size, so no new frame is computed; a font does, so setBadgeFont
    // recomputes it.
    m_badge->setBackgroundColor(color);
}

void KXBadgeBarButtonItem::setBadgeTextColor(const QColor& color) {
    QPalette palette = m_badge->palette();
    palette.setColor(QPalette::WindowText, color);
    m_badge->setPalette(palette);
}

void KXBadgeBarButtonItem::setBadgeFont(const QFont& font) {
    m_badge->setFont(font);
    updateBadgeFrame();
}
