#pragma once
// The followers of a user (type 1, User/my_fans) or the users a user follows (any other type,
// User/follow_list), fifteen a page. A row opens that user's page ("SomeoneSegue"): a following
// row by the followed user's id. The rows stay until a reply replaces them, so a refresh never
// leaves the table asking for rows that are gone; paging is KXListPaging's (a failed refresh keeps
// the counter, a refresh drops a page still on its way); the end of the list (a page of fewer than
// fifteen) is told once with "That's all.".
#include "ui/RefreshControl.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "uikit/BaseViewController.h"
#include "uikit/KXListPaging.h"
#include "uikit/KXScreenHandoff.h"

#include <QPointer>
#include <memory>
#include <optional>

class JSUserInfo;

class QAbstractButton;
class QLabel;

// The works / following / followers counter strip; the screen that lays it out fills and wires it.
class SocialCell : public TableViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("SocialCell");
    explicit SocialCell(QWidget* parent = nullptr);

    QLabel* worksLabel() const { return m_counts[0]; }
    QLabel* followingLabel() const { return m_counts[1]; }
    QLabel* followersLabel() const { return m_counts[2]; }
    QLabel* staticWorksLabel() const { return m_captions[0]; }
    QLabel* staticFollowingLabel() const { return m_captions[1]; }
    QLabel* staticFollowersLabel() const { return m_captions[2]; }
    QAbstractButton* worksBtn() const { return m_buttons[0]; }
    QAbstractButton* followingBtn() const { return m_buttons[1]; }
    QAbstractButton* followerBtn() const { return m_buttons[2]; }

  protected:
    void layoutSubviews() override;

  private:
    QLabel* m_counts[3];
    QLabel* m_captions[3];
    QAbstractButton* m_buttons[3];
};

class FollowListViewController : public BaseViewController,
                                 public TableViewDataSource,
                                 public TableViewDelegate,
                                 public KXFollowListReceiver {
    Q_OBJECT
  public:
    static constexpr int kPageSize = 15;
    static constexpr double kRowHeight = 60;
    static constexpr int kNoFollowersTag = 12;
    static constexpr int kNotFollowingTag = 11;

    explicit FollowListViewController(QObject* parent = nullptr);

    int type() const { return m_type; }
    void setType(int type) override { m_type = type; }
    std::optional<qint64> userID() const { return m_userID; }
    void setUserID(std::optional<qint64> userId) override { m_userID = userId; }
    const std::optional<QList<std::shared_ptr<JSUserInfo>>>& data() const { return m_data; }
    const KXListPaging& paging() const { return m_paging; }
    TableView* tableView() const { return m_table; }
    LoadMoreControl* loadMoreFooter() const { return m_loadMore; }
    bool isFooterHidden() const { return m_footerHidden; }

    void refresh();
    void loadFollowList(bool reset);
    void reachedEnd();
    void onBack();
    void onSearch();

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForHeaderInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didEndDisplayingCell(TableView* tableView, TableViewCell* cell, const IndexPath& indexPath) override;
    void prepareForSegue(StoryboardSegue& segue, QObject* sender) override;

  protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    std::optional<qint64> rowUserId(int row) const;

    int m_type = 0;
    std::optional<qint64> m_userID;
    std::optional<QList<std::shared_ptr<JSUserInfo>>> m_data;
    KXListPaging m_paging{kPageSize};
    std::optional<qint64> m_segueUserId;
    bool m_footerHidden = false;
    TableView* m_table = nullptr;
    QPointer<RefreshControl> m_refresh;
    QPointer<LoadMoreControl> m_loadMore;
};
