/*
 * Builds the public series page: a fixed footer with two buttons, a header with the cover space, a
 * title row with view and like counts, an author row and a segment bar, and the main view that
 * places the cover behind an outer scroll area holding the header and the body. Taps on header and
 * footer widgets become signals or lambdas that are forwarded to the delegate when one is set.
 * Offsets of the outer scroll area drive the title slide, the cover placement and the point where
 * the inner comic list may scroll. All sizes follow the width: the cover is width × 0.625 high and
 * the header adds kBelowCover below it.
 */
#include "series/KXComicGroupView.h"

#include "core/Localization.h"
#include "series/KXSeriesRules.h"
#include "series/KXSeriesWidgets.h"
#include "store/JSComicGroup.h"
#include "ui/Button.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/RefreshControl.h"
#include "uikit/KXUtilUI.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QMouseEvent>
#include <cmath>

using KXSeriesLook::hex;

namespace {

// Makes a plain child widget painted in one colour through its palette's Window role; without
// setAutoFillBackground the palette colour would not be drawn. It serves both as a hairline and as
// a container for a row.
QWidget* seriesLine(QWidget* parent, const QString& colour) {
    auto* line = new QWidget(parent);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, hex(colour));
    line->setPalette(palette);
    return line;
}

// Styles a count button with its icon before the title and a grey light font; the "0" stays until
// configGroupInfo sets the real number and sizeToFit resizes the button.
void countButtonLook(Button* button, const QString& image) {
    KXSeriesLook::iconBeforeTitle(button, KXSeriesLook::appImage(image));
    button->setTitle(QStringLiteral("0"));
    button->setTitleColor(hex(QStringLiteral("999999")));
    button->titleLabel()->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), 11));
}

} // namespace

// ---- footer
// ------------------------------------------------------------------------------------------------

KXComicGroupFooterView::KXComicGroupFooterView(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    // The top hairline gets its one-pixel geometry in resizeEvent.
    m_separator = seriesLine(this, QStringLiteral("EDEDED"));
    // The left button starts without a title; KXComicGroupView::configFollowGroupButton gives it
    // its title, colours, border and images.
    m_left = KXSeriesLook::textButton(this, QStringLiteral("footerLeftButton"), QString(),
                                      QStringLiteral("fc6970"), 15);
    m_left->setTitleColor(hex(QStringLiteral("E25E65")), Button::Highlighted);
    // The negative left inset pulls the icon 10 px towards the edge.
    m_left->setImageEdgeInsets(QMarginsF(-10, 0, 0, 0));
    m_left->setCornerRadius(3);
    m_left->setBorderWidth(1);
    m_left->setBorderColor(hex(QStringLiteral("fc6970")));
    // The right button's "Start" title is later replaced through
    // configContinuesReadingButtonTitle.
    m_right = KXSeriesLook::textButton(this, QStringLiteral("footerRightButton"), KXLocalizedString("Start"),
                                       QStringLiteral("ffffff"), 15);
    m_right->setCornerRadius(3);
    m_right->setBackgroundColor(hex(QStringLiteral("fc6970")));
}

void KXComicGroupFooterView::resizeEvent(QResizeEvent*) {
    m_separator->setGeometry(0, 0, width(), 1);
    // left + 10 + 1.5 × left + 10 + 10 = width
    const double left = (width() - 30) / 2.5;
    // Worked example: width 375 gives left = 345 / 2.5 = 138, so the right button starts at 158
    // and is 207 wide, 1.5 × 138. Both buttons keep a 5 px inset above and below.
    m_left->setGeometry(QRectF(10, 5, left, height() - 10).toRect());
    m_right->setGeometry(QRectF(20 + left, 5, width() - 30 - left, height() - 10).toRect());
}

// ---- header
// ------------------------------------------------------------------------------------------------

