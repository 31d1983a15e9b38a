#pragma once
// The page of one drawing topic: its header (cover, name, counters, follow button, summary), the
// "Hotest" / "Latest" bar and the topic's hot and latest comics in two browse feeds side by side. The
// topic itself comes with every comic page the server sends; the later reply wins.
#include "discovery/KXTopicViews.h"
#include "feeds/KXBrowseViewController.h"
#include "store/JSDrawTopic.h"
#include "uikit/BaseViewController.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/SubSegmentedControl.h"

#include <QPointer>

class Button;
class KXPopupView;

class KXTopicDetailController : public BaseViewController,
                                public KXTopicReceiver,
                                public KXBrowseViewControllerDataSource,
                                public KXTopicDetailHeaderInfoViewDelegate,
                                public KXTopicDetailBodyViewDelegate {
    Q_OBJECT
    // Read by the screens that open the page by id.
    Q_PROPERTY(qint64 topic_id READ topicId)
  public:
    static constexpr int kPageSize = 20;
    static constexpr int kSegmentBarHeight = 41;
    static constexpr int kFooterHeight = 50;
    explicit KXTopicDetailController(QObject* parent = nullptr);

    void initWithTopicId(qint64 topicId) override { m_topicId = topicId; }
    void initWithTopic(const std::shared_ptr<JSDrawTopic>& topic);
    qint64 topicId() const { return m_topicId; }
    std::shared_ptr<JSDrawTopic> topic() const { return m_topic; }
    void setTopic(const std::shared_ptr<JSDrawTopic>& topic);

    KXBrowseViewController* hotBrowseViewController() const { return m_hot; }
    KXBrowseViewController* newsBrowseViewController() const { return m_news; }
    KXTopicDetailHeaderInfoView* infoView() const { return m_info; }
    SubSegmentedControl* headerSegmentedControl() const { return m_segmented; }
    KXTopicDetailBodyView* bodyView() const { return m_body; }

    // Page 1 of one feed: 0 the hot comics, 1 the latest.
    void refreshDrawTopicsAtIndex(int index);
    void segmentedControlChangedValueToIndex(int index);
    void didScrolledToPageIndex(int index) override;
    void didTappedFollowButtonInHeaderInfo(KXTopicDetailHeaderInfoView* view) override;
    void dismissCurrentViewController();
    // The bottom bar: behind the sign-in gate, a chooser between adding an own comic and a new one.
    Button* addButton() const { return m_addButton; }
    KXPopupView* popupView() const { return m_popupView; }
    void didTappedAddButton();
    void didTappedAddComicButton();
    void didTappedCreateComicButton();

    void
    browseViewControllerDidPullToReloadData(KXBrowseViewController* feed,
                                            KXBrowseViewControllerDataSource::Completion completion) override;
    void
    browseViewControllerDidPullToNextPage(KXBrowseViewController* feed,
                                          KXBrowseViewControllerDataSource::Completion completion) override;

  protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

  private:
    KXBrowseViewController* makeFeed();
    void layoutPage();

    qint64 m_topicId = 0;
    std::shared_ptr<JSDrawTopic> m_topic;
    KXBrowseViewController* m_hot = nullptr;
    KXBrowseViewController* m_news = nullptr;
    KXTopicDetailHeaderInfoView* m_info = nullptr;
    QPointer<SubSegmentedControl> m_segmented;
    KXTopicDetailBodyView* m_body = nullptr;
    QWidget* m_footer = nullptr;
    Button* m_addButton = nullptr;
    QPointer<KXPopupView> m_popupView;
};
