/*
 * Builds the feeds' small views and lays each out by hand. The comic card places its children in
 * resizeEvent and lays out its bottom line again whenever the counts or the name change, so each
 * count is as wide as its text and the name ellipsised into what is left. The title bar turns a
 * left press released inside itself into its callback. The footer row is a grey band taken from a
 * table's pool when one is there, and the status row switches between blank, loading and failed,
 * forwarding its reload button to a delegate held through a QPointer, which becomes null once the
 * delegate is destroyed.
 */
#include "feeds/KXFeedCells.h"

#include "core/Localization.h"
#include "feeds/KXFeedViews.h"
#include "ui/Button.h"
#include "ui/LayoutAudit.h"
#include "ui/TableView.h"
#include "uikit/KXPanelView.h"

#include <QMouseEvent>
#include <algorithm>

using namespace KXFeedViews;

// Every child of the card is parented to the panel, and the panel fills the content view in
// resizeEvent.
KXComicCollectionCell::KXComicCollectionCell(QWidget* parent)
    : CollectionViewCell(parent), m_container(new KXPanelView(Qt::white, 6, contentView())),
      m_titleImage(new ImageView(m_container)), m_title(label(m_container, light(13), QColor("#2b2b2b"))),
      m_name(label(m_container, light(11), QColor("#939393"))), m_commentIcon(new ImageView(m_container)),
      m_comments(label(m_container, light(11), QColor("#939393"))), m_likeView(new ImageView(m_container)),
      m_likes(label(m_container, light(11), QColor("#939393"))),
      m_likeButton(new Button(Button::Type::Custom, m_container)),
      m_edit(label(m_container, light(11), Qt::white)), m_rankView(new ImageView(m_container)),
      m_rankNum(label(m_container, light(12), Qt::white)) {
    setReuseIdentifier(kReuseIdentifier);
    m_likeButton->setObjectName(QStringLiteral("likeButton"));
    m_name->setProperty(LayoutAudit::kElidesByDesign, true); // a long name ends in "…" before the counts
    // The panel keeps taking mouse events so the like button inside it can be pressed.
    m_container->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    m_container->setPassesTouches(true); // a tap beside the like button selects the comic
    m_titleImage->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    // The cover ignores the mouse, so a press on it is not taken by the image view.
    m_titleImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    showPicture(m_commentIcon, QStringLiteral("comment_icon"));
    showPicture(m_likeView, QStringLiteral("xin01"));
    m_edit->setAlignment(Qt::AlignCenter);
    m_rankNum->setAlignment(Qt::AlignCenter);
    // Both parts of the rank badge start hidden; the grids show them.
    m_rankView->hide();
    m_rankNum->hide();
    // The card's look when it comes from its layout.
    m_edit->hide();
    m_container->setBorder(0.5, QColor("#999999"));
}

// Cancelling the cover's pending load keeps an image asked for by the card's earlier comic from
// landing on the reused card.
void KXComicCollectionCell::prepareForReuse() {
    CollectionViewCell::prepareForReuse();
    m_titleImage->cancelCurrentImageLoad();
}

// The cover takes all but the bottom 38 px and the title sits at the top of that strip; for a
// 100x150 card the cover is 100x112 and the title 90x18 at (5,112). The bottom line is laid out
// again because its positions depend on both sides.
void KXComicCollectionCell::resizeEvent(QResizeEvent* event) {
    CollectionViewCell::resizeEvent(event);
    const int w = contentView()->width();
    const int h = contentView()->height();
    m_container->setGeometry(0, 0, w, h);
    const int bottom = 38;
    // qMax keeps the cover's height at zero on a card lower than 38 px.
    m_titleImage->setGeometry(0, 0, w, qMax(0, h - bottom));
    m_title->setGeometry(5, h - bottom, w - 10, 18);
    layoutBottomLine();
    m_edit->setGeometry(0, 0, w, 20);
    m_rankView->setGeometry(4, 4, 24, 28);
    m_rankNum->setGeometry(4, 4, 24, 20);
}

