#pragma once
// The base of every screen: a QObject that owns a lazily loaded view and receives the phone
// platform's life cycle (viewDidLoad once; view will/did appear; view will/did disappear).
// Ownership: child controllers and presented controllers are QObject children of their parent
// or presenter; a popped or dismissed controller is released (deleteLater).
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;
class NavigationController;
class NavigationItem;
class TabBarController;
class TabBarItem;
class StoryboardSegue;

class ViewController : public QObject {
    Q_OBJECT
  public:
    enum class ModalPresentationStyle {
        FullScreen,     // the presenter disappears underneath
        OverFullScreen, // the presenter stays visible (alerts, popups)
    };
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };
    using Completion = std::function<void()>;

    explicit ViewController(QObject* parent = nullptr);
    ~ViewController() override;

    // The view, loaded (loadView, then viewDidLoad) on first use.
    QWidget* view();
    bool isViewLoaded() const { return !m_view.isNull(); }
    void loadViewIfNeeded() { view(); }

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    NavigationItem* navigationItem();
    TabBarItem* tabBarItem();
    // Pushed above the root of a tab's navigation, this screen (and every one pushed over it)
    // takes the tab bar's place. Read when the navigation changes, as on the phone platform.
    bool hidesBottomBarWhenPushed() const { return m_hidesBottomBarWhenPushed; }
    void setHidesBottomBarWhenPushed(bool hides) { m_hidesBottomBarWhenPushed = hides; }

    // Containment. The child becomes a QObject child of this controller.
    ViewController* parentViewController() const { return m_parentController; }
    QList<ViewController*> childViewControllers() const { return m_children; }
    void addChildViewController(ViewController* child);
    void removeFromParentViewController();
    // The nearest navigation / tab bar controller above this one (through presenters too for
    // the navigation controller a presented screen is wrapped in: not followed, as on the platform).
    NavigationController* navigationController() const;
    TabBarController* tabBarController() const;

    // Modal presentation. Refused (logged, completion not run) when the presenting context is
    // already presenting another controller. Transitions are instant; the completion runs after
    // the life-cycle calls.
    void presentViewController(ViewController* controller, bool animated, Completion completion = {});
    // Dismisses what this controller presents, or, when it presents nothing, the presentation
    // it is part of.
    void dismissViewController(bool animated, Completion completion = {});
    ViewController* presentedViewController() const { return m_presented; }
    ViewController* presentingViewController() const { return m_presenting; }
    ModalPresentationStyle modalPresentationStyle() const { return m_modalStyle; }
    void setModalPresentationStyle(ModalPresentationStyle style) { m_modalStyle = style; }
    // The controller at the top of the presentation chain that starts at this one's root.
    ViewController* topmostPresentedViewController();

    // Storyboards: set when the controller was made by a storyboard.
    QString storyboardName() const { return m_storyboardName; }
    QString storyboardIdentifier() const { return m_storyboardIdentifier; }
    void setStoryboardOrigin(const QString& storyboard, const QString& identifier);
    // Runs a named segue of this controller's storyboard: prepareForSegue, then the transition.
    // Returns false (and logs) when the storyboard has no such segue.
    bool performSegue(const QString& identifier, QObject* sender = nullptr);
    virtual void prepareForSegue(StoryboardSegue& segue, QObject* sender);

    // Appearance. Containers forward these to the children that are on screen.
    Appearance appearance() const { return m_appearance; }
    bool isVisible() const { return m_appearance == Appearance::Appeared; }
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

    // How far down the status bar covers this controller's view (0 when the view starts below it,
    // e.g. under a navigation bar, or the status bar is hidden): a screen without a navigation bar
    // lays its content out below it.
    int topLayoutGuideLength() const;
    static int topLayoutGuideLength(int viewTopInWindow);

    // The controller whose view is this widget (or an ancestor of it), if any.
    static ViewController* controllerForView(const QWidget* widget);

    // Called by containers around adding and removing.
    virtual void willMoveToParentViewController(ViewController* parent);
    virtual void didMoveToParentViewController(ViewController* parent);

  signals:
    void titleChanged(const QString& title);

  protected:
    // Builds the view; the default is an empty widget of the screen's size.
    virtual void loadView();
    void setView(QWidget* view);
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) { Q_UNUSED(animated) }
    virtual void viewDidAppear(bool animated) { Q_UNUSED(animated) }
    virtual void viewWillDisappear(bool animated) { Q_UNUSED(animated) }
    virtual void viewDidDisappear(bool animated) { Q_UNUSED(animated) }
    // The children that appear and disappear with this controller (all children by default).
    virtual QList<ViewController*> childViewControllersForAppearance() const { return m_children; }

  private:
    friend class ModalPresentation;
    ViewController* rootController();
    void releaseController();

    QPointer<QWidget> m_view;
    QString m_title;
    NavigationItem* m_navigationItem = nullptr;
    TabBarItem* m_tabBarItem = nullptr;
    QPointer<ViewController> m_parentController;
    QList<ViewController*> m_children;
    QPointer<ViewController> m_presented;
    QPointer<ViewController> m_presenting;
    ModalPresentationStyle m_modalStyle = ModalPresentationStyle::FullScreen;
    bool m_presenterHidden = false; // the presenter disappeared under a full-screen presentation
    QString m_storyboardName;
    QString m_storyboardIdentifier;
    Appearance m_appearance = Appearance::Disappeared;
    bool m_animatedTransition = false;
    bool m_loadingView = false;
    bool m_hidesBottomBarWhenPushed = false;
};