KXComicGroupHeaderView::KXComicGroupHeaderView(QWidget* parent) : QWidget(parent) {
    // Each row is a container, so its children are positioned relative to the row and move with it
    // in resizeEvent.
    m_titleRow = seriesLine(this, QStringLiteral("ffffff"));
    m_title = KXSeriesLook::label(m_titleRow, QStringLiteral("titleLabel"), QStringLiteral("222222"), 18);
    m_watch = new Button(Button::Type::Custom, m_titleRow);
    m_watch->setObjectName(QStringLiteral("watchCountButton"));
    countButtonLook(m_watch, QStringLiteral("G_eye"));
    m_like = new Button(Button::Type::Custom, m_titleRow);
    m_like->setObjectName(QStringLiteral("likeCountButton"));
    countButtonLook(m_like, QStringLiteral("G_like"));
    m_authorRow = seriesLine(this, QStringLiteral("ffffff"));
    // This line is not kept in a member; resizeEvent looks it up by its object name, so the name
    // must stay the same.
    seriesLine(m_authorRow, QStringLiteral("E7E7E7"))->setObjectName(QStringLiteral("authorSeparatorLine"));
    m_avatar = new ImageView(m_authorRow);
    m_avatar->setObjectName(QStringLiteral("authorAvatarImageView"));
    m_avatar->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    m_avatar->setImage(KXSeriesLook::appImage(QStringLiteral("LoadingAvatar")));
    // The avatar is not a button, so this filter turns a mouse release on it into avatarTapped.
    m_avatar->installEventFilter(this);
    m_author =
        KXSeriesLook::label(m_authorRow, QStringLiteral("authorNameLabel"), QStringLiteral("222222"), 14);
    m_gender = new ImageView(m_authorRow);
    m_gender->setObjectName(QStringLiteral("authorGenderImageView"));
    m_gender->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    m_follow = KXSeriesLook::textButton(m_authorRow, QStringLiteral("followButton"),
                                        KXLocalizedString("Follow"), QStringLiteral("ffffff"), 11);
    m_follow->setCornerRadius(3);
    // Gives the follow button its "Follow" colour and title before any group data arrives.
    configFollowButton(false);
    connect(m_follow, &Button::clicked, this, &KXComicGroupHeaderView::followTapped);
    // Like the author separator, this band is found by object name in resizeEvent.
    seriesLine(this, QStringLiteral("F2F2F2"))->setObjectName(QStringLiteral("separatorView"));
    m_segmentBar = seriesLine(this, QStringLiteral("ffffff"));
    m_segments = new KXSeriesSegments(m_segmentBar);
    seriesLine(m_segmentBar, QStringLiteral("F2F2F2"))
        ->setObjectName(QStringLiteral("segmentedSeparatorLine"));
}

