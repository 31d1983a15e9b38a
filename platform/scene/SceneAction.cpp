/*
 * Builds action descriptions and runs them on nodes. The factories fill one SceneAction per call;
 * a SceneActionRun then carries one node's progress through it. SceneActionRun::step handles
 * sequences, groups and repeats by creating child runs, and leaf actions by calling start, then
 * apply with eased progress on every tick. Leaf actions end with finishInstant for their one-shot
 * effects. Unused time is returned as leftover, so a container can hand it to its next child
 * within the same tick.
 */
#include "scene/SceneAction.h"

#include "core/Clock.h"
#include "scene/SceneActionRun.h"
#include "scene/SceneAudio.h"
#include "scene/SceneNode.h"
#include "scene/SpriteNode.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Tolerance for summed floating-point time: three ticks of 1/3 s can add up to just under 1.0, and
// should still end a 1 s action on the third tick.
constexpr double kEpsilon = 1e-9;
} // namespace

// The factories fill the private fields; a small helper keeps them short.
struct SceneActionBuilder {
    // A negative duration becomes 0, so the action finishes on its first step. Each type reads a
    // and b in its own way, for example the target alpha, dx/dy, or x/y scale.
    static SceneActionPtr build(SceneAction::Type type, double duration, double a = 0, double b = 0) {
        auto action = std::make_shared<SceneAction>();
        action->setDuration(std::max(0.0, duration));
        action->m_type = type;
        action->m_a = a;
        action->m_b = b;
        return action;
    }
};

