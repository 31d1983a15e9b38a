/*
 * Builds the app's single window: the root controller's view is parented to the window, fills it
 * and is lowered, while the status bar strip is raised above the other children. Appearance calls
 * reach the root only after makeKeyAndVisible has marked it on screen, so a root set before then
 * gets no appear calls until that call. A tap on the status bar goes through tapStatusBar to the
 * topmost presented controller's first visible scroll view that allows scrolling to the top.
 */
#include "ui/Window.h"

#include "ui/Screen.h"
#include "ui/ScrollView.h"
#include "ui/TouchStyle.h"
#include "ui/ViewController.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTime>

// The status bar: a strip with the time; a tap on it scrolls the screen's list to the top.
class StatusBarView : public QWidget {
  public:
    explicit StatusBarView(Window* window) : QWidget(window), m_window(window) {
        setObjectName(QStringLiteral("statusBar"));
    }

  protected:
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    // The tap counts only when the release lands inside the strip, so a press dragged off it does
    // nothing.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (rect().contains(event->position().toPoint()))
            m_window->tapStatusBar();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QFont f = font();
        f.setPixelSize(12);
        f.setBold(true);
        p.setFont(f);
        p.drawText(rect(), Qt::AlignCenter, QTime::currentTime().toString(QStringLiteral("HH:mm")));
    }

  private:
    Window* m_window;
};

namespace {
// Held weakly, so keyWindow returns null once the key window has been destroyed.
QPointer<Window> g_keyWindow;
}

Window::Window(const QSize& screenSize, QWidget* parent)
    : QWidget(parent), m_screenSize(screenSize.isValid() ? screenSize : Screen::size()) {
    TouchStyle::install();
    setFixedSize(m_screenSize);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    m_statusBar = new StatusBarView(this);
    m_statusBar->setGeometry(0, 0, m_screenSize.width(), Screen::kStatusBarHeight);
    m_statusBar->setVisible(!Screen::isStatusBarHidden());
}

Window::~Window() {
    // Controllers go before the widgets, so that their views are still theirs to delete.
    delete m_root.data();
}

void Window::setRootViewController(ViewController* controller) {
    if (controller == m_root)
        return;
    ViewController* old = m_root;
    // Both must hold: before makeKeyAndVisible, or while the window is hidden, swapping roots
    // makes no appearance calls at all.
    const bool onScreen = isVisible() && m_rootOnScreen;
    // The old root's disappearance begins before the new root's appearance, and both ends follow
    // both begins, so each side sees a complete transition.
    if (onScreen && old)
        old->beginAppearanceTransition(false, false);
    m_root = controller;
    if (controller) {
        controller->setParent(this);
        QWidget* v = controller->view();
        v->setParent(this);
        v->setGeometry(rect());
        v->show();
        // Lowered beneath the status bar and any views already layered in the window.
        v->lower();
        if (onScreen)
            controller->beginAppearanceTransition(true, false);
    }
    raiseOverlays();
    if (onScreen && old)
        old->endAppearanceTransition();
    if (onScreen && controller)
        controller->endAppearanceTransition();
    // The new root shows now, before the events already waiting: the replies its screens asked for
    // would otherwise be laid out first and hold its first frame back.
    if (onScreen && controller)
        repaint();
    // Deferred deletion, so a caller running inside the old root is not left on a deleted object.
    if (old)
        old->deleteLater();
}

void Window::makeKeyAndVisible() {
    g_keyWindow = this;
    show();
    // Only the first call makes the root appear; later calls just show the window and make it the
    // key window again.
    if (!m_rootOnScreen) {
        m_rootOnScreen = true;
        if (m_root) {
            m_root->beginAppearanceTransition(true, false);
            m_root->endAppearanceTransition();
        }
    }
}

Window* Window::keyWindow() {
    return g_keyWindow;
}

ViewController* Window::topmostViewController() const {
    return m_root ? m_root->topmostPresentedViewController() : nullptr;
}

bool Window::isStatusBarHidden() const {
    return Screen::isStatusBarHidden();
}

void Window::setStatusBarHidden(bool hidden) {
    Screen::setStatusBarHidden(hidden);
    m_statusBar->setVisible(!hidden);
}

void Window::raiseOverlays() {
    m_statusBar->raise();
}

bool Window::tapStatusBar() {
    ViewController* top = topmostViewController();
    // Returns false without touching view(), which would otherwise build an unloaded view just to
    // search it.
    if (!top || !top->isViewLoaded())
        return false;
    // The first shown list that scrolls to the top, outermost first.
    const QList<ScrollView*> lists = top->view()->findChildren<ScrollView*>();
    for (ScrollView* list : lists) {
        if (list->isVisible() && list->scrollsToTop())
            return list->scrollToTop();
    }
    return false;
}

void Window::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_statusBar->setGeometry(0, 0, width(), Screen::kStatusBarHeight);
    // Only the status bar and widgets that are, or sit inside, a controller's view are resized;
    // any other child keeps its geometry.
    for (QObject* child : children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && w != m_statusBar && ViewController::controllerForView(w))
            w->setGeometry(rect());
    }
}
