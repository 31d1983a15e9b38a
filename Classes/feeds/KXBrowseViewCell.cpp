/*
 * Builds the browse row from a header, a body and a footer stacked over a grey band, and each part
 * places its own children when it is resized. Event filters catch taps on the avatar and on the
 * latest comment and re-emit them as signals. The cell forwards these, and every button click, to
 * its delegate. configComic fills the parts from a comic, and configComments fills in the latest
 * comment and starts bullet comments over the cover. prepareForReuse stops those bullet comments
 * and cancels the image loads.
 */
#include "feeds/KXBrowseViewCell.h"

#include "comments/KXBarrageManager.h"
#include "core/Localization.h"
#include "feeds/KXFeedViews.h"
#include "feeds/KXFeedsLogic.h"
#include "foundation/Settings.h"
#include "ui/Button.h"
#include "uikit/KXImage.h"
#include "uikit/KXUtilUI.h"
#include "uikit/KXView.h"

#include <QMouseEvent>

using namespace KXFeedViews;

namespace {

// A plain coloured strip, filled through the palette's Window colour with auto-fill on.
QWidget* browseBand(QWidget* parent, const char* colour) {
    auto* band = new QWidget(parent);
    band->setAutoFillBackground(true);
    QPalette palette = band->palette();
    palette.setColor(QPalette::Window, QColor(colour));
    band->setPalette(palette);
    return band;
}

// Footer buttons lift their image 10 points and inset their content 10 points from the right. The
// pressed image is optional; favor passes none because setFavor swaps its normal image instead.
Button* browseFooterButton(QWidget* parent, const char* name, const char* image, const char* pressed) {
    auto* button = new Button(Button::Type::Custom, parent);
    button->setObjectName(QLatin1String(name));
    button->setImage(KXAppImage::named(QLatin1String(image)), Button::Normal);
    if (pressed)
        button->setImage(KXAppImage::named(QLatin1String(pressed)), Button::Highlighted);
    button->setImageEdgeInsets(QMarginsF(0, -10, 0, 0));
    button->setContentEdgeInsets(QMarginsF(0, 0, 10, 0));
    button->titleLabel()->setFont(light(13));
    button->setTitleColor(QColor("#999999"), Button::Normal);
    button->setTitleColor(QColor("#666666"), Button::Highlighted);
    return button;
}

// A release over the widget after a press on it.
bool isBrowseTap(QObject* watched, QEvent* event) {
    // Only a left-button release that lands inside the widget's own rect counts, so a press that
    // drags off the widget is not a tap.
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    auto* mouse = static_cast<QMouseEvent*>(event);
    return widget && mouse->button() == Qt::LeftButton &&
           widget->rect().contains(mouse->position().toPoint());
}

} // namespace

// Header.

KXBrowseViewCellHeaderView::KXBrowseViewCellHeaderView(QWidget* parent)
    : QWidget(parent), m_avatar(new ImageView(this)), m_name(label(this, light(15), QColor("#222222"))),
      m_gender(new ImageView(this)), m_date(label(this, light(11), QColor("#999999"))),
      m_follow(new Button(Button::Type::Custom, this)), m_tag(label(this, light(11), QColor("#999999"))),
      m_separator(browseBand(this, "#F2F2F2")) {
    m_avatar->setObjectName(QStringLiteral("userAvatar"));
    m_avatar->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    m_avatar->resize(30, 30); // masked to a circle when the row is filled, maybe before its layout
    // The avatar reports taps through this view's event filter.
    m_avatar->installEventFilter(this);
    m_gender->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    m_follow->setObjectName(QStringLiteral("followUserButton"));
    m_follow->titleLabel()->setFont(light(12));
    m_follow->setTitleColor(Qt::white, Button::Normal);
    m_follow->setCornerRadius(3);
    m_tag->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // New headers start in the not-followed look.
    setFollowed(false);
}

void KXBrowseViewCellHeaderView::setFollowed(bool followed) {
    m_followed = followed;
    // Followed gives a grey fill, otherwise pink, with the white title set in the constructor.
    m_follow->setBackgroundColor(followed ? QColor("#999999") : QColor("#fc6970"));
    m_follow->setTitle(followed ? KXLocalizedString("Followed") : KXLocalizedString("Follow"),
                       Button::Normal);
}

