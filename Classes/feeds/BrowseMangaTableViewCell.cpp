/*
 * Builds one white card per comic row and lays it out in fixed bands: a 44-pixel header, a
 * 30-pixel title band, a cover with height equal to width / 1.6, a 30-pixel counter band, and a
 * 44-pixel comment band. rowHeight must add up the same bands as layoutSubviews, or cards will
 * overflow or leave gaps. All subviews sit inside the container, except the page-count badge,
 * which sits on the cover. Bullet comments are handed to a barrage manager that draws over the
 * cover and is owned by the cell.
 */
#include "feeds/BrowseMangaTableViewCell.h"

#include "comments/KXBarrageManager.h"
#include "core/Localization.h"
#include "feeds/KXFeedViews.h"
#include "ui/Button.h"
#include "uikit/KXPanelView.h"

using namespace KXFeedViews;

namespace {

// Creates a custom button with an object name, so each action button can be found by its name.
Button* mangaRowButton(QWidget* parent, const char* name) {
    auto* button = new Button(Button::Type::Custom, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

constexpr int kMangaHeader = 44;
constexpr int kMangaTitle = 30;
constexpr int kMangaCounters = 30;
constexpr int kMangaComment = 44;

} // namespace

double BrowseMangaTableViewCell::rowHeight(double tableWidth) {
    // For a table width of 330, the cover is 320 / 1.6 = 200. Adding 10 and the four bands gives
    // 358. The extra 10 covers the 5-pixel card margin at the top and the 5 pixels left below the
    // card.
    return (tableWidth - 10) / 1.6 + 10 + kMangaHeader + kMangaTitle + kMangaCounters + kMangaComment;
}

BrowseMangaTableViewCell::BrowseMangaTableViewCell(QWidget* parent)
    : TableViewCell(Style::Default, kReuseIdentifier, parent),
      m_container(new KXPanelView(Qt::white, 5, contentView())), m_avatar(new ImageView(m_container)),
      m_avatarBtn(mangaRowButton(m_container, "avatarBtn")), m_male(new ImageView(m_container)),
      m_female(new ImageView(m_container)), m_author(label(m_container, light(14), QColor("#222222"))),
      m_time(label(m_container, light(11), QColor("#999999"))),
      m_follow(mangaRowButton(m_container, "likeuserBtn")),
      m_title(label(m_container, light(15), QColor("#222222"))),
      m_topic(label(m_container, light(12), QColor("#fc6970"))), m_cover(new ImageView(m_container)),
      m_pages(label(m_cover, light(11), Qt::white)), m_commentIcon(new ImageView(m_container)),
      m_commentCount(label(m_container, light(12), QColor("#7e7e7e"))),
      m_commentBtn(mangaRowButton(m_container, "commentBtn")), m_likeIcon(new ImageView(m_container)),
      m_likeCount(label(m_container, light(12), QColor("#7e7e7e"))),
      m_likeBtn(mangaRowButton(m_container, "likeBtn")),
      m_shareCount(label(m_container, light(12), QColor("#7e7e7e"))),
      m_shareBtn(mangaRowButton(m_container, "shareBtn")), m_commenterIcon(new ImageView(m_container)),
      m_commenter(label(m_container, light(13), QColor("#222222"))),
      m_comment(label(m_container, light(12), QColor("#999999"))),
      m_reply(mangaRowButton(m_container, "replyButton")),
      m_noComments(label(m_container, light(13), QColor("#999999"))), m_barrage(new KXBarrageManager(this)) {
    // The card's own border, set in setSelected, shows selection, so the default highlight is
    // turned off.
    setSelectionStyle(SelectionStyle::None);
    m_container->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    m_container->setPassesTouches(true); // a tap beside the row's buttons opens its comic
    m_cover->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    m_avatar->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    showPicture(m_male, QStringLiteral("G_boy"));
    showPicture(m_female, QStringLiteral("G_girl"));
    showPicture(m_commentIcon, QStringLiteral("S_comment"));
    m_follow->setCornerRadius(3);
    m_follow->setBorderWidth(1);
    m_follow->setBorderColor(QColor("#fc6970"));
    m_follow->titleLabel()->setFont(light(12));
    m_noComments->setText(KXLocalizedString("There's no comments yet."));
    m_pages->setAlignment(Qt::AlignCenter);
    // Bullet comments are drawn inside the cover view.
    m_barrage->setContainerView(m_cover);
}

// The list is kept here and also handed to the barrage manager, which schedules the bullets from
// it.
void BrowseMangaTableViewCell::setCommentArr(const QList<std::shared_ptr<JSComicComment>>& comments) {
    m_commentArr = comments;
    m_barrage->setCommentArr(comments);
}

bool BrowseMangaTableViewCell::startBarrage() {
    return m_barrage->startBarrage();
}

void BrowseMangaTableViewCell::stopBarrage() {
    m_barrage->stopBarrage();
}

bool BrowseMangaTableViewCell::isShowing() const {
    return m_barrage->isShowing();
}

// The comment views and the "no comments" label always have opposite visibility: hide true shows
// only the "no comments" text.
void BrowseMangaTableViewCell::hideCommentArea(bool hide) {
    m_comment->setHidden(hide);
    m_commenter->setHidden(hide);
    m_commenterIcon->setHidden(hide);
    m_reply->setHidden(hide);
    m_noComments->setHidden(!hide);
}

void BrowseMangaTableViewCell::setSelected(bool selected, bool animated) {
    TableViewCell::setSelected(selected, animated);
    // The selection border around the card.
    m_container->setBorder(selected ? 2 : 0, QColor("#fc6970"));
}

void BrowseMangaTableViewCell::prepareForReuse() {
    // Placeholder images replace the previous comic's pictures before the base class resets the
    // cell, so a reused row never shows stale art.
    showPicture(m_cover, QStringLiteral("Loading"));
    showPicture(m_avatar, QStringLiteral("LoadingAvatar"));
    TableViewCell::prepareForReuse();
}

void BrowseMangaTableViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    // The card is inset 5 pixels on each side and at the top, with no bottom inset, so consecutive
    // rows are 5 pixels apart.
    m_container->setGeometry(5, 5, w - 10, h - 5);
    const int cw = m_container->width();
    m_avatar->setGeometry(8, 7, 30, 30);
    m_avatarBtn->setGeometry(8, 7, 30, 30);
    // Author and time are cw − 140 wide, which keeps them clear of the follow button at cw − 60.
    m_author->setGeometry(44, 6, cw - 140, 18);
    // The gender icon follows the author's text, placed 4 pixels after it, but never past the
    // label's width. Both gender icons share one frame.
    m_male->setGeometry(44 + qMin(m_author->sizeHint().width(), cw - 140) + 4, 9, 12, 12);
    m_female->setGeometry(m_male->geometry());
    m_time->setGeometry(44, 24, cw - 140, 14);
    m_follow->setGeometry(cw - 60, 12, 50, 20);
    m_title->setGeometry(8, kMangaHeader, cw - 16, 22);
    // The topic takes the right half of the title band and overlaps the title label's area.
    m_topic->setGeometry(cw / 2, kMangaHeader, cw / 2 - 8, 22);
    const int coverTop = kMangaHeader + kMangaTitle;
    // This uses the same width − 10 as rowHeight, which equals cw, so the cover keeps the 1.6
    // ratio.
    const int coverHeight = int((w - 10) / 1.6);
    m_cover->setGeometry(0, coverTop, cw, coverHeight);
    m_pages->setGeometry(cw - 44, 6, 36, 16);
    const int counters = coverTop + coverHeight;
    // The counter band is split into thirds. The share button also takes the rounding remainder:
    // with cw = 320, a third is 106 and the share button is 108.
    const int third = cw / 3;
    m_commentIcon->setGeometry(third / 2 - 20, counters + 8, 14, 14);
    m_commentCount->setGeometry(third / 2, counters + 5, third / 2, 20);
    m_commentBtn->setGeometry(0, counters, third, kMangaCounters);
    m_likeIcon->setGeometry(third + third / 2 - 20, counters + 8, 14, 14);
    m_likeCount->setGeometry(third + third / 2, counters + 5, third / 2, 20);
    m_likeBtn->setGeometry(third, counters, third, kMangaCounters);
    m_shareCount->setGeometry(2 * third + third / 2, counters + 5, third / 2, 20);
    m_shareBtn->setGeometry(2 * third, counters, cw - 2 * third, kMangaCounters);
    const int comment = counters + kMangaCounters;
    m_commenterIcon->setGeometry(8, comment + 8, 25, 25);
    m_commenter->setGeometry(38, comment + 10, 90, 20);
    m_comment->setGeometry(130, comment + 10, cw - 138, 20);
    // The reply button covers the whole comment band, so a tap anywhere in it counts as a reply.
    m_reply->setGeometry(0, comment, cw, kMangaComment);
    m_noComments->setGeometry(8, comment + 10, cw - 16, 20);
}
