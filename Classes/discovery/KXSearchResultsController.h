#pragma once
// Search of comics and users. Before a search the comic segment lists the server's hot keywords and
// the user segment its recommended users; after one each segment lists its results, comics page by
// page (the hot keywords stay under a keyword that found no comic; users found for none leave the user
// segment empty, so no recommended user passes for a result). A new keyword starts paging again; a
// reply to an older keyword is dropped; the end of the comic results is told once ("That's all.").
#include "discovery/KXDiscoveryLogic.h"
#include "store/JSComic.h"
#include "store/JSKeyWord.h"
#include "store/JSRecommendUserModel.h"
#include "ui/RefreshControl.h"
#include "ui/SearchBar.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "uikit/BaseViewController.h"
#include "uikit/KXListPaging.h"
#include "uikit/KXScreenHandoff.h"

#include <QJsonObject>
#include <QPointer>
#include <memory>

class KXPlainButton;

// The row of the first three hot keywords: "<n>.<keyword>" in the brand colour.
class KXSamleUseCell : public TableViewCell {
    Q_OBJECT
  public:
    explicit KXSamleUseCell(QWidget* parent = nullptr);
    void fillCellwithModel(const QStringList& keywords, qint64 index);
};

class KXSearchResultsController : public BaseViewController,
                                  public TableViewDataSource,
                                  public TableViewDelegate,
                                  public SearchBarDelegate,
                                  public KXSearchListTypeReceiver {
    Q_OBJECT
  public:
    explicit KXSearchResultsController(QObject* parent = nullptr);
    // The followers list asks for users; the screen still opens on comics, and every request takes
    // its list from the segment on show (the property "listType" holds the latest).
    void setListType(const QString& listType) override { setProperty("listType", listType); }

    SearchBar* searchBar() const { return m_searchBar; }
    TableView* tableView() const { return m_table; }
    int selectedSegment() const { return m_segment; }
    void selectSegment(int index);
    QString keyWord() const { return m_keyWord; }
    const QList<std::shared_ptr<JSComic>>& comicResults() const { return m_comics; }
    const QList<QJsonObject>& userResults() const { return m_users; }
    const QStringList& hotKeywords() const { return m_hotKeywords; }
    // The comic page the next pull asks for.
    int loadedPage() const { return m_paging.nextPage(); }
    bool isAll() const { return m_paging.isAll(); }

    // A keyword from the bar or the list; empty keywords send nothing.
    void searchFromBar(const QString& text);
    // The infinite-scroll handler.
    void loadNextPage();

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView*, const IndexPath&) override {
        return m_comics.isEmpty() ? 60 : 80;
    }
    double heightForHeaderInSection(TableView*, int) override { return 44; }
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void searchBarTextDidBeginEditing(SearchBar* bar) override;
    void searchBarSearchButtonClicked(SearchBar* bar) override;
    void searchBarCancelButtonClicked(SearchBar* bar) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

  private:
    enum class RowKind { Comics, Users, Keywords, Recommended, None };
    RowKind rowKind() const;
    void startKeyword(const QString& keyword);
    // Sends the current segment's request; false when nothing went out.
    bool search();

    QPointer<SearchBar> m_searchBar;
    TableView* m_table = nullptr;
    LoadMoreControl* m_more = nullptr;
    int m_segment = 0;
    QString m_keyWord;
    QList<std::shared_ptr<JSComic>> m_comics;
    QList<QJsonObject> m_users;
    QStringList m_hotKeywords;
    QList<std::shared_ptr<JSRecommendUserModel>> m_hotUsers;
    // The comic pages of the keyword; its serial also drops a user search's late reply.
    KXListPaging m_paging{KXDiscoveryLogic::kPageSize};
    bool m_isSearching = false;
};
