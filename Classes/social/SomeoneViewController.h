#pragma once
// Another user's page (also the signed-in user's own, when opened with their record): a header with
// avatar, decoration, nickname, sex, level, introduction, followers and the follow button, over a
// two-page pager: the user's works (UserWorksTableViewController) and the "Gene" table (ability
// chart, tags, star sign, blood type, sex, area). Opened with a user id (the record is fetched with
// User/user_info, again at each appearance until it arrives) or with a record (shown as given).
// Follow and unfollow go through User/follow and User/follow_remove; leaving the page with another
// follow state than it opened with posts "FollowStatusChangedNotification" once. The flow is in
// SomeoneViewController.cpp, the widgets in SomeoneViewControllerViews.cpp, the arithmetic in
// KXUserPageLayout.
#include "social/KXSocialNotifications.h"
#include "social/KXUserPageLayout.h"
#include "social/KXUserPageViews.h"
#include "social/UserWorksTableViewController.h"
#include "ui/ScrollView.h"
#include "ui/TableView.h"
#include "uikit/BaseViewController.h"
#include "uikit/KXScreenHandoff.h"

#include <QPointer>
#include <QStringList>
#include <memory>
#include <optional>

class ImageView;
class JSUserInfo;
class JSUserProfile;
class KXPlainButton;
class QLabel;

class SomeoneViewController : public BaseViewController,
                              public TableViewDataSource,
                              public TableViewDelegate,
                              public KXUserReceiver {
    Q_OBJECT
  public:
    static constexpr double kHeaderHeight = KXUserPageLayout::kHeaderHeight;
    static constexpr double kSegmentHeight = KXUserPageLayout::kSegmentHeight;

    explicit SomeoneViewController(QObject* parent = nullptr);

    // Inputs, before the page loads.
    void setUserId(qint64 userId) override { m_userId = userId; }
    void setUserInfo(std::shared_ptr<JSUserInfo> userInfo) { m_userInfo = std::move(userInfo); }
    void setIsModalIn(bool modal) { m_isModalIn = modal; }

    qint64 userId() const { return m_userId; }
    std::shared_ptr<JSUserInfo> userInfo() const { return m_userInfo; }
    int type() const { return m_type; }
    int followingStatus() const { return m_followingStatus; }
    QStringList someoneTags() const { return m_someoneTags; }
    double showLabelHeight() const { return m_showLabelHeight; }
    QStringList titles() const { return m_titles; }
    QStringList dataArray() const { return m_dataArray; }
    UserWorksTableViewController* worksTableViewController() const { return m_works; }
    TableView* infoTableView() const { return m_infoTable; }
    ScrollView* scrollView() const { return m_pager; }
    KXUserPageSegments* segmentedControl() const { return m_segments; }
    QLabel* authorName() const { return m_authorName; }
    QLabel* introlLabel() const { return m_intro; }
    ImageView* avatar() const { return m_avatar; }
    ImageView* avatarDecorate() const { return m_decorate; }
    ImageView* sexImageVIew() const { return m_sex; }
    KXPlainButton* levelButton() const { return m_level; }
    KXPlainButton* followNumButton() const { return m_followers; }
    KXPlainButton* followBtn() const { return m_follow; }

    void onBack();
    void onFollow();
    void getFollowersList();
    // The avatar, enlarged over the page, and back.
    void enlargedHead();
    void restore();
    void selectPage(int index);

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForHeaderInSection(TableView* tableView, int section) override;
    void scrollViewDidEndDecelerating(ScrollView* scrollView) override;
    void prepareForSegue(StoryboardSegue& segue, QObject* sender) override;

  protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

  private:
    std::shared_ptr<JSUserProfile> userProfile() const;
    qint64 shownUserId() const;
    void judgeIsLoginUser();
    void buildHeader();
    void layoutHeader();
    void initDataArray();
    void getUserInfo();
    void initUserView();
    void checkFollowButtonStatus();
    void updateFollowCount(qint64 count);
    void changeFollowCount(int delta);
    void initWorksTableViewController();
    void getMyAvatarDecorate();
    // The tags shown (the signed-in profile's on the own page), and the row's height for them.
    void rebuildTags();
    void collectTags();
    // The follow state last told to other screens (at first the one the page opened with), and
    // whether the page has been left: a follow answered after that tells its change itself.
    struct FollowReport {
        int told = -1;
        bool left = false;
    };
    static void reportFollowChange(const std::shared_ptr<JSUserInfo>& record, FollowReport& report);
    void checkFollowChange();
    void follow(bool follow);

    std::shared_ptr<JSUserInfo> m_userInfo;
    qint64 m_userId = 0;
    bool m_isModalIn = false;
    int m_type = 0;
    int m_followingStatus = -1;
    double m_showLabelHeight = 44;
    QStringList m_someoneTags;
    QStringList m_titles;
    QStringList m_dataArray;
    bool m_pagerReady = false;
    bool m_appearedBefore = false;
    std::shared_ptr<FollowReport> m_followReport = std::make_shared<FollowReport>();

    QWidget* m_container = nullptr;
    KXPlainButton* m_back = nullptr;
    ImageView* m_avatar = nullptr;
    ImageView* m_decorate = nullptr;
    QLabel* m_authorName = nullptr;
    ImageView* m_sex = nullptr;
    QLabel* m_intro = nullptr;
    KXPlainButton* m_level = nullptr;
    KXPlainButton* m_followers = nullptr;
    KXPlainButton* m_follow = nullptr;
    KXUserPageSegments* m_segments = nullptr;
    ScrollView* m_pager = nullptr;
    TableView* m_infoTable = nullptr;
    QPointer<UserWorksTableViewController> m_works;
    QPointer<QWidget> m_enlargeBackdrop;
    QPointer<ImageView> m_enlargeImage;
};
