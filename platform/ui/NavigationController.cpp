/*
 * Keeps an ordered stack of child view controllers, the last being the one on screen, and a
 * NavigationBar showing that controller's navigation item. Push, the pops and setViewControllers
 * all build the new stack and hand it to transition. transition loads the new top, warns a
 * TabBarController parent, and wraps the change in appearance calls when this controller is on
 * screen, then shows the top and refreshes the bar. Controllers are adopted as children before
 * they enter the stack and released with deleteLater after they leave it. Nothing visible exists
 * until loadView builds the container and bar; before that, showTop, updateBar and layout do
 * nothing.
 */
#include "ui/NavigationController.h"

#include "core/KXLog.h"
#include "ui/InteractivePopGesture.h"
#include "ui/LayoutView.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/TabBarController.h"
#include "ui/UiEvents.h"

NavigationController::NavigationController(ViewController* root, QObject* parent) : ViewController(parent) {
    m_popGesture = new InteractivePopGesture(this);
    // The root goes through setViewControllers, so it is adopted like any other controller.
    if (root)
        setViewControllers({root});
}

NavigationController::~NavigationController() = default;

void NavigationController::loadView() {
    // The container calls layout on each resize. The bar is its child and sits above the content
    // views that showTop keeps under it.
    m_container = new LayoutView;
    m_container->resize(Screen::size());
    m_bar = new NavigationBar(m_container);
    connect(m_bar, &NavigationBar::backRequested, this, [this]() { popViewController(true); });
    m_container->setLayoutHandler([this]() { layout(); });
    setView(m_container);
    // Shows the top and fills the bar, then sizes everything; layout needs the bar's height for
    // the content rectangle.
    showTop();
    updateBar();
    layout();
}

NavigationBar* NavigationController::navigationBar() {
    // Loads the view first so that the bar exists to return.
    loadViewIfNeeded();
    return m_bar;
}

NavigationControllerDelegate* NavigationController::delegate() const {
    // Null when no delegate is set, when it has been destroyed, or when it does not implement the
    // delegate interface.
    return dynamic_cast<NavigationControllerDelegate*>(m_delegate.data());
}

QRect NavigationController::contentRect() const {
    // Before the view exists, the whole screen is the content area.
    if (!m_container)
        return QRect(QPoint(), Screen::size());
    const int top = m_barHidden ? 0 : m_bar->barHeight();
    // The height never goes below zero when the container is shorter than the bar. Example: a 375
    // by 812 container under a 91-pixel bar gives (0, 91, 375, 721).
    return QRect(0, top, m_container->width(), qMax(0, m_container->height() - top));
}

void NavigationController::layout() {
    if (!m_container)
        return;
    m_bar->setGeometry(0, 0, m_container->width(), m_bar->barHeight());
    m_bar->setVisible(!m_barHidden);
    const QRect content = contentRect();
    // Every loaded view in the stack is sized, not only the top, so a view uncovered by a pop
    // already has the right geometry.
    for (ViewController* c : std::as_const(m_stack)) {
        if (c->isViewLoaded())
            c->view()->setGeometry(content);
    }
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
    // Hiding or showing the bar is instant; the animated flag has no effect.
    Q_UNUSED(animated)
    m_barHidden = hidden;
    layout();
}

ViewController* NavigationController::visibleViewController() {
    ViewController* top = topmostPresentedViewController();
    // A controller presented over this one counts as visible only when it has a presenting
    // controller; otherwise the stack's top does.
    if (top && top != this && top->presentingViewController())
        return top;
    return topViewController();
}

QList<ViewController*> NavigationController::childViewControllersForAppearance() const {
    if (ViewController* top = topViewController())
        return {top};
    return {};
}

void NavigationController::adopt(ViewController* controller) {
    addChildViewController(controller);
    // Captured whole: a controller being destroyed may not be cast back from a QObject.
    connect(controller, &QObject::destroyed, this, [this, controller] { m_stack.removeAll(controller); });
}

void NavigationController::release(ViewController* controller) {
    controller->willMoveToParentViewController(nullptr);
    // By the time release runs the controller is already out of the stack, so its removal handler
    // is no longer needed.
    disconnect(controller, &QObject::destroyed, this, nullptr);
    controller->removeFromParentViewController();
    if (controller->isViewLoaded())
        controller->view()->hide();
    // Deletion is deferred, so callers may still use the returned popped pointers until control
    // returns to the event loop.
    controller->deleteLater();
}

void NavigationController::showTop() {
    if (!m_container)
        return;
    ViewController* top = topViewController();
    const QRect content = contentRect();
    for (ViewController* c : std::as_const(m_stack)) {
        // Every controller but the top has its view hidden, not removed, so it keeps its parent
        // and geometry.
        if (c != top) {
            if (c->isViewLoaded())
                c->view()->hide();
            continue;
        }
        QWidget* v = c->view();
        // A view is reparented only the first time it is shown here.
        if (v->parentWidget() != m_container) {
            v->setParent(m_container);
            // The content lies under the bar and under what screens laid over the navigation view
            // (a comment bar placed as the screen was about to show).
            v->stackUnder(m_bar);
        }
        v->setGeometry(content);
        v->show();
    }
    // Raised last so the bar stays above anything shown in the container.
    m_bar->raise();
}

void NavigationController::updateBar() {
    if (!m_bar)
        return;
    const int n = m_stack.size();
    NavigationItem* top = n > 0 ? m_stack.at(n - 1)->navigationItem() : nullptr;
    NavigationItem* previous = n > 1 ? m_stack.at(n - 2)->navigationItem() : nullptr;
    // Back appears only when a controller lies below the top. Example: stack [A, B] shows B's
    // item, and A's item supplies the back title.
    m_bar->setItems(top, previous, n > 1);
}

