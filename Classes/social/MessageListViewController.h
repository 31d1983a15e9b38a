#pragma once
// The message centre: the seven message categories in two sections, each row with its icon, its
// title and its unread badge; a tap opens the category's list ("MessageSegue", which hands the
// category and the row's title on). The counts come from the server once, when the screen loads,
// and the rows are rebuilt each time the screen is about to appear, so a category read in its list
// shows its new count on return. The Me tab opens it ("MessageListSegue") for a signed-in user.
#include "ui/IndexPath.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "uikit/BaseViewController.h"

#include <QList>
#include <QStringList>
#include <optional>

class ImageView;
class KXUnreadBadge;
class QLabel;

class KXMessageListCell : public TableViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXMessageListCell");

    explicit KXMessageListCell(QWidget* parent = nullptr);
    ImageView* msgImageView();
    QLabel* msgTitleView();
    KXUnreadBadge* msgUnreadBadge();
    void setUnreadCount(int count);

  protected:
    void layoutSubviews() override;

  private:
    void placeBadge();
    ImageView* m_icon = nullptr;
    QLabel* m_title = nullptr;
    KXUnreadBadge* m_badge = nullptr;
};

class MessageListViewController : public BaseViewController,
                                  public TableViewDataSource,
                                  public TableViewDelegate {
    Q_OBJECT
  public:
    static constexpr double kRowHeight = 57;

    explicit MessageListViewController(QObject* parent = nullptr);

    TableView* myTableView() const { return m_table; }
    QList<QStringList> titles() const { return m_titles; }
    QList<QStringList> images() const { return m_images; }
    QList<QList<int>> types() const { return m_types; }
    std::optional<IndexPath> selectedIndexPath() const { return m_selected; }
    // The category (1 to 7) of a row, 0 outside the table.
    int categoryAt(const IndexPath& indexPath) const;

    int numberOfSectionsInTableView(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForHeaderInSection(TableView* tableView, int section) override;
    double heightForFooterInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void prepareForSegue(StoryboardSegue& segue, QObject* sender) override;

  protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

  private:
    void rebuildRows();

    TableView* m_table = nullptr;
    QList<QStringList> m_titles;
    QList<QStringList> m_images;
    QList<QList<int>> m_types;
    std::optional<IndexPath> m_selected;
};
