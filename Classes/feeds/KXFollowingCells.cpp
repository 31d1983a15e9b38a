/*
 * Builds and lays out the Following page's three row kinds. KXNewComicCell makes its own card with
 * author, type badge, title, topic, cover, comment line and a three-part action bar.
 * KXFollowingCardCell supplies the card, badge and cover that the series and topic rows share;
 * each of those rows calls the base layoutSubviews first and then places its own texts above the
 * cover. Every position is a fixed offset from the card's edges, recomputed on each layout, and
 * the cover takes whatever height is left.
 */
#include "feeds/KXFollowingCells.h"

#include "core/Localization.h"
#include "feeds/KXFeedViews.h"
#include "ui/Button.h"
#include "uikit/KXPanelView.h"

using namespace KXFeedViews;

namespace {

// The button gets no title or image here; the cell places it over the part of the card it makes
// tappable, and the name lets it be found by object name.
Button* followingRowButton(QWidget* parent, const QString& name) {
    auto* button = new Button(Button::Type::Custom, parent);
    button->setObjectName(name);
    return button;
}

// The text is translated here, so callers pass the untranslated source string such as "Serial".
// Auto-fill is needed for the palette's Window colour to paint the badge's pink background.
QLabel* followingTypeBadge(QWidget* parent, const char* text) {
    QLabel* badge = label(parent, light(11), Qt::white);
    badge->setText(KXLocalizedString(text));
    badge->setAlignment(Qt::AlignCenter);
    badge->setAutoFillBackground(true);
    QPalette palette = badge->palette();
    palette.setColor(QPalette::Window, QColor("#fc6970"));
    badge->setPalette(palette);
    return badge;
}

} // namespace

// Members are initialised in declaration order, and m_card is declared first, so the card exists
// before the other widgets are parented to it; as Qt children of the card they are deleted with
// the cell.
KXNewComicCell::KXNewComicCell(QWidget* parent)
    : TableViewCell(Style::Default, kReuseIdentifier, parent),
      m_card(new KXPanelView(Qt::white, 5, contentView())), m_avatar(new ImageView(m_card)),
      m_author(label(m_card, light(14), QColor("#222222"))),
      m_publish(label(m_card, light(11), QColor("#999999"))), m_type(followingTypeBadge(m_card, "New Comic")),
      m_title(label(m_card, light(15), QColor("#222222"))),
      m_topic(label(m_card, light(12), QColor("#fc6970"))), m_cover(new ImageView(m_card)),
      m_commenter(label(m_card, light(13), QColor("#222222"))),
      m_comment(label(m_card, light(12), QColor("#999999"))),
      m_noComments(label(m_card, light(13), QColor("#999999"))), m_likesIcon(new ImageView(m_card)),
      m_likesCount(label(m_card, light(12), QColor("#7E7E7E"))),
      m_commentsCount(label(m_card, light(12), QColor("#7E7E7E"))),
      m_sharesCount(label(m_card, light(12), QColor("#7E7E7E"))),
      m_likeBtn(followingRowButton(m_card, "likeBtn")), m_shareBtn(followingRowButton(m_card, "shareBtn")),
      m_commentBtn(followingRowButton(m_card, "commentBtn")),
      m_authorBtn(followingRowButton(m_card, "authorBtn")) {
    setSelectionStyle(SelectionStyle::None);
    m_noComments->setText(KXLocalizedString("There's no comments yet."));
    m_cover->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    m_avatar->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    // The images ignore the mouse so that a tap on them reaches the card beneath; the author
    // button lies over the avatar for the avatar's own tap.
    m_cover->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The card holds the row's buttons; a tap anywhere else on it opens the row's comic.
    m_card->setPassesTouches(true);
    // The row starts showing "There's no comments yet." until a caller passes false for a comment
    // it has filled in.
    hideCommentArea(true);
}

void KXNewComicCell::hideCommentArea(bool hide) {
    m_comment->setHidden(hide);
    m_commenter->setHidden(hide);
    m_noComments->setHidden(!hide);
}

void KXNewComicCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    m_card->setGeometry(5, 5, w - 10, h - 10);
    const int cw = m_card->width();
    m_avatar->setGeometry(10, 10, 34, 34);
    m_authorBtn->setGeometry(10, 10, 34, 34);
    m_author->setGeometry(52, 10, cw - 140, 18);
    m_publish->setGeometry(52, 28, cw - 140, 16);
    m_type->setGeometry(cw - 80, 14, 70, 20);
    m_title->setGeometry(10, 52, cw - 20, 22);
    m_topic->setGeometry(10, 74, cw - 20, 18);
    // The cover takes the card's height less 96 above it (header, title, topic) and 80 below
    // (comment line and action bar). For a 400-high content view the card is 390 high and the
    // cover 214; qMax keeps a short row from getting a negative height.
    const int coverHeight = qMax(0, m_card->height() - 96 - 80);
    m_cover->setGeometry(10, 96, cw - 20, coverHeight);
    // The comment line sits 6 below the cover: 96 + 214 + 6 = 316 for a 390-high card.
    const int below = 96 + coverHeight + 6;
    m_commenter->setGeometry(10, below, 100, 20);
    m_comment->setGeometry(112, below, cw - 122, 20);
    m_noComments->setGeometry(10, below, cw - 20, 20);
    // The action bar starts 40 above the card's bottom (350 for a 390-high card) and is cut into
    // thirds: share, comment and like from left to right. Each count fills the right half of its
    // third; the like icon sits 20 left of its third's centre. With cw 355, third is 118 and the
    // like button starts at 236.
    const int bar = m_card->height() - 40;
    const int third = cw / 3;
    m_shareBtn->setGeometry(0, bar, third, 36);
    m_sharesCount->setGeometry(third / 2, bar + 8, third / 2, 20);
    m_commentBtn->setGeometry(third, bar, third, 36);
    m_commentsCount->setGeometry(third + third / 2, bar + 8, third / 2, 20);
    m_likeBtn->setGeometry(2 * third, bar, third, 36);
    m_likesIcon->setGeometry(2 * third + third / 2 - 20, bar + 10, 16, 16);
    m_likesCount->setGeometry(2 * third + third / 2, bar + 8, third / 2, 20);
}

// m_coverTop is fixed by the subclass: 80 for series rows, 60 for topic rows. The card is made
// transparent to the mouse, which in Qt also covers its children, so taps reach the cell itself.
KXFollowingCardCell::KXFollowingCardCell(const QString& reuseIdentifier, const char* typeText, int coverTop,
                                         QWidget* parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent),
      m_card(new KXPanelView(Qt::white, 5, contentView())), m_type(followingTypeBadge(m_card, typeText)),
      m_cover(new ImageView(m_card)), m_coverTop(coverTop) {
    setSelectionStyle(SelectionStyle::None);
    m_cover->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    m_card->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void KXFollowingCardCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    m_card->setGeometry(5, 5, w - 10, h - 10);
    const int cw = m_card->width();
    m_type->setGeometry(cw - 80, 14, 70, 20);
    // The cover runs from m_coverTop to 10 above the card's bottom: a 320-high series row (card
    // 310) gives 220 at y 80, a 290-high topic row (card 280) gives 210 at y 60.
    m_cover->setGeometry(10, m_coverTop, cw - 20, qMax(0, m_card->height() - m_coverTop - 10));
}

// The subclass widgets are created on card() after the base constructor has run, so the card
// already exists.
KXSerialTypeCell::KXSerialTypeCell(QWidget* parent)
    : KXFollowingCardCell(kReuseIdentifier, "Serial", 80, parent), m_avatar(new ImageView(card())),
      m_author(label(card(), light(14), QColor("#222222"))),
      m_update(label(card(), light(11), QColor("#999999"))),
      m_serial(label(card(), light(15), QColor("#222222"))) {}

// The base layout runs first so that the card has its new width before cw is read.
void KXSerialTypeCell::layoutSubviews() {
    KXFollowingCardCell::layoutSubviews();
    const int cw = card()->width();
    m_avatar->setGeometry(10, 10, 34, 34);
    m_author->setGeometry(52, 10, cw - 140, 18);
    m_update->setGeometry(52, 28, cw - 140, 16);
    m_serial->setGeometry(10, 52, cw - 20, 22);
}

KXTopicTypeCell::KXTopicTypeCell(QWidget* parent)
    : KXFollowingCardCell(kReuseIdentifier, "Topic", 60, parent),
      m_title(label(card(), light(15), QColor("#222222"))),
      m_topic(label(card(), light(12), QColor("#fc6970"))) {}

void KXTopicTypeCell::layoutSubviews() {
    KXFollowingCardCell::layoutSubviews();
    const int cw = card()->width();
    // The title is narrower than the card by 100 so that it stops short of the badge, which starts
    // 80 from the right edge.
    m_title->setGeometry(10, 12, cw - 100, 22);
    m_topic->setGeometry(10, 36, cw - 20, 18);
}
