/*
 * Measures the label's text once at the reference pixel size and scales those metrics by fontSize
 * / kReferencePixelSize when placing or drawing it. updateMetrics reruns only when the text or the
 * font name changes; size, colour, alignment and blend mode are used as stored. contentRect places
 * the box according to the alignment modes, and drawContent and drawingBounds both build on that
 * box.
 */
#include "scene/LabelNode.h"

#include "scene/SceneFonts.h"
#include "scene/SceneRenderer.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

LabelNode::LabelNode() : SceneNode(Kind::Label) {
    updateMetrics();
}

LabelNode::LabelNode(const QString& fontName) : SceneNode(Kind::Label), m_fontName(fontName) {
    updateMetrics();
}

LabelNodePtr LabelNode::labelNodeWithFontNamed(const QString& fontName) {
    return std::make_shared<LabelNode>(fontName);
}

LabelNodePtr LabelNode::labelNodeWithText(const QString& text) {
    auto label = std::make_shared<LabelNode>();
    label->setText(text);
    return label;
}

void LabelNode::setText(const QString& text) {
    if (text == m_text)
        return;
    const DrawingChange change(*this);
    m_text = text;
    updateMetrics();
}

void LabelNode::setFontName(const QString& name) {
    if (name == m_fontName)
        return;
    const DrawingChange change(*this);
    m_fontName = name;
    updateMetrics();
}

void LabelNode::setFontSize(double size) {
    if (size == m_fontSize)
        return;
    const DrawingChange change(*this);
    m_fontSize = size;
}

void LabelNode::setFontColor(const QColor& color) {
    if (color == m_color)
        return;
    const DrawingChange change(*this);
    m_color = color;
}

void LabelNode::setHorizontalAlignmentMode(HorizontalAlignment mode) {
    if (mode == m_hAlign)
        return;
    const DrawingChange change(*this);
    m_hAlign = mode;
}

void LabelNode::setVerticalAlignmentMode(VerticalAlignment mode) {
    if (mode == m_vAlign)
        return;
    const DrawingChange change(*this);
    m_vAlign = mode;
}

void LabelNode::setBlendMode(SceneBlendMode mode) {
    if (mode == m_blendMode)
        return;
    const DrawingChange change(*this);
    m_blendMode = mode;
}

void LabelNode::updateMetrics() {
    m_font = SceneFonts::font(m_fontName);
    const QFontMetricsF fm(m_font);
    m_advance = m_text.isEmpty() ? 0 : fm.horizontalAdvance(m_text);
    m_ascent = fm.ascent();
    m_descent = fm.descent();
}

QRectF LabelNode::contentRect() const {
    if (m_text.isEmpty())
        return {};
    // Metrics are kept at the reference size and s scales them to fontSize, so doubling the font
    // size doubles the box.
    const double s = m_fontSize / SceneFonts::kReferencePixelSize;
    const double w = m_advance * s;
    const double asc = m_ascent * s;
    const double desc = m_descent * s;
    double x = 0;
    // With a scaled width of 100, Center starts the box at −50, Left at 0 and Right at −100.
    switch (m_hAlign) {
    case HorizontalAlignment::Center:
        x = -w / 2;
        break;
    case HorizontalAlignment::Left:
        x = 0;
        break;
    case HorizontalAlignment::Right:
        x = -w;
        break;
    }
    double baseline = 0; // y of the baseline relative to the position
    // Ascent lies at greater y than the baseline. With scaled ascent 20 and descent 5, Baseline
    // spans y −5 to 20, Top −25 to 0, Bottom 0 to 25 and Center −12.5 to 12.5.
    switch (m_vAlign) {
    case VerticalAlignment::Baseline:
        baseline = 0;
        break;
    case VerticalAlignment::Center:
        baseline = -(asc - desc) / 2;
        break;
    case VerticalAlignment::Top:
        baseline = -asc;
        break;
    case VerticalAlignment::Bottom:
        baseline = desc;
        break;
    }
    return QRectF(x, baseline - desc, w, asc + desc);
}

QRectF LabelNode::drawingBounds() const {
    const QRectF r = contentRect();
    if (r.isEmpty())
        return {};
    // A font size of 32 adds 16 on every side; abs keeps the margin positive when the size is
    // negative.
    const double room = std::abs(m_fontSize) / 2; // italics, swashes, marks above capitals
    return r.adjusted(-room, -room, room, room);
}

void LabelNode::drawContent(QPainter& painter) const {
    const QRectF r = contentRect();
    if (r.isEmpty() || m_fontSize <= 0)
        return;
    const double s = m_fontSize / SceneFonts::kReferencePixelSize;
    // r.y() is the bottom of the descent, so adding the scaled descent gives back the baseline.
    const double baseline = r.y() + m_descent * s;
    // Text is drawn y-down at the reference size, scaled into place.
    const QTransform t(s, 0, 0, -s, r.x(), baseline);
    // The transform is applied before the painter's own, so the label's scaling and flip act in
    // the node's coordinates, and text drawn at (0, 0) sits on the baseline at the aligned left
    // edge.
    painter.setTransform(t * painter.transform());
    painter.setCompositionMode(SceneRenderer::compositionMode(m_blendMode));
    painter.setFont(m_font);
    painter.setPen(m_color);
    painter.drawText(QPointF(0, 0), m_text);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}
