#pragma once
// The page of one drawing topic: a header (cover, name, counters, follow button and summary; the
// topic's material packages when it has some; the "Hotest" / "Latest" bar) over the topic's hot and
// latest comics in two browse feeds side by side. Header and feeds sit in one vertical scroll view
// that follows the feeds, so scrolling a feed up collapses the header up to its bar; that scroll
// view's pull-down reloads both feeds. The topic itself comes with every comic page the server
// sends; the later reply wins.
#include "discovery/KXTopicDetailHeaderView.h"
#include "discovery/KXTopicViews.h"
#include "feeds/KXBrowseViewController.h"
#include "social/KXShareManager.h"
#include "store/JSCloudPackage.h"
#include "store/JSDrawTopic.h"
#include "ui/ScrollView.h"
#include "uikit/BaseViewController.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/SubSegmentedControl.h"

#include <QPointer>

class Button;
class KXPopupView;
class RefreshControl;

class KXTopicDetailController : public BaseViewController,
                                public KXTopicReceiver,
                                public KXBrowseViewControllerDataSource,
                                public KXBrowseViewControllerScrollDelegate,
                                public KXTopicDetailHeaderViewDelegate,
                                public KXTopicDetailHeaderInfoViewDelegate,
                                public KXTopicDetailHeaderPackageViewDelegate,
                                public KXTopicDetailBodyViewDelegate,
                                public KXShareManagerProtocol,
                                public ScrollViewDelegate {
    Q_OBJECT
    // Read by the screens that open the page by id.
    Q_PROPERTY(qint64 topic_id READ topicId)
  public:
    static constexpr int kPageSize = 20;
    explicit KXTopicDetailController(QObject* parent = nullptr);

    void initWithTopicId(qint64 topicId) override { m_topicId = topicId; }
    void initWithTopic(const std::shared_ptr<JSDrawTopic>& topic);
    qint64 topicId() const { return m_topicId; }
    std::shared_ptr<JSDrawTopic> topic() const { return m_topic; }
    void setTopic(const std::shared_ptr<JSDrawTopic>& topic);
    const QList<std::shared_ptr<JSCloudPackage>>& packages() const { return m_packages; }

    KXBrowseViewController* hotBrowseViewController() const { return m_hot; }
    KXBrowseViewController* newsBrowseViewController() const { return m_news; }
    ScrollView* mainScrollView() const { return m_main; }
    RefreshControl* mainRefreshControl() const { return m_refresh; }
    KXTopicDetailHeaderView* headerView() const { return m_header; }
    KXTopicDetailHeaderInfoView* infoView() const { return m_header ? m_header->headerInfoView() : nullptr; }
    SubSegmentedControl* headerSegmentedControl() const {
        return m_header ? m_header->headerSegmentedControl() : nullptr;
    }
    KXTopicDetailBodyView* bodyView() const { return m_body; }

    // Page 1 of one feed: 0 the hot comics, 1 the latest.
    void refreshDrawTopicsAtIndex(int index);
    void segmentedControlChangedValueToIndex(int index) override;
    void didScrolledToPageIndex(int index) override;
    void didTappedFollowButtonInHeaderInfo(KXTopicDetailHeaderInfoView* view) override;
    void headerPackageViewDidTappedButtonAtIndex(KXTopicDetailHeaderPackageView* view, int index) override;
    void dismissCurrentViewController();
    // The bottom bar: behind the sign-in gate, a chooser between adding an own comic and a new one.
    Button* addButton() const { return m_addButton; }
    KXPopupView* popupView() const { return m_popupView; }
    void didTappedAddButton();
    void didTappedAddComicButton();
    void didTappedCreateComicButton();

    // Share: the panel (made once), then the chosen platform with the topic's name, summary, cover and page.
    void tapShare();
    KXPopupView* sharePopView() const { return m_sharePopView; }
    void managerWillShare(int shareType) override;

    void
    browseViewControllerDidPullToReloadData(KXBrowseViewController* feed,
                                            KXBrowseViewControllerDataSource::Completion completion) override;
    void
    browseViewControllerDidPullToNextPage(KXBrowseViewController* feed, qint64 page,
                                          KXBrowseViewControllerDataSource::Completion completion) override;
    // The feeds move the header; a feed let go far enough down reloads the page.
    void browseScrollViewDidScrollToPosition(ScrollView* scrollView, const QPointF& offset) override;
    void browseScrollViewDidEndDraggingToPositionY(ScrollView* scrollView, double y) override;
    // The main scroll view stops at the segment bar; a status-bar tap takes the feeds up too.
    void scrollViewDidScroll(ScrollView* scrollView) override;
    bool scrollViewShouldScrollToTop(ScrollView* scrollView) override;

  protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

  private:
    KXBrowseViewController* makeFeed();
    void buildFooter();
    void layoutPage();
    void reloadBothFeeds();

    qint64 m_topicId = 0;
    std::shared_ptr<JSDrawTopic> m_topic;
    QList<std::shared_ptr<JSCloudPackage>> m_packages;
    ScrollView* m_main = nullptr;
    RefreshControl* m_refresh = nullptr;
    KXTopicDetailHeaderView* m_header = nullptr;
    KXBrowseViewController* m_hot = nullptr;
    KXBrowseViewController* m_news = nullptr;
    KXTopicDetailBodyView* m_body = nullptr;
    QWidget* m_footer = nullptr;
    Button* m_addButton = nullptr;
    QPointer<KXPopupView> m_popupView;
    KXShareManager* m_shareManager = nullptr;
    QPointer<KXPopupView> m_sharePopView;
};
