#pragma once
// The drawing-topic list of the Square tab: banner cards with name, views, works and a follow button,
// ten a page, refreshed by pulling down and extended by pulling up. A tap opens the topic's page; the
// segue "TopicDetail" (performed by no control) hands the topic it is sent to the older topic page.
#include "store/JSDrawTopic.h"
#include "ui/ImageView.h"
#include "ui/RefreshControl.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "uikit/BaseViewController.h"
#include "uikit/KXListPaging.h"

#include <QLabel>
#include <memory>

class KXPlainButton;

class KXDrawTopicTableViewCell : public TableViewCell {
    Q_OBJECT
  public:
    explicit KXDrawTopicTableViewCell(QWidget* parent = nullptr);
    void fillCellWith(const JSDrawTopic& topic);
    QLabel* titleLabel() const { return m_title; }
    QLabel* viewsLabel() const { return m_views; }
    QLabel* productsLabel() const { return m_products; }
    ImageView* bannerIcon() const { return m_banner; }
    KXPlainButton* followBtn() const { return m_follow; }

  protected:
    void layoutSubviews() override;

  private:
    QWidget* m_card;
    QLabel* m_title;
    QLabel* m_views;
    QLabel* m_products;
    ImageView* m_banner;
    KXPlainButton* m_follow;
};

class KXDrawTopicTableViewController : public BaseViewController,
                                       public TableViewDataSource,
                                       public TableViewDelegate {
    Q_OBJECT
  public:
    explicit KXDrawTopicTableViewController(QObject* parent = nullptr);
    TableView* tableView() const { return m_table; }
    const QList<std::shared_ptr<JSDrawTopic>>& topics() const { return m_topics; }
    // The page the next pull asks for.
    int page() const { return m_paging.nextPage(); }
    bool isAll() const { return m_paging.isAll(); }
    LoadMoreControl* footer() const { return m_footer; }

    // The header's and the footer's actions.
    void refresh();
    void loadMore();
    // The follow button of a row.
    void tapFollow(int row);

    int numberOfRowsInSection(TableView*, int) override { return int(m_topics.size()); }
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void prepareForSegue(StoryboardSegue& segue, QObject* sender) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    void getDrawTopicList(bool reload);
    void setFollowed(qint64 topicId, bool followed);

    QList<std::shared_ptr<JSDrawTopic>> m_topics;
    KXListPaging m_paging{10};
    TableView* m_table = nullptr;
    RefreshControl* m_header = nullptr;
    LoadMoreControl* m_footer = nullptr;
};
