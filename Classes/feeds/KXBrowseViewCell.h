#pragma once
// The row of the browse feed: a header with the author (avatar, name, sex, date and place, follow
// button, topic), a body with the comic (title, cover with its page count, the latest comment or
// "There's no comments yet."), a footer with share, comment and like and their counts, and a grey
// band. Every tap goes to the delegate, which is the feed.
#include "store/JSComic.h"
#include "store/JSComicComment.h"
#include "ui/TableViewCell.h"

#include <QPointer>
#include <optional>

class Button;
class ImageView;
class KXBarrageManager;
class KXBrowseViewCell;
class QLabel;

class KXBrowseViewCellDelegate {
  public:
    virtual ~KXBrowseViewCellDelegate() = default;
    virtual void didTappedAvatarImageInBrowseViewCell(KXBrowseViewCell* cell) = 0;
    virtual void didTappedFollowUserInBrowseViewCell(KXBrowseViewCell* cell) = 0;
    virtual void didTappedShareButtonInBrowseViewCell(KXBrowseViewCell* cell) = 0;
    virtual void didTappedCommentButtonInBrowseViewCell(KXBrowseViewCell* cell,
                                                        bool replyToLatestComment) = 0;
    virtual void didTappedFavorButtonInBrowseViewCell(KXBrowseViewCell* cell) = 0;
};

class KXBrowseViewCellHeaderView : public QWidget {
    Q_OBJECT
  public:
    explicit KXBrowseViewCellHeaderView(QWidget* parent = nullptr);
    ImageView* userAvatarImageView() const { return m_avatar; }
    QLabel* userNameLabel() const { return m_name; }
    ImageView* userGenderImageView() const { return m_gender; }
    QLabel* dateLabel() const { return m_date; }
    Button* followUserButton() const { return m_follow; }
    QLabel* tagLabel() const { return m_tag; }
    void setFollowed(bool followed);
    bool isFollowed() const { return m_followed; }
    // Places the parts for the view's size and the name's width (after the name changed too).
    void layoutContent();

  signals:
    void avatarTapped();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    ImageView* m_avatar;
    QLabel* m_name;
    ImageView* m_gender;
    QLabel* m_date;
    Button* m_follow;
    QLabel* m_tag;
    QWidget* m_separator;
    bool m_followed = false;
};

class KXBrowseViewCellBodyView : public QWidget {
    Q_OBJECT
  public:
    explicit KXBrowseViewCellBodyView(QWidget* parent = nullptr);
    QLabel* comicTitleLabel() const { return m_title; }
    ImageView* coverImageView() const { return m_cover; }
    QWidget* replyContainerView() const { return m_reply; }
    ImageView* replyerAvatarImageView() const { return m_replyAvatar; }
    QLabel* replyerNameLabel() const { return m_replyName; }
    QLabel* replyerReplyContentLabel() const { return m_replyText; }
    QLabel* noReplyLabel() const { return m_noReply; }
    Button* comicTotalPageCountButton() const { return m_pages; }
    // Places the parts for the view's size and the commenter's name (after the comment changed too).
    void layoutContent();

  signals:
    void latestCommentTapped();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QLabel* m_title;
    ImageView* m_cover;
    QWidget* m_reply;
    ImageView* m_replyAvatar;
    QLabel* m_replyName;
    QLabel* m_replyText;
    QLabel* m_noReply;
    Button* m_pages;
    QWidget* m_separator;
};

class KXBrowseViewCellFooterView : public QWidget {
    Q_OBJECT
  public:
    explicit KXBrowseViewCellFooterView(QWidget* parent = nullptr);
    Button* shareButton() const { return m_share; }
    Button* commentButton() const { return m_comment; }
    Button* favorButton() const { return m_favor; }
    void setFavor(bool favor);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    Button* m_share;
    QWidget* m_shareLine;
    Button* m_comment;
    QWidget* m_commentLine;
    Button* m_favor;
};

class KXBrowseViewCell : public TableViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("cell");
    static constexpr double kHeaderHeight = 60;
    static constexpr double kFooterHeight = 38;
    static constexpr double kBandHeight = 10;
    // The row height for a table width: the cover's share plus the fixed parts.
    static double rowHeight(double tableWidth);

    explicit KXBrowseViewCell(QWidget* parent = nullptr);
    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    KXBrowseViewCellHeaderView* headerView() const { return m_header; }
    KXBrowseViewCellBodyView* bodyView() const { return m_body; }
    KXBrowseViewCellFooterView* footerView() const { return m_footer; }
    QWidget* bottomSeparatorView() const { return m_band; }
    std::shared_ptr<JSComic> comic() const { return m_comic; }
    // The bullet comments over the cover (made on first use).
    KXBarrageManager* barrageManager();

    void configComic(const std::shared_ptr<JSComic>& comic);
    // The latest comment (the list's first) or the no-comment text; a list also starts the bullet
    // comments over the cover.
    void configComments(const std::optional<QList<std::shared_ptr<JSComicComment>>>& comments);
    void prepareForReuse() override;

  protected:
    void layoutSubviews() override;

  private:
    KXBrowseViewCellDelegate* cellDelegate() const;

    KXBrowseViewCellHeaderView* m_header;
    KXBrowseViewCellBodyView* m_body;
    KXBrowseViewCellFooterView* m_footer;
    QWidget* m_band;
    QPointer<QObject> m_delegate;
    std::shared_ptr<JSComic> m_comic;
    KXBarrageManager* m_barrage = nullptr;
};
