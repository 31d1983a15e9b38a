#pragma once
// A textured (or plain coloured) rectangle of a given size around its anchor point.
// Colour blending tints the texture: each colour channel is multiplied by
// (1 − colorBlendFactor) + colorBlendFactor × colour, so white leaves it alone and black at 0.15
// darkens it by 15 %. Without a texture the sprite is a rectangle of its colour.
#include "scene/SceneNode.h"
#include "scene/SceneTexture.h"

#include <QColor>
#include <QImage>

class SpriteNode;
using SpriteNodePtr = std::shared_ptr<SpriteNode>;

class SpriteNode : public SceneNode {
  public:
    SpriteNode();
    // The texture at its own size (a missing texture: a 32 × 32 placeholder), colour white.
    explicit SpriteNode(const SceneTexturePtr& texture);
    SpriteNode(const SceneTexturePtr& texture, const QSizeF& size);
    SpriteNode(const QColor& color, const QSizeF& size);

    static SpriteNodePtr spriteNodeWithImageNamed(const QString& name);
    static SpriteNodePtr spriteNodeWithTexture(const SceneTexturePtr& texture);
    static SpriteNodePtr spriteNodeWithTexture(const SceneTexturePtr& texture, const QSizeF& size);
    static SpriteNodePtr spriteNodeWithColor(const QColor& color, const QSizeF& size);

    SceneTexturePtr texture() const { return m_texture; }
    // Changes the picture; the size stays.
    void setTexture(const SceneTexturePtr& texture);
    QSizeF size() const { return m_size; }
    void setSize(const QSizeF& size);
    // (0.5, 0.5) by default: the position is the centre; (0, 0) the bottom left corner.
    QPointF anchorPoint() const { return m_anchor; }
    void setAnchorPoint(const QPointF& anchor);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    double colorBlendFactor() const { return m_blendFactor; }
    void setColorBlendFactor(double factor);
    SceneBlendMode blendMode() const { return m_blendMode; }
    void setBlendMode(SceneBlendMode mode);
    // A sprite's size times its scale (what the app calls the scaled size).
    QSizeF scaledSize() const;

    QRectF contentRect() const override;
    void drawContent(QPainter& painter) const override;

  protected:
    explicit SpriteNode(Kind kind);

  private:
    const QImage& tintedImage() const;

    SceneTexturePtr m_texture;
    QSizeF m_size;
    QPointF m_anchor{0.5, 0.5};
    QColor m_color{Qt::white};
    double m_blendFactor = 0;
    SceneBlendMode m_blendMode = SceneBlendMode::Alpha;
    mutable QImage m_tinted;
    mutable const SceneTexture* m_tintedFor = nullptr;
    mutable QRgb m_tintedColor = 0;
    mutable double m_tintedFactor = -1;
};
