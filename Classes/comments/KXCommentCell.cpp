/*
 * Builds the table row for one comment and sizes it. The static display helpers turn a comment
 * into the shown name, date and rich text without any widgets. cellFillWith and heightForComment
 * both use the same displayText, font and text width, so the measured height matches what
 * layoutSubviews lays out. Taps on the avatar are caught by an event filter and reported to the
 * delegate with the row index stored by cellFillWith.
 */
#include "comments/KXCommentCell.h"

#include "core/Localization.h"
#include "store/JSComicComment.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "uikit/KXUtilUI.h"
#include "uikit/KXView.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QTextDocument>

namespace {

// Every label in the cell uses the light face. `colour` is a "#RRGGBB" text applied as the label's
// WindowText colour.
QLabel* commentCellLabel(QWidget* parent, double size, const char* colour) {
    auto* label = new QLabel(parent);
    label->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), size));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(QLatin1String(colour)));
    label->setPalette(palette);
    return label;
}

} // namespace

KXCommentCell::KXCommentCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent) {
    setObjectName(QStringLiteral("commentCell"));
    m_avatar = new ImageView(contentView());
    m_avatar->setObjectName(QStringLiteral("commentAvatar"));
    m_avatar->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    m_avatar->resize(kAvatarSide, kAvatarSide);
    KXView::circleMask(m_avatar);
    // The cell filters the avatar's own mouse events, so a tap on it reaches the delegate instead
    // of selecting the row.
    m_avatar->installEventFilter(this);
    m_avatar->setCursor(Qt::PointingHandCursor);
    m_name = commentCellLabel(contentView(), 14, "#232323");
    m_name->setObjectName(QStringLiteral("commentName"));
    m_date = commentCellLabel(contentView(), 11, "#A2A2A2");
    m_date->setObjectName(QStringLiteral("commentDate"));
    m_content = commentCellLabel(contentView(), 12, "#A2A2A2");
    m_content->setObjectName(QStringLiteral("commentText"));
    m_content->setWordWrap(true);
    m_content->setTextFormat(Qt::RichText);
    m_content->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_separator = new QWidget(contentView());
    m_separator->setAutoFillBackground(true);
    QPalette palette = m_separator->palette();
    palette.setColor(QPalette::Window, QColor(QStringLiteral("#F2F2F2")));
    m_separator->setPalette(palette);
    // The base cell's built-in labels and image stay hidden; only the widgets made above are
    // shown.
    textLabel()->hide();
    detailTextLabel()->hide();
    imageView()->hide();
}

QString KXCommentCell::displayName(const JSComicComment& comment) {
    const QString name = comment.nickname.value_or(QString());
    // A missing nickname and an empty one both show the localized "Anonymous".
    return name.isEmpty() ? KXLocalizedString("Anonymous") : name;
}

QString KXCommentCell::displayDate(const QString& created) {
    // A 19-character "yyyy-MM-dd hh:mm:ss" gives mid(5, 5), the "MM-dd" part. A text of 10
    // characters or fewer comes back whole.
    return created.size() > 10 ? created.mid(5, 5) : created;
}

QString KXCommentCell::displayText(const JSComicComment& comment) {
    // The message is HTML-escaped before it goes into markup, so any tags in it show as typed.
    // pre-wrap keeps its spaces and line breaks.
    const QString message = comment.message.value_or(QString()).toHtmlEscaped();
    const QString replyTo = comment.reply_to_user.value_or(QString());
    const QString body = QStringLiteral("<span style=\"white-space: pre-wrap\">%1</span>").arg(message);
    if (replyTo.isEmpty())
        return body;
    return QStringLiteral("<span style=\"color: #323232\">@%1</span> %2").arg(replyTo.toHtmlEscaped(), body);
}

double KXCommentCell::heightForComment(const JSComicComment& comment, double width) {
    QTextDocument document;
    document.setDefaultFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), 12));
    document.setDocumentMargin(0);
    document.setHtml(displayText(comment));
    // This is the same width layoutSubviews gives the text label: the width minus 54 and 8, never
    // below 1.
    document.setTextWidth(std::max(1.0, width - kTextLeading - kTextTrailing));
    // 14 top margin, 16 name line, 9 gap, the wrapped text, then 8 at the bottom. For example,
    // text 30 high gives 77. layoutSubviews puts the text at y 39 and gives it the row height
    // minus 47, matching this sum.
    return 14 + 16 + 9 + std::ceil(document.size().height()) + 8;
}

void KXCommentCell::cellFillWith(const JSComicComment& comment, qsizetype index) {
    m_index = index;
    m_name->setText(displayName(comment));
    m_date->setText(displayDate(comment.created.value_or(QString())));
    m_content->setText(displayText(comment));
    KXUtil::setAvatarImageView(m_avatar, comment.avatar.value_or(QString()), QStringLiteral("LoadingAvatar"));
    // Layout runs at once, so the new texts are placed without waiting for a resize.
    layoutSubviews();
}

void KXCommentCell::tapAvatarButton() {
    // Nothing happens when no delegate is set, when it has been destroyed, or when it does not
    // implement KXCommentCellDelegate.
    if (auto* delegate = dynamic_cast<KXCommentCellDelegate*>(m_delegate.data()))
        delegate->avatarButtonTapOn(m_index);
}

bool KXCommentCell::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_avatar && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Only a release inside the avatar counts as a tap. A release dragged outside falls
        // through to the base filter.
        if (m_avatar->rect().contains(mouse->position().toPoint())) {
            tapAvatarButton();
            return true;
        }
    }
    if (watched == m_avatar && event->type() == QEvent::MouseButtonPress)
        return true; // the avatar's tap, not the row's
    return TableViewCell::eventFilter(watched, event);
}

void KXCommentCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const int width = contentView()->width();
    m_avatar->setGeometry(12, 14, kAvatarSide, kAvatarSide);
    const int nameX = 12 + kAvatarSide + 12;
    m_name->adjustSize();
    // The name keeps 80 points free for the date. At width 320, nameX is 54 and the name is at
    // most 186 wide; on very narrow rows it shrinks to 0.
    const int nameWidth = std::min(m_name->width(), std::max(0, width - nameX - 80));
    m_name->setGeometry(nameX, 14, nameWidth, 16);
    m_date->adjustSize();
    // The date sits right after the name, its bottom aligned with the name line's bottom at y 30.
    m_date->setGeometry(nameX + nameWidth + 8, 14 + 16 - m_date->height(), m_date->width(), m_date->height());
    const int textWidth = std::max(1, width - kTextLeading - kTextTrailing);
    m_content->setGeometry(kTextLeading, 14 + 16 + 9, textWidth,
                           std::max(0, contentView()->height() - 39 - 8));
    // A one-point separator along the row's bottom edge.
    m_separator->setGeometry(0, contentView()->height() - 1, width, 1);
}
