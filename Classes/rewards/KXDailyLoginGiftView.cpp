/*
 * Builds and runs the daily sign-in popup: a dimmed full-window overlay holding a card with a
 * header image, two count labels, seven day tiles and an OK button. showWithAnimation reads the
 * stored sign-in record, the constructor creates every part through the lazy getters and decides
 * which tiles start ticked, and show attaches the overlay to the key window, lays it out and
 * slides the card and header down from above. Each resize runs layoutSubviews: makeConstrains
 * stacks the card's parts from the same heights cardFrame adds up, and makeGiftsConstrains places
 * the tiles in a row of four over a row of three. The tick animation runs at most once, on the
 * first layout pass made while the popup has a parent, and hide fades the overlay out and deletes
 * it.
 */
#include "rewards/KXDailyLoginGiftView.h"

#include "api/KXAchievementManager.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "foundation/KXNumber.h"
#include "foundation/Settings.h"
#include "rewards/KXDailyLoginGiftItemView.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/ViewAnimation.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXModalHost.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXStyle.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <limits>

namespace {

// Tile pictures, Monday first; the constructor reads entries 0 to kTileCount - 1, so the list must
// keep kTileCount entries.
const char* const kTilePictures[] = {"D_Gift_Monday",   "D_Gift_Tuesday", "D_Gift_Wednesday",
                                     "D_Gift_Thursday", "D_Gift_Friday",  "D_Gift_Saturday",
                                     "D_Gift_Sunday"};
constexpr int kTileCount = 7;
// Vertical measures of the card from top to bottom. cardFrame adds them into the card's height and
// makeConstrains steps down by the same amounts, so the two stay in step only while both use these
// constants.
constexpr double kLabelHeight = 20;
constexpr double kHeaderToArea = 15;
constexpr double kAreaToLogin = 20;
constexpr double kLoginToInfo = 13;
constexpr double kInfoToButton = 3;
constexpr double kButtonToBottom = 20;

// Shared setup for the three text labels. It calls show because a child created under a parent
// that is already visible is not shown on its own.
QLabel* makeTextLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFont(Fonts::font(QString::fromLatin1(KXStyle::kLightFont), 14));
    label->setAlignment(Qt::AlignCenter);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->show();
    return label;
}

// "Part1 %@ Part2" with the number in red, the rest in the label's colour.
QString countText(const char* part1, const QString& number, const char* part2) {
    // Each part is HTML-escaped so that translated text cannot break the markup; the labels render
    // it as rich text through QLabel's automatic format detection. For example, memberDays 12
    // arrives as " 12 " inside the red span.
    return KXLocalizedString(part1).toHtmlEscaped() + QStringLiteral("<span style=\"color:#ff0000\">") +
           number.toHtmlEscaped() + QStringLiteral("</span>") + KXLocalizedString(part2).toHtmlEscaped();
}

} // namespace

// ---- building ----

KXDailyLoginGiftView* KXDailyLoginGiftView::showWithAnimation(bool animation) {
    // Non-string entries of "awardArray" end up as their toString() text, and the list may be
    // shorter than seven.
    const QVariantMap record = Settings::getSignDayCount();
    QStringList titles;
    for (const QVariant& title : record.value(QStringLiteral("awardArray")).toList())
        titles.append(title.toString());
    const qint64 dayCount = KXNumber::integerValue(record.value(QStringLiteral("day_num")));
    const qint64 memberDays = KXNumber::integerValue(record.value(QStringLiteral("tessel_day")));
    // The popup has no parent yet; show attaches it to the key window.
    auto* popup = new KXDailyLoginGiftView(titles, dayCount, memberDays, animation);
    popup->show();
    // If show found no key window, the popup stays parentless, so it is queued for deletion and
    // the caller gets null.
    if (!popup->parentWidget()) {
        popup->deleteLater();
        return nullptr;
    }
    return popup;
}

