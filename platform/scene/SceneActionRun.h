#pragma once
// Internal: the running state of one action on one node.
#include "scene/SceneAction.h"

#include <QColor>
#include <QSizeF>
#include <memory>
#include <vector>

struct SceneActionRun {
    explicit SceneActionRun(SceneActionPtr a) : action(std::move(a)) {}

    // Advances by dt seconds (before this action's own speed); true when finished, with the
    // time it did not use in leftover.
    bool step(SceneNode& node, double dt, double& leftover);

    SceneActionPtr action;
    bool started = false;
    double elapsed = 0;
    double duration = 0;
    double lastEased = 0;
    double sa = 0, sb = 0; // start values
    QSizeF startSize;
    QColor startColor;
    double startFactor = 0;
    SceneTexturePtr startTexture;
    int lastFrame = -1;
    std::vector<std::unique_ptr<SceneActionRun>> kids;
    std::vector<bool> kidDone;
    std::size_t index = 0;
    int count = 0;

  private:
    void start(SceneNode& node);
    void apply(SceneNode& node, double eased);
    void finishInstant(SceneNode& node);
    bool stepSequence(SceneNode& node, double dt, double& leftover);
    bool stepGroup(SceneNode& node, double dt, double& leftover);
    bool stepRepeat(SceneNode& node, double dt, double& leftover);
};