bool KXBrowseViewCellHeaderView::eventFilter(QObject* watched, QEvent* event) {
    // The press is swallowed so nothing else acts on it, and the tap is judged on the release.
    if (watched == m_avatar && event->type() == QEvent::MouseButtonPress)
        return true;
    if (watched == m_avatar && isBrowseTap(watched, event)) {
        emit avatarTapped();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void KXBrowseViewCellHeaderView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutContent();
}

// Worked for w = 375: follow at x 317, the name at most 317 - 66 = 251 wide, the gender icon 4
// points after the name's end, the date 259 wide, and the topic tag right-aligned in 160 points
// ending 10 from the edge.
void KXBrowseViewCellHeaderView::layoutContent() {
    const int w = width();
    m_avatar->setGeometry(10, 15, 30, 30);
    m_follow->setGeometry(w - 10 - 48, 12, 48, 20);
    // The name takes its text width but stops short of the follow button, and is clamped at zero
    // on very narrow views.
    const int nameWidth = qMax(0, qMin(m_name->sizeHint().width(), m_follow->x() - 20 - 46));
    m_name->setGeometry(46, 15, nameWidth, 18);
    m_gender->setGeometry(46 + nameWidth + 4, 18, 12, 12);
    m_date->setGeometry(46, 33, qMax(0, w - 46 - 70), 14);
    m_tag->setGeometry(w - 10 - 160, 40, 160, 14);
    m_separator->setGeometry(0, height() - 1, w, 1);
}

// Body.

KXBrowseViewCellBodyView::KXBrowseViewCellBodyView(QWidget* parent)
    : QWidget(parent), m_title(label(this, light(15), QColor("#222222"))), m_cover(new ImageView(this)),
      m_reply(new QWidget(this)), m_replyAvatar(new ImageView(m_reply)),
      m_replyName(label(m_reply, light(14), QColor("#222222"))),
      m_replyText(label(m_reply, light(12), QColor("#999999"))),
      m_noReply(label(this, light(14), QColor("#222222"))), m_pages(new Button(Button::Type::Custom, this)),
      m_separator(browseBand(this, "#F2F2F2")) {
    m_cover->setObjectName(QStringLiteral("cover"));
    m_cover->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    m_reply->setObjectName(QStringLiteral("latestComment"));
    // The comment container stays hidden until configComments shows it.
    m_reply->hide();
    m_reply->installEventFilter(this);
    // Its children ignore the mouse, so a tap anywhere on the comment reaches the container's
    // event filter.
    for (QWidget* child : {static_cast<QWidget*>(m_replyAvatar), static_cast<QWidget*>(m_replyName),
                           static_cast<QWidget*>(m_replyText)})
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_replyAvatar->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    m_replyAvatar->resize(25, 25);
    m_replyText->setWordWrap(true);
    m_noReply->hide();
    m_noReply->setText(KXLocalizedString("There's no comments yet."));
    m_pages->setTitleColor(QColor("#666666"), Button::Normal);
    m_pages->titleLabel()->setFont(light(12));
    m_pages->setBackgroundColor(QColor("#F2F2F2"));
    m_pages->setCornerRadius(3);
    // The page badge ignores the mouse too, so taps on it go to what lies beneath.
    m_pages->setAttribute(Qt::WA_TransparentForMouseEvents);
}

bool KXBrowseViewCellBodyView::eventFilter(QObject* watched, QEvent* event) {
    // The press is swallowed here as well, and the tap is taken from the release.
    if (watched == m_reply && event->type() == QEvent::MouseButtonPress)
        return true;
    if (watched == m_reply && isBrowseTap(watched, event)) {
        emit latestCommentTapped();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void KXBrowseViewCellBodyView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutContent();
}

// The cover is 0.72 of the width by 0.45 of it, starting at y 51. For w = 375 that is 270 by 168,
// and the comment area starts at y 219.
void KXBrowseViewCellBodyView::layoutContent() {
    const int w = width();
    m_title->setGeometry(10, 18, qMax(0, w - 65), 23);
    m_pages->setGeometry(w - 10 - 35, 15, 35, 16);
    const int coverTop = 18 + 23 + 10;
    m_cover->setGeometry(10, coverTop, int(0.72 * w), int(0.45 * w));
    const int below = coverTop + int(0.45 * w);
    // With the row height from KXBrowseViewCell::rowHeight, the space below the cover is about 62
    // points, e.g. a 282-point body minus 219 minus the 1-point separator.
    m_reply->setGeometry(0, below, w, qMax(0, height() - below - 1));
    m_replyAvatar->setGeometry(10, 10, 25, 25);
    // The commenter's name takes at most a third of the width. The comment text fills the rest, 36
    // points high with word wrap.
    const int nameWidth = qMin(m_replyName->sizeHint().width(), w / 3);
    m_replyName->setGeometry(41, 12, nameWidth, 20);
    m_replyText->setGeometry(41 + nameWidth + 7, 13, qMax(0, w - 41 - nameWidth - 7 - 10), 36);
    // The no-comment label covers the same area as the comment container; configComments shows
    // only one of the two.
    m_noReply->setGeometry(10, below, qMax(0, w - 10), qMax(0, height() - below - 1));
    m_separator->setGeometry(0, height() - 1, w, 1);
}

// Footer.

KXBrowseViewCellFooterView::KXBrowseViewCellFooterView(QWidget* parent)
    : QWidget(parent), m_share(browseFooterButton(this, "shareButton", "H5_share", "H5_share_s")),
      m_shareLine(browseBand(this, "#dbdbdb")),
      m_comment(browseFooterButton(this, "commentButton", "H5_add_comment", "H5_add_comment_s")),
      m_commentLine(browseBand(this, "#dbdbdb")),
      m_favor(browseFooterButton(this, "favorButton", "H5_favor", nullptr)) {
    setFavor(false);
}

void KXBrowseViewCellFooterView::setFavor(bool favor) {
    // A liked comic gets a pink title and the filled image; otherwise grey and the outline image.
    m_favor->setTitleColor(favor ? QColor("#fc6970") : QColor("#999999"), Button::Normal);
    m_favor->setImage(KXAppImage::named(favor ? QStringLiteral("H5_favor_s") : QStringLiteral("H5_favor")),
                      Button::Normal);
}

void KXBrowseViewCellFooterView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Three equal columns with 1x20 dividers centred between them. The last column takes the
    // remainder, e.g. w = 376 gives 125, 125 and 126.
    const int third = width() / 3;
    const int h = height();
    m_share->setGeometry(0, 0, third, h);
    m_shareLine->setGeometry(third, (h - 20) / 2, 1, 20);
    m_comment->setGeometry(third, 0, third, h);
    m_commentLine->setGeometry(2 * third, (h - 20) / 2, 1, 20);
    m_favor->setGeometry(2 * third, 0, width() - 2 * third, h);
}

// The cell.

double KXBrowseViewCell::rowHeight(double tableWidth) {
    // 0.72 * 0.625 is the cover's 0.45 of the width. The 222 is the 60 header, 38 footer and 10
    // band plus the body's 51 above the cover and 63 below it; e.g. 375 gives 390.75.
    return tableWidth * 0.72 * 0.625 + 222;
}

KXBrowseViewCell::KXBrowseViewCell(QWidget* parent)
    : TableViewCell(Style::Default, kReuseIdentifier, parent),
      m_header(new KXBrowseViewCellHeaderView(contentView())),
      m_body(new KXBrowseViewCellBodyView(contentView())),
      m_footer(new KXBrowseViewCellFooterView(contentView())), m_band(browseBand(contentView(), "#F2F2F2")) {
    // Rows show no selection highlight.
    setSelectionStyle(SelectionStyle::None);
    // Every tap is forwarded only if the delegate is still alive and implements the interface;
    // otherwise it is ignored.
    connect(m_header, &KXBrowseViewCellHeaderView::avatarTapped, this, [this] {
        if (auto* d = cellDelegate())
            d->didTappedAvatarImageInBrowseViewCell(this);
    });
    connect(m_header->followUserButton(), &QAbstractButton::clicked, this, [this] {
        if (auto* d = cellDelegate())
            d->didTappedFollowUserInBrowseViewCell(this);
    });
    connect(m_footer->shareButton(), &QAbstractButton::clicked, this, [this] {
        if (auto* d = cellDelegate())
            d->didTappedShareButtonInBrowseViewCell(this);
    });
    connect(m_footer->commentButton(), &QAbstractButton::clicked, this, [this] {
        if (auto* d = cellDelegate())
            d->didTappedCommentButtonInBrowseViewCell(this, false);
    });
    connect(m_body, &KXBrowseViewCellBodyView::latestCommentTapped, this, [this] {
        if (auto* d = cellDelegate())
            d->didTappedCommentButtonInBrowseViewCell(this, true);
    });
    connect(m_footer->favorButton(), &QAbstractButton::clicked, this, [this] {
        if (auto* d = cellDelegate())
            d->didTappedFavorButtonInBrowseViewCell(this);
    });
}

KXBrowseViewCellDelegate* KXBrowseViewCell::cellDelegate() const {
    // The stored delegate is a guarded QObject pointer, and the cross-cast gives null when it is
    // gone or does not implement KXBrowseViewCellDelegate.
    return dynamic_cast<KXBrowseViewCellDelegate*>(m_delegate.data());
}

void KXBrowseViewCell::configComic(const std::shared_ptr<JSComic>& comic) {
    m_comic = comic;
    // A null comic is still stored, so comic() returns null, but the widgets keep the previous
    // row's content.
    if (!comic)
        return;
    KXUtil::setImageView(m_header->userAvatarImageView(), comic->avatar.value_or(QString()),
                         QStringLiteral("LoadingAvatar"));
    KXView::circleMask(m_header->userAvatarImageView());
    m_header->userNameLabel()->setText(KXFeedText::nameOrAnonymous(comic->nickname));
    // Only a sex of exactly 1 shows the boy icon; a missing or other value shows the girl icon.
    showPicture(m_header->userGenderImageView(),
                comic->sex.value_or(0) == 1 ? QStringLiteral("G_boy") : QStringLiteral("G_girl"));
    // Follow is hidden only when author_id is present and equals the user's id.
    m_header->followUserButton()->setHidden(comic->author_id && *comic->author_id == Settings::getUserId());
    m_header->setFollowed(comic->has_follow.value_or(0) == 1);
    const QString date = KXFeedText::shortDate(comic->last_updated.value_or(QString()));
    const QString place = comic->location.value_or(QString());
    // A non-empty place is added after two spaces, e.g. a date followed by a city; an empty place
    // leaves only the date.
    m_header->dateLabel()->setText(place.isEmpty() ? date : QStringLiteral("%1  %2").arg(date, place));
    m_header->tagLabel()->setText(KXFeedText::topicTag(comic->topic_name));
    m_body->comicTitleLabel()->setText(KXLocalizedString("《%1》").arg(comic->title.value_or(QString())));
    KXUtil::setImageView(m_body->coverImageView(), comic->title_image.value_or(QString()),
                         QStringLiteral("Loading"));
    const qint64 pages = comic->block_count.value_or(0);
    // The page button is hidden for zero or less, and its title is set only when the count is
    // positive.
    m_body->comicTotalPageCountButton()->setHidden(pages <= 0);
    if (pages > 0)
        m_body->comicTotalPageCountButton()->setTitle(QStringLiteral("%1P").arg(pages), Button::Normal);
    m_footer->shareButton()->setTitle(KXFeedText::count(comic->share), Button::Normal);
    m_footer->commentButton()->setTitle(KXFeedText::count(comic->comments), Button::Normal);
    m_footer->favorButton()->setTitle(KXFeedText::count(comic->likes), Button::Normal);
    m_footer->setFavor(comic->has_like.value_or(0) == 1);
    // The name's width depends on its new text, and no resize event follows because the size is
    // unchanged, so the header is laid out explicitly.
    m_header->layoutContent();
    m_header->update();
    layoutSubviews();
}

void KXBrowseViewCell::configComments(const std::optional<QList<std::shared_ptr<JSComicComment>>>& comments) {
    // No list, an empty list or a null first entry all show the no-comment text and leave any
    // running bullet comments as they are.
    const std::shared_ptr<JSComicComment> latest = comments ? comments->value(0) : nullptr;
    if (!latest) {
        m_body->noReplyLabel()->show();
        m_body->replyContainerView()->hide();
        return;
    }
    m_body->noReplyLabel()->hide();
    m_body->replyContainerView()->show();
    KXUtil::setImageView(m_body->replyerAvatarImageView(), latest->avatar.value_or(QString()),
                         QStringLiteral("LoadingAvatar"));
    KXView::circleMask(m_body->replyerAvatarImageView());
    m_body->replyerNameLabel()->setText(KXFeedText::nameOrAnonymous(latest->nickname) + QStringLiteral(":"));
    m_body->replyerReplyContentLabel()->setText(latest->message.value_or(QString()));
    // The name's width follows its text: lay the row out again at the same size.
    m_body->layoutContent();
    m_body->update();
    layoutSubviews();
    // The whole list goes to the bullet comments, which are started on every call.
    barrageManager()->setCommentArr(*comments);
    barrageManager()->startBarrage();
}

KXBarrageManager* KXBrowseViewCell::barrageManager() {
    // Created on first use as a child of the cell, with the cover as its container so the comments
    // run over the cover.
    if (!m_barrage) {
        m_barrage = new KXBarrageManager(this);
        m_barrage->setContainerView(m_body->coverImageView());
    }
    return m_barrage;
}

void KXBrowseViewCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    // The previous comic's bullet comments are cleared and stopped so that they never run over the
    // next comic's cover.
    if (m_barrage) {
        m_barrage->setCommentArr({});
        m_barrage->stopBarrage();
    }
    // Pending cover and avatar loads are cancelled so that a late image cannot land in the reused
    // row.
    m_body->coverImageView()->cancelCurrentImageLoad();
    m_header->userAvatarImageView()->cancelCurrentImageLoad();
}

void KXBrowseViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    // Fixed header at the top, then the body taking what is left, then the footer and the 10-point
    // band at the bottom. For h = 390 the body is 282 high, the footer starts at y 342 and the
    // band at y 380.
    m_header->setGeometry(0, 0, w, int(kHeaderHeight));
    const int bodyHeight = qMax(0, h - int(kHeaderHeight + kFooterHeight + kBandHeight));
    m_body->setGeometry(0, int(kHeaderHeight), w, bodyHeight);
    m_footer->setGeometry(0, int(kHeaderHeight) + bodyHeight, w, int(kFooterHeight));
    m_band->setGeometry(0, h - int(kBandHeight), w, int(kBandHeight));
}