KXDailyLoginGiftView::KXDailyLoginGiftView(const QStringList& titles, qint64 currentDay, qint64 totalDays,
                                           bool showAnimation, QWidget* parent)
    : QWidget(parent), m_titles(titles), m_showAnimation(showAnimation) {
    // With the animation today's tile waits for its tick; without it today is ticked already.
    // (A day count at the lowest integer has no day before it.)
    m_currentDay = currentDay == std::numeric_limits<qint64>::min() ? currentDay : currentDay - 1;
    if (!showAnimation)
        m_currentDay = currentDay;

    // paintEvent fills the whole overlay with the dimming colour itself.
    setAttribute(Qt::WA_NoSystemBackground);
    // Creation order also sets the stacking: the header, a sibling of the card container created
    // after it, lies above the card.
    container();
    backgroundImageView();
    headerImageView();
    tesselDayCountLabel();
    QWidget* area = giftItemContainer();
    // Tile k starts ticked when m_currentDay > k. With currentDay 3 and the animation,
    // m_currentDay is 2, so tiles 0 and 1 are ticked and tile 2 waits for its tick. Without the
    // animation, tiles 0 to 2 are ticked.
    for (int k = 0; k < kTileCount; ++k) {
        auto* tile = new KXDailyLoginGiftItemView(KXAppImage::named(QString::fromLatin1(kTilePictures[k])),
                                                  titleAt(k), m_currentDay > k, area);
        tile->show();
        m_tiles.append(tile);
    }
    KXDailyLoginGiftItemView* seventh = m_tiles.last();
    // Until the run goes past day 7, the Sunday tile's cover is fully opaque and it shows the
    // chest title. showAnimationOnCurrentDay lifts both when m_currentDay is 6.
    if (m_currentDay <= 6) {
        ViewAnimation::setAlpha(seventh->centerCoverImageView(), 1);
        seventh->titleLabel()->setText(KXLocalizedString("Mysterious chest"));
    }
    loginDayCountLabel();
    buttonInfoLabel();
    button();
    // Takes the raw currentDay rather than m_currentDay, so the label shows the stored count
    // whether or not the animation runs.
    setCardTexts(currentDay, totalDays);
    // A starting size only; show replaces it with the key window's size.
    KXModalHost::setFrame(this, QRectF(0, 0, 375, 667));
}

// QPointer reads null if the window is already gone, so the filter is removed only from a live
// window.
KXDailyLoginGiftView::~KXDailyLoginGiftView() {
    if (m_pinnedTo)
        m_pinnedTo->removeEventFilter(this);
}

QString KXDailyLoginGiftView::titleAt(int index) const {
    // A short list leaves the missing days without a title.
    return index < m_titles.size() ? m_titles.at(index) : QString();
}

// The member count is padded on both sides and the login count only before it.
void KXDailyLoginGiftView::setCardTexts(qint64 dayCount, qint64 memberDays) {
    tesselDayCountLabel()->setText(countText("Already X days in Tessel Part1",
                                             QStringLiteral(" %1 ").arg(memberDays),
                                             "Already X days in Tessel Part2"));
    loginDayCountLabel()->setText(countText(
        "Consecutive sign X day Part1", QStringLiteral(" %1").arg(dayCount), "Consecutive sign X day Part2"));
}

// Each getter creates its part on the first call and returns the same part afterwards. Because the
// members are QPointers, a part deleted elsewhere reads null again and would be created anew on
// the next call.
QWidget* KXDailyLoginGiftView::container() {
    if (!m_container) {
        m_container = new QWidget(this);
        m_container->setAttribute(Qt::WA_NoSystemBackground);
        m_container->show();
    }
    return m_container;
}

ImageView* KXDailyLoginGiftView::backgroundImageView() {
    if (!m_background) {
        m_background = new ImageView(container());
        m_background->setContentMode(ImageView::ContentMode::ScaleToFill);
        m_background->setImage(KXAppImage::named(QStringLiteral("D_Gift_Background")));
        m_background->setAutoFillBackground(true); // white where the picture is missing
        m_background->setPalette(QPalette(Qt::white, Qt::white));
        // Keeps the picture behind the labels, tiles and button inside the card.
        m_background->lower();
        m_background->show();
    }
    return m_background;
}

