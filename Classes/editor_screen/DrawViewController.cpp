/*
 * The editor screen builds its chrome in viewDidLoad: a SceneView with a KXDrawScene, a title
 * button, a local resource view model and the layout helper. On the first appearance only,
 * startEditing either configures the scene with m_data or starts a new comic. The controller is
 * the scene's DrawViewDelegate: it makes draft records, saves them, syncs and publishes, pushes
 * the follow-up screens and leaves the editor. The scene runs only while the screen is visible,
 * and exitWith acts on the first exit request alone.
 */
#include "editor_screen/DrawViewController.h"

#include "core/KXLog.h"
#include "core/Localization.h"
#include "editor/KXCharacterEntity.h"
#include "editor/KXDrawUtil.h"
#include "editor_panels/KXResContainerController.h"
#include "editor_screen/KXCreateLayoutHelper.h"
#include "editor_screen/KXDrawComicSync.h"
#include "editor_screen/KXLocalResViewModel.h"
#include "foundation/Settings.h"
#include "materials/KXLiveBeacon.h"
#include "rewards/KXRewardAnimationObject.h"
#include "scene/SceneView.h"
#include "store/JSComic.h"
#include "store/JSUserProfile.h"
#include "store/KXComic.h"
#include "ui/Button.h"
#include "ui/GestureRecognizers.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/Storyboard.h"
#include "uikit/KXComicGroupEditViewUpdateDelegate.h"
#include "uikit/KXPopupView.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"

#include <QDateTime>

DrawViewController::DrawViewController(QObject* parent) : BaseViewController(parent) {
    // The editor takes the whole screen: no tab bar stays over its chrome, whoever pushes it.
    setHidesBottomBarWhenPushed(true);
}

DrawViewController::~DrawViewController() {
    // The scene's delegate pointer is cleared so that the scene cannot call into a controller that
    // is being destroyed.
    if (m_scene)
        m_scene->setDrawViewDelegate(nullptr);
    // The rating request is kept by the screen, not by the window it may still be on.
    delete m_ratingPopup.data();
}

void DrawViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    KXLiveBeacon::shareBeacon().setDrawViewController(this);
    QWidget* root = view();
    root->setObjectName(QStringLiteral("drawView"));
    root->setAttribute(Qt::WA_StyledBackground);
    root->setStyleSheet(QStringLiteral("#drawView { background: #F2F2F2; }"));
    m_isNewManga = false;
    m_editStarted = false;

    // The scene reaches from the top of the view to its bottom: its top bar, the page below it
    // and room for its save-and-quit popup, which dims the whole scene.
    const double w = Screen::size().width() - 16;
    const int viewHeight = Screen::size().height() - Screen::statusBarHeight() - Screen::kNavigationBarHeight;
    m_skView = new SceneView(root);
    m_skView->setObjectName(QStringLiteral("drawSceneView"));
    // The height is the view's height, or the top bar plus a page of width / 1.6 if that is
    // taller. For example, a 375-wide screen gives w = 359 and a page about 224 high.
    m_skView->setGeometry(8, 0, int(w), std::max(viewHeight, int(KXDrawTopBar::getTopHeight() + w / 1.6f)));
    // In integer arithmetic 2000 / 60 is 33, so the interval is 33 ms.
    m_skView->setFrameInterval(2 * 1000 / 60); // every second display refresh

    m_titleButton = new Button(Button::Type::Custom);
    m_titleButton->setObjectName(QStringLiteral("editorOverviewButton"));
    m_titleButton->setTitle(KXLocalizedString("Overview"));
    m_titleButton->setTitleColor(QColor("#222222"));
    connect(m_titleButton, &Button::clicked, this, [this] { showOverviewPanel(); });

    // The scene takes the view's final size, which was fixed just above.
    m_scene = KXDrawScene::sceneWithSize(QSizeF(m_skView->width(), m_skView->height()));
    m_scene->setBackgroundColor(Qt::white);
    m_scene->setDrawViewDelegate(this);
    m_skView->presentScene(m_scene);

    // The view model gets the controller and the scene before the layout helper receives it.
    m_viewModel = std::make_shared<KXLocalResViewModel>();
    m_viewModel->setOwerVC(this);
    m_viewModel->setDrawScene(m_scene);
    m_layoutHelper = new KXCreateLayoutHelper(this);
    m_layoutHelper->setLayoutVC(this);
    m_layoutHelper->setTitleButton(m_titleButton);
    m_layoutHelper->setViewModel(m_viewModel);
}

