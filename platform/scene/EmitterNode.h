#pragma once
// A particle emitter: particles are born at birthRate per second (until numParticlesToEmit have
// been born, 0 = endless), live lifetime seconds, fly off at emissionAngle with particleSpeed,
// accelerate, and change alpha, scale, rotation and colour blend at their speeds per second.
// Each "range" spreads its value uniformly over [value − range/2, value + range/2] using the
// injectable Random source (seed it in tests). Particles live in the emitter's coordinates and
// draw at the emitter's place in the drawing order; time comes from the scene's tick. While
// particles live, each step repaints where they were and where they are; the settings are read
// at birth and at drawing, so a change to them shows with the next step.
#include "scene/SceneNode.h"
#include "scene/SceneTexture.h"

#include <QColor>
#include <QImage>
#include <QSizeF>
#include <map>
#include <vector>

class EmitterNode;
using EmitterNodePtr = std::shared_ptr<EmitterNode>;

class EmitterNode : public SceneNode {
  public:
    struct Particle {
        QPointF position;
        QPointF velocity;
        double age = 0;
        double lifetime = 1;
        double alpha = 1;
        double alphaSpeed = 0;
        double scale = 1;
        double scaleSpeed = 0;
        double rotation = 0;
        double rotationSpeed = 0;
        double blendFactor = 0;
        double blendFactorSpeed = 0;
    };

    EmitterNode();
    static EmitterNodePtr emitterNode() { return std::make_shared<EmitterNode>(); }

    // Settings (angles in radians, rates per second).
    SceneTexturePtr particleTexture;
    QSizeF particleSize; // empty: the texture's size
    QColor particleColor{Qt::white};
    double particleColorBlendFactor = 0;
    double particleColorBlendFactorRange = 0;
    double particleColorBlendFactorSpeed = 0;
    SceneBlendMode particleBlendMode = SceneBlendMode::Alpha;
    int numParticlesToEmit = 0;   // 0: endless
    double particleBirthRate = 0; // per second
    double particleLifetime = 0;
    double particleLifetimeRange = 0;
    double emissionAngle = 0;
    double emissionAngleRange = 0;
    double particleSpeed = 0;
    double particleSpeedRange = 0;
    double xAcceleration = 0;
    double yAcceleration = 0;
    QSizeF particlePositionRange; // width × height around the emitter's origin
    double particleAlpha = 1;
    double particleAlphaRange = 0;
    double particleAlphaSpeed = 0;
    double particleScale = 1;
    double particleScaleRange = 0;
    double particleScaleSpeed = 0;
    double particleRotation = 0;
    double particleRotationRange = 0;
    double particleRotationSpeed = 0;

    const std::vector<Particle>& particles() const { return m_particles; }
    int liveParticleCount() const { return int(m_particles.size()); }
    int emittedCount() const { return m_emitted; }
    // Emission finished (count reached) and every particle gone.
    bool isFinished() const;
    // Empties the emitter and starts counting births again.
    void resetSimulation();
    // Runs the simulation forward in steps of at most 1/30 s.
    void advanceSimulationTime(double seconds);

    void advanceSimulation(double dt) override;
    void drawContent(QPainter& painter) const override;
    // The box of the live particles as drawn, turned any way (empty when none).
    QRectF particleBounds() const;
    QRectF drawingBounds() const override { return particleBounds(); }

  private:
    void birth();
    QSizeF drawnParticleSize() const;
    const QImage& particleImage(double blendFactor) const;

    std::vector<Particle> m_particles;
    int m_emitted = 0;
    double m_birthDebt = 0;
    mutable std::map<int, QImage> m_tinted; // by blend factor step
    mutable const SceneTexture* m_tintedFor = nullptr;
    mutable QRgb m_tintedColor = 0;
};
