#pragma once
// The older page of one drawing topic: a header with the topic's banner, "#name#", view and work counts,
// follow button and introduction, "Show Onepage" to add a comic to the topic, the "Hotest" / "Latest" bar
// over the topic's two older comic feeds side by side, and a share button. It is reached by the segue
// "TopicDetail" (the topic list hands over the topic it is sent); each feed page with comics brings a
// fresh copy of the topic, which refreshes the header and shows the follow button.
#include "discovery/KXTopicDetailViewParts.h"
#include "discovery/KXTopicViews.h"
#include "feeds/BrowseTableViewController.h"
#include "social/KXShareManager.h"
#include "store/JSDrawTopic.h"
#include "uikit/BaseViewController.h"
#include "uikit/SubSegmentedControl.h"

#include <QPointer>
#include <memory>

class KXPopupView;

// A screen that shows a whole drawing topic (the older topic page).
class KXDrawTopicReceiver {
  public:
    static constexpr const char* kValue = "drawing topic";
    virtual ~KXDrawTopicReceiver() = default;
    virtual void setTopic(const std::shared_ptr<JSDrawTopic>& topic) = 0;
};

// The sender of the "TopicDetail" segue: the topic to show.
class KXTopicSegueSender : public QObject {
    Q_OBJECT
  public:
    explicit KXTopicSegueSender(std::shared_ptr<JSDrawTopic> topic, QObject* parent = nullptr)
        : QObject(parent), m_topic(std::move(topic)) {}
    std::shared_ptr<JSDrawTopic> topic() const { return m_topic; }

  private:
    std::shared_ptr<JSDrawTopic> m_topic;
};

class KXTopicDetailViewController : public BaseViewController,
                                    public KXDrawTopicReceiver,
                                    public KXTopicRefreshDelegate,
                                    public KXTopicDetailBodyViewDelegate,
                                    public KXShareManagerProtocol {
    Q_OBJECT
  public:
    static constexpr int kFinishComicTag = 1000;
    static constexpr int kNewComicTag = 1001;
    static inline const QString kPageName = QStringLiteral("画题详情");
    static inline const QString kAddPageIdentifier = QStringLiteral("AddTopicPageAfterLogin");

    explicit KXTopicDetailViewController(QObject* parent = nullptr);
    ~KXTopicDetailViewController() override;

    // Set before the view loads.
    void setTopic(const std::shared_ptr<JSDrawTopic>& topic) override { m_topic = topic; }
    std::shared_ptr<JSDrawTopic> topic() const { return m_topic; }

    KXTopicDetailViewHeader* header() const { return m_header; }
    SubSegmentedControl* segmentedControl() const { return m_segmentedControl; }
    // The pager of the two feeds; made on the first appearance of a page with a topic.
    KXTopicDetailBodyView* scrollView() const { return m_scrollView; }
    BrowseTableViewController* newstVC() const { return m_newstVC; }
    BrowseTableViewController* latestVC() const { return m_latestVC; }
    int selectedIndex() const { return m_selectedIndex; }
    KXPopupView* popView() const { return m_popView; }
    QList<Button*> buttonArray() const { return m_buttonArray; }
    KXShareManager* shareManager() const { return m_shareManager; }
    KXPopupView* sharePopView() const { return m_sharePopView; }

    // The header from a topic (its follow button hidden and restyled from the page's topic).
    void setSubViewDetail(const JSDrawTopic& topic);
    void setFollowButton();
    void refreshDetailTopic(const std::shared_ptr<JSDrawTopic>& topic) override;

    // The bar's index change, and the pager's report at the end of a drag.
    void segmentedControlChangedValue(int index);
    void didScrolledToPageIndex(int index) override;

    void onFollowTopic();
    void tapAddPageBtn();
    void judgeLoginAndAddShowPage(const QString& identifier);
    void gotoViewControllerWith(const QString& identifier);
    void onCreate(int tag);
    void prepareForSegue(StoryboardSegue& segue, QObject* sender) override;

    void onBack();
    void tapShare();
    void managerWillShare(int shareType) override;

  protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    void setupNavigationBar();
    void setSegementedControl();
    void setScrollView();
    BrowseTableViewController* makeFeed(const QString& type);
    void attachFeed(BrowseTableViewController* feed);
    void takeScrollsToTop();
    void followTopic(bool follow);
    void layoutPage();

    std::shared_ptr<JSDrawTopic> m_topic;
    KXTopicDetailViewHeader* m_header = nullptr;
    QWidget* m_segmentStrip = nullptr;
    SubSegmentedControl* m_segmentedControl = nullptr;
    KXTopicDetailBodyView* m_scrollView = nullptr;
    BrowseTableViewController* m_newstVC = nullptr;
    BrowseTableViewController* m_latestVC = nullptr;
    int m_selectedIndex = 0;
    QList<Button*> m_buttonArray;
    QPointer<KXPopupView> m_popView;
    KXShareManager* m_shareManager = nullptr;
    QPointer<KXPopupView> m_sharePopView;
};
