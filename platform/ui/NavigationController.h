#pragma once
// A stack of screens with a navigation bar: push, pop, pop to a screen or the root, read and
// replace the stack. Life-cycle order of a push on screen: new viewDidLoad, old
// viewWillDisappear, new viewWillAppear, old viewDidDisappear, new viewDidAppear (a pop mirrors
// it). Transitions are instant. Popped controllers are released (deleteLater).
#include "ui/ViewController.h"

class InteractivePopGesture;
class LayoutView;
class NavigationBar;
class NavigationController;

class NavigationControllerDelegate {
  public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void willShowViewController(NavigationController* navigation, ViewController* controller,
                                        bool animated) {
        (void)navigation, (void)controller, (void)animated;
    }
    virtual void didShowViewController(NavigationController* navigation, ViewController* controller,
                                       bool animated) {
        (void)navigation, (void)controller, (void)animated;
    }
};

class NavigationController : public ViewController {
    Q_OBJECT
  public:
    explicit NavigationController(ViewController* root = nullptr, QObject* parent = nullptr);
    ~NavigationController() override;

    virtual void pushViewController(ViewController* controller, bool animated);
    ViewController* popViewController(bool animated);
    QList<ViewController*> popToRootViewController(bool animated);
    QList<ViewController*> popToViewController(ViewController* controller, bool animated);

    QList<ViewController*> viewControllers() const { return m_stack; }
    // Replaces the stack; controllers left out are released, new ones adopted, the top shown.
    void setViewControllers(const QList<ViewController*>& controllers, bool animated = false);
    ViewController* topViewController() const { return m_stack.isEmpty() ? nullptr : m_stack.last(); }
    // The top controller, or what is presented over this navigation controller.
    ViewController* visibleViewController();

    NavigationBar* navigationBar();
    bool isNavigationBarHidden() const { return m_barHidden; }
    void setNavigationBarHidden(bool hidden, bool animated = false);
    InteractivePopGesture* interactivePopGestureRecognizer() const { return m_popGesture; }

    // A QObject implementing NavigationControllerDelegate, held weakly.
    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    NavigationControllerDelegate* delegate() const;
    // Where the top screen's view goes (below the bar unless the bar is hidden).
    QRect contentRect() const;

  protected:
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    QList<ViewController*> childViewControllersForAppearance() const override;

  private:
    // Makes `next` the stack, with the life-cycle calls around the change.
    void transition(ViewController* from, ViewController* to, bool animated,
                    const QList<ViewController*>& next);
    void adopt(ViewController* controller);
    void release(ViewController* controller);
    void showTop();
    void updateBar();
    void layout();
    void notifyWillShow(ViewController* controller, bool animated);
    void notifyDidShow(bool animated);

    QList<ViewController*> m_stack;
    LayoutView* m_container = nullptr;
    NavigationBar* m_bar = nullptr;
    InteractivePopGesture* m_popGesture = nullptr;
    QPointer<QObject> m_delegate;
    QPointer<ViewController> m_lastShown;
    bool m_barHidden = false;
};
