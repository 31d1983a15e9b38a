/*
 * Shows a scene in a widget and drives it. presentScene attaches the scene and sends its lifecycle
 * calls; updateTimer runs the clock timer only while there is a scene, the view is unpaused and
 * visible, and manual stepping is off. Each tick turns clock time into a clamped dt for step,
 * which ticks the scene and then calls repaintChanges to turn the area the scene marked into a
 * widget update. sceneRect places the scene in the widget according to its scale mode, and
 * painting, snapshots and point conversions all go through sceneToDevice of that rectangle. Mouse
 * input becomes touch 1 only after a left press seen here.
 */
#include "scene/SceneView.h"

#include "core/AnimationClock.h"
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

// Starts opaque, which matches updateOpacity's answer for no scene; paintEvent then fills
// everything black.
SceneView::SceneView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
    connect(&m_timer, &ClockTimer::timeout, this, [this]() { onTimer(); });
}

// Uses the same order as presentScene: the scene hears willMoveFromView while still attached, and
// only then is its view cleared.
SceneView::~SceneView() {
    if (m_scene) {
        m_scene->willMoveFromView(this);
        m_scene->setView(nullptr);
    }
}

void SceneView::presentScene(const ScenePtr& scene) {
    // Presenting the shown scene again does nothing: no lifecycle calls and no clock reset.
    if (scene == m_scene)
        return;
    if (m_scene) {
        m_scene->cancelAllTouches();
        m_scene->willMoveFromView(this);
        m_scene->setView(nullptr);
    }
    m_scene = scene;
    // The old scene's touches were cancelled above, so a button still held must not send moves or
    // a release to the new scene as touch 1.
    m_mouseDown = false;
    if (m_scene) {
        // The size is set before didMoveToView so the scene already has it there; a widget of zero
        // area is skipped, and resizeEvent sets the size later.
        if (m_scene->scaleMode() == Scene::ScaleMode::ResizeFill && width() > 0 && height() > 0)
            m_scene->setSize(QSizeF(width(), height()));
        m_scene->setView(this);
        m_scene->didMoveToView(this);
    }
    // The new scene's first tick does not receive time that passed before it was shown.
    m_lastTickMs = AnimationClock::elapsedMs();
    updateTimer();
    if (m_scene)
        m_scene->takeDisplayArea(); // drawn whole below
    updateOpacity();
    update();
}

void SceneView::setFrameInterval(int ms) {
    // A running timer is restarted so the new interval applies at once.
    m_interval = std::max(1, ms);
    if (m_timer.isActive())
        m_timer.start(m_interval, true);
}

// Integer division: 33 ms gives 30, and an interval over 1000 ms gives 0, which is raised to 1.
int SceneView::preferredFramesPerSecond() const {
    return std::max(1, 1000 / m_interval);
}

void SceneView::setPreferredFramesPerSecond(int fps) {
    // For example, 60 gives 1000 / 60 = 16 ms, which reads back as 62; zero or negative fps counts
    // as 1, giving 1000 ms.
    setFrameInterval(1000 / std::max(1, fps));
}

void SceneView::setPaused(bool paused) {
    m_paused = paused;
    if (paused && m_scene)
        m_scene->cancelAllTouches();
    // Cleared on resume too, so a press held across a pause sends no moves and no release; the
    // clock reset keeps the paused time out of the next dt.
    m_mouseDown = false;
    m_lastTickMs = AnimationClock::elapsedMs();
    updateTimer();
}

namespace {
// One flag for all views. A view notices a change only the next time its updateTimer runs (show,
// hide, pause or present).
bool g_manualStepping = false;
} // namespace

void SceneView::setManualStepping(bool manual) {
    g_manualStepping = manual;
}
bool SceneView::isManualStepping() {
    return g_manualStepping;
}

std::optional<QPointF> SceneView::viewCenterOfNode(const SceneNode& node) const {
    // The scene itself has no parent and gives no result; for any other node, its frame is in its
    // parent's space, so its centre goes to scene space and then to the view.
    if (!m_scene || node.scene() != m_scene.get())
        return std::nullopt;
    for (const SceneNode* n = &node; n; n = n->parent())
        if (n->isHidden())
            return std::nullopt;
    const SceneNode* parent = node.parent();
    if (!parent)
        return std::nullopt;
    const QPointF center = parent->convertPointToNode(node.frame().center(), m_scene.get());
    return convertPointFromScene(center);
}

void SceneView::updateTimer() {
    const bool run = m_scene && !m_paused && isVisible() && !g_manualStepping;
    // A running timer is left alone; starting it resets the tick time, so time spent stopped never
    // becomes dt.
    if (run && !m_timer.isActive()) {
        m_lastTickMs = AnimationClock::elapsedMs();
        m_timer.start(m_interval, true);
    } else if (!run) {
        m_timer.stop();
    }
}

void SceneView::onTimer() {
    const qint64 now = AnimationClock::elapsedMs();
    // A clock that goes back gives 0. A 250 ms stall gives 0.25 s, clamped to 0.1 s.
    const double dt = std::min(kMaxStep, std::max<qint64>(0, now - m_lastTickMs) / 1000.0);
    m_lastTickMs = now;
    step(dt);
}

