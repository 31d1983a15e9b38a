#pragma once
// The comic row of the older comic feed: cover, author, title, counters, action buttons and the
// comic's first comment, with the comic's comments floating over the cover as bullet comments (the
// shared bullet-comment scheduler, whose pool of bubbles lives as long as the cell). The feed fills
// the views and starts and stops the bullets; the buttons carry their row as tag.
#include "store/JSComicComment.h"
#include "ui/TableViewCell.h"

#include <QList>
#include <memory>

class Button;
class ImageView;
class KXBarrageManager;
class KXPanelView;
class QLabel;

class BrowseMangaTableViewCell : public TableViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXBrowseMangaCell");
    // The row's height for a table width: the cover ((W − 10) / 1.6), the header and the comment area.
    static double rowHeight(double tableWidth);
    explicit BrowseMangaTableViewCell(QWidget* parent = nullptr);

    ImageView* mangaImage() const { return m_cover; }
    ImageView* avatarImage() const { return m_avatar; }
    Button* avatarBtn() const { return m_avatarBtn; }
    ImageView* nanSexIcon() const { return m_male; }
    ImageView* nvSexIcon() const { return m_female; }
    QLabel* mangaTitleLabel() const { return m_title; }
    QLabel* pageTitleLabel() const { return m_pages; }
    QLabel* authorNameLabel() const { return m_author; }
    QLabel* mangaTimeLabel() const { return m_time; }
    QLabel* topicName() const { return m_topic; }
    QLabel* commentCountLabel() const { return m_commentCount; }
    Button* commentBtn() const { return m_commentBtn; }
    ImageView* likeIcon() const { return m_likeIcon; }
    QLabel* likeCountLabel() const { return m_likeCount; }
    Button* likeBtn() const { return m_likeBtn; }
    QLabel* shareCount() const { return m_shareCount; }
    Button* shareBtn() const { return m_shareBtn; }
    Button* likeuserBtn() const { return m_follow; }
    KXPanelView* containerView() const { return m_container; }
    QLabel* comemntLabel() const { return m_comment; }
    ImageView* commentorIcon() const { return m_commenterIcon; }
    QLabel* comentorName() const { return m_commenter; }
    Button* replyButton() const { return m_reply; }
    QLabel* noCommentsLabel() const { return m_noComments; }

    QList<std::shared_ptr<JSComicComment>> commentArr() const { return m_commentArr; }
    void setCommentArr(const QList<std::shared_ptr<JSComicComment>>& comments);
    // The bullet comments; YES when they started (not when running already or without comments).
    bool startBarrage();
    void stopBarrage();
    bool isShowing() const;
    KXBarrageManager* barrage() const { return m_barrage; }

    void hideCommentArea(bool hide);
    void setSelected(bool selected, bool animated = false) override;
    void prepareForReuse() override;

  protected:
    void layoutSubviews() override;

  private:
    KXPanelView* m_container;
    ImageView* m_avatar;
    Button* m_avatarBtn;
    ImageView* m_male;
    ImageView* m_female;
    QLabel* m_author;
    QLabel* m_time;
    Button* m_follow;
    QLabel* m_title;
    QLabel* m_topic;
    ImageView* m_cover;
    QLabel* m_pages;
    ImageView* m_commentIcon;
    QLabel* m_commentCount;
    Button* m_commentBtn;
    ImageView* m_likeIcon;
    QLabel* m_likeCount;
    Button* m_likeBtn;
    QLabel* m_shareCount;
    Button* m_shareBtn;
    ImageView* m_commenterIcon;
    QLabel* m_commenter;
    QLabel* m_comment;
    Button* m_reply;
    QLabel* m_noComments;
    KXBarrageManager* m_barrage;
    QList<std::shared_ptr<JSComicComment>> m_commentArr;
};
