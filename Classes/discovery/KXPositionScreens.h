#pragma once
// The lists of one home position: its comic special (KXTopicComicViewController: a banner over one
// row per comic, paged while a page holds more than 5) and its activities (KXTopicActivityViewController:
// banner rows, paged while a page holds more than 7, each opening its article). Both go back to the
// root of the navigation stack.
#include "store/JSComic.h"
#include "store/JSTopicActivityModel.h"
#include "ui/ImageView.h"
#include "ui/RefreshControl.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "uikit/BaseViewController.h"
#include "uikit/KXListPaging.h"
#include "uikit/KXScreenHandoff.h"

#include <QLabel>
#include <memory>

class KXTopicComicCell : public TableViewCell {
    Q_OBJECT
  public:
    explicit KXTopicComicCell(QWidget* parent = nullptr);
    void fillCellWith(const JSComic& comic);
    ImageView* iconView() const { return m_icon; }
    QLabel* bookName() const { return m_book; }
    QLabel* author() const { return m_author; }
    QLabel* createdTime() const { return m_time; }

  protected:
    void layoutSubviews() override;

  private:
    ImageView* m_icon;
    QLabel* m_book;
    QLabel* m_author;
    QLabel* m_time;
};

class KXTopicActivityCell : public TableViewCell {
    Q_OBJECT
  public:
    explicit KXTopicActivityCell(QWidget* parent = nullptr);
    ImageView* iconView() const { return m_icon; }

  protected:
    void layoutSubviews() override;

  private:
    ImageView* m_icon;
};

// The shared frame: a table with pull-down and end-of-list controls, the position, the back button.
class KXPositionListController : public BaseViewController,
                                 public TableViewDataSource,
                                 public TableViewDelegate,
                                 public KXPositionReceiver {
    Q_OBJECT
  public:
    explicit KXPositionListController(QObject* parent = nullptr);
    void setCategoryID(const QString& categoryId) override { m_positionId = categoryId; }
    QString positionId() const { return m_positionId; }
    TableView* tableView() const { return m_table; }
    // The page the next pull asks for.
    int page() const { return m_paging.nextPage(); }
    bool isAll() const { return m_paging.isAll(); }
    // Whether the end-of-list control is on.
    bool pagingShown() const;
    void refresh();
    void loadMore();

  protected:
    void loadView() override;
    void viewDidLoad() override;
    // Sends the request's page (page 1 of a refresh replaces the rows).
    virtual void downloadData(const KXListPaging::Request& request) = 0;
    // A reply: false when a later request superseded it (drop it). Otherwise both controls stop and,
    // with a count (a success), the paging rule applies: more than `threshold` items go on.
    bool finishPage(const KXListPaging::Request& request, std::optional<qsizetype> count, int threshold);
    QString m_positionId;
    KXListPaging m_paging{20};
    TableView* m_table = nullptr;
    RefreshControl* m_refresh = nullptr;
    LoadMoreControl* m_more = nullptr;
};

class KXTopicComicViewController : public KXPositionListController, public KXPositionBannerReceiver {
    Q_OBJECT
  public:
    explicit KXTopicComicViewController(QObject* parent = nullptr);
    // The position's banner (the header picture).
    void setBanner(const QString& banner) override { m_banner = banner; }
    QString banner() const { return m_banner; }
    const QList<std::shared_ptr<JSComic>>& comics() const { return m_comics; }

    int numberOfRowsInSection(TableView*, int) override { return int(m_comics.size()); }
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView*, const IndexPath&) override { return 80; }
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

  protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void downloadData(const KXListPaging::Request& request) override;

  private:
    QString m_banner;
    QList<std::shared_ptr<JSComic>> m_comics;
};

class KXTopicActivityViewController : public KXPositionListController {
    Q_OBJECT
  public:
    explicit KXTopicActivityViewController(QObject* parent = nullptr);
    const QList<std::shared_ptr<JSTopicActivityModel>>& activities() const { return m_items; }

    int numberOfRowsInSection(TableView*, int) override { return int(m_items.size()); }
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath&) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

  protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void downloadData(const KXListPaging::Request& request) override;

  private:
    QList<std::shared_ptr<JSTopicActivityModel>> m_items;
};