void KXComicCollectionCell::setBottomLine(const QString& name, const QString& comments,
                                          const QString& likes) {
    // The full name is kept in m_author because layoutBottomLine elides it again from this text
    // each time, so a wider layout can show more of it.
    m_author = name;
    m_comments->setText(comments);
    m_likes->setText(likes);
    layoutBottomLine();
}

void KXComicCollectionCell::setLikeCount(const QString& likes) {
    m_likes->setText(likes);
    layoutBottomLine();
}

// Traced on a 100x150 card with a likes text 7 px wide and a comments text 13 px wide: likes at
// x=87 (8 wide), heart at 73, comments at 53 (14 wide), bubble at 39, name 30 wide at x=5.
void KXComicCollectionCell::layoutBottomLine() {
    // From the right edge: the like count and its heart, the comment count and its bubble, each as
    // wide as its number; the name has what is left (a quarter of a narrow card cut "106").
    const int w = contentView()->width();
    const int h = contentView()->height();
    const auto textWidth = [](const QLabel* label) {
        // One spare pixel keeps the measured text from being cut; an empty count takes no width,
        // so its icon moves up to the next item.
        return label->text().isEmpty() ? 0 : label->fontMetrics().horizontalAdvance(label->text()) + 1;
    };
    const int likes = textWidth(m_likes);
    m_likes->setGeometry(w - 5 - likes, h - 20, likes, 16);
    m_likeView->setGeometry(m_likes->x() - 14, h - 18, 12, 12);
    const int comments = textWidth(m_comments);
    m_comments->setGeometry(m_likeView->x() - 6 - comments, h - 20, comments, 16);
    m_commentIcon->setGeometry(m_comments->x() - 14, h - 18, 12, 12);
    // std::max keeps the name's width at zero when the counts fill the card.
    m_name->setGeometry(5, h - 20, std::max(0, m_commentIcon->x() - 4 - 5), 16);
    m_name->setText(m_name->fontMetrics().elidedText(m_author, Qt::ElideRight, m_name->width()));
    // The like button covers the heart and the count up to the right edge, 24 px high; in the
    // traced card it is at x=67 and 33 wide.
    m_likeButton->setGeometry(m_likeView->x() - 6, h - 24, w - m_likeView->x() + 6, 24);
}

// The bar's children ignore the mouse, so every press on the bar reaches its own mouse handlers.
KXRecommendTitleCell::KXRecommendTitleCell(QWidget* parent)
    : QWidget(parent), m_left(new KXPanelView(QColor("#fc6970"), 3, this)),
      m_title(label(this, Fonts::systemFont(14), QColor("#222222"))), m_right(new ImageView(this)) {
    m_left->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_right->setAttribute(Qt::WA_TransparentForMouseEvents);
    showPicture(m_right, QStringLiteral("produce_white"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
}

void KXRecommendTitleCell::tapMore() {
    if (m_calback)
        m_calback(this);
}

void KXRecommendTitleCell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A vertical bar whose height follows the view's, the name beside it, the arrow at the right.
    m_left->setGeometry(10, 18, 3, qMax(0, height() - 36));
    const int centre = height() / 2;
    m_title->setGeometry(20, centre - 10, qMax(0, width() - 60), 20);
    // Until the arrow has an image an 8x14 box holds its place, centred vertically 10 px from the
    // right edge.
    QSize arrow = m_right->image().isNull() ? QSize(8, 14) : m_right->image().size();
    m_right->setGeometry(width() - 10 - arrow.width(), centre - arrow.height() / 2, arrow.width(),
                         arrow.height());
}

void KXRecommendTitleCell::mousePressEvent(QMouseEvent* event) {
    // Only a left press arms a tap; the event is accepted so the release comes to this widget.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void KXRecommendTitleCell::mouseReleaseEvent(QMouseEvent* event) {
    // A tap needs an armed press and a release inside the bar, so dragging out before releasing
    // does nothing; the flag is cleared before the callback runs.
    const bool tap = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (tap)
        tapMore();
}

// The footer has no selection highlight and fills with light grey.
KXRecommendFootderCell::KXRecommendFootderCell(QWidget* parent)
    : TableViewCell(Style::Default, kReuseIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor("#f2f2f2"));
    setPalette(palette);
}

