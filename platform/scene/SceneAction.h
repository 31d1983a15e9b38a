#pragma once
// Actions that change a node over time: made once, run on any number of nodes (each run keeps
// its own state). Time comes only from Scene::tick(dt): an action run between ticks starts with
// the next tick, which advances it by dt; it ends at the first tick whose accumulated time
// reaches its duration (leftover time flows on inside sequences, groups and repeats), and its
// completion runs within that tick, after the node took its end state. An action run from
// inside a tick (the scene's update, a block, a completion) starts with the next tick.
// Relative actions (move by, rotate by, scale by, fade by) add their change step by step, so
// they combine with other actions; absolute ones (… to) take the start value on their first tick.
#include "scene/SceneTexture.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class SceneNode;
class SceneAction;
using SceneActionPtr = std::shared_ptr<SceneAction>;

class SceneAction {
  public:
    enum class TimingMode { Linear, EaseIn, EaseOut, EaseInEaseOut };
    enum class Type {
        FadeAlphaTo,
        FadeAlphaBy,
        MoveBy,
        MoveTo,
        MoveToX,
        MoveToY,
        RotateBy,
        RotateTo,
        ScaleBy,
        ScaleTo,
        ScaleXYTo,
        ScaleXYBy,
        ResizeTo,
        Colorize,
        Animate,
        SetTexture,
        PlaySound,
        Sequence,
        Group,
        Repeat,
        Wait,
        RunBlock,
        Custom,
        RemoveFromParent,
        Hide,
        Unhide
    };

    // Fades (alpha).
    static SceneActionPtr fadeInWithDuration(double duration);  // to 1
    static SceneActionPtr fadeOutWithDuration(double duration); // to 0
    static SceneActionPtr fadeAlphaTo(double alpha, double duration);
    static SceneActionPtr fadeAlphaBy(double delta, double duration);
    // Movement (parent coordinates, y up).
    static SceneActionPtr moveBy(double dx, double dy, double duration);
    static SceneActionPtr moveTo(const QPointF& point, double duration);
    static SceneActionPtr moveToX(double x, double duration);
    static SceneActionPtr moveToY(double y, double duration);
    // Rotation (radians, counter-clockwise). rotateToAngle takes the shortest way when asked.
    static SceneActionPtr rotateByAngle(double radians, double duration);
    static SceneActionPtr rotateToAngle(double radians, double duration, bool shortestUnitArc = false);
    // Scale: "by" multiplies the scale at the start (1 → 0.2 with 0.2), "to" sets it.
    static SceneActionPtr scaleBy(double factor, double duration);
    static SceneActionPtr scaleTo(double scale, double duration);
    static SceneActionPtr scaleXTo(double x, double y, double duration);
    static SceneActionPtr scaleXBy(double x, double y, double duration);
    // Sprites only (other nodes: no effect, the time still passes).
    static SceneActionPtr resizeTo(double width, double height, double duration);
    static SceneActionPtr colorizeWithColor(const QColor& color, double blendFactor, double duration);
    // Shows the textures in turn, timePerFrame seconds each; resize sets the sprite's size to each
    // texture's; restore puts the first texture back at the end.
    static SceneActionPtr animateWithTextures(const QList<SceneTexturePtr>& textures, double timePerFrame,
                                              bool resize = false, bool restore = false);
    static SceneActionPtr setTexture(const SceneTexturePtr& texture, bool resize = false);
    // Plays a sound resource ("name.ext" among the app resources, or a file path). With wait the
    // action lasts as long as the sound (known for WAV files; others end at once). Silent while
    // sounds are muted or no audio output exists (SceneAudio).
    static SceneActionPtr playSoundFileNamed(const QString& name, bool waitForCompletion);
    // Structure.
    static SceneActionPtr sequence(const std::vector<SceneActionPtr>& actions);
    static SceneActionPtr group(const std::vector<SceneActionPtr>& actions);
    static SceneActionPtr repeatAction(const SceneActionPtr& action, int count);
    static SceneActionPtr repeatActionForever(const SceneActionPtr& action);
    static SceneActionPtr waitForDuration(double duration);
    // A random wait in [duration − range/2, duration + range/2] (injectable Random source).
    static SceneActionPtr waitForDuration(double duration, double range);
    static SceneActionPtr runBlock(std::function<void()> block);
    // Calls block(node, elapsed seconds) on every tick of its duration (and once at the end).
    static SceneActionPtr customAction(double duration, std::function<void(SceneNode&, double)> block);
    static SceneActionPtr removeFromParent();
    static SceneActionPtr hide();
    static SceneActionPtr unhide();

    Type type() const { return m_type; }
    // Total time in seconds, at this action's own speed (sequences add, groups take the longest;
    // forever is infinite).
    double duration() const;
    void setDuration(double duration) { m_duration = duration; }
    TimingMode timingMode() const { return m_timing; }
    void setTimingMode(TimingMode mode) { m_timing = mode; }
    double speed() const { return m_speed; }
    void setSpeed(double speed) { m_speed = speed; }
    // Eased progress for linear progress t in [0, 1].
    static double ease(TimingMode mode, double t);

    SceneAction() = default; // use the factories

  private:
    friend struct SceneActionRun;
    friend struct SceneActionBuilder;
    Type m_type = Type::Wait;
    double m_duration = 0;
    double m_range = 0;
    TimingMode m_timing = TimingMode::Linear;
    double m_speed = 1;
    double m_a = 0, m_b = 0; // the numbers of the action (alpha, dx/dy, angle, scale, size …)
    bool m_flag = false;     // shortest arc / resize / wait for completion
    bool m_flag2 = false;    // restore
    int m_count = 0;         // repeat count (−1 forever)
    QColor m_color;
    QString m_sound;
    QList<SceneTexturePtr> m_textures;
    std::vector<SceneActionPtr> m_children;
    std::function<void()> m_block;
    std::function<void(SceneNode&, double)> m_custom;
};