ImageView* KXDailyLoginGiftView::headerImageView() {
    if (!m_header) {
        // A child of the popup, not of the card: half of it stands above the card's top edge.
        m_header = new ImageView(this);
        m_header->setContentMode(ImageView::ContentMode::ScaleAspectFit);
        m_header->setImage(KXAppImage::named(QStringLiteral("D_Gift_Header")));
        // Taps on the header fall through to whatever lies under it.
        m_header->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_header->show();
    }
    return m_header;
}

QLabel* KXDailyLoginGiftView::tesselDayCountLabel() {
    if (!m_tesselDays)
        m_tesselDays = makeTextLabel(container());
    return m_tesselDays;
}

QWidget* KXDailyLoginGiftView::giftItemContainer() {
    if (!m_tileArea) {
        m_tileArea = new QWidget(container());
        m_tileArea->setAttribute(Qt::WA_NoSystemBackground);
        m_tileArea->show();
    }
    return m_tileArea;
}

QLabel* KXDailyLoginGiftView::loginDayCountLabel() {
    if (!m_loginDays)
        m_loginDays = makeTextLabel(container());
    return m_loginDays;
}

QLabel* KXDailyLoginGiftView::buttonInfoLabel() {
    if (!m_buttonInfo) {
        m_buttonInfo = makeTextLabel(container());
        // Unlike the two count labels, this text is never parsed as HTML.
        m_buttonInfo->setTextFormat(Qt::PlainText);
        m_buttonInfo->setText(KXLocalizedString("Just take it!!"));
        KXModalHost::setLabelColor(m_buttonInfo, QColor(QStringLiteral("#999999")));
    }
    return m_buttonInfo;
}

KXPlainButton* KXDailyLoginGiftView::button() {
    if (!m_button) {
        m_button = new KXPlainButton(KXLocalizedString("OK"), container());
        m_button->setTitleColor(Qt::white);
        m_button->setBackgroundColor(KXStyle::confirmColor());
        m_button->setHighlightedBackgroundColor(QColor(QStringLiteral("#E25E65")));
        m_button->setCornerRadius(3);
        // The only route to hide: didTappedButton calls it, and taps elsewhere are swallowed.
        connect(m_button, &QAbstractButton::clicked, this, &KXDailyLoginGiftView::didTappedButton);
        m_button->show();
    }
    return m_button;
}

// Returns null for an index outside 0 to 6 or for a tile that has been deleted, which is why
// makeGiftsConstrains checks each result.
KXDailyLoginGiftItemView* KXDailyLoginGiftView::giftItemView(int index) const {
    return index >= 0 && index < m_tiles.size() ? m_tiles.at(index).data() : nullptr;
}

// ---- layout ----

QRectF KXDailyLoginGiftView::cardFrame() const {
    // On a 375 by 667 window, the width is min(340, 375 - 16) = 340, a tile is (340 - 45) / 4 =
    // 73.75, the tile area is 157.5 high, and the height is 40 + 20 + 15 + 157.5 + 20 + 20 + 13 +
    // 20 + 3 + 44 + 20 = 372.5. The card is then centred at (17.5, 147.25).
    const QSizeF bounds = KXModalHost::frame(this).size();
    // On a window narrower than the two margins, the width clamps to 0 instead of going negative.
    const double width = std::max(0.0, std::min(kCardWidth, bounds.width() - 2 * kCardMinMargin));
    const double tile = std::max(0.0, (width - 5 * kTileGap) / 4);
    const double areaHeight = 2 * tile + kRowGap;
    const double height = kHeaderSize.height() / 2 + kLabelHeight + kHeaderToArea + areaHeight +
                          kAreaToLogin + kLabelHeight + kLoginToInfo + kLabelHeight + kInfoToButton +
                          kButtonSize.height() + kButtonToBottom;
    return QRectF((bounds.width() - width) / 2, (bounds.height() - height) / 2, width, height);
}

