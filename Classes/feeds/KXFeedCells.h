#pragma once
// Small views of the feeds: the comic thumbnail cell of every comic grid, the title bar above a
// Featured section, the footer row below it, and the status row that stands in for a page's
// content while it loads or after it failed.
#include "ui/CollectionView.h"
#include "ui/TableViewCell.h"

#include <QPointer>
#include <functional>

class Button;
class ImageView;
class KXPanelView;
class QLabel;
class TableView;

// The card of one comic: cover, title, author, comment and like counts with a heart, a status
// badge (hidden until a grid shows it) and a rank badge. Grids fill it themselves.
class KXComicCollectionCell : public CollectionViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXComicCollectionCell");
    explicit KXComicCollectionCell(QWidget* parent = nullptr);

    ImageView* titleImageView() const { return m_titleImage; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* nameLabel() const { return m_name; }
    QLabel* commentLabel() const { return m_comments; }
    QLabel* likeLabel() const { return m_likes; }
    ImageView* likeView() const { return m_likeView; }
    Button* likeButton() const { return m_likeButton; }
    KXPanelView* containerView() const { return m_container; }
    QLabel* showEditLabel() const { return m_edit; }
    ImageView* rankView() const { return m_rankView; }
    QLabel* rankNum() const { return m_rankNum; }
    // The bottom line: the counts, each as wide as its number, and the author's name in the room left
    // (ellipsised when it does not fit).
    void setBottomLine(const QString& name, const QString& comments, const QString& likes);
    void setLikeCount(const QString& likes);

    void prepareForReuse() override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void layoutBottomLine();
    KXPanelView* m_container;
    ImageView* m_titleImage;
    QLabel* m_title;
    QLabel* m_name;
    ImageView* m_commentIcon;
    QLabel* m_comments;
    ImageView* m_likeView;
    QLabel* m_likes;
    Button* m_likeButton;
    QLabel* m_edit;
    ImageView* m_rankView;
    QLabel* m_rankNum;
    QString m_author;
};

// The bar above a Featured section: a brand-coloured bar, the name and a "more" arrow. A tap
// anywhere on it calls `calback` with the bar (nothing without one).
class KXRecommendTitleCell : public QWidget {
    Q_OBJECT
  public:
    explicit KXRecommendTitleCell(QWidget* parent = nullptr);
    KXPanelView* leftView() const { return m_left; }
    QLabel* titlelabel() const { return m_title; }
    ImageView* rightIConView() const { return m_right; }
    void setCalback(std::function<void(KXRecommendTitleCell*)> calback) { m_calback = std::move(calback); }
    void tapMore();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    KXPanelView* m_left;
    QLabel* m_title;
    ImageView* m_right;
    std::function<void(KXRecommendTitleCell*)> m_calback;
    bool m_pressed = false;
};

// The footer row below a Featured section: a light grey band.
class KXRecommendFootderCell : public TableViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXRecommendFootderCell");
    explicit KXRecommendFootderCell(QWidget* parent = nullptr);
    // One from the table's pool when it has one under the identifier, else a new one.
    static KXRecommendFootderCell* customCellWithTableView(TableView* tableView);
};

class KXStatusTableViewCellDelegate {
  public:
    virtual ~KXStatusTableViewCellDelegate() = default;
    virtual void statusCellReloadButtonTap() = 0;
};

// The row that stands in for a page's content: 0 blank, 1 loading, 2 failed with a reload
// button. Any other state leaves the row as it is.
class KXStatusTableViewCell : public TableViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXStatusTableViewCell");
    enum Status { kBlank = 0, kLoading = 1, kFailed = 2 };
    explicit KXStatusTableViewCell(QWidget* parent = nullptr);

    ImageView* iconView() const { return m_icon; }
    QLabel* infoLabel() const { return m_info; }
    Button* button() const { return m_button; }
    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    void setStatus(int status);
    // The reload button: tells the delegate (when it answers) and shows loading at once.
    void tapReloadButton();

  protected:
    void layoutSubviews() override;

  private:
    ImageView* m_icon;
    QLabel* m_info;
    Button* m_button;
    QPointer<QObject> m_delegate;
};
