/*
 * A container view controller. It keeps its children in m_tabs, the chosen one in m_selected, and
 * shows only the selected child's view above a TabBar. The view is built lazily in loadView, and
 * each later change updates the bar only once it exists. Changing the selection while on screen
 * brackets showSelected between the old and new children's appearance transitions. The bar hides
 * when the selected navigation stack asks for it (TabBarLayout). Taps pass through tapItem, where
 * the delegate may refuse.
 */
#include "ui/TabBarController.h"

#include "ui/LayoutView.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TabBar.h"
#include "ui/TabBarItem.h"
#include "ui/TabBarLayout.h"

TabBarController::TabBarController(QObject* parent) : ViewController(parent) {}

TabBarController::~TabBarController() = default;

// Tabs may be set before the view exists, so the bar's items and selection are taken from m_tabs
// here.
void TabBarController::loadView() {
    m_container = new LayoutView;
    m_container->resize(Screen::size());
    m_tabBar = new TabBar(m_container);
    connect(m_tabBar, &TabBar::itemTapped, this, &TabBarController::tapItem);
    m_container->setLayoutHandler([this]() { layout(); });
    setView(m_container);
    QList<TabBarItem*> items;
    for (ViewController* c : std::as_const(m_tabs))
        items.append(c->tabBarItem());
    m_tabBar->setItems(items);
    m_tabBar->setSelectedIndex(m_selected);
    showSelected();
    layout();
}

// The bar exists only after loadView, so the view is loaded first.
TabBar* TabBarController::tabBar() {
    loadViewIfNeeded();
    return m_tabBar;
}

TabBarControllerDelegate* TabBarController::delegate() const {
    return dynamic_cast<TabBarControllerDelegate*>(m_delegate.data());
}

ViewController* TabBarController::selectedViewController() const {
    return m_selected >= 0 && m_selected < m_tabs.size() ? m_tabs.at(m_selected) : nullptr;
}

QList<ViewController*> TabBarController::childViewControllersForAppearance() const {
    // Only the selected child is passed on for appearance callbacks.
    if (ViewController* c = selectedViewController())
        return {c};
    return {};
}

// Only the selected tab's navigation matters, and the incoming stack is used, so the bar hides
// together with the change and not after it.
void TabBarController::navigationStackWillChange(NavigationController* navigation,
                                                 const QList<ViewController*>& stack) {
    if (!navigation || navigation != selectedViewController())
        return;
    m_barHidden = TabBarLayout::stackHidesBottomBar(stack);
    layout();
}

void TabBarController::updateBottomBar() {
    auto* navigation = qobject_cast<NavigationController*>(selectedViewController());
    // Any selected controller that is not a navigation controller shows the bar.
    m_barHidden = navigation && TabBarLayout::stackHidesBottomBar(navigation->viewControllers());
    layout();
}

void TabBarController::layout() {
    // Nothing to lay out before the view is loaded.
    if (!m_container)
        return;
    const TabBarLayout frames =
        TabBarLayout::forSize(m_container->size(), Screen::kTabBarHeight, m_barHidden);
    m_tabBar->setGeometry(frames.bar);
    m_tabBar->setVisible(!frames.barHidden);
    if (ViewController* c = selectedViewController())
        c->view()->setGeometry(frames.content);
    // The selected view may have just been parented into the container after the bar, so the bar
    // is raised above it.
    m_tabBar->raise();
}

void TabBarController::showSelected() {
    if (!m_container)
        return;
    ViewController* selected = selectedViewController();
    for (ViewController* c : std::as_const(m_tabs)) {
        if (c != selected) {
            // The check keeps from asking view() of tabs whose views were never loaded.
            if (c->isViewLoaded())
                c->view()->hide();
            continue;
        }
        QWidget* v = c->view();
        // The selected view joins the container the first time it is shown.
        if (v->parentWidget() != m_container)
            v->setParent(m_container);
        v->show();
    }
    updateBottomBar();
}

