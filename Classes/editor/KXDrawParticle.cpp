/*
 * Moves one decorative particle a step per update call, applying velocity, optional acceleration,
 * spin and shrink to the node. Snow and bubble particles sway sideways, and a ball bounces near
 * the page bottom. initWithParticleNamed only stores the name and page size. setupParticle must
 * come after the position is set, because it records that position as the sway centre before
 * adding the picture. isDead reports when the particle is done, and reset clears it and takes it
 * off the scene.
 */
#include "editor/KXDrawParticle.h"

#include "editor/KXDrawAnimatedSprite.h"
#include "scene/SceneTexture.h"
#include "scene/SpriteNode.h"

#include <cmath>

KXDrawParticlePtr KXDrawParticle::initWithParticleNamed(const QString& name, const QSizeF& bounds) {
    auto particle = std::make_shared<KXDrawParticle>();
    particle->m_particleName = name;
    particle->m_blockBounds = bounds;
    return particle;
}

void KXDrawParticle::setupParticle() {
    m_originalPosition = position();
    if (m_particleName == QLatin1String("fireball")) {
        auto sprite = KXDrawAnimatedSprite::initWithTextureName(QStringLiteral("fireball"), QSizeF(398, 64),
                                                                3, 1, true, 3, 10);
        // m_isAnimated makes update advance the sheet on each step.
        m_isAnimated = true;
        sprite->setFps(10);
        sprite->setZRotation(m_startRotation);
        sprite->setUserInteractionEnabled(false);
        addChild(sprite);
        sprite->start();
        m_particleSprite = sprite;
        return;
    }
    // A name that names no image gives a particle without a picture (and so no shrink death).
    if (SceneTexture::imageNamed(m_particleName).isNull())
        return;
    auto sprite = SpriteNode::spriteNodeWithImageNamed(m_particleName);
    sprite->setSize(QSizeF(64, 64));
    // On a 640-point-wide page the scale is 1.
    sprite->setScale(m_blockBounds.width() / 320 * 0.5); // 64 × 64 page units
    sprite->setZRotation(m_startRotation);
    sprite->setUserInteractionEnabled(false);
    addChild(sprite);
    m_particleSprite = sprite;
}

void KXDrawParticle::update() {
    m_lifetime -= 1;
    if (m_shouldShrink)
        setScale(yScale() * m_shrinkRatio);
    if (m_rotation != 0)
        setZRotation(zRotation() + m_rotation * double(-0.2f));
    if (m_acceleration != 0)
        m_velocity.setY(m_velocity.y() + m_acceleration);

    const double x = position().x();
    const double y = position().y();
    const double dx = m_velocity.x();
    // With y up, a positive vertical velocity moves the particle down; acceleration is added to
    // that velocity each step.
    double newY = y - m_velocity.y();
    double newX;
    if (m_particleType == QLatin1String("snow") || m_particleType == QLatin1String("bubble"))
        newX = m_originalPosition.x() + std::sin((y + m_originalPosition.x()) * 0.02) * dx;
    else
        newX = x + dx;

    if (m_particleType == QLatin1String("ball")) {
        const double w = m_blockBounds.width();
        // The floor is 10 above the page bottom. A ball below it and inside the page width is set
        // onto the floor and its vertical speed is reversed at 70 %: at height 480 the floor is
        // −470, and a vertical velocity of 5 becomes −3.5.
        const double floor = 10 - m_blockBounds.height();
        if (x > 0 && x < w && y < floor) {
            m_velocity.setY(m_velocity.y() * -0.7);
            newY = floor;
        }
    }
    setPosition(newX, newY);
    if (m_isAnimated)
        if (auto* animated = dynamic_cast<KXDrawAnimatedSprite*>(m_particleSprite.get()))
            animated->update();
}

bool KXDrawParticle::isDead() const {
    const double y = position().y();
    // Shrink death needs a sprite. Otherwise the particle dies 100 below the page bottom, above
    // 100, or once its lifetime drops under 1, so a lifetime of 60 ends after 60 updates.
    if (m_particleSprite && yScale() <= 0.05)
        return true;
    return y < -100 - m_blockBounds.height() || y > 100 || m_lifetime < 1;
}

void KXDrawParticle::reset() {
    removeAllChildren();
    if (auto* animated = dynamic_cast<KXDrawAnimatedSprite*>(m_particleSprite.get()))
        animated->reset();
    m_particleSprite.reset();
    m_particleName.clear();
    removeFromParent();
}