void KXDailyLoginGiftView::makeConstrains() {
    const QRectF card = cardFrame();
    KXModalHost::setFrame(container(), card);
    const QRectF inside(QPointF(0, 0), card.size());
    KXModalHost::setFrame(backgroundImageView(), inside);
    // Only the background is masked, with 6-point rounded corners. The mask is a polygon, so the
    // curve is approximated.
    QPainterPath rounded;
    rounded.addRoundedRect(inside, 6, 6);
    backgroundImageView()->setMask(QRegion(rounded.toFillPolygon().toPolygon()));

    KXModalHost::setFrame(headerImageView(), QRectF(card.center().x() - kHeaderSize.width() / 2,
                                                    card.top() - kHeaderSize.height() / 2,
                                                    kHeaderSize.width(), kHeaderSize.height()));
    // The first label starts under the lower half of the header, which overlaps the card.
    double y = kHeaderSize.height() / 2;
    KXModalHost::setFrame(tesselDayCountLabel(), QRectF(0, y, card.width(), kLabelHeight));
    y += kLabelHeight + kHeaderToArea;
    // Must use the same formula as cardFrame, or the stacked parts would no longer fill the card's
    // height.
    const double tile = std::max(0.0, (card.width() - 5 * kTileGap) / 4);
    const double areaHeight = 2 * tile + kRowGap;
    KXModalHost::setFrame(giftItemContainer(), QRectF(0, y, card.width(), areaHeight));
    // Reads the tile area's frame set on the line above, so it has to run after that line.
    makeGiftsConstrains();
    y += areaHeight + kAreaToLogin;
    KXModalHost::setFrame(loginDayCountLabel(), QRectF(0, y, card.width(), kLabelHeight));
    y += kLabelHeight + kLoginToInfo;
    KXModalHost::setFrame(buttonInfoLabel(), QRectF(0, y, card.width(), kLabelHeight));
    y += kLabelHeight + kInfoToButton;
    KXModalHost::setFrame(button(), QRectF((card.width() - kButtonSize.width()) / 2, y, kButtonSize.width(),
                                           kButtonSize.height()));
}

// With side 73.75 in a 340-wide area, the first row starts at 9, 91.75, 174.5 and 257.25. The
// second row's top is 157.5 - 73.75 = 83.75, and the sixth tile's left is 170 - 10 - 36.875 =
// 123.125. The fifth tile then sits at 40.375, and the seventh at 205.875 with a width of 98.33, a
// third wider than the others; the shift to the left makes room for it.
void KXDailyLoginGiftView::makeGiftsConstrains() {
    const QSizeF area = KXModalHost::frame(giftItemContainer()).size();
    const double side = std::max(0.0, (area.width() - 5 * kTileGap) / 4);
    for (int k = 0; k < 4; ++k) {
        if (auto* tile = giftItemView(k))
            KXModalHost::setFrame(tile, QRectF(kTileGap + k * (side + kTileGap), 0, side, side));
    }
    const double rowTop = area.height() - side;
    const double sixthLeft = area.width() / 2 - kSecondRowShift - side / 2;
    if (auto* tile = giftItemView(4))
        KXModalHost::setFrame(tile, QRectF(sixthLeft - kTileGap - side, rowTop, side, side));
    if (auto* tile = giftItemView(5))
        KXModalHost::setFrame(tile, QRectF(sixthLeft, rowTop, side, side));
    if (auto* tile = giftItemView(6))
        KXModalHost::setFrame(tile, QRectF(sixthLeft + side + kTileGap, rowTop, side * 4 / 3, side));
}

void KXDailyLoginGiftView::layoutSubviews() {
    makeConstrains();
    // Without a parent, for example during a layout caused by the constructor's setFrame, the tick
    // waits, so it plays on screen.
    if (m_showAnimation && parentWidget())
        showAnimationOnCurrentDay();
}

void KXDailyLoginGiftView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void KXDailyLoginGiftView::showAnimationOnCurrentDay() {
    // Cleared first so that later layout passes never replay the tick.
    m_showAnimation = false;
    // Because the constructor subtracted one, this is today's tile. Values below 0 or above 6 tick
    // nothing.
    if (m_currentDay >= 0 && m_currentDay <= 5) {
        giftItemView(int(m_currentDay))->showTickWithAnimation();
    } else if (m_currentDay == 6) {
        KXDailyLoginGiftItemView* seventh = giftSundayItemView();
        ViewAnimation::setAlpha(seventh->centerCoverImageView(), 0);
        seventh->titleLabel()->setText(titleAt(6));
        seventh->showTickWithAnimation();
    }
}