// Only the release is checked, and that event is consumed; all other events and all other watched
// objects go to the base implementation.
bool KXComicGroupHeaderView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_avatar && event->type() == QEvent::MouseButtonRelease) {
        emit avatarTapped();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// A null group leaves every field as it was.
void KXComicGroupHeaderView::configGroupInfo(const std::shared_ptr<JSComicGroup>& group) {
    if (!group)
        return;
    const QString name = group->name.value_or(QString());
    // An empty or missing name is shown as a single space rather than as empty text.
    m_title->setText(name.isEmpty() ? QStringLiteral(" ") : name);
    // Missing view or like counts show as 0.
    m_watch->setTitle(QString::number(group->views.value_or(0)));
    m_like->setTitle(QString::number(group->likes.value_or(0)));
    layoutCounts(); // sized to their new numbers
    KXUtil::setAvatarImageView(m_avatar, group->avatar.value_or(QString()), QStringLiteral("LoadingAvatar"));
    m_author->setText(group->nickname.value_or(QString()));
    // A sex value of 1 shows G_boy; any other value, including a missing one, shows G_girl.
    m_gender->setImage(KXSeriesLook::appImage(group->sex.value_or(0) == 1 ? QStringLiteral("G_boy")
                                                                          : QStringLiteral("G_girl")));
    layoutGenderSign(); // it follows the name, which has just changed
    // Runs last because the slide depends on the width of the title text, which has just changed.
    layoutTitle();
}

// Places the gender sign 5 px after the end of the name text, with the text width capped at the
// label's width so a long name cannot push the sign past the label. Example: with a label at x 49
// and a name 80 px wide, the sign goes to x 134, y 22, at 12×12.
void KXComicGroupHeaderView::layoutGenderSign() {
    const double nameWidth = std::min<double>(
        m_author->width(), QFontMetricsF(m_author->font()).horizontalAdvance(m_author->text()));
    m_gender->setGeometry(QRectF(49 + nameWidth + 5, 22, 12, 12).toRect());
}

// Followed shows grey with "Followed"; not followed shows red with "Follow".
void KXComicGroupHeaderView::configFollowButton(bool following) {
    m_follow->setBackgroundColor(hex(following ? QStringLiteral("999999") : QStringLiteral("fc6970")));
    m_follow->setTitle(following ? KXLocalizedString("Followed") : KXLocalizedString("Follow"));
}

void KXComicGroupHeaderView::scrollHeaderToPositionY(double y) {
    // The offset is stored because resizeEvent and configGroupInfo also call layoutTitle and need
    // the last known offset.
    m_y = y;
    layoutTitle();
}

// KXSeriesRules::titleSlide turns the scroll offset, cover height, row width and text width into
// the title's leading x and, optionally, an alpha for the counts.
void KXComicGroupHeaderView::layoutTitle() {
    const double rowWidth = m_titleRow->width();
    const double textWidth = QFontMetricsF(m_title->font()).horizontalAdvance(m_title->text());
    const KXSeriesRules::TitleSlide slide =
        KXSeriesRules::titleSlide(m_y, coverImageHeight(), rowWidth, textWidth);
    // When the rule gives no alpha, the counts keep the visibility they already had.
    if (slide.countsAlpha) {
        // Widgets have no alpha of their own here: the counts show while they are more than half visible.
        m_watch->setVisible(*slide.countsAlpha > 0.01);
        m_like->setVisible(*slide.countsAlpha > 0.01);
    }
    // The label is as wide as the text, capped at the row width and rounded up. Its height of 50
    // matches the title row.
    const double w = std::ceil(std::min(textWidth, rowWidth));
    m_title->setGeometry(QRectF(slide.leading, 0, w, 50).toRect());
}

// Each button is sized to its current title first so its width is known. The like button is then
// right-aligned 12 px from the edge, and the watch button sits to its left with a gap of 15 less
// kIconOverhang. Both are centred in the 50 px row. The header's own width is used because the
// title row spans the full width.
void KXComicGroupHeaderView::layoutCounts() {
    const int w = width();
    m_like->sizeToFit();
    m_like->move(w - 12 - m_like->width(), (50 - m_like->height()) / 2);
    m_watch->sizeToFit();
    m_watch->move(m_like->x() + KXSeriesLook::kIconOverhang - 15 - m_watch->width(),
                  (50 - m_watch->height()) / 2);
}

// Stacks the rows below the cover: the title row at cover, the author row at cover + 50 (56 high),
// the band at cover + 106 (10 high) and the segment bar at cover + 116 (41 high), which adds up to
// kBelowCover = 157. Example: width 320 gives a cover of 200 and a segment bar from 316 to 357.
void KXComicGroupHeaderView::resizeEvent(QResizeEvent*) {
    const double w = width();
    const double cover = coverImageHeight();
    m_titleRow->setGeometry(QRectF(0, cover, w, 50).toRect());
    layoutCounts();
    m_authorRow->setGeometry(QRectF(0, cover + 50, w, 56).toRect());
    if (auto* line = m_authorRow->findChild<QWidget*>(QStringLiteral("authorSeparatorLine")))
        line->setGeometry(QRectF(10, 0, w - 20, 1).toRect());
    m_avatar->setGeometry(12, 13, 30, 30);
    // The follow button is fixed at 44×20, 12 px from the right edge.
    m_follow->setGeometry(QRectF(w - 12 - 44, 18, 44, 20).toRect());
    // The name label gets what is left between the avatar column (x 49) and the follow button with
    // its margins; qMax keeps the width from going negative on a very narrow header.
    m_author->setGeometry(QRectF(49, 0, qMax(0.0, w - 49 - 12 - 44 - 22), 56).toRect());
    // The name label's width may have just changed, and the gender sign's position depends on it.
    layoutGenderSign();
    if (auto* band = findChild<QWidget*>(QStringLiteral("separatorView")))
        band->setGeometry(QRectF(0, cover + 106, w, 10).toRect());
    m_segmentBar->setGeometry(QRectF(0, cover + 116, w, 41).toRect());
    // The segments are 300 px wide and centred; on a header narrower than 300 the x goes negative
    // and they overflow on both sides.
    m_segments->setGeometry(QRectF((w - 300) / 2, 0, 300, 41).toRect());
    if (auto* line = m_segmentBar->findChild<QWidget*>(QStringLiteral("segmentedSeparatorLine")))
        line->setGeometry(0, 40, int(w), 1);
    // Runs last because it reads the title row width set above.
    layoutTitle();
}

// ---- the view
// ----------------------------------------------------------------------------------------------

KXComicGroupView::KXComicGroupView(QWidget* parent) : KXComicGroupPageView(parent) {
    setAutoFillBackground(true);
    // The cover is a direct child of this view, not of the scroll content, so placeCover can move
    // and stretch it on its own behind the scroll area.
    m_cover = new ImageView(this);
    m_cover->setObjectName(QStringLiteral("backgroundCoverImageView"));
    m_cover->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    m_cover->setImage(KXSeriesLook::appImage(QStringLiteral("Loading")));
    m_scroll = new ScrollView(this);
    m_scroll->setObjectName(QStringLiteral("seriesScrollView"));
    m_scroll->setScrollsToTop(true);
    m_scroll->setDelegate(this);
    // The header and body are parented to the content view so they scroll together. The footer
    // below is a direct child, so it stays fixed.
    m_container = m_scroll->contentView();
    m_header = new KXComicGroupHeaderView(m_container);
    m_body = new KXComicGroupBodyView(false, m_container);
    m_body->setBodyDelegate(this);
    m_body->groupTableView()->setDelegate(this);
    m_body->groupTableView()->setDataSource(this);
    m_footer = new KXComicGroupFooterView(this);
    m_refresh = new RefreshControl(m_scroll);
    // Each forwarding lambda checks the delegate, so taps made while no delegate is set are
    // dropped.
    connect(m_refresh, &RefreshControl::refreshRequested, this, [this] {
        if (auto* d = delegate())
            d->didPullToRefresh();
    });
    connect(m_header, &KXComicGroupHeaderView::followTapped, this, [this] {
        if (auto* d = delegate())
            d->didTappedFollowButton();
    });
    connect(m_header, &KXComicGroupHeaderView::avatarTapped, this, [this] {
        if (auto* d = delegate())
            d->didTappedAuthorAvatar();
    });
    // Index 1 logs an event, calls scrollListToFirstRow and shows the comic list page; any other
    // index logs a different event and shows the brief page.
    connect(m_header->segments(), &KXSeriesSegments::valueChanged, this, [this](int index) {
        if (index == 1) {
            KXUtil::clickEvent(QStringLiteral("UM_G_TAG_MANGA"));
            scrollListToFirstRow();
            m_body->scrollToComicListPage();
        } else {
            KXUtil::clickEvent(QStringLiteral("UM_G_D_TAG_SUMMARY"));
            m_body->scrollToBriefPage();
        }
    });
    connect(m_footer->leftButton(), &Button::clicked, this, [this] {
        if (auto* d = delegate())
            d->didTapGroupFollowButton();
    });
    connect(m_footer->rightButton(), &Button::clicked, this, [this] {
        if (auto* d = delegate())
            d->didTapContinuesReadingButton();
    });
    // The footer starts in the not-subscribed look until configGroupInfo reports the real state.
    configFollowGroupButton(false);
    // The outer area decides when the list may scroll.
    m_body->groupTableView()->tableView()->setScrollEnabled(false);
}

// Hands the header's segment control to the base page view.
KXSeriesSegments* KXComicGroupView::headerSegments() const {
    return m_header->segments();
}

void KXComicGroupView::resizeEvent(QResizeEvent*) {
    layoutAll();
}

// Gives the footer its fixed kHeight at the bottom and the rest to the scroll area. The body is
// 105 px shorter than the scroll area, so the largest outer offset is headerHeight − 105, the same
// value at which scrollViewDidScroll lets the list scroll. Example: 375×667 gives a scroll height
// of 617, a header of ceil(234.375 + 157) = 392, a body of 512 and a content height of 904, so the
// outer area stops at 287.
void KXComicGroupView::layoutAll() {
    const int w = width();
    const int h = height();
    const int scrollHeight = qMax(0, h - int(KXComicGroupFooterView::kHeight));
    m_scroll->setGeometry(0, 0, w, scrollHeight);
    m_footer->setGeometry(0, scrollHeight, w, int(KXComicGroupFooterView::kHeight));
    // The header is resized before its height is read and before placeCover, because
    // coverImageHeight depends on the header's width.
    m_header->resize(w, int(std::ceil(w * 0.625 + KXComicGroupHeaderView::kBelowCover)));
    const int headerHeight = m_header->height();
    const int bodyHeight = qMax(0, scrollHeight - 105);
    m_body->setGeometry(0, headerHeight, w, bodyHeight);
    m_container->resize(w, headerHeight + bodyHeight);
    m_scroll->setContentSize(QSizeF(w, headerHeight + bodyHeight));
    placeCover(m_scroll->contentOffset().y());
}

// KXSeriesRules::coverPlacement turns the offset into an upward shift and a sideways growth. The
// cover is widened by sideGrow on each side, stays centred and keeps its 0.625 height ratio.
// lower() keeps it beneath its sibling widgets.
void KXComicGroupView::placeCover(double y) {
    const KXSeriesRules::CoverPlacement place = KXSeriesRules::coverPlacement(y);
    const double w = width() + 2 * place.sideGrow;
    m_cover->setGeometry(QRectF(-place.sideGrow, -place.top, w, w * 0.625).toRect());
    m_cover->lower();
}

double KXComicGroupView::coverImageHeight() const {
    // Returns 0 until the header has been given a width by the first layout.
    return m_header->width() > 0 ? m_header->coverImageHeight() : 0;
}

// Only the outer area is handled here. Each offset goes to the delegate, the title and the cover.
// The inner list may scroll only once the outer area has reached its largest offset (header height
// − 105, see layoutAll). Offsets past the end are clamped back without animation. The end > 0
// check leaves content no taller than the view alone.
void KXComicGroupView::scrollViewDidScroll(ScrollView* scrollView) {
    if (scrollView != m_scroll)
        return;
    const double y = m_scroll->contentOffset().y();
    if (auto* d = delegate())
        d->scrollViewDidScrollToPositionY(y);
    m_header->scrollHeaderToPositionY(y);
    placeCover(y);
    m_body->groupTableView()->tableView()->setScrollEnabled(y >= m_header->height() - 41 - 64);
    const double end = m_scroll->contentSize().height() - m_scroll->height();
    if (end > 0 && y > end)
        m_scroll->setContentOffset(QPointF(m_scroll->contentOffset().x(), end), false);
}

void KXComicGroupView::scrollViewWillEndDragging(ScrollView* scrollView, const QPointF&, QPointF*) {
    // When a drag on the outer area ends and comics are loaded, the list is sent back to its first
    // row.
    if (scrollView == m_scroll && numberOfComics() > 0)
        scrollListToFirstRow();
}

bool KXComicGroupView::scrollViewShouldScrollToTop(ScrollView*) {
    // Tapping to scroll to the top also resets the list, and the outer scroll is allowed.
    scrollListToFirstRow();
    return true;
}

// Receives the inner list's offset. A negative value means the list is being pulled below its top.
// The list is then locked, and if the outer area is neither dragging nor decelerating it is set
// back to offset 0 with animation, which brings the header back.
void KXComicGroupView::didScrollToPositionY(double y) {
    if (y >= 0)
        return;
    m_body->groupTableView()->tableView()->setScrollEnabled(false);
    if (!m_scroll->isDragging() && !m_scroll->isDecelerating())
        m_scroll->setContentOffset(QPointF(0, 0), true);
}

void KXComicGroupView::didSelectComicAtIndex(int index, QWidget*) {
    // The cell is not passed on; the delegate gets only the index.
    if (auto* d = delegate())
        d->didSelectComicAtIndex(index);
}

// A null group is ignored. Otherwise the cover, the brief text, the header and the footer's
// subscribe state are set, with has_follow_group == 1 counting as subscribed.
void KXComicGroupView::configGroupInfo(const std::shared_ptr<JSComicGroup>& group) {
    if (!group)
        return;
    KXUtil::setImageView(m_cover, group->title_image.value_or(QString()), QStringLiteral("Loading"));
    m_body->setBriefText(group->summary.value_or(QString()));
    m_header->configGroupInfo(group);
    configFollowGroupButton(group->has_follow_group.value_or(0) == 1);
}

void KXComicGroupView::configFollowButton(bool following) {
    m_header->configFollowButton(following);
}

// Title, both title colours, border and both images change together, so the button never mixes the
// two states.
void KXComicGroupView::configFollowGroupButton(bool subscribed) {
    Button* button = m_footer->leftButton();
    button->setTitle(subscribed ? KXLocalizedString("Subscribed") : KXLocalizedString("Subscribe"));
    button->setTitleColor(hex(subscribed ? QStringLiteral("999999") : QStringLiteral("fc6970")));
    button->setTitleColor(hex(subscribed ? QStringLiteral("666666") : QStringLiteral("E25E65")),
                          Button::Highlighted);
    button->setBorderColor(hex(subscribed ? QStringLiteral("999999") : QStringLiteral("fc6970")));
    button->setImage(KXSeriesLook::appImage(subscribed ? QStringLiteral("G_followed_group")
                                                       : QStringLiteral("G_follow_group")));
    button->setImage(KXSeriesLook::appImage(subscribed ? QStringLiteral("G_followed_group_s")
                                                       : QStringLiteral("G_follow_group_s")),
                     Button::Highlighted);
}

void KXComicGroupView::configContinuesReadingButtonTitle(const QString& title) {
    m_footer->rightButton()->setTitle(title);
}

void KXComicGroupView::configSortButtonTitle(bool ascending) {
    m_body->configSortButtonTitle(ascending);
}

void KXComicGroupView::stopHeaderRefreshing() {
    m_refresh->endRefreshing();
}

void KXComicGroupView::scrollToComicListTableView() {
    // Also selects segment 1 so the control matches the page shown.
    m_body->scrollToComicListPage();
    m_header->segments()->selectIndex(1);
}

void KXComicGroupView::scrollComicGroupToTop() {
    // The list offset is reset without animation, and only when there are comics to show.
    if (numberOfComics() > 0)
        m_body->groupTableView()->tableView()->setContentOffset(QPointF(0, 0), false);
}
