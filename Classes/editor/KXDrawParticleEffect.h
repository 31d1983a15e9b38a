#pragma once
// The special effect of the page in edit: the births, per-frame motion and removal of the
// particles in the canvas's effect layer. The page canvas owns one, points it at its effect
// layer and calls update() once per frame; the material panels set the image, then the kind.
#include "editor/KXDrawParticle.h"

#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class KXDrawParticleEffect {
  public:
    // At most this many particles live in the layer at once.
    static constexpr int kMaxParticles = 100;

    KXDrawParticleEffect() = default;
    explicit KXDrawParticleEffect(const SceneNodePtr& layer) : m_layer(layer) {}

    void setLayer(const SceneNodePtr& layer) { m_layer = layer; }
    SceneNodePtr layer() const { return m_layer.lock(); }
    // (W, H): the canvas's displayed width and visible window height.
    QSizeF blockBounds() const { return m_bounds; }
    void setBlockBounds(const QSizeF& bounds) { m_bounds = bounds; }
    // Told after every change of the picture (the canvas reports it as a page change).
    void setModifiedHandler(std::function<void()> handler) { m_modified = std::move(handler); }

    QString particleImage() const { return m_particleImage; }
    // Empties the layer at once, stores the name (empty = none) and reports the change.
    void setParticleImage(const QString& image);
    QString particleType() const { return m_particleType; }
    void setParticleType(const QString& type) { m_particleType = type; }
    // Frames counted while the effect is on; paces the births.
    qint32 counter() const { return m_counter; }

    // One frame: removes the particles found dead in the previous frame, moves the others (or
    // marks them dead), then, when both picture and kind are set, gives birth and counts.
    void update();
    // A birth for this frame when the kind's period and the particle limit allow it.
    void addParticle(const QString& image);
    // Empties the layer and clears picture, kind and counter.
    void reset();

    // Frames between births of a kind; 0 for a kind that makes no particles.
    static int birthPeriod(const QString& kind);
    // A particle of the kind with its starting values and picture, not yet added anywhere;
    // null for an unknown kind.
    static KXDrawParticlePtr makeParticle(const QString& kind, const QString& image, const QSizeF& bounds);

  private:
    void removeParticles();

    std::weak_ptr<SceneNode> m_layer;
    QSizeF m_bounds;
    QString m_particleImage;
    QString m_particleType;
    qint32 m_counter = 0;
    std::vector<KXDrawParticlePtr> m_removeSet;
    std::function<void()> m_modified;
};
