/*
 * Draws a rectangle of m_size, placed by its anchor point. It is filled with a plain colour, the
 * placeholder of a missing texture, or the texture's pixels, tinted when needed. Setters return
 * early on equal values and wrap real changes in a DrawingChange. A tinted sprite keeps one tinted
 * copy of its texture and rebuilds it only when the texture, the colour's RGB or the blend factor
 * it was made for changes.
 */
#include "scene/SpriteNode.h"

#include "scene/SceneDrawing.h"
#include "scene/SceneRenderer.h"

#include <QPainter>

namespace {
// A missing texture reports size (0, 0), so a sprite made from one would draw nothing without this
// size.
const QSizeF kPlaceholderSize(32, 32);
}

SpriteNode::SpriteNode() : SceneNode(Kind::Sprite) {}

// A subclass gives its own kind; it starts with no texture and an empty size.
SpriteNode::SpriteNode(Kind kind) : SceneNode(kind) {}

SpriteNode::SpriteNode(const SceneTexturePtr& texture) : SceneNode(Kind::Sprite), m_texture(texture) {
    // A null texture leaves the size empty; the constructor that takes a size keeps that size even
    // for a missing texture.
    if (texture)
        m_size = texture->isMissing() ? kPlaceholderSize : texture->size();
}

SpriteNode::SpriteNode(const SceneTexturePtr& texture, const QSizeF& size)
    : SceneNode(Kind::Sprite), m_texture(texture), m_size(size) {}

SpriteNode::SpriteNode(const QColor& color, const QSizeF& size)
    : SceneNode(Kind::Sprite), m_size(size), m_color(color) {}

SpriteNodePtr SpriteNode::spriteNodeWithImageNamed(const QString& name) {
    return std::make_shared<SpriteNode>(SceneTexture::textureWithImageNamed(name));
}
SpriteNodePtr SpriteNode::spriteNodeWithTexture(const SceneTexturePtr& texture) {
    return std::make_shared<SpriteNode>(texture);
}
SpriteNodePtr SpriteNode::spriteNodeWithTexture(const SceneTexturePtr& texture, const QSizeF& size) {
    return std::make_shared<SpriteNode>(texture, size);
}
SpriteNodePtr SpriteNode::spriteNodeWithColor(const QColor& color, const QSizeF& size) {
    return std::make_shared<SpriteNode>(color, size);
}

void SpriteNode::setTexture(const SceneTexturePtr& texture) {
    if (texture == m_texture)
        return;
    const DrawingChange change(*this);
    m_texture = texture;
}
void SpriteNode::setSize(const QSizeF& size) {
    // Components are compared exactly, because QSizeF's == is fuzzy and would drop tiny changes;
    // the anchor check below does the same for QPointF.
    if (size.width() == m_size.width() && size.height() == m_size.height())
        return;
    const DrawingChange change(*this);
    m_size = size;
}
void SpriteNode::setAnchorPoint(const QPointF& anchor) {
    if (anchor.x() == m_anchor.x() && anchor.y() == m_anchor.y())
        return;
    const DrawingChange change(*this);
    m_anchor = anchor;
}
void SpriteNode::setColor(const QColor& color) {
    if (color == m_color)
        return;
    const DrawingChange change(*this);
    m_color = color;
}
void SpriteNode::setColorBlendFactor(double factor) {
    if (factor == m_blendFactor)
        return;
    const DrawingChange change(*this);
    m_blendFactor = factor;
}
void SpriteNode::setBlendMode(SceneBlendMode mode) {
    if (mode == m_blendMode)
        return;
    const DrawingChange change(*this);
    m_blendMode = mode;
}

QSizeF SpriteNode::scaledSize() const {
    // A negative scale gives a negative dimension, which keeps the flip.
    return QSizeF(m_size.width() * xScale(), m_size.height() * yScale());
}

QRectF SpriteNode::contentRect() const {
    // Size 40 × 20 with anchor (0.5, 0.5) gives (−20, −10, 40, 20); anchor (0, 0) gives (0, 0, 40,
    // 20). drawContent skips any result with no area.
    if (m_size.width() <= 0 && m_size.height() <= 0)
        return {};
    return QRectF(-m_anchor.x() * m_size.width(), -m_anchor.y() * m_size.height(), m_size.width(),
                  m_size.height());
}

const QImage& SpriteNode::tintedImage() const {
    const SceneTexture* tex = m_texture.get();
    // Only called from drawContent with a present, non-missing texture. The first call always
    // builds, because m_tintedFactor starts at −1 and m_tinted starts null.
    if (m_tintedFor != tex || m_tintedColor != m_color.rgb() || m_tintedFactor != m_blendFactor ||
        m_tinted.isNull()) {
        m_tinted = SceneDrawing::tinted(tex->image(), m_color, m_blendFactor);
        m_tintedFor = tex;
        // rgb() leaves out alpha, so a change to the colour's alpha alone keeps the cached copy.
        m_tintedColor = m_color.rgb();
        m_tintedFactor = m_blendFactor;
    }
    return m_tinted;
}

void SpriteNode::drawContent(QPainter& painter) const {
    const QRectF r = contentRect();
    if (r.isEmpty())
        return;
    painter.setCompositionMode(SceneRenderer::compositionMode(m_blendMode));
    if (!m_texture) {
        // Without a texture, a fully transparent colour draws nothing.
        if (m_color.alpha() > 0)
            painter.fillRect(r, m_color);
    } else if (m_texture->isMissing()) {
        SceneDrawing::drawPlaceholder(painter, r);
    } else if (!m_texture->pixelRect().isEmpty()) {
        const bool smooth = m_texture->filteringMode() == SceneTexture::FilteringMode::Linear;
        if (SceneDrawing::needsTint(m_color, m_blendFactor)) {
            // The tinted copy holds only this texture's pixels, so its whole rectangle is the
            // source; untinted drawing reads the shared source image through pixelRect without
            // copying.
            const QImage& img = tintedImage();
            SceneDrawing::drawImageUpright(painter, r, img, QRectF(img.rect()), smooth);
        } else {
            SceneDrawing::drawImageUpright(painter, r, m_texture->sourceImage(),
                                           QRectF(m_texture->pixelRect()), smooth);
        }
    }
    // Restores SourceOver for whatever the painter draws next.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}
