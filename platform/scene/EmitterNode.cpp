/*
 * Simulates particles on the scene's steps. advanceSimulation ages, moves and fades the live
 * particles, drops the expired ones, then turns accumulated birth debt into new particles through
 * birth(), which draws each value from its setting and range. drawContent paints each particle as
 * a cached tinted texture, or as a plain rectangle of particleColor.
 */
#include "scene/EmitterNode.h"

#include "core/Clock.h"
#include "scene/SceneDrawing.h"
#include "scene/SceneRenderer.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// value spread uniformly over [value − range/2, value + range/2]
double spread(double value, double range) {
    // Example: spread(10, 4) gives a value in [8, 12]; a zero range skips the random draw.
    return range == 0 ? value : value + (Random::unit() - 0.5) * range;
}

// Blend factors are rounded to steps of 1/32, so at most 33 tinted images are cached for one
// texture and colour.
constexpr int kBlendSteps = 32;

} // namespace

EmitterNode::EmitterNode() : SceneNode(Kind::Emitter) {
    setSimulating(true);
}

bool EmitterNode::isFinished() const {
    return numParticlesToEmit > 0 && m_emitted >= numParticlesToEmit && m_particles.empty();
}

void EmitterNode::resetSimulation() {
    if (!m_particles.empty()) {
        const DrawingChange change(*this);
        m_particles.clear();
    }
    m_emitted = 0;
    // Cleared so that a fraction left over from earlier cannot cause an immediate birth.
    m_birthDebt = 0;
}

void EmitterNode::advanceSimulationTime(double seconds) {
    constexpr double kStep = 1.0 / 30;
    // The threshold ends the loop on rounding residue: 0.1 s runs three steps of 1/30.
    while (seconds > 1e-12) {
        const double dt = std::min(kStep, seconds);
        advanceSimulation(dt);
        seconds -= dt;
    }
}

void EmitterNode::birth() {
    Particle p;
    // Positions spread around the origin: a range of 20 × 10 gives x in [−10, 10] and y in [−5,
    // 5].
    p.position = QPointF(spread(0, particlePositionRange.width()), spread(0, particlePositionRange.height()));
    const double angle = spread(emissionAngle, emissionAngleRange);
    const double speed = spread(particleSpeed, particleSpeedRange);
    p.velocity = QPointF(std::cos(angle) * speed, std::sin(angle) * speed);
    // A lifetime clamped to 0 removes the particle on the next step, because its age then reaches
    // its lifetime.
    p.lifetime = std::max(0.0, spread(particleLifetime, particleLifetimeRange));
    p.alpha = spread(particleAlpha, particleAlphaRange);
    p.alphaSpeed = particleAlphaSpeed;
    p.scale = spread(particleScale, particleScaleRange);
    p.scaleSpeed = particleScaleSpeed;
    p.rotation = spread(particleRotation, particleRotationRange);
    p.rotationSpeed = particleRotationSpeed;
    p.blendFactor = std::clamp(spread(particleColorBlendFactor, particleColorBlendFactorRange), 0.0, 1.0);
    p.blendFactorSpeed = particleColorBlendFactorSpeed;
    m_particles.push_back(p);
    ++m_emitted;
}

void EmitterNode::advanceSimulation(double dt) {
    // With no particles and no births, this returns before any DrawingChange is built.
    if (dt <= 0 || (m_particles.empty() && particleBirthRate <= 0))
        return;
    const DrawingChange change(*this);
    // Age and move the living, drop the dead.
    for (Particle& p : m_particles) {
        p.age += dt;
        p.velocity += QPointF(xAcceleration * dt, yAcceleration * dt);
        p.position += p.velocity * dt;
        p.alpha = std::clamp(p.alpha + p.alphaSpeed * dt, 0.0, 1.0);
        p.scale = std::max(0.0, p.scale + p.scaleSpeed * dt);
        p.rotation += p.rotationSpeed * dt;
        p.blendFactor = std::clamp(p.blendFactor + p.blendFactorSpeed * dt, 0.0, 1.0);
    }
    // Newborns are added after this point, so they start at age 0 and first move on the next step.
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    // Births of this step.
    if (particleBirthRate <= 0)
        return;
    // Births carry fractions between steps. At 45 per second and dt 1/30 the debt is 1.5, which
    // gives one birth and leaves 0.5; the next step brings it to 2.0 and gives two births.
    m_birthDebt += particleBirthRate * dt;
    while (m_birthDebt >= 1.0) {
        m_birthDebt -= 1.0;
        if (numParticlesToEmit > 0 && m_emitted >= numParticlesToEmit) {
            // Once the count is reached the debt is dropped, so no backlog builds up.
            m_birthDebt = 0;
            break;
        }
        birth();
    }
}