SceneActionPtr SceneAction::fadeInWithDuration(double d) {
    return fadeAlphaTo(1.0, d);
}
SceneActionPtr SceneAction::fadeOutWithDuration(double d) {
    return fadeAlphaTo(0.0, d);
}
SceneActionPtr SceneAction::fadeAlphaTo(double alpha, double d) {
    return SceneActionBuilder::build(Type::FadeAlphaTo, d, alpha);
}
SceneActionPtr SceneAction::fadeAlphaBy(double delta, double d) {
    return SceneActionBuilder::build(Type::FadeAlphaBy, d, delta);
}
SceneActionPtr SceneAction::moveBy(double dx, double dy, double d) {
    return SceneActionBuilder::build(Type::MoveBy, d, dx, dy);
}
SceneActionPtr SceneAction::moveTo(const QPointF& p, double d) {
    return SceneActionBuilder::build(Type::MoveTo, d, p.x(), p.y());
}
SceneActionPtr SceneAction::moveToX(double x, double d) {
    return SceneActionBuilder::build(Type::MoveToX, d, x);
}
SceneActionPtr SceneAction::moveToY(double y, double d) {
    return SceneActionBuilder::build(Type::MoveToY, d, y);
}
SceneActionPtr SceneAction::rotateByAngle(double r, double d) {
    return SceneActionBuilder::build(Type::RotateBy, d, r);
}
SceneActionPtr SceneAction::rotateToAngle(double r, double d, bool shortest) {
    auto a = SceneActionBuilder::build(Type::RotateTo, d, r);
    a->m_flag = shortest;
    return a;
}
SceneActionPtr SceneAction::scaleBy(double f, double d) {
    // The factor goes into both a and b, so uniform scaling and the per-axis XY variant share the
    // same apply code.
    return SceneActionBuilder::build(Type::ScaleBy, d, f, f);
}
SceneActionPtr SceneAction::scaleTo(double s, double d) {
    return SceneActionBuilder::build(Type::ScaleTo, d, s, s);
}
SceneActionPtr SceneAction::scaleXTo(double x, double y, double d) {
    return SceneActionBuilder::build(Type::ScaleXYTo, d, x, y);
}
SceneActionPtr SceneAction::scaleXBy(double x, double y, double d) {
    return SceneActionBuilder::build(Type::ScaleXYBy, d, x, y);
}
SceneActionPtr SceneAction::resizeTo(double w, double h, double d) {
    return SceneActionBuilder::build(Type::ResizeTo, d, w, h);
}
SceneActionPtr SceneAction::colorizeWithColor(const QColor& color, double factor, double d) {
    auto a = SceneActionBuilder::build(Type::Colorize, d, factor);
    a->m_color = color;
    return a;
}
SceneActionPtr SceneAction::animateWithTextures(const QList<SceneTexturePtr>& textures, double tpf,
                                                bool resize, bool restore) {
    tpf = std::max(0.0, tpf);
    // The duration is the time per frame times the number of frames: 4 textures at 0.25 s last 1
    // s. An empty list gives zero duration. The time per frame stays in m_a so apply can find each
    // frame.
    auto a = SceneActionBuilder::build(Type::Animate, tpf * textures.size(), tpf);
    a->m_textures = textures;
    a->m_flag = resize;
    a->m_flag2 = restore;
    return a;
}
SceneActionPtr SceneAction::setTexture(const SceneTexturePtr& texture, bool resize) {
    auto a = SceneActionBuilder::build(Type::SetTexture, 0);
    a->m_textures = {texture};
    a->m_flag = resize;
    return a;
}
SceneActionPtr SceneAction::playSoundFileNamed(const QString& name, bool wait) {
    auto a = SceneActionBuilder::build(Type::PlaySound, 0);
    a->m_sound = name;
    a->m_flag = wait;
    return a;
}
SceneActionPtr SceneAction::sequence(const std::vector<SceneActionPtr>& actions) {
    auto a = SceneActionBuilder::build(Type::Sequence, 0);
    // Null actions are dropped here, so the run code can dereference every child without checks.
    for (const auto& c : actions)
        if (c)
            a->m_children.push_back(c);
    return a;
}
SceneActionPtr SceneAction::group(const std::vector<SceneActionPtr>& actions) {
    // Uses sequence's null filtering, then only changes the type.
    auto a = sequence(actions);
    a->m_type = Type::Group;
    return a;
}
SceneActionPtr SceneAction::repeatAction(const SceneActionPtr& action, int count) {
    auto a = SceneActionBuilder::build(Type::Repeat, 0);
    if (action)
        a->m_children.push_back(action);
    // A negative count becomes 0, which stepRepeat treats as done at once. repeatActionForever
    // overwrites the count with −1 afterwards.
    a->m_count = std::max(0, count);
    return a;
}
SceneActionPtr SceneAction::repeatActionForever(const SceneActionPtr& action) {
    auto a = repeatAction(action, 0);
    a->m_count = -1;
    return a;
}
SceneActionPtr SceneAction::waitForDuration(double d) {
    return SceneActionBuilder::build(Type::Wait, d);
}
SceneActionPtr SceneAction::waitForDuration(double d, double range) {
    auto a = SceneActionBuilder::build(Type::Wait, d);
    a->m_range = std::max(0.0, range);
    return a;
}
SceneActionPtr SceneAction::runBlock(std::function<void()> block) {
    auto a = SceneActionBuilder::build(Type::RunBlock, 0);
    a->m_block = std::move(block);
    return a;
}
SceneActionPtr SceneAction::customAction(double d, std::function<void(SceneNode&, double)> block) {
    auto a = SceneActionBuilder::build(Type::Custom, d);
    a->m_custom = std::move(block);
    return a;
}
SceneActionPtr SceneAction::removeFromParent() {
    return SceneActionBuilder::build(Type::RemoveFromParent, 0);
}
SceneActionPtr SceneAction::hide() {
    return SceneActionBuilder::build(Type::Hide, 0);
}
SceneActionPtr SceneAction::unhide() {
    return SceneActionBuilder::build(Type::Unhide, 0);
}

// Container durations are derived from their children, each already scaled by that child's own
// speed. A sequence of 1 s and 2 s at speed 2 gives 3 / 2 = 1.5 s. A repeat with count 0 gives 0.
// A speed of zero or below gives infinity, matching step, which never ends such an action.
double SceneAction::duration() const {
    double d = 0;
    switch (m_type) {
    case Type::Sequence:
        for (const auto& c : m_children)
            d += c->duration();
        break;
    case Type::Group:
        for (const auto& c : m_children)
            d = std::max(d, c->duration());
        break;
    case Type::Repeat:
        if (m_count < 0)
            return std::numeric_limits<double>::infinity();
        d = m_children.empty() ? 0 : m_children.front()->duration() * m_count;
        break;
    default:
        d = m_duration;
    }
    return m_speed > 0 ? d / m_speed : std::numeric_limits<double>::infinity();
}

