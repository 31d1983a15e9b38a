#pragma once
// Tabs of screens with a tab bar at the bottom. A tap on an enabled item asks the delegate
// (shouldSelect), selects, and tells it (didSelect) — also when the tab was already selected.
// A programmatic selection (setSelectedIndex) never involves the delegate and may select a
// disabled item.
#include "ui/ViewController.h"

class LayoutView;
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
    void layout();
    void showSelected();

    QList<ViewController*> m_tabs;
    int m_selected = -1;
    LayoutView* m_container = nullptr;
    TabBar* m_tabBar = nullptr;
    QPointer<QObject> m_delegate;
};
