/*
 * Runs the page's particle effect on a scene layer it does not own. Each update() call retires the
 * particles found dead in the frame before, steps the living ones, and lets addParticle() give
 * birth when the frame counter reaches a multiple of the kind's period. makeParticle() holds each
 * kind's random starting values, and birthPeriod() both paces births and rejects unknown kinds.
 * Picture and kind must both be set before any particle is born. setParticleImage() and reset()
 * take the particles off the layer but leave its other children.
 */
#include "editor/KXDrawParticleEffect.h"

#include "core/Clock.h"

#include <cmath>

namespace {

// A fresh uniform number in [0, 1) for every use: a 31-bit draw times 2^−31 in single precision.
float r() {
    return float(Random::next() >> 1) * (1.0f / 2147483648.0f);
}

} // namespace

int KXDrawParticleEffect::birthPeriod(const QString& kind) {
    if (kind == QLatin1String("rain"))
        return 1;
    if (kind == QLatin1String("snow") || kind == QLatin1String("star") || kind == QLatin1String("bubble"))
        return 10;
    if (kind == QLatin1String("fire") || kind == QLatin1String("drop") || kind == QLatin1String("ball"))
        return 6;
    return 0;
}

KXDrawParticlePtr KXDrawParticleEffect::makeParticle(const QString& kind, const QString& image,
                                                     const QSizeF& bounds) {
    // Unknown kinds stop here, so the final else below only ever sees "ball".
    if (birthPeriod(kind) == 0)
        return nullptr;
    const double W = bounds.width();
    const double H = bounds.height();
    auto p = KXDrawParticle::initWithParticleNamed(image, bounds);

    if (kind == QLatin1String("rain")) {
        // Each r() call is a new draw, so the fields of one particle are independent. Here the
        // lifetime is truncated into 500..999 frames.
        p->setLifetime(qint32(500 + 500 * r()));
        p->setPosition(W * r(), 50);
        p->setScale((2 + 4 * r()) * 0.1f);
        const float dx = 4 * r() - 2;
        const float dy = 23 + 2 * r();
        p->setVelocity(QPointF(dx, dy));
        p->setAcceleration(1.0);
        p->setStartRotation(std::atan2(dy, dx) - 1.5707964f);
    } else if (kind == QLatin1String("snow")) {
        p->setLifetime(qint32(1000 + 1000 * r()));
        p->setPosition(W * r(), 50);
        p->setScale((1 + 3 * r()) * 0.1f);
        const float dx = 200 * r() - 100;
        const float dy = (2 + 18 * r()) * 0.05f;
        p->setVelocity(QPointF(dx, dy));
        p->setAlpha((2 + 8 * r()) * 0.1f);
        p->setShouldShrink(true);
        p->setRotation(dy);
    } else if (kind == QLatin1String("drop")) {
        p->setLifetime(qint32(1000 + 1000 * r()));
        p->setPosition(W * r(), 13);
        p->setScale(1.0);
        p->setVelocity(QPointF(0, 5 + 5 * r()));
        p->setAcceleration(0.1);
        p->setStartRotation(0);
    } else if (kind == QLatin1String("fire")) {
        p->setLifetime(qint32(1000 + 1000 * r()));
        p->setPosition(W * r(), 13);
        p->setScale((3 + 7 * r()) * 0.1f);
        const float dx = 2 * r();
        const float dy = 5 + 5 * r();
        p->setVelocity(QPointF(dx, dy));
        p->setAcceleration(0.1);
        p->setStartRotation(std::atan2(-dy, dx) + 3.1415927f);
    } else if (kind == QLatin1String("star")) {
        p->setLifetime(qint32(1000 + 1000 * r()));
        // Stars start near the window's bottom and travel up. With H = 600 the start y lies in
        // −590..−580, and dy is negative.
        p->setPosition(W * r(), -H + 10 + 10 * r());
        p->setScale((5 + 10 * r()) * 0.1f);
        const float dx = 10 * r() - 5;
        const float dy = -(5 + 12 * r());
        p->setVelocity(QPointF(dx, dy));
        p->setRotation(dx);
        p->setAcceleration(0.2);
    } else if (kind == QLatin1String("bubble")) {
        p->setLifetime(qint32(1000 + 1000 * r()));
        const float r1 = r();
        const float r2 = r();
        // About 60% of bubbles (r2 above 0.4) rise from the middle and the rest from a random x.
        // All of them start 10 below the window's bottom edge.
        p->setPosition(r2 * 100 > 40 ? W / 2 : W * r1, -(H + 10));
        p->setScale((1 + 6 * r()) * 0.1f);
        const float dx = 200 * r() - 100;
        const float dy = -(1 + 29 * r()) * 0.05f;
        p->setVelocity(QPointF(dx, dy));
        p->setShouldShrink(true);
        p->setRotation(dy);
        p->setAcceleration(0);
    } else { // ball
        p->setLifetime(qint32(1000 + 1000 * r()));
        p->setPosition(W * r(), 50);
        p->setScale(1.0);
        const float dx = 40 * r() - 20;
        const float dy = 5 + 12 * r();
        p->setVelocity(QPointF(dx, dy));
        p->setRotation(dx);
        p->setAcceleration(0.6);
    }
    p->setParticleType(kind);
    p->setupParticle();
    p->setUserInteractionEnabled(false);
    return p;
}

