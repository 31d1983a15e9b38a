#pragma once
// One particle of a page's special effect (rain, snow, fire, stars, bubbles, drops, balls):
// a plain node holding its picture, moved one step per frame by update() until isDead().
// Coordinates are the page canvas's: origin at the page's top-left corner, y up, the visible
// window spanning y from 0 down to −H.
#include "scene/SceneNode.h"

#include <QSizeF>
#include <QString>

class KXDrawParticle;
using KXDrawParticlePtr = std::shared_ptr<KXDrawParticle>;
class SpriteNode;

class KXDrawParticle : public SceneNode {
  public:
    // name = the picture's image name; bounds = (W, H), the canvas's width and window height.
    static KXDrawParticlePtr initWithParticleNamed(const QString& name, const QSizeF& bounds);

    KXDrawParticle() = default; // use the factory

    // Creates the picture once the starting values are set.
    void setupParticle();
    // One frame of motion.
    void update();
    bool isDead() const;
    // Takes the particle off the page.
    void reset();

    QPointF originalPosition() const { return m_originalPosition; }
    void setOriginalPosition(const QPointF& p) { m_originalPosition = p; }
    bool shouldShrink() const { return m_shouldShrink; }
    void setShouldShrink(bool shrink) { m_shouldShrink = shrink; }
    bool isAnimated() const { return m_isAnimated; }
    void setIsAnimated(bool animated) { m_isAnimated = animated; }
    qint32 lifetime() const { return m_lifetime; }
    void setLifetime(qint32 frames) { m_lifetime = frames; }
    double radius() const { return m_radius; }
    void setRadius(double radius) { m_radius = radius; }
    // Turn factor: each frame the node turns by −0.2 × rotation radians.
    double rotation() const { return m_rotation; }
    void setRotation(double rotation) { m_rotation = rotation; }
    double startRotation() const { return m_startRotation; }
    void setStartRotation(double radians) { m_startRotation = radians; }
    double acceleration() const { return m_acceleration; }
    void setAcceleration(double a) { m_acceleration = a; }
    double shrinkRatio() const { return m_shrinkRatio; }
    void setShrinkRatio(double ratio) { m_shrinkRatio = ratio; }
    QString particleName() const { return m_particleName; }
    void setParticleName(const QString& name) { m_particleName = name; }
    QString particleType() const { return m_particleType; }
    void setParticleType(const QString& type) { m_particleType = type; }
    std::shared_ptr<SpriteNode> particleSprite() const { return m_particleSprite; }
    // (dx, dy): dx the sideways step (sway amplitude for snow and bubbles), dy the downward step.
    QPointF velocity() const { return m_velocity; }
    void setVelocity(const QPointF& v) { m_velocity = v; }
    QSizeF blockBounds() const { return m_blockBounds; }
    void setBlockBounds(const QSizeF& bounds) { m_blockBounds = bounds; }

  private:
    QPointF m_originalPosition;
    bool m_shouldShrink = false;
    bool m_isAnimated = false;
    qint32 m_lifetime = 300;
    double m_radius = 10;
    double m_rotation = 0;
    double m_startRotation = 0;
    double m_acceleration = 0;
    double m_shrinkRatio = double(0.999f);
    QString m_particleName;
    QString m_particleType;
    std::shared_ptr<SpriteNode> m_particleSprite;
    QPointF m_velocity;
    QSizeF m_blockBounds;
};
