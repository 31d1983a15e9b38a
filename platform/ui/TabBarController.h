#pragma once
// Tabs of screens with a tab bar at the bottom. A tap on an enabled item asks the delegate
// (shouldSelect), selects, and tells it (didSelect) — also when the tab was already selected.
// A programmatic selection (setSelectedIndex) never involves the delegate and may select a
// disabled item. While a screen pushed on the selected tab's navigation hides the bottom bar
// (hidesBottomBarWhenPushed), the bar is hidden and the tab's view takes the full height.
#include "ui/ViewController.h"

class LayoutView;
class NavigationController;
class TabBar;
class TabBarController;

class TabBarControllerDelegate {
  public:
    virtual ~TabBarControllerDelegate() = default;
    virtual bool shouldSelectViewController(TabBarController* tabs, ViewController* controller) {
        (void)tabs, (void)controller;
        return true;
    }
    virtual void didSelectViewController(TabBarController* tabs, ViewController* controller) {
        (void)tabs, (void)controller;
    }
};

class TabBarController : public ViewController {
    Q_OBJECT
  public:
    explicit TabBarController(QObject* parent = nullptr);
    ~TabBarController() override;

    // The controllers become children; ones no longer listed are released.
    void setViewControllers(const QList<ViewController*>& controllers);
    QList<ViewController*> viewControllers() const { return m_tabs; }
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);
    ViewController* selectedViewController() const;
    void setSelectedViewController(ViewController* controller);
    TabBar* tabBar();
    // Whether a pushed screen of the selected tab hides the bar.
    bool isTabBarHidden() const { return m_barHidden; }

    // What a user's tap on item `index` does (the tab bar's buttons call it).
    void tapItem(int index);

    // A QObject implementing TabBarControllerDelegate, held weakly.
    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    TabBarControllerDelegate* delegate() const;

  signals:
    void selectedIndexChanged(int index);

  protected:
    void loadView() override;
    QList<ViewController*> childViewControllersForAppearance() const override;

  private:
    friend class NavigationController;
    // A tab's navigation is about to show `stack`.
    void navigationStackWillChange(NavigationController* navigation, const QList<ViewController*>& stack);
    void updateBottomBar();
    void layout();
    void showSelected();

    QList<ViewController*> m_tabs;
    int m_selected = -1;
    LayoutView* m_container = nullptr;
    TabBar* m_tabBar = nullptr;
    QPointer<QObject> m_delegate;
    bool m_barHidden = false;
};