// t is clamped first, so every mode returns a value in [0, 1] and maps 0 to 0 and 1 to 1.
double SceneAction::ease(TimingMode mode, double t) {
    t = std::clamp(t, 0.0, 1.0);
    switch (mode) {
    case TimingMode::Linear:
        return t;
    case TimingMode::EaseIn:
        return t * t;
    case TimingMode::EaseOut:
        return 1.0 - (1.0 - t) * (1.0 - t);
    case TimingMode::EaseInEaseOut:
        // Both halves give 0.5 at t = 0.5, so the curve has no jump in the middle.
        return t < 0.5 ? 2 * t * t : 1.0 - 2 * (1.0 - t) * (1.0 - t);
    }
    return t;
}

// ---------------------------------------------------------------------------------------------

namespace {

// Brings an angle into (−π, π] by whole turns; 3π/2 becomes −π/2.
double normalizeAngle(double a) {
    while (a > M_PI)
        a -= 2 * M_PI;
    while (a <= -M_PI)
        a += 2 * M_PI;
    return a;
}

double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

} // namespace

// Called on the run's first step. It records the node's start values, which absolute actions
// interpolate from. It also copies the duration into the run, so Wait and PlaySound can give each
// run its own length.
void SceneActionRun::start(SceneNode& node) {
    const SceneAction& a = *action;
    using T = SceneAction::Type;
    duration = a.m_duration;
    switch (a.m_type) {
    case T::FadeAlphaTo:
        sa = node.alpha();
        break;
    case T::MoveTo:
    case T::MoveToX:
    case T::MoveToY:
        sa = node.position().x();
        sb = node.position().y();
        break;
    case T::RotateTo:
        sa = node.zRotation();
        // With the shortest arc, the target is the start plus the normalized difference. From 3.0
        // towards −3.0 the difference −6.0 becomes about 0.283, so the node turns 0.28 rad rather
        // than 6.
        sb = a.m_flag ? sa + normalizeAngle(a.m_a - sa) : a.m_a;
        break;
    case T::ScaleBy:
    case T::ScaleXYBy:
    case T::ScaleTo:
    case T::ScaleXYTo:
        sa = node.xScale();
        sb = node.yScale();
        break;
    case T::ResizeTo:
        if (auto* s = node.as<SpriteNode>())
            startSize = s->size();
        break;
    case T::Colorize:
        if (auto* s = node.as<SpriteNode>()) {
            startColor = s->color();
            startFactor = s->colorBlendFactor();
        }
        break;
    case T::Animate:
        if (auto* s = node.as<SpriteNode>())
            startTexture = s->texture();
        break;
    case T::Wait:
        if (a.m_range > 0)
            duration = std::max(0.0, a.m_duration + (Random::unit() - 0.5) * a.m_range);
        break;
    case T::PlaySound:
        SceneAudio::play(a.m_sound);
        // The sound starts when the run starts. Without waiting, the run lasts no time, so a
        // sequence moves straight on to its next action.
        duration = a.m_flag ? SceneAudio::duration(a.m_sound) : 0;
        break;
    default:
        break;
    }
}