// A null table gives a new cell, and so does a pooled cell under the identifier that is not of
// this class.
KXRecommendFootderCell* KXRecommendFootderCell::customCellWithTableView(TableView* tableView) {
    if (tableView)
        if (auto* pooled = qobject_cast<KXRecommendFootderCell*>(
                tableView->dequeueReusableCellWithIdentifier(kReuseIdentifier)))
            return pooled;
    return new KXRecommendFootderCell();
}

// When the normal image of the reload button cannot be had, the localized "Reload" title stands in
// for it.
KXStatusTableViewCell::KXStatusTableViewCell(QWidget* parent)
    : TableViewCell(Style::Default, kReuseIdentifier, parent), m_icon(new ImageView(contentView())),
      m_info(label(contentView(), Fonts::systemFont(11), QColor::fromRgbF(0.6, 0.6, 0.6))),
      m_button(new Button(Button::Type::Custom, contentView())) {
    setSelectionStyle(SelectionStyle::None);
    m_icon->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    m_info->setAlignment(Qt::AlignCenter);
    m_button->setObjectName(QStringLiteral("reloadSection"));
    m_button->setImage(KXAppImage::named(QStringLiteral("C_reloadSection")), Button::Normal);
    m_button->setImage(KXAppImage::named(QStringLiteral("C_reloadSection_s")), Button::Highlighted);
    if (m_button->imageForState(Button::Normal).isNull())
        m_button->setTitle(KXLocalizedString("Reload"));
    connect(m_button, &QAbstractButton::clicked, this, &KXStatusTableViewCell::tapReloadButton);
}

// Each known status sets the icon, the label and the button; blank hides the icon and the button
// and leaves a single space as the label's text.
void KXStatusTableViewCell::setStatus(int status) {
    switch (status) {
    case kBlank:
        m_icon->hide();
        m_info->setText(QStringLiteral(" "));
        m_button->hide();
        break;
    case kLoading:
        m_icon->show();
        showPicture(m_icon, QStringLiteral("C_loadingMterial"));
        m_info->setText(KXLocalizedString("LOADING_MATERIAL"));
        m_button->hide();
        break;
    case kFailed:
        m_icon->show();
        showPicture(m_icon, QStringLiteral("C_LoadMaterialFail"));
        m_info->setText(KXLocalizedString("LOAD_MATERIAL_ERROR"));
        m_button->show();
        break;
    default:
        break;
    }
}

void KXStatusTableViewCell::tapReloadButton() {
    // The QPointer is null once the delegate is destroyed, and dynamic_cast is null when it does
    // not implement KXStatusTableViewCellDelegate; either way the tap does nothing, and loading is
    // not shown.
    auto* delegate = dynamic_cast<KXStatusTableViewCellDelegate*>(m_delegate.data());
    if (!delegate)
        return;
    delegate->statusCellReloadButtonTap();
    // Loading is shown at once, without waiting for the reload's answer.
    setStatus(kLoading);
}

// Everything is centred 30 px above the middle: on a 320x200 content view cx=160 and cy=70, so the
// icon is at (130,40), the label full width at y=101 and the button 81x25 at (120,129).
void KXStatusTableViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const int cx = contentView()->width() / 2;
    const int cy = contentView()->height() / 2 - 30;
    m_icon->setGeometry(cx - 30, cy - 30, 60, 60);
    m_info->setGeometry(0, cy + 31, contentView()->width(), 27);
    m_button->setGeometry(cx - 40, cy + 59, 81, 25);
}