void KXDrawParticleEffect::addParticle(const QString& image) {
    const SceneNodePtr layer = m_layer.lock();
    const int period = birthPeriod(m_particleType);
    if (!layer || period == 0)
        return;
    // Any child of the layer counts toward the limit, so with 100 children present no birth
    // happens.
    if (layer->childCount() > kMaxParticles - 1)
        return;
    // With period 10, births fall on counter 0, 10, 20 and so on. update() advances the counter
    // after this call.
    if (m_counter % period != 0)
        return;
    KXDrawParticlePtr particle = makeParticle(m_particleType, image, m_bounds);
    particle->setZPosition(layer->zPosition() + 1);
    layer->addChild(particle);
}

void KXDrawParticleEffect::update() {
    // Particles marked dead in the previous frame are taken off now.
    for (const KXDrawParticlePtr& particle : m_removeSet)
        particle->reset();
    m_removeSet.clear();

    if (const SceneNodePtr layer = m_layer.lock()) {
        // Dead ones leave in the next frame, so the child list is not changed while walked.
        for (const SceneNodePtr& child : layer->children()) {
            auto particle = std::dynamic_pointer_cast<KXDrawParticle>(child);
            if (!particle)
                continue;
            if (particle->isDead())
                m_removeSet.push_back(particle);
            else
                particle->update();
        }
    }

    // Births and counting happen only while both picture and kind are set. The first such frame
    // has counter 0, so it always gives a birth if the limit allows.
    if (!m_particleImage.isEmpty() && !m_particleType.isEmpty()) {
        addParticle(m_particleImage);
        m_counter += 1;
    }
}

void KXDrawParticleEffect::removeParticles() {
    if (const SceneNodePtr layer = m_layer.lock()) {
        std::vector<SceneNodePtr> particles;
        for (const SceneNodePtr& child : layer->children())
            if (std::dynamic_pointer_cast<KXDrawParticle>(child))
                particles.push_back(child);
        // Particles are gathered first and then removed in one call, so the child list is not
        // changed while it is walked. Other children stay.
        layer->removeChildren(particles);
    }
    // The pending dead are already off the layer, so they are dropped here instead of being reset
    // next frame.
    m_removeSet.clear();
}

void KXDrawParticleEffect::setParticleImage(const QString& image) {
    removeParticles();
    m_particleImage = image;
    // The layer is emptied and the handler told even when the name is unchanged.
    if (m_modified)
        m_modified();
}

void KXDrawParticleEffect::reset() {
    removeParticles();
    m_particleImage.clear();
    m_particleType.clear();
    // Unlike setParticleImage(), this reports no change.
    m_counter = 0;
}
