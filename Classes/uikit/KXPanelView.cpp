/*
 * Paints a filled rounded rectangle with an optional border, under whatever transform
 * ViewAnimation holds for the view. Presses are either taken, so they stop here, or ignored, so Qt
 * passes them to the parent. A press followed by a release inside the view emits tapped.
 */
#include "uikit/KXPanelView.h"

#include "ui/ViewAnimation.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

KXPanelView::KXPanelView(const QColor& fill, double cornerRadius, QWidget* parent)
    : QWidget(parent), m_fill(fill), m_radius(cornerRadius) {}

void KXPanelView::setFillColor(const QColor& color) {
    m_fill = color;
    update();
}

void KXPanelView::setCornerRadius(double radius) {
    m_radius = radius;
    update();
}

void KXPanelView::setBorder(double width, const QColor& color) {
    m_borderWidth = width;
    m_borderColor = color;
    update();
}

void KXPanelView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QTransform t = ViewAnimation::transform(this);
    // The animation's transform is applied about the view's centre, so a scale grows from the
    // middle rather than the top-left corner.
    if (!t.isIdentity()) {
        const QPointF centre = QRectF(rect()).center();
        painter.translate(centre);
        painter.setTransform(t, true);
        painter.translate(-centre);
    }
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    // A fully transparent fill is skipped.
    if (m_fill.alpha() > 0)
        painter.fillPath(shape, m_fill);
    if (m_borderWidth > 0) {
        painter.setPen(QPen(m_borderColor, m_borderWidth));
        painter.drawPath(shape);
    }
}

void KXPanelView::mousePressEvent(QMouseEvent* event) {
    if (m_passesTouches) {
        // Ignored events go on to the parent widget, which is how a card lets its row hear the
        // tap.
        event->ignore();
        return;
    }
    m_pressed = true;
    event->accept();
}

void KXPanelView::mouseReleaseEvent(QMouseEvent* event) {
    if (m_passesTouches) {
        event->ignore();
        return;
    }
    const bool inside = rect().contains(event->position().toPoint());
    const bool wasPressed = m_pressed;
    m_pressed = false;
    event->accept();
    // Requires the press to have been taken here too, so a press that started elsewhere and ended
    // inside does not emit tapped.
    if (wasPressed && inside)
        emit tapped();
}
