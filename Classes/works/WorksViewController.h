#pragma once
// The works list: a "Draft" page of the comics not published and a "Published" page of the series and
// the published comics outside them, both read from the object store after the user's comics
// ("user_comics", 100 a page, the drafts' offset leaving out those only on this device) are merged in.
// Rows are swiped to delete a draft, unpublish a published comic or delete a series.
#include "ui/TableView.h"
#include "uikit/BaseViewController.h"

#include <memory>

class Button;
class KXComic;
class KXGroup;

class WorksViewController : public BaseViewController, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
  public:
    static constexpr int kPageSize = 100;
    explicit WorksViewController(QObject* parent = nullptr);

    TableView* draftTable() const { return m_draftTable; }
    TableView* publishedTable() const { return m_publishedTable; }
    int selectedPage() const { return m_page; }
    void selectPage(int page);
    const QList<std::shared_ptr<KXComic>>& draftComics() const { return m_draftComics; }
    const QList<std::shared_ptr<KXComic>>& publishedComics() const { return m_publishedComics; }
    const QList<std::shared_ptr<KXGroup>>& groups() const { return m_groups; }
    qint64 countOfOnlyInLocal() const { return m_countOfOnlyInLocal; }
    bool draftAllLoaded() const { return m_draftAll; }
    bool publishedAllLoaded() const { return m_publishedAll; }

    void fetchDraftDataLocal(bool afterServer);
    void fetchPublishDataLocal(bool afterServer);
    void loadUserDraftComicList(bool refresh);
    void loadUserPublishedComicList(bool refresh);
    void deleteComicWithIndexPath(const IndexPath& indexPath);
    void unpublishComicWithIndexPath(const IndexPath& indexPath);
    void deleteGroupWithIndexPath(const IndexPath& indexPath);

    // Tables.
    int numberOfSectionsInTableView(TableView* table) override;
    int numberOfRowsInSection(TableView* table, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* table, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* table, const IndexPath& indexPath) override;
    bool canEditRowAtIndexPath(TableView* table, const IndexPath& indexPath) override;
    QString titleForDeleteConfirmationButtonForRowAtIndexPath(TableView* table,
                                                              const IndexPath& indexPath) override;
    void commitDeleteForRowAtIndexPath(TableView* table, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* table, const IndexPath& indexPath) override;
    void prepareForSegue(StoryboardSegue& segue, QObject* sender) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

  private:
    bool hasSeriesSection() const { return !m_groups.isEmpty(); }
    bool isSeriesRow(const IndexPath& indexPath) const {
        return hasSeriesSection() && indexPath.section == 0;
    }
    void replaceSeries(const QJsonArray& list);
    void layoutPages();

    TableView* m_draftTable = nullptr;
    TableView* m_publishedTable = nullptr;
    QList<Button*> m_segments;
    int m_page = 0;
    QList<std::shared_ptr<KXComic>> m_draftComics;
    QList<std::shared_ptr<KXComic>> m_publishedComics;
    QList<std::shared_ptr<KXGroup>> m_groups;
    qint64 m_countOfOnlyInLocal = 0;
    bool m_draftInFlight = false;
    bool m_publishedInFlight = false;
    bool m_draftAll = false;
    bool m_publishedAll = false;
    std::shared_ptr<KXComic> m_editedComic;
};
