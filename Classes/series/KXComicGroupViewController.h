#pragma once
// The public page of one comic series: the series view under a navigation bar that fills with the brand
// colour as the page scrolls. It loads the series record, the episode index and the comics ten at a time in
// the chosen order; opens the reader on a tapped comic or on the one read last; subscribes, follows the
// author and opens the author's page.
//
// Opened with initWithGroupId (KXComicGroupReceiver) and pushed: from the reader's "JIgoMore", the home feed,
// the series grid and a user's works list.
#include "reader/H5ViewController.h"
#include "series/KXComicGroupView.h"
#include "uikit/BaseViewController.h"
#include "uikit/KXListPaging.h"
#include "uikit/KXScreenHandoff.h"

#include <QJsonArray>
#include <QList>
#include <memory>

class Button;
class JSComic;
class JSComicGroup;
class QLabel;

class KXComicGroupViewController : public BaseViewController,
                                   public KXComicGroupReceiver,
                                   public KXComicGroupViewDelegate,
                                   public KXComicGroupPageDataSource,
                                   public H5ViewControllerExitDelegate {
    Q_OBJECT
    Q_PROPERTY(qint64 group_id READ groupId)
  public:
    static constexpr int kPageSize = 10;
    static inline const QString kPageName = QStringLiteral("用户集");

    explicit KXComicGroupViewController(QObject* parent = nullptr);
    ~KXComicGroupViewController() override;

    void initWithGroupId(qint64 groupId) override { m_groupId = groupId; }
    void reloadGroupId(qint64 groupId);

    qint64 groupId() const { return m_groupId; }
    std::shared_ptr<JSComicGroup> groupInfo() const { return m_groupInfo; }
    QList<std::shared_ptr<JSComic>> comics() const { return m_comics; }
    bool ascend() const { return m_ascend; }
    // The full pages loaded (the next pull asks for the one after).
    int currentBottomPage() const { return m_paging.nextPage() - 1; }
    qint64 lastReadComicId() const { return m_lastReadComicId; }
    QString continueReadingTitle() const { return m_continueTitle; }
    KXComicGroupView* groupView();
    QLabel* barTitleLabel() const { return m_barTitle; }

    // KXComicGroupPageDataSource
    int numberOfComics() override { return int(m_comics.size()); }
    std::shared_ptr<JSComic> comicAtIndex(int index) override;
    // KXComicGroupViewDelegate
    void scrollViewDidScrollToPositionY(double y) override;
    void didTappedFollowButton() override;
    void didTappedAuthorAvatar() override;
    void didTapSortButton() override;
    void didSelectComicAtIndex(int index) override;
    void didPullToNextPage() override;
    void didPullToRefresh() override { reloadGroupId(m_groupId); }
    void didTapGroupFollowButton() override;
    void didTapContinuesReadingButton() override;
    // H5ViewControllerExitDelegate
    void controllerDidUpdateComic(H5ViewController* controller,
                                  const std::shared_ptr<JSComic>& comic) override;
    bool controllerRequestsExitBySender(H5ViewController* controller, QObject* sender,
                                        const QString& mode) override;

    void configAllComicBriefInfos(const QJsonArray& list);
    void scrollNavigationToPositionY(double y);
    void tapDismissBarButton();
    void tapShareBarButton();

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    void configGroupInfo(const std::shared_ptr<JSComicGroup>& group);
    void followStatusChanged(bool following, qint64 userId);
    void restoreNavigationBar();
    qint64 m_groupId = 0;
    std::shared_ptr<JSComicGroup> m_groupInfo;
    QList<std::shared_ptr<JSComic>> m_comics;
    QJsonArray m_allComicBriefInfos;
    qint64 m_lastReadComicId = 0;
    QString m_continueTitle;
    bool m_ascend = false;
    double m_positionY = 0;
    // Page replies of an older list (before a sort) are dropped.
    KXListPaging m_paging{kPageSize};
    KXComicGroupView* m_view = nullptr;
    Button* m_barDismiss = nullptr;
    Button* m_barShare = nullptr;
    QWidget* m_barTitleView = nullptr;
    QLabel* m_barTitle = nullptr;
};