namespace {
bool isOnScreen(const ViewController* c) {
    // Both Appearing and Appeared count, so a change made during this controller's own appearance
    // still sends appearance calls to the children.
    return c->appearance() == ViewController::Appearance::Appeared ||
           c->appearance() == ViewController::Appearance::Appearing;
}
} // namespace

void NavigationController::transition(ViewController* from, ViewController* to, bool animated,
                                      const QList<ViewController*>& next) {
    // Read before anything changes, so the same answer governs both the begin and the end calls.
    const bool onScreen = isOnScreen(this);
    // Views load when they are about to be shown: only once this controller's own view exists.
    if (to && m_container)
        to->loadViewIfNeeded();
    // The tab bar gives way (or comes back) before anyone sees the new top.
    if (auto* tabs = qobject_cast<TabBarController*>(parentViewController()))
        tabs->navigationStackWillChange(this, next);
    // When from and to are the same controller, as when the stack is replaced but the top kept,
    // neither gets appearance calls, though the delegate still hears of the show.
    if (onScreen) {
        notifyWillShow(to, animated);
        if (from && from != to)
            from->beginAppearanceTransition(false, animated);
        if (to && from != to)
            to->beginAppearanceTransition(true, animated);
    }
    // The stack changes between the begin and end calls, so the will-calls run with the old stack
    // and the did-calls with the new one.
    m_stack = next;
    showTop();
    updateBar();
    if (onScreen) {
        if (from && from != to)
            from->endAppearanceTransition();
        if (to && from != to)
            to->endAppearanceTransition();
        notifyDidShow(animated);
    }
}

void NavigationController::pushViewController(ViewController* controller, bool animated) {
    // Null, this controller itself and controllers already on the stack are logged and ignored;
    // nothing changes.
    if (!controller || m_stack.contains(controller) || controller == this) {
        KXLog("Pushing %@ that is already in the stack is not supported",
              controller ? QString::fromLatin1(controller->metaObject()->className())
                         : QStringLiteral("(null)"));
        return;
    }
    ViewController* from = topViewController();
    // Adopted before the transition so the controller is already a child when its view loads and
    // appears; didMoveToParentViewController follows once it is shown.
    adopt(controller);
    transition(from, controller, animated, m_stack + QList<ViewController*>{controller});
    controller->didMoveToParentViewController(this);
    emit UiEvents::instance()->pushed(this, controller);
}

ViewController* NavigationController::popViewController(bool animated) {
    if (m_stack.size() < 2)
        return nullptr;
    // Pops to the controller second from the top: with [A, B, C] that pops [C] and returns C. With
    // fewer than two controllers there is nothing to pop.
    const QList<ViewController*> popped = popToViewController(m_stack.at(m_stack.size() - 2), animated);
    return popped.isEmpty() ? nullptr : popped.last();
}

QList<ViewController*> NavigationController::popToRootViewController(bool animated) {
    if (m_stack.isEmpty())
        return {};
    return popToViewController(m_stack.first(), animated);
}

QList<ViewController*> NavigationController::popToViewController(ViewController* controller, bool animated) {
    const int index = m_stack.indexOf(controller);
    // A controller not on the stack, or one already on top, leaves the stack alone and returns an
    // empty list.
    if (index < 0 || index == m_stack.size() - 1)
        return {};
    ViewController* from = topViewController();
    // Example: stack [A, B, C, D] popped to B gives popped [C, D] and a new stack [A, B].
    const QList<ViewController*> popped = m_stack.mid(index + 1);
    transition(from, controller, animated, m_stack.mid(0, index + 1));
    // Released only after the transition, so their disappearance calls run while they are still
    // children.
    for (ViewController* c : popped) {
        release(c);
        emit UiEvents::instance()->popped(this, c);
    }
    return popped;
}

void NavigationController::setViewControllers(const QList<ViewController*>& controllers, bool animated) {
    QList<ViewController*> next;
    for (ViewController* c : controllers) {
        // Nulls, this controller and repeats are dropped, keeping first positions: [A, B, A, null]
        // becomes [A, B].
        if (c && c != this && !next.contains(c))
            next.append(c);
    }
    const QList<ViewController*> previous = m_stack;
    ViewController* from = topViewController();
    ViewController* to = next.isEmpty() ? nullptr : next.last();
    // Newcomers are adopted before the transition and told of their new parent after it.
    // Controllers left out are released after it, as in a pop.
    for (ViewController* c : std::as_const(next)) {
        if (!previous.contains(c))
            adopt(c);
    }
    transition(from, to, animated, next);
    for (ViewController* c : previous) {
        if (!next.contains(c))
            release(c);
    }
    for (ViewController* c : std::as_const(next)) {
        if (!previous.contains(c))
            c->didMoveToParentViewController(this);
    }
}

void NavigationController::notifyWillShow(ViewController* controller, bool animated) {
    if (NavigationControllerDelegate* d = delegate(); d && controller)
        d->willShowViewController(this, controller, animated);
}

void NavigationController::notifyDidShow(bool animated) {
    // Recorded each time a show finishes, so viewWillAppear and viewDidAppear can tell whether the
    // top has already been announced.
    m_lastShown = topViewController();
    if (NavigationControllerDelegate* d = delegate(); d && m_lastShown)
        d->didShowViewController(this, m_lastShown, animated);
}

void NavigationController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // When this controller itself appears, the delegate hears of the top only if it differs from
    // the last one announced, which avoids a second call for a top already shown.
    if (m_lastShown != topViewController())
        notifyWillShow(topViewController(), animated);
}

void NavigationController::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    if (m_lastShown != topViewController())
        notifyDidShow(animated);
}