void DrawViewController::setSceneInFront(bool front) {
    // Before viewDidLoad there is no view to move, so the call does nothing.
    if (!m_skView)
        return;
    // The scene was made first, so at the bottom it lies under all of the chrome again.
    if (front)
        m_skView->raise();
    else
        m_skView->lower();
}

void DrawViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // This begin is paired with the end in viewWillDisappear.
    KXUtil::beginLogPageView(QStringLiteral("创作"));
    setUpNavigationBar();
}

void DrawViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // startEditing runs only on the first appearance; later appearances only resume the scene.
    if (!m_editStarted)
        startEditing();
    if (m_scene && m_scene->isPaused())
        m_scene->setPaused(false);
}

void DrawViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    KXUtil::endLogPageView(QStringLiteral("创作"));
}

void DrawViewController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    // The autosave counts only while the editor is on screen.
    if (m_scene)
        m_scene->setPaused(true);
}

void DrawViewController::setUpNavigationBar() {
    // Back and "Finish" are the scene's top bar; the navigation bar keeps the overview and the shop.
    NavigationItem* item = navigationItem();
    item->setHidesBackButton(true);
    auto* shop = new BarButtonItem(
        KXLocalizedString("素材商店"), [this] { pushShopVc(); }, this);
    shop->setObjectName(QStringLiteral("editorShopButton"));
    item->setRightBarButtonItem(shop);
    // The title button is installed once and then kept across appearances.
    if (!item->titleView())
        item->setTitleView(m_titleButton);
    updateCreateInfo();
}

void DrawViewController::startEditing() {
    // The scene bounds are set before the comic is configured into the scene.
    KXDrawUtil::setSceneBounds(m_scene->size());
    m_isNewManga = false;
    m_newMangaSaveToLocal = false;
    // An existing comic gets the current profile nickname before it is configured. Without a comic
    // the editor is new, and its first save counts a local draft.
    if (m_data) {
        if (const auto profile = Settings::getUserProfile(); profile && profile->nickname)
            m_data->setNickname(*profile->nickname);
        m_scene->configure(m_data);
    } else {
        m_isNewManga = true;
        m_newMangaSaveToLocal = true;
    }
    m_scene->initWithName(QStringLiteral("DrawScene"));
    m_editStarted = true;
    // A new comic always starts directly; an existing one starts from its document, and that start
    // can fail.
    if (m_createDirectly || !m_data) {
        m_scene->startMangaCreatingDirectly();
    } else {
        QString error;
        if (!m_scene->start(&error)) {
            // A damaged document is left as it is: nothing is written, the draft stays.
            KXUtil::showAlertToastWithMessage(error);
            // On failure the editor leaves with the same record it was given.
            exitWith(m_data);
            return;
        }
    }
    // The loading delegate is told only if it implements the progress interface.
    if (auto* loading = dynamic_cast<DrawViewLoadingProgressDelegate*>(m_loadingDelegate.data()))
        loading->didFinishPrepareData();
    updateCreateInfo();
    m_viewModel->showUIComponentsAnimated(true);
}

void DrawViewController::updateCreateInfo() {
    // The block index is updated even when the title cannot be.
    if (m_viewModel)
        m_viewModel->updateBlockIndex();
    if (!m_titleButton || !m_scene || !m_scene->drawWizard())
        return;
    const auto wizard = m_scene->drawWizard();
    // The total is never below the current page. For example, 3 blocks at index 4 show "5/5", and
    // index −1 gives page 0, so the title reads Overview.
    const qint64 count = std::max<qint64>(wizard->blocks().size(), wizard->currentBlockIndex() + 1);
    const qint64 page = wizard->currentBlockIndex() + 1;
    m_titleButton->setTitle(page > 0 ? QStringLiteral("%1/%2").arg(page).arg(count)
                                     : KXLocalizedString("Overview"));
}

void DrawViewController::shopPurchaseManagerAddResFromPackage(
    KXShopPurchaseManager*, const std::shared_ptr<JSCloudRes>& res,
    const std::shared_ptr<JSCloudPackage>& package) {
    if (m_viewModel)
        m_viewModel->addCloudRes(res, package);
}

