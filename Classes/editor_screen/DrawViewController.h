#pragma once
// The comic editor screen: hosts the scene view with the editor scene (which owns the draw wizard
// and through it the page canvas), holds the draft record of the comic in edit and saves it, and
// answers the scene's and the wizard's requests (DrawViewDelegate): the loading blocker, a new
// draft, quick save, the server sync, the publish form, the success screen and leaving.
//
// Opening: instantiate "DrawViewController" from "Main" (or the "DrawSegue"), then either hand it a
// draft (onComicModelUpdated: the record, or a stored comic's server id) or setCreateDirectly(true);
// optionally topic and series ids and the exit delegate. Editing starts on the first appearance.
#include "editor_panels/KXResContainerController.h"
#include "editor_panels/KXResViewModel.h"
#include "editor_screen/DrawViewDelegate.h"
#include "editor_screen/KXDrawScene.h"
#include "materials/KXShopPurchaseManager.h"
#include "reader/H5ViewController.h"
#include "rewards/KXRewardAnimationObject.h"
#include "uikit/BaseViewController.h"
#include "uikit/KXBaseNavigationController.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXScrollableSegmentBar.h"
#include "workshop/KXSPDIYResViewModel.h"

#include <QPointer>
#include <optional>

class Button;
class KXPopupView;
class QAbstractButton;
class KXCreateLayoutHelper;
class KXLocalResViewModel;
class SceneView;
class KXComic;
class DrawViewController;

class DrawViewControllerExitDelegate {
  public:
    virtual ~DrawViewControllerExitDelegate() = default;
    virtual void requestsExitBySender(DrawViewController* sender, const std::shared_ptr<KXComic>& data) = 0;
};

