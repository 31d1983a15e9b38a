#pragma once
// The Me tab: the profile header (level and counters cells), a Works / Serial switch, and the user's
// comics outside series (drafts and published) or series, paged 50 at a time from the server and kept
// in the object store. Taps open the editor or the action sheet of a published work (share, edit,
// browse, unpublish); long presses delete a draft or a series; the bar and the counters open the
// message list, settings, follow lists and favourites behind the sign-in gate. The grid's arithmetic
// is KXMyLayout; the taps and their roads are in KXMyViewControllerActions.cpp.
#include "core/KXError.h"
#include "materials/KXPackageMerge.h"
#include "social/KXShareManager.h"
#include "ui/CollectionView.h"
#include "uikit/BaseViewController.h"
#include "uikit/KXBadgeBarButtonItem.h"
#include "uikit/KXListPaging.h"
#include "uikit/KXPopupView.h"

#include <QPointer>
#include <memory>
#include <optional>

class Button;
class JSComic;
class JSComicGroup;
class JSUserProfile;
class KXComic;
class LoadMoreControl;
class RefreshControl;

class KXMyViewController : public BaseViewController,
                           public CollectionViewDataSource,
                           public CollectionViewDelegate,
                           public KXShareManagerProtocol {
    Q_OBJECT
  public:
    static constexpr int kPageSize = 50;
    // What the sign-in gate runs once signed in.
    static inline const QString kCreateMangaAfterLogin = QStringLiteral("CreateMangaAfterLogin");
    static inline const QString kCreateGroupMangaAfterLogin = QStringLiteral("CreateGroupMangaAfterLogin");

    explicit KXMyViewController(QObject* parent = nullptr);
    ~KXMyViewController() override;

    CollectionView* collectionView() const { return m_grid; }
    // 0 works, 1 series.
    int dataType() const { return m_dataType; }
    void selectSegment(int index);
    QStringList segmentTitles() const;
    const std::optional<QList<std::shared_ptr<JSComic>>>& comics() const { return m_comics; }
    const std::optional<QList<std::shared_ptr<JSComicGroup>>>& groups() const { return m_groups; }
    qint64 comicPage() const { return m_comicPaging.nextPage(); }
    bool comicsAll() const { return m_comicPaging.isAll(); }
    bool groupsAll() const { return m_groupPaging.isAll(); }
    std::optional<IndexPath> pendingSelection() const { return m_selectedIndexPath; }
    // The merge of the built-in packages the editor waits for (made on first use).
    KXPackageMerge& packageMerge();

    void loadUserDetails();
    // "LogoutNotification": the bar button and the profile follow; the works and series empty; the
    // message badge goes.
    void handleLogout();
    // "LoginNotification": the next appearance fetches the new user's unread counters.
    void handleLogin();
    // "pushModVc": opens the settings page.
    void turnSetting();
    static inline const QString kPushModVc = QStringLiteral("pushModVc");
    void loadComicsOutOfGroups(bool refresh);
    void loadGroups(bool refresh);
    void updateData();
    void updateComicGroupCount();
    // The next page of the kind shown, or "That's all." when everything is loaded.
    void loadMore();
    RefreshControl* refreshControl() const { return m_refresh; }
    // The message button's badge: the unread total ("99+" from 100, none below 1).
    void updateBadge();
    KXBadgeBarButtonItem* mailBarButtonItem() const { return m_mailBarButtonItem; }
    // Whether the server's counters were asked for (and not refused) in this screen's life.
    bool hasUpdatedUnreadNumber() const { return m_hasUpdatedUnreadNumber; }

    // Actions (the screen's taps; public so the bar and cells reach them).
    void comicLongPress(int item);
    void deleteComicWithIndexPath(const IndexPath& indexPath);
    void unpublishComicWithIndexPath(const IndexPath& indexPath);
    void deleteGroupWithIndexPath(const IndexPath& indexPath);
    void gotoCreatComic();
    void onLoginTouch();
    void onMail();
    void jumpToFollow();
    void jumpToFollower();
    void jumpToFavorite();
    // "Share" in a published work's sheet: the share panel for that work; the selection is released.
    void shareSelectedWork();
    KXPopupView* sharePopView() const { return m_sharePopView; }
    void managerWillShare(int shareType) override;

    // Collection view.
    int numberOfSectionsInCollectionView(CollectionView* view) override;
    int numberOfItemsInSection(CollectionView* view, int section) override;
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) override;
    ReusableView* viewForSupplementaryElementOfKind(CollectionView* view, const QString& kind,
                                                    const IndexPath& indexPath) override;
    QSizeF sizeForItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) override;
    std::optional<QMarginsF> insetForSectionAtIndex(CollectionView* view, int section) override;
    std::optional<double> minimumLineSpacingForSectionAtIndex(CollectionView* view, int section) override;
    std::optional<double> minimumInteritemSpacingForSectionAtIndex(CollectionView* view,
                                                                   int section) override;
    std::optional<QSizeF> referenceSizeForHeaderInSection(CollectionView* view, int section) override;
    void didSelectItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) override;
    void prepareForSegue(StoryboardSegue& segue, QObject* sender) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    void checkLoginButton();
    void updateUserProfile();
    // A series status push from the message manager: the new status waits for the next reload.
    void handleGroupStatusUpdate(const QVariant& object);
    void rebuildSegmentTitles();
    void judgeLoginAndAddShowPage(const QString& identifier);
    void presentLogin();
    void openWork(bool edit);
    void showPublishedSheet();
    void askToUnpublished(const std::shared_ptr<JSComic>& comic);
    // The roads behind the alerts, for the item the alert was raised for.
    void unpublishComic(const std::shared_ptr<JSComic>& comic);
    void deleteComic(const std::shared_ptr<JSComic>& comic);
    void deleteGroup(const std::shared_ptr<JSComicGroup>& group);
    // The listed work with this id (the list is replaced on every reload).
    std::shared_ptr<JSComic> listedComic(qint64 comicId) const;
    void releaseSelection();
    void stopListControls();
    // A page reply came: the list controls stop and a failure is toasted; true when it succeeded.
    bool pageArrived(const std::optional<KXError>& error);
    void performWithSender(const QString& segue);
    std::shared_ptr<JSUserProfile> profile() const;

    CollectionView* m_grid = nullptr;
    RefreshControl* m_refresh = nullptr;
    LoadMoreControl* m_loadMore = nullptr;
    QPointer<Button> m_loginButton;
    QWidget* m_switch = nullptr;
    QList<Button*> m_segments;
    int m_dataType = 0;
    std::optional<QList<std::shared_ptr<JSComic>>> m_comics;
    std::optional<QList<std::shared_ptr<JSComicGroup>>> m_groups;
    KXListPaging m_comicPaging{kPageSize};
    KXListPaging m_groupPaging{kPageSize};
    std::optional<IndexPath> m_selectedIndexPath;
    std::shared_ptr<JSComic> m_selectedModel;
    std::shared_ptr<KXComic> m_editModel;
    int m_followVCType = 0;
    qint64 m_openComicId = 0;
    QList<quint64> m_observers;
    QPointer<KXBadgeBarButtonItem> m_mailBarButtonItem;
    KXPackageMergeCover* m_mergeCover = nullptr;
    KXPackageMerge* m_packageMerge = nullptr;
    bool m_hasUpdatedUnreadNumber = false;
    QPointer<KXShareManager> m_shareManager;
    QPointer<KXPopupView> m_sharePopView;
    std::shared_ptr<JSComic> m_shareComic;
};
