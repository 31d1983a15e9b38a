#pragma once
// One finger (or the mouse) on a scene. Locations are kept in scene coordinates (y up) and
// converted into any node's space on request.
#include <QList>
#include <QPointF>

class SceneNode;

class SceneTouch {
  public:
    enum class Phase { Began, Moved, Ended, Cancelled };

    SceneTouch() = default;
    SceneTouch(int touchId, QPointF sceneLocation, QPointF previousSceneLocation, Phase phase,
               double timestamp)
        : m_id(touchId), m_location(sceneLocation), m_previous(previousSceneLocation), m_phase(phase),
          m_timestamp(timestamp) {}

    int touchId() const { return m_id; }
    Phase phase() const { return m_phase; }
    double timestamp() const { return m_timestamp; } // scene time when the event arrived
    QPointF sceneLocation() const { return m_location; }
    QPointF previousSceneLocation() const { return m_previous; }
    // The location in the node's own coordinates (rotation, scale and flip undone).
    QPointF locationInNode(const SceneNode* node) const;
    QPointF previousLocationInNode(const SceneNode* node) const;

  private:
    int m_id = 0;
    QPointF m_location;
    QPointF m_previous;
    Phase m_phase = Phase::Began;
    double m_timestamp = 0;
};

// The touches of one event; handlers usually take the first one.
using SceneTouchSet = QList<SceneTouch>;
