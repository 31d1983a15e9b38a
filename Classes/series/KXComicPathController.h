#pragma once
// The series track: the history of one series as a timeline, in the server's order, with the series' picture
// above it. Pull down reloads from page 1, pull up loads the next page of 20.
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "uikit/BaseViewController.h"
#include "uikit/KXListPaging.h"

#include <QList>
#include <memory>

class ImageView;
class JSComicGroup;
class JSMessage;
class LoadMoreControl;
class QLabel;
class RefreshControl;

// One timeline entry: day and time in UTC, the red dot on the line, the kind's icon, the bubble with the
// title and the text.
class KXComicPathCell : public TableViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXComicPathCell");
    explicit KXComicPathCell(QWidget* parent = nullptr);
    void configureForData(const std::shared_ptr<JSMessage>& entry);
    QLabel* dayTimeLabel() const { return m_day; }
    QLabel* hourLabel() const { return m_hour; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* subLabel() const { return m_sub; }
    QString iconName() const { return m_iconName; }
    // 57 points plus the height of the entry's text at the cell's width.
    static double heightFor(const QString& content, double width);

  protected:
    void layoutSubviews() override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QLabel* m_day;
    QLabel* m_hour;
    ImageView* m_icon;
    QLabel* m_title;
    QLabel* m_sub;
    QString m_iconName;
};

// The series' cover (16:10) with the darkening band, the name and the view and like counters.
class KXComicPathHeaderView : public QWidget {
    Q_OBJECT
  public:
    explicit KXComicPathHeaderView(QWidget* parent = nullptr);
    void setGroup(const std::shared_ptr<JSComicGroup>& group);
    QLabel* titleLabel() const { return m_title; }
    QLabel* followCount() const { return m_views; }
    QLabel* likeCount() const { return m_likes; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    ImageView* m_icon;
    QLabel* m_title;
    QLabel* m_views;
    QLabel* m_likes;
    QWidget* m_shade;
};

class KXComicPathController : public BaseViewController,
                              public TableViewDataSource,
                              public TableViewDelegate {
    Q_OBJECT
  public:
    static constexpr int kPageSize = 20;
    explicit KXComicPathController(QObject* parent = nullptr);
    void setGroupId(const std::shared_ptr<JSComicGroup>& group) { m_group = group; }

    void loadMessages(bool refresh);
    QList<std::shared_ptr<JSMessage>> data() const { return m_data; }
    // The page the next pull asks for.
    int page() const { return m_paging.nextPage(); }
    bool isAll() const { return m_paging.isAll(); }
    TableView* tableView() const { return m_table; }
    RefreshControl* refreshControl() const { return m_refresh; }
    LoadMoreControl* loadMoreControl() const { return m_loadMore; }
    QWidget* lineView() const { return m_line; }
    KXComicPathHeaderView* headerView() const { return m_header; }

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

  protected:
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void stopRefreshing(bool noMoreData);
    void layoutScreen();
    std::shared_ptr<JSComicGroup> m_group;
    QList<std::shared_ptr<JSMessage>> m_data;
    KXListPaging m_paging{kPageSize};
    TableView* m_table = nullptr;
    RefreshControl* m_refresh = nullptr;
    LoadMoreControl* m_loadMore = nullptr;
    QWidget* m_line = nullptr;
    KXComicPathHeaderView* m_header = nullptr;
};

// The editor's help: a dark overlay over the whole window with a title, a tall help picture that scrolls
// between two lines and a close button. Closing slides it down and removes it.
class KXNewComicHelpView : public QWidget {
    Q_OBJECT
  public:
    explicit KXNewComicHelpView(QWidget* parent = nullptr);
    // Shows a new overlay over the key window.
    static KXNewComicHelpView* showOverKeyWindow();
    void tapClose();
    class ScrollView* imageArea() const {
        return m_scroll;
    }
    ImageView* imageView() const { return m_image; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QLabel* m_title;
    QWidget* m_topLine;
    class ScrollView* m_scroll;
    ImageView* m_image;
    QWidget* m_bottomLine;
    class Button* m_close;
};
