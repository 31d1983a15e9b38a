#pragma once
// The lower half of both series screens: a horizontally paged area with the brief (page 1) and the comic list
// under a header bar "Menu" / sort / select (page 2). It loads, sorts and deletes nothing itself: its owner
// hands it the comics through a data source and gets taps, page changes, the list's offset, pulls for the
// next page, sort taps and the rows chosen for deletion.
#include "ui/ScrollView.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

#include <QPointer>
#include <memory>

class Button;
class ImageView;
class JSComic;
class LoadMoreControl;
class QLabel;

class KXComicGroupBodyTableViewDataSource {
  public:
    virtual ~KXComicGroupBodyTableViewDataSource() = default;
    virtual int numberOfComics() = 0;
    virtual std::shared_ptr<JSComic> comicAtIndex(int index) = 0;
};

class KXComicGroupBodyTableViewDelegate {
  public:
    virtual ~KXComicGroupBodyTableViewDelegate() = default;
    virtual void didSelectComicAtIndex(int index, QWidget* cell) { (void)index, (void)cell; }
    virtual void didScrollToPositionY(double y) { (void)y; }
    virtual void didPullToNextPage() {}
};

class KXComicGroupBodyViewDelegate {
  public:
    virtual ~KXComicGroupBodyViewDelegate() = default;
    virtual void didTapSortButton() {}
    virtual void didSrcollToBriefPage() {}
    virtual void didScrollToComicListPage() {}
    // The rows chosen for deletion, as decimal texts, in the order they were chosen.
    virtual void willDeleteComics(const QStringList& rows) { (void)rows; }
};

class KXComicGroupBodyTableViewDeleteDelegate {
  public:
    virtual ~KXComicGroupBodyTableViewDeleteDelegate() = default;
    virtual void didSelectDeleteComic(bool anySelected) { (void)anySelected; }
};

// One comic row: cover, title, date, number in the series, likes; a selection mark in the select mode.
class KXComicGroupBodyTableCell : public TableViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("cell");
    static constexpr double kHeight = 95;
    explicit KXComicGroupBodyTableCell(QWidget* parent = nullptr);
    void configure(const std::shared_ptr<JSComic>& comic);
    void setChoosing(bool editing, bool chosen);
    ImageView* mangaCoverImageView() const { return m_cover; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* dateLabel() const { return m_date; }
    QLabel* indexLabel() const { return m_index; }
    QLabel* likeCountLabel() const { return m_likes; }

  protected:
    void layoutSubviews() override;
    void paintEvent(QPaintEvent* event) override;

  private:
    ImageView* m_cover;
    QLabel* m_title;
    QLabel* m_date;
    QLabel* m_index;
    ImageView* m_likeIcon;
    QLabel* m_likes;
    QWidget* m_separator;
    bool m_editing = false;
    bool m_chosen = false;
};

// The comic list: the rows, the empty-state row, the load-more footer and the select mode's choices.
class KXComicGroupBodyTableView : public QWidget, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
  public:
    static constexpr double kEmptyRowHeight = 190;
    explicit KXComicGroupBodyTableView(QWidget* parent = nullptr);

    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    void setDataSource(QObject* dataSource) { m_dataSource = dataSource; }
    void setDeleteDelegate(QObject* delegate) { m_deleteDelegate = delegate; }
    TableView* tableView() const { return m_table; }
    LoadMoreControl* loadMoreControl() const { return m_loadMore; }

    void reloadAllComics();
    // Starts the footer as a user's pull would: the owner is asked for a page.
    void startRefreshing();
    void stopRefreshing(bool noMoreData);

    // The select mode: the chosen rows in the order they were chosen, all of them showing comics.
    bool isEditing() const { return m_editing; }
    void setEditing(bool editing);
    QList<int> selectedRows() const { return m_selected; }
    void checkSelectedIndexPathesCountAndCallDelegate();
    int comicCount() const;

    // TableViewDataSource / TableViewDelegate
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void scrollViewDidScroll(ScrollView* scrollView) override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    KXComicGroupBodyTableViewDataSource* source() const;
    TableView* m_table;
    LoadMoreControl* m_loadMore;
    QPointer<QObject> m_delegate;
    QPointer<QObject> m_dataSource;
    QPointer<QObject> m_deleteDelegate;
    bool m_editing = false;
    QList<int> m_selected;
};

class KXComicGroupBodyView : public ScrollView,
                             public ScrollViewDelegate,
                             public KXComicGroupBodyTableViewDeleteDelegate {
    Q_OBJECT
  public:
    explicit KXComicGroupBodyView(bool editable, QWidget* parent = nullptr);

    bool editable() const { return m_editable; }
    void setBodyDelegate(QObject* delegate) { m_bodyDelegate = delegate; }
    QLabel* briefTextView() const { return m_brief; }
    KXComicGroupBodyTableView* groupTableView() const { return m_table; }
    Button* sortButton() const { return m_sort; }
    Button* deleteButton() const { return m_delete; } // null unless editable
    QLabel* infoLabel() const { return m_info; }

    void setBriefText(const QString& summary); // "No biref here" for an empty summary
    void configSortButtonTitle(bool ascending);
    bool sortIconTurned() const { return m_sortTurned; }
    void scrollToBriefPage();
    void scrollToComicListPage();
    bool showsComicList() const { return contentOffset().x() > 0; }
    void disableEditingMode();
    void tapSortButton();
    void tapDeleteButton();
    // The chosen rows as decimal texts.
    static QStringList deleteIndexPathes(const QList<int>& rows);

    void didSelectDeleteComic(bool anySelected) override;
    void scrollViewWillEndDragging(ScrollView* scrollView, const QPointF& velocity, QPointF* target) override;

  protected:
    void layoutContent() override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    KXComicGroupBodyViewDelegate* bodyDelegate() const;
    bool m_editable;
    QPointer<QObject> m_bodyDelegate;
    QWidget* m_briefPage;
    QLabel* m_brief;
    QWidget* m_listPage;
    QWidget* m_header;
    QWidget* m_separator;
    QLabel* m_info;
    Button* m_sort;
    Button* m_delete = nullptr;
    KXComicGroupBodyTableView* m_table;
    bool m_sortTurned = true;
};