QSizeF EmitterNode::drawnParticleSize() const {
    return !particleSize.isEmpty()                            ? particleSize
           : particleTexture && !particleTexture->isMissing() ? particleTexture->size()
                                                              : QSizeF(8, 8);
}

QRectF EmitterNode::particleBounds() const {
    QRectF r;
    const QSizeF base = drawnParticleSize();
    // Half the diagonal bounds the particle at any rotation: 8 × 8 gives 5.66, and scale 2 makes a
    // box 22.6 wide.
    const double radius = std::hypot(base.width(), base.height()) / 2; // any turn stays inside
    for (const Particle& p : m_particles) {
        if (p.alpha <= 0 || p.scale <= 0)
            continue;
        const double half = radius * p.scale;
        r = r.united(QRectF(p.position.x() - half, p.position.y() - half, 2 * half, 2 * half));
    }
    return r;
}

const QImage& EmitterNode::particleImage(double blendFactor) const {
    static const QImage kNone;
    if (!particleTexture || particleTexture->isMissing())
        return kNone;
    // The cache is emptied whenever the texture object or the colour changes, because every image
    // in it was tinted for both.
    if (m_tintedFor != particleTexture.get() || m_tintedColor != particleColor.rgba()) {
        m_tinted.clear();
        m_tintedFor = particleTexture.get();
        m_tintedColor = particleColor.rgba();
    }
    const int step = int(std::lround(std::clamp(blendFactor, 0.0, 1.0) * kBlendSteps));
    auto it = m_tinted.find(step);
    if (it == m_tinted.end()) {
        const QImage src = particleTexture->image();
        QImage img = SceneDrawing::needsTint(particleColor, double(step) / kBlendSteps)
                         ? SceneDrawing::tinted(src, particleColor, double(step) / kBlendSteps)
                         : src;
        // std::map keeps each element in place, so the returned reference stays valid until the
        // cache is next cleared.
        it = m_tinted.emplace(step, img).first;
    }
    return it->second;
}

void EmitterNode::drawContent(QPainter& painter) const {
    if (m_particles.empty())
        return;
    const QTransform base = painter.transform();
    const double baseOpacity = painter.opacity();
    const QSizeF size = drawnParticleSize();
    painter.setCompositionMode(SceneRenderer::compositionMode(particleBlendMode));
    for (const Particle& p : m_particles) {
        if (p.alpha <= 0 || p.scale <= 0)
            continue;
        QTransform t;
        t.translate(p.position.x(), p.position.y());
        t.rotateRadians(p.rotation);
        t.scale(p.scale, p.scale);
        painter.setTransform(t * base);
        painter.setOpacity(baseOpacity * p.alpha);
        const QRectF r(-size.width() / 2, -size.height() / 2, size.width(), size.height());
        const QImage& img = particleImage(p.blendFactor);
        if (img.isNull()) {
            QColor c = particleColor;
            // Without a texture, each particle is a rectangle of drawnParticleSize (8 × 8 when
            // particleSize is empty) filled with particleColor.
            painter.fillRect(r, c);
        } else {
            SceneDrawing::drawImageUpright(painter, r, img, QRectF(img.rect()));
        }
    }
    painter.setTransform(base);
    painter.setOpacity(baseOpacity);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}
