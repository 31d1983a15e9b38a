#pragma once
// Where the signed-in user stands among the users he or she follows: a header with the user's own
// entry (avatar, name, score line, the beaten share, the place among all users and among followed
// users) over the followed users (author kinds) or their comics (comic kind), paged as the list is
// scrolled. Opened from the user's own row of the comic or author ranking.
#include "discovery/KXRankCells.h"
#include "social/KXShareManager.h"
#include "store/JSComic.h"
#include "store/JSUserInfo.h"
#include "ui/RefreshControl.h"
#include "ui/TableView.h"
#include "uikit/BaseViewController.h"
#include "uikit/KXListPaging.h"

#include <QPointer>
#include <memory>
#include <optional>

class Button;
class ImageView;
class KXPopupView;
class QLabel;

class KXFollowingRankController : public BaseViewController,
                                  public TableViewDataSource,
                                  public TableViewDelegate,
                                  public KXUserRankDelegate,
                                  public KXShareManagerProtocol {
    Q_OBJECT
  public:
    explicit KXFollowingRankController(QObject* parent = nullptr);
    // Kind 0 with the user's comic; kinds 1 to 3 with the user's own ranking row.
    static KXFollowingRankController* forComic(const QString& sort, std::shared_ptr<JSComic> comic,
                                               qint64 rank, qint64 percentage);
    static KXFollowingRankController* forUser(const QString& sort, std::shared_ptr<JSUserInfo> me,
                                              qint64 rank, qint64 percentage, int rankingType);
    // What forComic hands over, for a screen made by the storyboard; before the view loads.
    void setComicRanking(const QString& sort, std::shared_ptr<JSComic> comic, qint64 rank, qint64 percentage);

    QString sort() const { return m_sort; }
    int rankingType() const { return m_rankingType; }
    qint64 rank() const { return m_rank; }
    qint64 percentage() const { return m_percentage; }
    std::shared_ptr<JSUserInfo> myInfo() const { return m_myInfo; }
    std::shared_ptr<JSComic> myComic() const { return m_myComic; }
    qint64 followingRank() const { return m_fRank; }
    int rowCount() const { return int(m_users.size() + m_comics.size()); }
    bool isAll() const { return m_paging.isAll(); }
    QWidget* headerView() const { return m_header; }
    TableView* tableView() const { return m_table; }
    // The boast a share carries.
    QString shareContent() const;
    // The bar's share button: the panel, made on the first tap and kept for the screen's life.
    void onShare();
    KXShareManager* shareManager() const { return m_shareManager; }
    KXPopupView* popupView() const { return m_popupView; }
    // A platform tapped on the panel: the ranking's picture and boast, with the app's store page.
    void managerWillShare(int shareType) override;
    // The result toast, shown a moment after the share ended.
    void shareTimer(bool success);

    void loadNextPage();

    // The bar's back button: pops the screen.
    void onBack();
    // Another screen changed a follow state; noted for the next appearance.
    void followStatusChanged();
    bool needToRefresh() const { return m_needToRefresh; }
    // The floating button that scrolls the rows back to their top, built once on request.
    void setupScroll2TopButton();
    void scrollToTop();
    Button* scroll2TopBtn() const { return m_scroll2TopBtn; }

    int numberOfRowsInSection(TableView*, int) override { return rowCount(); }
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView*, const IndexPath&) override { return m_myInfo ? 70 : 85; }
    double heightForHeaderInSection(TableView*, int) override;
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void cellAvatarViewhaveBeenTap(KXUserRankCell* cell) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

  private:
    void load(bool reload);
    void setupRankView();
    // Places the header's entry and, once filled, its four place labels for the header's size.
    void layoutRankView();

    QString m_sort;
    int m_rankingType = 0;
    qint64 m_rank = 0;
    qint64 m_percentage = 0;
    std::shared_ptr<JSUserInfo> m_myInfo;
    std::shared_ptr<JSComic> m_myComic;
    QList<std::shared_ptr<JSUserInfo>> m_users;
    QList<std::shared_ptr<JSComic>> m_comics;
    KXListPaging m_paging{20}; // pages of 20; a shorter one is the last
    qint64 m_fRank = 0;
    bool m_needToRefresh = false;
    quint64 m_followObserver = 0;
    std::optional<IndexPath> m_selected;
    QWidget* m_header = nullptr;
    ImageView* m_avatarView = nullptr;
    QLabel* m_nickName = nullptr;
    QLabel* m_subtitleLabel = nullptr;
    QLabel* m_percentageLabel = nullptr;
    // Built when the header is filled.
    QLabel* m_universeRank = nullptr;
    QLabel* m_universeLabel = nullptr;
    QLabel* m_followingRank = nullptr;
    QLabel* m_followingLabel = nullptr;
    TableView* m_table = nullptr;
    LoadMoreControl* m_more = nullptr;
    KXShareManager* m_shareManager = nullptr;
    QPointer<KXPopupView> m_popupView;
    QPointer<Button> m_scroll2TopBtn;
};
