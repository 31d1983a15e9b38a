#pragma once
// One list screen, two modes chosen before it loads: add mode (0) lists the user's published comics in no
// series, to tick and move into the series with Done; sort mode (3) lists the series' comics, highest number
// first, to drag by their "≡" mark (the rows' handle) into a new order sent with Done. Both lists come from
// "user_comics" through the object store.
#include "ui/TableView.h"
#include "uikit/BaseViewController.h"
#include "uikit/KXListPaging.h"

#include <QList>
#include <QPointer>
#include <memory>

class KXComic;
class LoadMoreControl;

class GroupTableViewController : public BaseViewController,
                                 public TableViewDataSource,
                                 public TableViewDelegate {
    Q_OBJECT
  public:
    static constexpr int kAddMode = 0;
    static constexpr int kSortMode = 3;
    static constexpr int kPageSize = 100;
    explicit GroupTableViewController(QObject* parent = nullptr);
    ~GroupTableViewController() override;

    void setType(int type) { m_type = type; }
    int type() const { return m_type; }
    void setGroupID(const QString& groupId) { m_groupID = groupId; }
    void setUserID(const QString& userId) { m_userID = userId; }
    // Told reloadComicList after a successful add or sort (a KXComicGroupEditViewUpdateDelegate); weak.
    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    void setComics(const QList<std::shared_ptr<KXComic>>& comics) { m_comics = comics; }

    QList<std::shared_ptr<KXComic>> comics() const { return m_comics; }
    QStringList selectedArray() const { return m_selected; }
    QList<qint64> comicIdSortArray() const { return m_sortIds; }
    bool isAll() const { return m_paging.isAll(); }
    TableView* tableView() const { return m_table; }

    void loadUserComicList(bool fromStart);
    // A drag from one row to another: the id and the comic both move.
    void moveRow(int from, int to);
    void onRightBarBtn();

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    bool canMoveRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void moveRowAtIndexPath(TableView* tableView, const IndexPath& from, const IndexPath& to) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    void fetchSeriesComics();
    void fetchComicsWithoutSeries();
    void postGroupComicSortList();
    void finished();
    QString pageName() const;
    int m_type = kAddMode;
    QString m_groupID;
    QString m_userID;
    QPointer<QObject> m_delegate;
    QList<std::shared_ptr<KXComic>> m_comics;
    QStringList m_selected;
    QList<std::shared_ptr<KXComic>> m_selectedComics;
    QList<qint64> m_sortIds;
    KXListPaging m_paging{kPageSize};
    bool m_sending = false;
    TableView* m_table = nullptr;
    LoadMoreControl* m_loadMore = nullptr;
};
