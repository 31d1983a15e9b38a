#pragma once
// The rows of the Following page: a new comic of a followed author (with counts, like and share
// buttons and its newest comment), an update of a followed series, a new comic in a followed topic.
#include "ui/TableViewCell.h"

class Button;
class ImageView;
class KXPanelView;
class QLabel;

class KXNewComicCell : public TableViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXNewComicCell");
    static constexpr double kHeight = 400;
    explicit KXNewComicCell(QWidget* parent = nullptr);

    ImageView* titleImageView() const { return m_cover; }
    QLabel* title() const { return m_title; }
    QLabel* topicName() const { return m_topic; }
    QLabel* typeLabel() const { return m_type; }
    QLabel* commenterName() const { return m_commenter; }
    QLabel* commentLabel() const { return m_comment; }
    QLabel* noCommentsLabel() const { return m_noComments; }
    QLabel* commentsCount() const { return m_commentsCount; }
    QLabel* likesCount() const { return m_likesCount; }
    QLabel* sharesCount() const { return m_sharesCount; }
    ImageView* likesIcon() const { return m_likesIcon; }
    ImageView* avatarView() const { return m_avatar; }
    QLabel* authorName() const { return m_author; }
    QLabel* publishLabel() const { return m_publish; }
    Button* likeBtn() const { return m_likeBtn; }
    Button* shareBtn() const { return m_shareBtn; }
    Button* commentBtn() const { return m_commentBtn; }
    Button* authorBtn() const { return m_authorBtn; }
    // YES hides the comment and its author and shows "There's no comments yet."; NO the opposite.
    void hideCommentArea(bool hide);

  protected:
    void layoutSubviews() override;

  private:
    KXPanelView* m_card;
    ImageView* m_avatar;
    QLabel* m_author;
    QLabel* m_publish;
    QLabel* m_type;
    QLabel* m_title;
    QLabel* m_topic;
    ImageView* m_cover;
    QLabel* m_commenter;
    QLabel* m_comment;
    QLabel* m_noComments;
    ImageView* m_likesIcon;
    QLabel* m_likesCount;
    QLabel* m_commentsCount;
    QLabel* m_sharesCount;
    Button* m_likeBtn;
    Button* m_shareBtn;
    Button* m_commentBtn;
    Button* m_authorBtn;
};

// A followed series' or topic's row: a white card with a type badge at its top right and the cover filling
// the card below `coverTop`; the subclass lays out its texts above the cover.
class KXFollowingCardCell : public TableViewCell {
    Q_OBJECT
  public:
    ImageView* titleImageView() const { return m_cover; }
    QLabel* typeLabel() const { return m_type; }

  protected:
    KXFollowingCardCell(const QString& reuseIdentifier, const char* typeText, int coverTop, QWidget* parent);
    KXPanelView* card() const { return m_card; }
    void layoutSubviews() override;

  private:
    KXPanelView* m_card;
    QLabel* m_type;
    ImageView* m_cover;
    int m_coverTop;
};

class KXSerialTypeCell : public KXFollowingCardCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXSerialTypeCell");
    static constexpr double kHeight = 320;
    explicit KXSerialTypeCell(QWidget* parent = nullptr);
    QLabel* serialLabel() const { return m_serial; }
    ImageView* avatarView() const { return m_avatar; }
    QLabel* authorName() const { return m_author; }
    QLabel* updateTime() const { return m_update; }

  protected:
    void layoutSubviews() override;

  private:
    ImageView* m_avatar;
    QLabel* m_author;
    QLabel* m_update;
    QLabel* m_serial;
};

class KXTopicTypeCell : public KXFollowingCardCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXTopicTypeCell");
    static constexpr double kHeight = 290;
    explicit KXTopicTypeCell(QWidget* parent = nullptr);
    QLabel* title() const { return m_title; }
    QLabel* topicName() const { return m_topic; }

  protected:
    void layoutSubviews() override;

  private:
    QLabel* m_title;
    QLabel* m_topic;
};