void SceneView::step(double dt) {
    if (!m_scene)
        return;
    // The extra reference keeps the scene alive through its own tick even if m_scene is replaced
    // or cleared meanwhile; the touch handlers do the same.
    ScenePtr keep = m_scene;
    keep->tick(dt);
    repaintChanges();
}

void SceneView::updateOpacity() {
    // Qt draws what lies behind a widget first only when the widget does not cover every pixel.
    const bool opaque = !m_scene || m_scene->backgroundColor().alpha() == 255;
    // The attribute is changed only when it differs, since it changes how Qt prepares every paint.
    if (testAttribute(Qt::WA_OpaquePaintEvent) != opaque)
        setAttribute(Qt::WA_OpaquePaintEvent, opaque);
}

void SceneView::repaintChanges() {
    if (!m_scene || !m_scene->needsDisplay())
        return;
    updateOpacity();
    const Scene::DisplayArea area = m_scene->takeDisplayArea();
    if (area.all) {
        update();
        return;
    }
    // Two pixels around it for antialiased edges and smoothed pictures.
    const QRect changed =
        m_scene->sceneToDevice(sceneRect()).mapRect(area.rect).toAlignedRect().adjusted(-2, -2, 2, 2);
    update(changed.intersected(rect()));
}

QRectF SceneView::sceneRect() const {
    const QSizeF viewSize(width(), height());
    // An empty scene size fills the view, which also avoids dividing by zero below.
    if (!m_scene || m_scene->size().isEmpty())
        return QRectF(QPointF(0, 0), viewSize);
    const QSizeF s = m_scene->size();
    switch (m_scene->scaleMode()) {
    case Scene::ScaleMode::ResizeFill:
    case Scene::ScaleMode::Fill:
        return QRectF(QPointF(0, 0), viewSize);
    case Scene::ScaleMode::AspectFill:
    case Scene::ScaleMode::AspectFit: {
        const double kx = viewSize.width() / s.width();
        const double ky = viewSize.height() / s.height();
        const double k =
            m_scene->scaleMode() == Scene::ScaleMode::AspectFill ? std::max(kx, ky) : std::min(kx, ky);
        const QSizeF shown(s.width() * k, s.height() * k);
        return QRectF(
            QPointF((viewSize.width() - shown.width()) / 2, (viewSize.height() - shown.height()) / 2), shown);
    }
    }
    return QRectF(QPointF(0, 0), viewSize);
}

QPointF SceneView::convertPointToScene(const QPointF& viewPoint) const {
    if (!m_scene)
        return viewPoint;
    bool invertible = false;
    const QTransform inv = m_scene->sceneToDevice(sceneRect()).inverted(&invertible);
    // If the transform cannot be inverted, for example because the target has no area, the point
    // is returned unchanged.
    return invertible ? inv.map(viewPoint) : viewPoint;
}

QPointF SceneView::convertPointFromScene(const QPointF& scenePoint) const {
    if (!m_scene)
        return scenePoint;
    return m_scene->sceneToDevice(sceneRect()).map(scenePoint);
}

QImage SceneView::snapshot() const {
    const qreal dpr = devicePixelRatioF();
    QImage image(QSize(int(width() * dpr), int(height() * dpr)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    // The black fill shows through the bars and through a transparent background.
    image.fill(Qt::black);
    if (m_scene) {
        QPainter painter(&image);
        m_scene->render(painter, sceneRect());
    }
    return image;
}

void SceneView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (!m_scene) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    const QRectF target = sceneRect();
    // Black goes under the bars; when the scene exactly covers the widget, it paints every pixel
    // itself.
    if (target != QRectF(rect()))
        painter.fillRect(rect(), Qt::black);
    // Only the area Qt asks for is redrawn, which is what repaintChanges requested.
    m_scene->render(painter, target, QRectF(event->rect()));
}

void SceneView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_scene && m_scene->scaleMode() == Scene::ScaleMode::ResizeFill)
        m_scene->setSize(QSizeF(width(), height()));
}

void SceneView::mousePressEvent(QMouseEvent* event) {
    // Presses are refused while paused; moves need no such check because setPaused clears
    // m_mouseDown.
    if (!m_scene || m_paused || event->button() != Qt::LeftButton)
        return;
    m_mouseDown = true;
    ScenePtr keep = m_scene;
    keep->beginTouch(1, convertPointToScene(event->position()));
    event->accept();
}

void SceneView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_scene || !m_mouseDown)
        return;
    ScenePtr keep = m_scene;
    keep->moveTouch(1, convertPointToScene(event->position()));
    event->accept();
}

void SceneView::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing another button while the left one is held does not end the touch.
    if (!m_scene || !m_mouseDown || event->button() != Qt::LeftButton)
        return;
    m_mouseDown = false;
    ScenePtr keep = m_scene;
    keep->endTouch(1, convertPointToScene(event->position()));
    event->accept();
}

void SceneView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // isVisible takes part in updateTimer, so showing and hiding start and stop the ticks.
    updateTimer();
}

void SceneView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    updateTimer();
}
