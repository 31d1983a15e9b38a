/*
 * Base of the screen controllers. It builds its view lazily and tags the view with a dynamic
 * property pointing back to the controller, keeps a tree of parent and child controllers, and
 * tracks an appearance state whose will/did callbacks pass down to children. Modal presentation
 * always runs from the root of a controller tree: host and presented controller are linked through
 * m_presented and m_presenting, the presented view becomes a sibling of the host view, and the
 * hub's presented signal fires. Dismissal walks that chain back down, fires dismissed and releases
 * the first presented controller. Segues are handed to Storyboard.
 */
#include "ui/ViewController.h"

#include "core/KXLog.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/Storyboard.h"
#include "ui/TabBarController.h"
#include "ui/TabBarItem.h"
#include "ui/UiEvents.h"
#include "ui/Window.h"

#include <QWidget>
#include <algorithm>

namespace {
constexpr const char* kControllerProperty = "_tesselViewController";

// Takes every event of the widgets it is put on: installed last, it runs before every other filter and
// stops the event there.
class EventSink : public QObject {
  protected:
    // Returning true for every object and event consumes them all.
    bool eventFilter(QObject*, QEvent*) override { return true; }
};

// Used only in log messages; a null controller prints as "(null)".
QString describeController(const ViewController* c) {
    return c ? QString::fromLatin1(c->metaObject()->className()) : QStringLiteral("(null)");
}
} // namespace

ViewController::ViewController(QObject* parent) : QObject(parent) {}

ViewController::~ViewController() {
    // The view goes with its controller, wherever it was placed. By now the controller is only a
    // ViewController and its subclass's members are gone, while its helpers, its child controllers and
    // whatever else watches the view (or a widget in it) are still whole: none of them may see the
    // events a dying widget still sends (focus out, leave, destroy) and reach for a half-destroyed
    // controller or widget. So the view and its widgets go silently.
    if (QWidget* view = m_view.data()) {
        // Declared before the delete, so it outlives every widget it filters.
        EventSink sink;
        view->installEventFilter(&sink);
        // findChildren searches recursively by default, so nested widgets get the sink too.
        for (QWidget* widget : view->findChildren<QWidget*>())
            widget->installEventFilter(&sink);
        delete view;
    }
}

QWidget* ViewController::view() {
    // m_loadingView guards re-entry: a loadView that calls view() gets the current, possibly null,
    // view instead of recursing. If loadView sets no view, a plain QWidget is used, unsized,
    // unlike the default loadView. viewDidLoad runs after the flag is cleared, so it may call
    // view() safely.
    if (!m_view && !m_loadingView) {
        m_loadingView = true;
        loadView();
        if (!m_view)
            setView(new QWidget);
        m_loadingView = false;
        viewDidLoad();
    }
    return m_view;
}

int ViewController::topLayoutGuideLength() const {
    if (!m_view)
        return 0;
    return topLayoutGuideLength(m_view->mapTo(m_view->window(), QPoint(0, 0)).y());
}

// With a 20 px status bar, a view whose top is at 0 gets 20, one at 10 gets 10, one at 44 gets 0;
// a negative top counts as 0 and gets the full 20.
int ViewController::topLayoutGuideLength(int viewTopInWindow) {
    return std::max(0, Screen::statusBarHeight() - std::max(0, viewTopInWindow));
}

void ViewController::loadView() {
    auto* v = new QWidget;
    v->resize(Screen::size());
    setView(v);
}

void ViewController::setView(QWidget* view) {
    m_view = view;
    if (view)
        view->setProperty(kControllerProperty, QVariant::fromValue(static_cast<QObject*>(this)));
}

// Walks from the widget outwards; the nearest tagged widget decides, and a tagged object that is
// not a ViewController yields null.
ViewController* ViewController::controllerForView(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant v = w->property(kControllerProperty);
        if (v.isValid())
            return qobject_cast<ViewController*>(v.value<QObject*>());
    }
    return nullptr;
}

void ViewController::setTitle(const QString& title) {
    // Stops a repeated title from emitting titleChanged again; items created later copy the title
    // when they are made.
    if (m_title == title)
        return;
    m_title = title;
    if (m_navigationItem)
        m_navigationItem->setTitle(title);
    if (m_tabBarItem)
        m_tabBarItem->setTitle(title);
    emit titleChanged(title);
}

NavigationItem* ViewController::navigationItem() {
    if (!m_navigationItem) {
        m_navigationItem = new NavigationItem(this);
        m_navigationItem->setTitle(m_title);
    }
    return m_navigationItem;
}

