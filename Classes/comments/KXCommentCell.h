#pragma once
// The table row of one comment: round avatar, commenter, date (month-day), and the text, led by
// "@name" in a darker colour when it replies to someone. The comment list, the news page and the
// cloud-comic page use it; their screen is the delegate for taps on the avatar.
//
//   table->registerCell(KXCommentCell::kReuseIdentifier, [] { return new KXCommentCell(); });
//   cell->cellFillWith(comment, row); cell->setDelegate(screen);
//   row height: KXCommentCell::heightForComment(comment, table width)
#include "ui/TableViewCell.h"

#include <QPointer>

class ImageView;
class JSComicComment;
class QLabel;

// Implemented by a QObject.
class KXCommentCellDelegate {
  public:
    virtual ~KXCommentCellDelegate() = default;
    virtual void avatarButtonTapOn(qsizetype index) = 0;
};

class KXCommentCell : public TableViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXCommentCell");
    static constexpr int kAvatarSide = 30;
    static constexpr int kTextLeading = 54;
    static constexpr int kTextTrailing = 8;

    explicit KXCommentCell(const QString& reuseIdentifier = kReuseIdentifier, QWidget* parent = nullptr);

    void cellFillWith(const JSComicComment& comment, qsizetype index = 0);
    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    // What a tap on the avatar does: the delegate hears the row's index.
    void tapAvatarButton();

    ImageView* avatarImageView() const { return m_avatar; }
    QLabel* replyerNameLabel() const { return m_name; }
    QLabel* dateLabel() const { return m_date; }
    QLabel* contentLabel() const { return m_content; }
    qsizetype index() const { return m_index; }

    // The shown parts of a comment, without widgets.
    static QString displayName(const JSComicComment& comment);
    // Characters 6 to 10 of a created text longer than 10 (the month and day of "yyyy-MM-dd hh:mm:ss");
    // a shorter text as it is.
    static QString displayDate(const QString& created);
    // Rich text: "@name" in #323232, a blank, then the message; or the message alone. Escaped.
    static QString displayText(const JSComicComment& comment);
    // 14 + 16 + 9 + the text's height at the width + 8.
    static double heightForComment(const JSComicComment& comment, double width);

  protected:
    void layoutSubviews() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    ImageView* m_avatar;
    QLabel* m_name;
    QLabel* m_date;
    QLabel* m_content;
    QWidget* m_separator;
    QPointer<QObject> m_delegate;
    qsizetype m_index = 0;
};