// e is eased progress. Absolute types interpolate from the start values towards the target.
// Relative types add their change times de, the progress since the previous call. The added parts
// sum to the full change as e reaches 1, and changes made by other actions in between are kept.
void SceneActionRun::apply(SceneNode& node, double e) {
    const SceneAction& a = *action;
    using T = SceneAction::Type;
    const double de = e - lastEased;
    lastEased = e;
    switch (a.m_type) {
    case T::FadeAlphaTo:
        node.setAlpha(lerp(sa, a.m_a, e));
        break;
    case T::FadeAlphaBy:
        node.setAlpha(node.alpha() + a.m_a * de);
        break;
    case T::MoveBy:
        node.setPosition(node.position() + QPointF(a.m_a * de, a.m_b * de));
        break;
    case T::MoveTo:
        node.setPosition(lerp(sa, a.m_a, e), lerp(sb, a.m_b, e));
        break;
    case T::MoveToX:
        node.setPosition(lerp(sa, a.m_a, e), node.position().y());
        break;
    case T::MoveToY:
        node.setPosition(node.position().x(), lerp(sb, a.m_a, e));
        break;
    case T::RotateBy:
        node.setZRotation(node.zRotation() + a.m_a * de);
        break;
    case T::RotateTo:
        node.setZRotation(lerp(sa, sb, e));
        break;
    case T::ScaleBy:
    case T::ScaleXYBy:
        // The step is based on the scale at the start, not the current one. Over the whole run it
        // adds sa·(f − 1): from 1 with f = 0.2 that is −0.8, which ends at 0.2.
        node.setXScale(node.xScale() + sa * (a.m_a - 1.0) * de);
        node.setYScale(node.yScale() + sb * (a.m_b - 1.0) * de);
        break;
    case T::ScaleTo:
    case T::ScaleXYTo:
        node.setXScale(lerp(sa, a.m_a, e));
        node.setYScale(lerp(sb, a.m_b, e));
        break;
    case T::ResizeTo:
        if (auto* s = node.as<SpriteNode>())
            s->setSize(QSizeF(lerp(startSize.width(), a.m_a, e), lerp(startSize.height(), a.m_b, e)));
        break;
    case T::Colorize:
        if (auto* s = node.as<SpriteNode>()) {
            QColor c;
            c.setRgbF(float(lerp(startColor.redF(), a.m_color.redF(), e)),
                      float(lerp(startColor.greenF(), a.m_color.greenF(), e)),
                      float(lerp(startColor.blueF(), a.m_color.blueF(), e)),
                      float(lerp(startColor.alphaF(), a.m_color.alphaF(), e)));
            s->setColor(c);
            s->setColorBlendFactor(lerp(startFactor, a.m_a, e));
        }
        break;
    case T::Animate:
        if (auto* s = node.as<SpriteNode>(); s && !a.m_textures.isEmpty()) {
            const double tpf = a.m_a;
            // The frame comes from raw elapsed time, so the timing mode does not change frame
            // pacing. With 4 textures at 0.25 s, an elapsed time of 1.0 gives index 4, and the
            // clamp below turns it into 3. A zero time per frame jumps straight to the last
            // texture.
            int frame = tpf > 0 ? int(std::floor(elapsed / tpf + kEpsilon)) : int(a.m_textures.size()) - 1;
            frame = std::clamp(frame, 0, int(a.m_textures.size()) - 1);
            // The texture is set only when the frame index changes, not on every tick.
            if (frame != lastFrame) {
                lastFrame = frame;
                s->setTexture(a.m_textures.at(frame));
                if (a.m_flag && a.m_textures.at(frame))
                    s->setSize(a.m_textures.at(frame)->size());
            }
        }
        break;
    case T::Custom:
        if (a.m_custom)
            a.m_custom(node, std::min(elapsed, duration));
        break;
    default:
        break;
    }
}

// Runs after the final apply(1.0). It holds the effects that happen once at the end: blocks,
// removal, visibility, textures and restore.
void SceneActionRun::finishInstant(SceneNode& node) {
    const SceneAction& a = *action;
    using T = SceneAction::Type;
    switch (a.m_type) {
    case T::RunBlock:
        if (a.m_block)
            a.m_block();
        break;
    case T::RemoveFromParent:
        node.removeFromParent();
        break;
    case T::Hide:
        node.setHidden(true);
        break;
    case T::Unhide:
        node.setHidden(false);
        break;
    case T::SetTexture:
        if (auto* s = node.as<SpriteNode>()) {
            s->setTexture(a.m_textures.value(0));
            if (a.m_flag && a.m_textures.value(0))
                s->setSize(a.m_textures.value(0)->size());
        }
        break;
    case T::Animate:
        // Restore puts back the texture captured in start, which may be null.
        if (a.m_flag2)
            if (auto* s = node.as<SpriteNode>())
                s->setTexture(startTexture);
        break;
    default:
        break;
    }
}