QRect DrawViewController::canvasSkViewRect() const {
    if (!m_skView)
        return {};
    const double top = KXDrawTopBar::getTopHeight();
    // The canvas starts below the top bar and is width / 1.6 high, for example 224 for a width of
    // 359.
    return QRect(m_skView->x(), m_skView->y() + int(top), m_skView->width(), int(m_skView->width() / 1.6f));
}

// ---- navigation bar ----------------------------------------------------------------------------

void DrawViewController::showOverviewPanel() {
    KXUtil::clickEvent(QStringLiteral("UM_S_OVERVIEW_OPEN"));
    if (m_scene && m_scene->drawWizard())
        m_scene->drawWizard()->showOverview();
}

void DrawViewController::pushShopVc() {
    KXUtil::clickEvent(QStringLiteral("UM_C_SHOP_OPEN"));
    ViewController* shop = KXUtil::getViewControllerFromStoryboard(KXScreenIds::kMainStoryboard,
                                                                   KXScreenIds::kShopBaseViewController);
    // The shop is pushed only when both the shop screen and a navigation stack exist.
    if (shop && navigationController())
        navigationController()->pushViewController(shop, true);
}

// ---- DrawViewDelegate --------------------------------------------------------------------------

void DrawViewController::showLoadingBlocker(const QString& text) {
    KXProgressHUD::showActivityWithMessage(text);
}

void DrawViewController::hideLoadingBlocker() {
    KXProgressHUD::hide();
}

std::shared_ptr<KXComic> DrawViewController::createDraftManga() {
    const ManagedObjectContextPtr context = managedObjectContext();
    auto comic = KXComic::insertInManagedObjectContext(context);
    // When the insert fails there is no draft, and neither m_data nor the scene changes.
    if (!comic)
        return nullptr;
    comic->setDefaultData();
    comic->setAuthor_idValue(Settings::getUserId());
    comic->setComic_idValue(0);
    comic->setModeValue(1);
    comic->setCreated(QDateTime::currentDateTime());
    comic->setFont_face(QStringLiteral("standard"));
    if (const auto profile = Settings::getUserProfile()) {
        // Profile fields that are missing are stored as empty strings.
        comic->setNickname(profile->nickname.value_or(QString()));
        comic->setLocation(profile->location.value_or(QString()));
    }
    comic->setGroup_name(QString(""));
    comic->setAvatar(QString(""));
    comic->setLevel(QString(""));
    // The new record becomes the controller's comic and is configured into the scene before it is
    // returned.
    m_data = comic;
    m_scene->configure(comic);
    return comic;
}

bool DrawViewController::quickSaveData(const std::function<void()>& block) {
    if (!m_data)
        return false;
    m_data->setLast_updated(QDateTime::currentDateTime());
    // The flag is cleared first, so only the first save of a new comic increments the local draft
    // count.
    if (m_newMangaSaveToLocal) {
        m_newMangaSaveToLocal = false;
        Settings::OnlyInLocalDraftCountPlus();
    }
    KXError error;
    const ManagedObjectContextPtr context = managedObjectContext();
    // A missing context counts as a failed save and shows the same toast.
    const bool saved = context && context->save(&error);
    if (!saved) {
        // The document file stays as written; only the record could not be stored.
        KXLog("The draft could not be stored: %@", error.localizedDescription);
        KXUtil::showAlertToastWithMessage(KXLocalizedString("The comic could not be saved."));
    }
    // The block runs whether the save worked or not.
    if (block)
        block();
    return saved;
}

void DrawViewController::onComicModelUpdated(qint64 comicId) {
    m_data = KXComic::fetchComicBy(comicId, managedObjectContext());
}

void DrawViewController::syncModel(bool publish, const std::function<void(bool)>& completion) {
    KXDrawComicSync::Options options;
    options.publish = publish;
    options.topicId = m_topicId;
    options.groupId = m_groupId;
    options.owner = this;
    // If the controller is destroyed before the sync finishes, the QPointer lets the completion
    // skip it.
    const QPointer<DrawViewController> self(this);
    KXDrawComicSync::sync(
        m_data, managedObjectContext(), options,
        [self, completion, publish](const KXDrawComicSync::Outcome& outcome) {
            // The series list reloads only after a publish that succeeded.
            if (self && outcome.ok && publish)
                if (auto* series =
                        dynamic_cast<KXComicGroupEditViewUpdateDelegate*>(self->m_groupEditDelegate.data()))
                    series->reloadComicList();
            if (self && outcome.ok) {
                auto reward = KXRewardAnimationObject::initWithAchievement(outcome.reward);
                reward->setPopDelegate(self);
                // A missing firsttime value counts as 0, so it does not count as a first publish.
                reward->setFirstPublish(outcome.comic && outcome.comic->firsttime.value_or(0) == 1);
                reward->showAnimationInView(self->view(), self->view()->rect().center(), 0, 0);
                if (self->m_scene && self->m_scene->drawWizard())
                    self->m_scene->drawWizard()->syncJsonFiles();
            }
            // The caller's completion always runs with the outcome; the blocker is hidden after
            // it.
            if (completion)
                completion(outcome.ok);
            if (self)
                self->hideLoadingBlocker();
        });
}