TabBarItem* ViewController::tabBarItem() {
    if (!m_tabBarItem) {
        m_tabBarItem = new TabBarItem(this);
        m_tabBarItem->setTitle(m_title);
    }
    return m_tabBarItem;
}

// Null, this and an existing child are ignored. A child that has another parent is detached first,
// and that detach calls its didMoveToParentViewController(nullptr).
void ViewController::addChildViewController(ViewController* child) {
    if (!child || child == this || m_children.contains(child))
        return;
    if (child->m_parentController)
        child->removeFromParentViewController();
    child->willMoveToParentViewController(this);
    child->setParent(this);
    child->m_parentController = this;
    m_children.append(child);
    // The pointer taken while the child was whole: once it is being destroyed it is no ViewController
    // any more, and no cast of it may be made.
    connect(child, &QObject::destroyed, this, [this, child] { m_children.removeAll(child); });
}

// Only the controller links change: the QObject parent is left as it was, so the old parent still
// owns this object unless it is reparented.
void ViewController::removeFromParentViewController() {
    ViewController* parent = m_parentController;
    if (!parent)
        return;
    parent->m_children.removeAll(this);
    // Drops the destroyed handler that addChildViewController connected to the parent.
    disconnect(this, &QObject::destroyed, parent, nullptr);
    m_parentController = nullptr;
    didMoveToParentViewController(nullptr);
}

void ViewController::willMoveToParentViewController(ViewController* parent) {
    Q_UNUSED(parent)
}
void ViewController::didMoveToParentViewController(ViewController* parent) {
    Q_UNUSED(parent)
}

NavigationController* ViewController::navigationController() const {
    // Starts at the parent, so a NavigationController never finds itself.
    for (ViewController* p = m_parentController; p; p = p->m_parentController) {
        if (auto* nav = qobject_cast<NavigationController*>(p))
            return nav;
    }
    return nullptr;
}

TabBarController* ViewController::tabBarController() const {
    for (ViewController* p = m_parentController; p; p = p->m_parentController) {
        if (auto* tabs = qobject_cast<TabBarController*>(p))
            return tabs;
    }
    return nullptr;
}

ViewController* ViewController::rootController() {
    ViewController* c = this;
    while (c->m_parentController)
        c = c->m_parentController;
    return c;
}

// Presentations hang off root controllers, so the chain is followed from the root.
ViewController* ViewController::topmostPresentedViewController() {
    ViewController* c = rootController();
    while (c->m_presented)
        c = c->m_presented;
    return c;
}

// Hidden at once; the deletion waits for the event loop, so callers still on the stack keep a
// valid object.
void ViewController::releaseController() {
    if (m_view)
        m_view->hide();
    deleteLater();
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    // A repeated begin in the same direction is ignored. Appearing loads the view first; this
    // controller's will-callback runs before its children's.
    if (appearing) {
        if (m_appearance == Appearance::Appearing || m_appearance == Appearance::Appeared)
            return;
        loadViewIfNeeded();
        m_appearance = Appearance::Appearing;
        m_animatedTransition = animated;
        viewWillAppear(animated);
    } else {
        if (m_appearance == Appearance::Disappearing || m_appearance == Appearance::Disappeared)
            return;
        m_appearance = Appearance::Disappearing;
        m_animatedTransition = animated;
        viewWillDisappear(animated);
    }
    const QList<ViewController*> children = childViewControllersForAppearance();
    for (ViewController* child : children)
        child->beginAppearanceTransition(appearing, animated);
}

// Does nothing unless a transition was begun; the did-callback receives the animated flag stored
// at begin.
void ViewController::endAppearanceTransition() {
    if (m_appearance == Appearance::Appearing) {
        m_appearance = Appearance::Appeared;
        viewDidAppear(m_animatedTransition);
    } else if (m_appearance == Appearance::Disappearing) {
        m_appearance = Appearance::Disappeared;
        viewDidDisappear(m_animatedTransition);
    } else {
        return;
    }
    const QList<ViewController*> children = childViewControllersForAppearance();
    for (ViewController* child : children)
        child->endAppearanceTransition();
}

