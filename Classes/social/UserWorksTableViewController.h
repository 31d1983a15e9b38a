#pragma once
// One user's works on their page: the user's series (rows with a series badge, first) and published
// comics, ten comics a page from Comic/user_comics. A comic row opens the reader through the outer
// page's "showMangaScreen" (the outer page reads selectedModel); a series row pushes the public
// series page on the outer page's navigation controller. The end of the list is a page of fewer
// than ten comics; the next pull-up then says "That's all." once and asks for nothing more. A reply
// with neither comics nor series leaves every row, the series rows too, and the page counter as
// they were.
#include "ui/RefreshControl.h"
#include "ui/TableView.h"
#include "uikit/BaseViewController.h"
#include "uikit/KXListPaging.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <memory>
#include <optional>

class JSComic;

class UserWorksTableViewController : public ViewController,
                                     public TableViewDataSource,
                                     public TableViewDelegate {
    Q_OBJECT
  public:
    static constexpr int kPageSize = 10;
    static constexpr double kRowHeight = 80;

    explicit UserWorksTableViewController(QObject* parent = nullptr);

    void setOuterVC(ViewController* outer) { m_outer = outer; }
    ViewController* outerVC() const { return m_outer; }
    qint64 userID() const { return m_userID; }
    TableView* tableView();
    const std::optional<QList<QJsonObject>>& comics() const { return m_comics; }
    QList<QJsonObject> groups() const { return m_groups; }
    std::shared_ptr<JSComic> selectedModel() const { return m_selectedModel; }
    const KXListPaging& paging() const { return m_paging; }
    LoadMoreControl* loadMoreFooter() const { return m_loadMore; }
    RefreshControl* refreshHeader() const { return m_refresh; }

    void startWithUserID(qint64 userId);
    void refresh();
    void loadUserComicList(bool refresh);
    // The end of the table came into view.
    void reachedEnd();
    void jumpToReadManga();

    int numberOfSectionsInTableView(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    QString titleForHeaderInSection(TableView* tableView, int section) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForHeaderInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;

  private:
    bool isSeriesSection(int section) const { return section == 0 && !m_groups.isEmpty(); }

    QPointer<ViewController> m_outer;
    qint64 m_userID = 0;
    std::optional<QList<QJsonObject>> m_comics;
    QList<QJsonObject> m_groups;
    std::shared_ptr<JSComic> m_selectedModel;
    KXListPaging m_paging{kPageSize};
    bool m_tapInHand = false;
    TableView* m_table = nullptr;
    QPointer<RefreshControl> m_refresh;
    QPointer<LoadMoreControl> m_loadMore;
};