void DrawViewController::showTitleView(ViewController* controller, const std::function<void()>& completion) {
    if (!controller)
        return;
    if (!navigationController()) {
        // A controller that cannot be pushed is deleted later instead.
        controller->deleteLater();
        return;
    }
    navigationController()->pushViewController(controller, true);
    if (completion)
        completion();
}

void DrawViewController::showCompletionView() {
    ViewController* success = KXUtil::getViewControllerFromStoryboard(KXScreenIds::kMainStoryboard,
                                                                      KXScreenIds::kCompletionViewController);
    if (success && m_data)
        if (auto* receiver = dynamic_cast<KXComicReceiver*>(success)) {
            // The completion screen receives the comic id and the published mode before it is
            // pushed.
            receiver->onJSComicIDUpdated(m_data->comic_idValue());
            receiver->onJSComicModeUpdated(QStringLiteral("published"));
        }
    if (success && navigationController())
        navigationController()->pushViewController(success, true);
}

bool DrawViewController::reset() {
    // The record is copied because m_data is cleared before exitWith runs.
    const auto kept = m_data;
    if (m_scene)
        m_scene->reset();
    m_data = nullptr;
    m_preview = nullptr;
    exitWith(kept);
    return true;
}

bool DrawViewController::deleteAndReset() {
    const auto kept = m_data;
    if (m_scene)
        m_scene->reset();
    // Only a comic begun in this session is deleted, and the local draft count goes down with it.
    if (m_isNewManga && kept) {
        Settings::OnlyInLocalDraftCountMinus();
        if (const ManagedObjectContextPtr context = managedObjectContext()) {
            context->deleteObject(kept);
            // The record was stored when the comic started: unless the removal is stored too, the
            // next start lists the given-up comic as a draft again.
            KXError error;
            if (!context->save(&error))
                KXLog("The given-up draft could not be removed from the store: %@",
                      error.localizedDescription);
        }
    }
    m_data = nullptr;
    m_preview = nullptr;
    exitWith(kept);
    return true;
}

void DrawViewController::exitWith(const std::shared_ptr<KXComic>& record) {
    // Later calls return at once, so the screen is popped or dismissed only once.
    if (m_leaving)
        return;
    m_leaving = true;
    auto* exit = dynamic_cast<DrawViewControllerExitDelegate*>(m_exitDelegate.data());
    NavigationController* navigation = navigationController();
    // A screen with no stack, or at the root of its stack, is dismissed, and the exit delegate is
    // told in the dismiss completion, if both it and the screen still exist. Otherwise the
    // delegate is told first and the screen is popped.
    if (!navigation || navigation->viewControllers().size() < 2) {
        const QPointer<DrawViewController> self(this);
        const QPointer<QObject> exitObject(m_exitDelegate);
        dismissViewController(true, [self, exitObject, record] {
            if (auto* d = dynamic_cast<DrawViewControllerExitDelegate*>(exitObject.data()); d && self)
                d->requestsExitBySender(self, record);
        });
        return;
    }
    if (exit)
        exit->requestsExitBySender(this, record);
    navigation->popViewController(true);
}

namespace KXEditorScreens {
void registerScreens() {
    // The resource browser screens are registered first, then the factory for this screen and the
    // segue that reaches it.
    KXResBrowserScreens::registerScreens();
    Storyboard::registerViewController(KXScreenIds::kMainStoryboard, KXScreenIds::kDrawViewController,
                                       [] { return new DrawViewController; });
    Storyboard::registerSegue(KXScreenIds::kMainStoryboard, KXScreenIds::kSegueDrawSegue,
                              KXScreenIds::kDrawViewController);
}
} // namespace KXEditorScreens