// ---- showing and hiding ----

void KXDailyLoginGiftView::show() {
    QWidget* window = KXModalHost::keyWindow();
    // With no key window, or when the popup is already on it, the layout and slide are skipped,
    // but the records below are still emptied.
    if (window && parentWidget() != window) {
        KXModalHost::setFrame(this, QRectF(QPointF(0, 0), QSizeF(window->size())));
        KXModalHost::attach(this, window);
        // Moves the filter from a previous window to the new one, so resizes are heard from one
        // window only.
        if (m_pinnedTo)
            m_pinnedTo->removeEventFilter(this);
        m_pinnedTo = window;
        window->installEventFilter(this);
        // Lays out first so the target frames read below are final.
        layoutSubviews();
        // The card (and its header) move in from the top.
        const QRectF card = KXModalHost::frame(container());
        const QRectF header = KXModalHost::frame(headerImageView());
        // Dropping by the card's bottom edge starts the card entirely above the window; the header
        // moves by the same amount and stays aligned. For example, a card at 147.25 with height
        // 372.5 starts 520 points higher.
        const double drop = card.bottom();
        const QRect cardTarget = container()->geometry();
        const QRect headerTarget = headerImageView()->geometry();
        container()->setGeometry(cardTarget.translated(0, -qRound(drop)));
        headerImageView()->setGeometry(headerTarget.translated(0, -qRound(drop)));
        // Guards the completion in case the popup is deleted mid-slide.
        QPointer<KXDailyLoginGiftView> self(this);
        ViewAnimation::animate(
            kTransitionMs,
            {ViewAnimation::frameTo(container(), cardTarget),
             ViewAnimation::frameTo(headerImageView(), headerTarget)},
            [self, card, header](bool) {
                if (!self)
                    return;
                // Puts back the exact fractional frames, since the animation worked on rounded
                // integer geometry.
                KXModalHost::setFrame(self->container(), card);
                KXModalHost::setFrame(self->headerImageView(), header);
            },
            0, ViewAnimation::Curve::EaseInOut);
    }
    // Runs on every call, whether or not the popup was attached just now.
    KXAchievementManager::saveDaySignInAnotherKey(QVariantMap());
    KXAchievementManager::saveSevenDaySignReWard(QVariantMap());
}

void KXDailyLoginGiftView::hide() {
    // A second tap during the fade would otherwise start another fade and a second deletion.
    if (m_hiding)
        return;
    m_hiding = true;
    QPointer<KXDailyLoginGiftView> self(this);
    ViewAnimation::animate(kHideMs, {ViewAnimation::alphaTo(this, 0)}, [self](bool) {
        if (!self)
            return;
        self->setVisible(false);
        // Detaches from the window before the deferred deletion; the destructor then drops the
        // window's event filter.
        self->setParent(nullptr);
        self->deleteLater();
    });
}

void KXDailyLoginGiftView::didTappedButton() {
    hide();
}

bool KXDailyLoginGiftView::eventFilter(QObject* watched, QEvent* event) {
    // Only resizes of the pinned window, and only while the popup is still its child. The event
    // always continues to the base handler.
    if (watched == m_pinnedTo && event->type() == QEvent::Resize && parentWidget() == m_pinnedTo)
        KXModalHost::setFrame(this, QRectF(QPointF(0, 0), QSizeF(m_pinnedTo->size())));
    return QWidget::eventFilter(watched, event);
}

// ---- the backdrop ----

void KXDailyLoginGiftView::paintEvent(QPaintEvent* event) {
    // The card and header paint over this full-window dimming.
    Q_UNUSED(event)
    QPainter painter(this);
    painter.fillRect(rect(), KXStyle::dimming());
}

// Taps outside the card stop here: they neither close the popup nor reach the screen below.
void KXDailyLoginGiftView::mousePressEvent(QMouseEvent* event) {
    event->accept();
}
void KXDailyLoginGiftView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}
void KXDailyLoginGiftView::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}
