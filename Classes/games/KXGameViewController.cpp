/*
 * Hosts the card game scene in a full-screen scene view and answers the scene's requests as its
 * game view delegate. loadView builds the SceneView. Each viewWillAppear calls startDefaultGame,
 * and loadScene then unloads any current scene, builds a fresh card scene sized to the view and
 * has setupScene present and preload it. Appearing resumes the view's updates and disappearing
 * pauses them. quit either takes the scene back from the horoscope road to its game menu, or tears
 * the scene down and leaves by popping or dismissing, telling the exit delegate.
 */
#include "games/KXGameViewController.h"

#include "api/KXAPINotifications.h"
#include "core/NotificationCenter.h"
#include "games/KXBirthdayChooseView.h"
#include "games/KXCardScene.h"
#include "games/KXHoroscopeView.h"
#include "scene/SceneView.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TabBar.h"
#include "ui/TabBarController.h"
#include "ui/ViewAnimation.h"
#include "uikit/KXUtilUI.h"

KXGameViewController::KXGameViewController(QObject* parent) : BaseViewController(parent) {}

KXGameViewController::~KXGameViewController() {
    // Clears the scene's delegate and the presented scene while the controller's members still
    // exist.
    unloadScene();
}

void KXGameViewController::loadView() {
    m_skView = new SceneView();
    m_skView->resize(Screen::bounds().size());
    // Every second display refresh: 30 updates a second.
    m_skView->setPreferredFramesPerSecond(30);
    setView(m_skView);
}

void KXGameViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    if (navigationController())
        navigationController()->setNavigationBarHidden(true, true);
    m_skView->setAutoFillBackground(true);
    m_skView->setPalette(QPalette(Qt::white));
    NotificationCenter::defaultCenter().post(KXAPINotification::ReloadDaily);
}

void KXGameViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    Screen::setStatusBarStyle(Screen::StatusBarStyle::LightContent);
    KXUtil::beginLogPageView(KXCardScene::kSceneName);
    // A new scene replaces the old one on every appearance, so nothing from an earlier visit
    // carries over.
    startDefaultGame();
    // Back from the destined person's page: the horoscope stays over the bare background.
    if (m_horoscopeView && m_bomImageView && m_scene) {
        m_scene->setGameKindHolderState(true);
        m_scene->setContentHolderState(true);
        // raise puts each above its siblings, so both stay over the newly presented scene.
        for (QWidget* widget :
             {static_cast<QWidget*>(m_horoscopeView), static_cast<QWidget*>(m_bomImageView)})
            widget->raise();
    }
}

void KXGameViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // Resumes the updates that viewDidDisappear paused.
    if (m_skView->isPaused())
        m_skView->setPaused(false);
}

void KXGameViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    KXUtil::endLogPageView(KXCardScene::kSceneName);
}

void KXGameViewController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    m_skView->setPaused(true);
}

// --- Scene hosting ------------------------------------------------------------------------

void KXGameViewController::startDefaultGame() {
    loadScene(KXCardScene::kSceneName);
}

void KXGameViewController::loadScene(const QString& name) {
    unloadScene();
    // Only the card scene's name builds a scene; any other name leaves m_scene null after the
    // unload, and setupScene then does nothing.
    if (name == KXCardScene::kSceneName)
        m_scene = KXGameScene::create<KXCardScene>(name, QSizeF(m_skView->size()));
    setupScene();
}

void KXGameViewController::setupScene() {
    if (!m_scene)
        return;
    m_scene->setScaleMode(Scene::ScaleMode::ResizeFill);
    // The delegate is set before presenting, so the scene can call back from its first frame.
    m_scene->setGameViewDelegate(this);
    m_skView->presentScene(m_scene);
    m_scene->preload();
}

void KXGameViewController::unloadScene() {
    if (!m_scene)
        return;
    // Moving out empties m_scene at once, so a nested call returns early; the local copy keeps the
    // scene alive until cleanup ends.
    const std::shared_ptr<KXCardScene> scene = std::move(m_scene);
    scene->setGameViewDelegate(nullptr);
    scene->stopBackgroundMusic();
    scene->clear();
    scene->removeFromParent();
    // m_skView is still null when the controller is destroyed before its view was loaded.
    if (m_skView)
        m_skView->presentScene(nullptr);
}

// --- What the scene asks ------------------------------------------------------------------

void KXGameViewController::hideTab() {
    // The flag is recorded even when no tab bar exists, and isTabVisible reports it.
    m_tabVisible = false;
    setTabBarVisible(false);
}

void KXGameViewController::showTab() {
    m_tabVisible = true;
    setTabBarVisible(true);
}

void KXGameViewController::setTabBarVisible(bool visible) {
    TabBarController* tabs = tabBarController();
    if (!tabs || !tabs->tabBar())
        return;
    QWidget* bar = tabs->tabBar();
    // The bar counts as shown while its top lies above this view's bottom: with an 800-high view,
    // a 49-high bar at top 751 is shown, and once slid down to 800 it is hidden.
    const bool shown = bar->geometry().top() < view()->height();
    if (shown == visible)
        return;
    // The bar slides by its own height, up to show and down to hide; the early return above keeps
    // it from sliding twice.
    const QRect frame = bar->geometry().translated(0, visible ? -bar->height() : bar->height());
    ViewAnimation::animate(300, {ViewAnimation::frameTo(bar, frame)});
}

void KXGameViewController::removeHoroscopeViews() {
    for (QWidget* widget : {static_cast<QWidget*>(m_chooseBtView), static_cast<QWidget*>(m_horoscopeView),
                            static_cast<QWidget*>(m_bomImageView)})
        if (widget)
            widget->deleteLater();
    // deleteLater deletes only later, so the pointers are cleared now, and checks such as
    // viewWillAppear's see the views as gone at once.
    m_chooseBtView = nullptr;
    m_horoscopeView = nullptr;
    m_bomImageView = nullptr;
    m_titleButton = nullptr;
    m_fateManIcon = nullptr;
    m_fateManName = nullptr;
}

void KXGameViewController::quit() {
    // A hidden game-kind holder means the horoscope road is on screen; quit then returns to the
    // menu inside the scene instead of leaving.
    if (m_scene && m_scene->getGameKindHolderHidden()) {
        removeHoroscopeViews();
        m_scene->setGameKindHolderState(false);
        m_scene->setContentHolderState(false);
        m_scene->setUiHolderState(true);
        m_scene->gameKindHolderAddIn();
        m_scene->playBackgroundMusic(QStringLiteral("theForestElf.mp3"));
        return;
    }
    unloadScene();
    // Copied out because the dismissal callback runs after the controller may be gone.
    KXGameExitDelegate* exit = m_exitDelegate;
    // Pops only when this controller is on top and is not the stack's root; otherwise it dismisses
    // itself.
    if (NavigationController* navigation = navigationController();
        navigation && navigation->topViewController() == this && navigation->viewControllers().size() > 1) {
        if (exit)
            exit->requestsExitBySender(this);
        navigation->popViewController(true);
        return;
    }
    // The QPointer becomes null if the controller is destroyed before the dismissal finishes.
    QPointer<KXGameViewController> self(this);
    dismissViewController(true, [self, exit]() {
        if (exit)
            exit->requestsExitBySender(self);
    });
}

void KXGameViewController::tapHoro() {
    // A fresh scene, minus its game menu, is the background for the horoscope road that
    // checkTodayHaveLook starts.
    loadScene(KXCardScene::kSceneName);
    if (m_scene)
        m_scene->gameKindHolderRemove();
    checkTodayHaveLook();
}