void TabBarController::setViewControllers(const QList<ViewController*>& controllers) {
    ViewController* old = selectedViewController();
    const QList<ViewController*> previous = m_tabs;
    m_tabs.clear();
    for (ViewController* c : controllers) {
        // Nulls, the controller itself and duplicates are skipped.
        if (!c || c == this || m_tabs.contains(c))
            continue;
        // Controllers kept from before keep their parent and connection; only new ones are adopted
        // and watched.
        if (!previous.contains(c)) {
            addChildViewController(c);
            // Captured whole: a controller being destroyed may not be cast back from a QObject.
            connect(c, &QObject::destroyed, this, [this, c] { m_tabs.removeAll(c); });
        }
        m_tabs.append(c);
    }
    // The index is kept while in range, so it may now name another controller; that is why old and
    // now are compared.
    if (m_tabs.isEmpty())
        m_selected = -1;
    else if (m_selected < 0 || m_selected >= m_tabs.size())
        m_selected = 0;
    ViewController* now = selectedViewController();
    const bool onScreen = appearance() == Appearance::Appeared || appearance() == Appearance::Appearing;
    // Both transitions begin before the views swap in showSelected and end after it.
    if (onScreen && old != now) {
        if (old)
            old->beginAppearanceTransition(false, false);
        if (now)
            now->beginAppearanceTransition(true, false);
    }
    if (m_tabBar) {
        QList<TabBarItem*> items;
        for (ViewController* c : std::as_const(m_tabs))
            items.append(c->tabBarItem());
        m_tabBar->setItems(items);
        m_tabBar->setSelectedIndex(m_selected);
    }
    showSelected();
    if (onScreen && old != now) {
        if (old)
            old->endAppearanceTransition();
        if (now)
            now->endAppearanceTransition();
    }
    for (ViewController* c : previous) {
        if (!m_tabs.contains(c)) {
            // Disconnecting first keeps the removed controller's destruction from editing m_tabs.
            disconnect(c, &QObject::destroyed, this, nullptr);
            c->removeFromParentViewController();
            if (c->isViewLoaded())
                c->view()->hide();
            c->deleteLater();
        }
    }
    for (ViewController* c : std::as_const(m_tabs)) {
        // New children hear that they moved only after the bar, views and transitions are settled.
        if (!previous.contains(c))
            c->didMoveToParentViewController(this);
    }
}

void TabBarController::setSelectedIndex(int index) {
    // An index out of range or already selected changes nothing and emits nothing.
    if (index < 0 || index >= m_tabs.size() || index == m_selected)
        return;
    ViewController* old = selectedViewController();
    ViewController* now = m_tabs.at(index);
    const bool onScreen = appearance() == Appearance::Appeared || appearance() == Appearance::Appearing;
    if (onScreen) {
        if (old)
            old->beginAppearanceTransition(false, false);
        now->beginAppearanceTransition(true, false);
    }
    m_selected = index;
    if (m_tabBar)
        m_tabBar->setSelectedIndex(index);
    showSelected();
    if (onScreen) {
        if (old)
            old->endAppearanceTransition();
        now->endAppearanceTransition();
    }
    emit selectedIndexChanged(index);
}

void TabBarController::setSelectedViewController(ViewController* controller) {
    setSelectedIndex(m_tabs.indexOf(controller));
}

void TabBarController::tapItem(int index) {
    if (index < 0 || index >= m_tabs.size())
        return;
    ViewController* c = m_tabs.at(index);
    // Taps on disabled items are ignored without asking the delegate.
    if (!c->tabBarItem()->isEnabled())
        return;
    // The delegate may destroy this controller while deciding, so the guard is checked before
    // going on.
    QPointer<TabBarController> self(this);
    if (TabBarControllerDelegate* d = delegate(); d && !d->shouldSelectViewController(this, c))
        return;
    if (!self)
        return;
    setSelectedIndex(index);
    // The delegate is fetched again, because the one asked may be gone after the selection
    // changed.
    if (TabBarControllerDelegate* d = delegate())
        d->didSelectViewController(this, c);
}