// Presents on the root of this controller's tree rather than on this controller itself. A
// controller already presented, already a child, or the root itself is refused, as is a second
// presentation while the root already presents one.
void ViewController::presentViewController(ViewController* controller, bool animated, Completion completion) {
    if (!controller || controller == this)
        return;
    ViewController* host = rootController();
    if (controller->m_presenting || controller->m_parentController || controller == host) {
        KXLog("Application tried to present %@, which is already on screen", describeController(controller));
        return;
    }
    if (host->m_presented) {
        KXLog("Attempt to present %@ on %@ which is already presenting %@", describeController(controller),
              describeController(host), describeController(host->m_presented));
        return;
    }
    host->m_presented = controller;
    controller->m_presenting = host;
    // As a QObject child of the host, it is deleted along with the host.
    controller->setParent(host);

    QWidget* hostView = host->view();
    // The presented view becomes a sibling covering the host view's parent; without a parent it is
    // sized to the screen and never shown.
    QWidget* container = hostView->parentWidget();
    QWidget* v = controller->view();
    v->setParent(container);
    v->setGeometry(container ? container->rect() : QRect(QPoint(), Screen::size()));

    const bool onScreen =
        host->appearance() == Appearance::Appeared || host->appearance() == Appearance::Appearing;
    const bool fullScreen = controller->m_modalStyle == ModalPresentationStyle::FullScreen;
    // Kept on the presented controller so dismissal knows whether the host must reappear.
    controller->m_presenterHidden = fullScreen && onScreen;
    // Order matters: will-callbacks first, then showing and hiding the views, then did-callbacks.
    if (onScreen) {
        if (fullScreen)
            host->beginAppearanceTransition(false, animated);
        controller->beginAppearanceTransition(true, animated);
    }
    if (container) {
        v->show();
        v->raise();
        // Keeps a Window's overlays above the newly raised view.
        if (auto* window = qobject_cast<Window*>(container))
            window->raiseOverlays();
    }
    if (fullScreen)
        hostView->hide();
    if (onScreen) {
        if (fullScreen)
            host->endAppearanceTransition();
        controller->endAppearanceTransition();
    }
    emit UiEvents::instance()->presented(host, controller);
    if (completion)
        completion();
}

void ViewController::dismissViewController(bool animated, Completion completion) {
    // Works from anywhere in a chain. With A presenting B presenting C: called from C, the
    // presenter is B and only C goes; called from B, also only C; called from A, both B and C go.
    ViewController* root = rootController();
    ViewController* presenter = root->m_presented ? root : root->m_presenting.data();
    if (!presenter || !presenter->m_presented) {
        KXLog("Nothing to dismiss from %@", describeController(this));
        return;
    }
    QList<ViewController*> chain;
    for (ViewController* p = presenter->m_presented; p; p = p->m_presented)
        chain.append(p);
    ViewController* first = chain.first();
    // Only the first link's flag counts, since only the presenter below it can reappear.
    const bool presenterReappears = first->m_presenterHidden;

    // Disappearing begins with the topmost presented controller and works down.
    for (auto it = chain.crbegin(); it != chain.crend(); ++it)
        (*it)->beginAppearanceTransition(false, animated);
    if (presenterReappears)
        presenter->beginAppearanceTransition(true, animated);
    // Shown only when it sits in a parent widget, matching the container check in
    // presentViewController.
    if (presenter->view()->parentWidget())
        presenter->view()->show();
    for (ViewController* c : chain) {
        if (c->m_view)
            c->m_view->hide();
    }
    for (auto it = chain.crbegin(); it != chain.crend(); ++it)
        (*it)->endAppearanceTransition();
    if (presenterReappears)
        presenter->endAppearanceTransition();

    // The links are cleared only after the callbacks, so those callbacks still see the chain.
    presenter->m_presented = nullptr;
    for (ViewController* c : chain) {
        c->m_presented = nullptr;
        c->m_presenting = nullptr;
    }
    emit UiEvents::instance()->dismissed(presenter, first);
    // Only the first is released; each later one is a QObject child of the one below it, so it is
    // deleted along with it.
    first->releaseController();
    if (completion)
        completion();
}

// Only recorded here.
void ViewController::setStoryboardOrigin(const QString& storyboard, const QString& identifier) {
    m_storyboardName = storyboard;
    m_storyboardIdentifier = identifier;
}

bool ViewController::performSegue(const QString& identifier, QObject* sender) {
    return Storyboard::performSegue(this, identifier, sender);
}

// Does nothing by default; subclasses override it to prepare the destination.
void ViewController::prepareForSegue(StoryboardSegue& segue, QObject* sender) {
    Q_UNUSED(segue)
    Q_UNUSED(sender)
}