// Returns true when the run has finished. leftover is the unused part of dt, in the caller's time
// units, that is, before this action's speed was applied. Container types go to their own steppers
// before any leaf logic.
bool SceneActionRun::step(SceneNode& node, double dt, double& leftover) {
    const SceneAction& a = *action;
    using T = SceneAction::Type;
    const double speed = a.m_speed;
    if (speed <= 0) { // a stopped action never ends
        leftover = 0;
        return false;
    }
    switch (a.m_type) {
    case T::Sequence:
        return stepSequence(node, dt, leftover);
    case T::Group:
        return stepGroup(node, dt, leftover);
    case T::Repeat:
        return stepRepeat(node, dt, leftover);
    default:
        break;
    }
    const double local = dt * speed;
    if (!started) {
        started = true;
        start(node);
        // An instant action takes its end state and effects at once. The whole dt is passed on as
        // leftover, so the next action in a sequence can use it in this same tick.
        if (duration <= 0) {
            apply(node, 1.0);
            finishInstant(node);
            leftover = dt;
            return true;
        }
    }
    elapsed += local;
    const bool done = elapsed >= duration - kEpsilon;
    const double t = done ? 1.0 : elapsed / duration;
    apply(node, done ? 1.0 : SceneAction::ease(a.m_timing, t));
    if (!done) {
        leftover = 0;
        return false;
    }
    finishInstant(node);
    // Overshoot is converted back through the speed. With a duration of 1 and speed 2, an elapsed
    // time of 0.9 plus a dt of 0.1 gives local 0.2 and elapsed 1.1. The leftover is then 0.1 / 2 =
    // 0.05 of the caller's time.
    leftover = std::max(0.0, elapsed - duration) / speed;
    return true;
}

// Runs the children in order, and index persists across ticks. Each child's run is created only
// when it is reached, so absolute children read the node's state as the previous child left it. A
// finished child's leftover starts the next child within the same tick. An empty sequence returns
// all of dt.
bool SceneActionRun::stepSequence(SceneNode& node, double dt, double& leftover) {
    const SceneAction& a = *action;
    double rem = dt * a.m_speed;
    while (index < a.m_children.size()) {
        if (kids.size() <= index)
            kids.push_back(std::make_unique<SceneActionRun>(a.m_children[index]));
        double lo = 0;
        if (!kids[index]->step(node, rem, lo)) {
            leftover = 0;
            return false;
        }
        kids[index].reset();
        ++index;
        rem = lo;
    }
    leftover = rem / a.m_speed;
    return true;
}

bool SceneActionRun::stepGroup(SceneNode& node, double dt, double& leftover) {
    const SceneAction& a = *action;
    const double local = dt * a.m_speed;
    // All child runs start together on the first step. kidDone keeps finished children from being
    // stepped again.
    if (kids.empty() && !a.m_children.empty()) {
        for (const auto& c : a.m_children)
            kids.push_back(std::make_unique<SceneActionRun>(c));
        kidDone.assign(a.m_children.size(), false);
    }
    bool all = true;
    // The leftover is the smallest one among children that finish on this tick, which is the time
    // after the last of them ended. An empty group finishes at once with all of dt.
    double minLeft = local;
    for (std::size_t i = 0; i < kids.size(); ++i) {
        if (kidDone[i])
            continue;
        double lo = 0;
        if (kids[i]->step(node, local, lo)) {
            kidDone[i] = true;
            kids[i].reset();
            minLeft = std::min(minLeft, lo);
        } else {
            all = false;
        }
    }
    if (!all) {
        leftover = 0;
        return false;
    }
    leftover = minLeft / a.m_speed;
    return true;
}

// One child run is rebuilt for each repetition, so absolute children take fresh start values every
// cycle. count carries over from tick to tick.
bool SceneActionRun::stepRepeat(SceneNode& node, double dt, double& leftover) {
    const SceneAction& a = *action;
    // An empty repeat or a count of 0 finishes at once and passes on all of dt.
    if (a.m_children.empty() || a.m_count == 0) {
        leftover = dt;
        return true;
    }
    double rem = dt * a.m_speed;
    while (true) {
        if (kids.empty())
            kids.push_back(nullptr);
        if (!kids.front())
            kids.front() = std::make_unique<SceneActionRun>(a.m_children.front());
        double lo = 0;
        if (!kids.front()->step(node, rem, lo)) {
            leftover = 0;
            return false;
        }
        kids.front().reset();
        ++count;
        if (a.m_count > 0 && count >= a.m_count) {
            // A finite repeat of an instant child completes all of its repetitions inside one
            // tick.
            leftover = lo / a.m_speed;
            return true;
        }
        // An action that takes no time repeats once per tick when forever (never a busy loop).
        if (lo >= rem - kEpsilon && a.m_count < 0) {
            leftover = 0;
            return false;
        }
        rem = lo;
    }
}