class DrawViewController : public BaseViewController,
                           public DrawViewDelegate,
                           public KXCreateDirectlyReceiver,
                           public KXDrawLoadingReceiver,
                           public KXDrawSeriesReceiver,
                           public KXDrawComicReceiver,
                           public KXDrawRecordReceiver,
                           public KXTopicReceiver,
                           public KXShopPurchaseManagerDelegate,
                           public KXAchievementPopviewDelegate,
                           public KXSPDIYMenuStatusUpdateProtocol,
                           public H5ViewControllerExitDelegate,
                           public KXBaseNavigationProtocol {
    Q_OBJECT
  public:
    explicit DrawViewController(QObject* parent = nullptr);
    ~DrawViewController() override;

    // A back swipe would leave without the save-before-leaving question.
    bool interactivePopGestureRecognizerEnable() override { return false; }

    // ---- opening contract
    // The works screens' "Edit": the stored record itself.
    void onComicModelUpdated(const std::shared_ptr<KXComic>& comic) override { m_data = comic; }
    void setCreateDirectly(bool createDirectly) override { m_createDirectly = createDirectly; }
    bool createDirectly() const { return m_createDirectly; }
    void setLoadingDelegate(QObject* delegate) override { m_loadingDelegate = delegate; }
    void setTopicId(std::optional<qint64> id) { m_topicId = id; }
    std::optional<qint64> topicId() const { return m_topicId; }
    // The topic screens open the editor on a topic (the published comic joins it).
    void initWithTopicId(qint64 topicId) override {
        m_topicId = topicId > 0 ? std::optional<qint64>(topicId) : std::nullopt;
    }
    void setGroupId(std::optional<qint64> id) { m_groupId = id; }
    // The series screens: a new comic of a series (told to the series editor once published, through its
    // reloadComicList of KXComicGroupEditViewUpdateDelegate), and a stored comic to edit by its id.
    void setGroup_id(qint64 groupId) override {
        m_groupId = groupId > 0 ? std::optional<qint64>(groupId) : std::nullopt;
    }
    void setGroupEditDelegate(QObject* delegate) override { m_groupEditDelegate = delegate; }
    void onComicModelUpdated(qint64 comicId) override;
    // A QObject implementing DrawViewControllerExitDelegate, held weakly.
    void setExitDelegate(QObject* delegate) { m_exitDelegate = delegate; }
    void setExitViewController(ViewController* controller) { m_exitViewController = controller; }
    ViewController* exitViewController() const { return m_exitViewController; }

    KXDrawScenePtr scene() const { return m_scene; }
    SceneView* skView() const { return m_skView; }
    bool isNewManga() const { return m_isNewManga; }
    bool editStarted() const { return m_editStarted; }
    // Where the page shows in the screen's view (the scene view below its top bar).
    QRect canvasSkViewRect() const;
    // The material chrome: its model and the helper that lays it out.
    std::shared_ptr<KXLocalResViewModel> viewModel() const { return m_viewModel; }
    KXCreateLayoutHelper* layoutHelper() const { return m_layoutHelper; }

    // A resource bought in the shop while editing goes to the material chrome.
    void shopPurchaseManagerAddResFromPackage(KXShopPurchaseManager* manager,
                                              const std::shared_ptr<JSCloudRes>& res,
                                              const std::shared_ptr<JSCloudPackage>& package) override;

    // ---- the rating request after the reward of a first publish
    // Tags of its buttons: rate the app in the store, give feedback, decline.
    static constexpr int kRateTag = 1000;
    static constexpr int kFeedbackTag = 1001;
    static constexpr int kDeclineTag = 1002;
    void setUpAPPStoreOrFeedBackPopView() override;
    void onRatingButton(QAbstractButton* button);
    KXPopupView* ratingPopup() const;

    // ---- navigation bar actions
    void showOverviewPanel();
    void pushShopVc();

    // ---- DrawViewDelegate
    void showLoadingBlocker(const QString& text) override;
    void hideLoadingBlocker() override;
    std::shared_ptr<KXComic> createDraftManga() override;
    bool quickSaveData(const std::function<void()>& block) override;
    void syncModel(bool publish, const std::function<void(bool)>& completion) override;
    // The preview: the reader in mode "draft" on the comic as it is now (saved first), kept between
    // previews until its close button, clearPreview or leaving forgets it.
    void quickPreview() override;
    void clearPreview() override;
    H5ViewController* preview() const { return m_preview; }
    void showTitleView(ViewController* controller, const std::function<void()>& completion) override;
    void showCompletionView() override;
    bool reset() override;
    bool deleteAndReset() override;
    std::shared_ptr<KXComic> getComicModel() override { return m_data; }
    ManagedObjectContextPtr draftContext() override { return managedObjectContext(); }
    QWidget* panelHost() override { return view(); }
    void updateCreateInfo() override;
    // The character-part selector: the resource browser with the part tabs below it, slid up from the
    // bottom for a placed character (a beauty or a classic one's view model) and slid away again.
    void popupResSelector(const std::shared_ptr<KXCharacterEntity>& character) override;
    void hideResSelector() override;
    bool resSelectorHasBeenPopuped() override { return m_resSelectorInView; }
    void setSceneInFront(bool front) override;
    QWidget* resContainerView() const { return m_resContainerView; }
    KXResContainerController* resContainerController() const { return m_resContainerController; }
    KXScrollableSegmentBar* resBottomBar() const { return m_resBottomBar; }
    KXResViewModel* diyViewModel() const { return m_diyViewModel; }
    Button* hidePopupViewButton() const { return m_hidePopupViewButton; }
    // The beauty model's "new" marks changed.
    void spdiyMenuStatusDidUpdate() override;

    // ---- the preview's exit requests (H5ViewControllerExitDelegate)
    // Close: pops the preview and forgets it.
    bool controllerRequestsExitBySender(H5ViewController* controller, QObject* sender,
                                        const QString& mode) override;
    // Publish: the scene's publish road; its form goes on top of the preview.
    void controllerRequestsExitAndPublishBySender(H5ViewController* controller, QObject* sender,
                                                  const QString& mode) override;
    // A newer model of the comic (a share synced it): the draft record takes it.
    void controllerDidUpdateComic(H5ViewController* controller,
                                  const std::shared_ptr<JSComic>& comic) override;

  protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

  private:
    void startEditing();
    void setUpNavigationBar();
    void exitWith(const std::shared_ptr<KXComic>& record);
    void openPreview(const std::shared_ptr<JSComic>& comic);
    void setUpResSelector();
    void setupToolBarWith(KXResViewModel* model);

    SceneView* m_skView = nullptr;
    QPointer<QWidget> m_resContainerView;
    QPointer<KXResContainerController> m_resContainerController;
    QPointer<KXScrollableSegmentBar> m_resBottomBar;
    QPointer<KXResViewModel> m_diyViewModel;
    QPointer<Button> m_hidePopupViewButton;
    bool m_resSelectorInView = false;
    KXDrawScenePtr m_scene;
    std::shared_ptr<KXComic> m_data;
    QPointer<H5ViewController> m_preview;
    bool m_isNewManga = false;
    bool m_newMangaSaveToLocal = false;
    bool m_editStarted = false;
    bool m_createDirectly = false;
    std::optional<qint64> m_topicId;
    std::optional<qint64> m_groupId;
    QPointer<QObject> m_exitDelegate;
    QPointer<QObject> m_groupEditDelegate;
    QPointer<QObject> m_loadingDelegate;
    QPointer<ViewController> m_exitViewController;
    Button* m_titleButton = nullptr;
    std::shared_ptr<KXLocalResViewModel> m_viewModel;
    KXCreateLayoutHelper* m_layoutHelper = nullptr;
    bool m_leaving = false;
    // Made on first use and kept (not auto-deleted) for the screen's life.
    QPointer<KXPopupView> m_ratingPopup;
};

namespace KXEditorScreens {
// Puts the editor under "DrawViewController" and the "DrawSegue" into the "Main" storyboard.
void registerScreens();
} // namespace KXEditorScreens
