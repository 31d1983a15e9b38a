/*
 * Builds the grid cells for the works and Me screens: a comic tile with cover, title, selection
 * mask and mark, a coloured status badge and a message bubble; two empty-state cells; a "New
 * Group" tile; a level header and a counter row filled from a user profile; and a two-button
 * switch header. Each cell creates its widgets once in its constructor, styles them through style
 * sheets keyed by object name, and places them by hand in resizeEvent. Item sizes, counter frames,
 * badge texts and level progress come from KXWorksRules, and switch button frames from KXMyLayout.
 * Reused comic cells are reset in prepareForReuse so no badge, count or selection carries over
 * from the previous item.
 */
#include "works/KXWorksCells.h"

#include "core/Localization.h"
#include "foundation/Settings.h"
#include "store/JSUserProfile.h"
#include "ui/Button.h"
#include "ui/Fonts.h"
#include "ui/GestureRecognizers.h"
#include "ui/ImageView.h"
#include "ui/ProgressView.h"
#include "ui/Screen.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXUtilUI.h"
#include "works/KXMyLayout.h"
#include "works/KXWorksRules.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QMouseEvent>
#include <cmath>

namespace {

// A plain view with a background, border and corner radius drawn by a style sheet.
QWidget* worksBox(QWidget* parent, const QString& name, const QString& background, const QString& border,
                  double radius) {
    // The object name doubles as the style sheet selector, so the box style applies to this widget
    // and not to its children. An empty border gives "border: none", while "#E7E7E7" becomes "1px
    // solid #E7E7E7".
    auto* box = new QWidget(parent);
    box->setObjectName(name);
    // A plain QWidget paints a style sheet background only with this attribute set.
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(
        QStringLiteral("#%1 { background: %2; border: %3; border-radius: %4px; }")
            .arg(name, background,
                 border.isEmpty() ? QStringLiteral("none") : QStringLiteral("1px solid ") + border)
            .arg(radius));
    return box;
}

QLabel* worksLabel(QWidget* parent, const QString& name, const QString& color, double size,
                   Qt::Alignment alignment = Qt::AlignCenter) {
    // The background is transparent so the box behind the label shows through; text is centred
    // unless the caller passes another alignment.
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), size));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color));
    label->setAlignment(alignment);
    return label;
}

double worksScreenWidth() {
    // Cell sizes follow the screen's width, not the width of the grid that holds them.
    return Screen::bounds().width();
}

} // namespace

// ---- the comic cell ----

KXComicManageCollectionCell::KXComicManageCollectionCell(QWidget* parent) : CollectionViewCell(parent) {
    setReuseIdentifier(kIdentifier);
    m_container = worksBox(this, QStringLiteral("containerView"), QStringLiteral("white"),
                           QStringLiteral("#E7E7E7"), 3);
    m_cover = new ImageView(m_container);
    m_cover->setObjectName(QStringLiteral("titleImageView"));
    m_cover->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    m_title = worksLabel(m_container, QStringLiteral("titleLabel"), QStringLiteral("#222222"), 13);
    // A black layer at alpha 80 over the whole tile, shown only while the cell is chosen.
    m_mask = worksBox(m_container, QStringLiteral("maskView"), QStringLiteral("rgba(0,0,0,80)"), {}, 0);
    m_mark = new ImageView(m_container);
    m_mark->setObjectName(QStringLiteral("selectedMark"));
    m_mark->hide();
    m_status = worksBox(m_container, QStringLiteral("statusView"), QStringLiteral("#5d97f5"),
                        QStringLiteral("#4883e6"), 3);
    m_statusLabel = worksLabel(m_status, QStringLiteral("statusLabel"), QStringLiteral("white"), 11);
    m_message = worksBox(this, QStringLiteral("messageView"), QStringLiteral("#fc6970"), {}, 9);
    m_messageLabel = worksLabel(m_message, QStringLiteral("messageLabel"), QStringLiteral("white"), 11);
    // The badge stays hidden until a status setter shows it. The bubble's visibility follows
    // whatever text the rules give for a count of 0.
    m_status->hide();
    setMessageCount(0);
    setSelectedStatus(false); // the mask darkens a chosen cell only
}

QSizeF KXComicManageCollectionCell::collectionItemSize() {
    return KXWorksRules::comicCellSize(worksScreenWidth());
}

void KXComicManageCollectionCell::resizeEvent(QResizeEvent* event) {
    CollectionViewCell::resizeEvent(event);
    m_container->setGeometry(rect());
    // The bottom 26 px hold the title and the cover takes the rest, clamped at 0. In a 100 px tall
    // cell the cover spans y 0 to 74 and the title starts at y 74, inset 4 px on each side.
    const int titleHeight = 26;
    m_cover->setGeometry(0, 0, width(), qMax(0, height() - titleHeight));
    m_title->setGeometry(4, height() - titleHeight, qMax(0, width() - 8), titleHeight);
    m_mask->setGeometry(m_container->rect());
    m_mark->setGeometry(0, 0, 24, 24);
    // The badge is 86 by 20 and sits 6 px in from the top and right edges (width minus 92 plus
    // 86). The bubble starts at width minus 22 and is 26 wide, so it reaches 4 px past the right
    // edge and 4 px above the top.
    m_status->setGeometry(width() - 92, 6, 86, 20);
    m_statusLabel->setGeometry(m_status->rect());
    m_message->setGeometry(width() - 22, -4, 26, 18);
    m_messageLabel->setGeometry(m_message->rect());
}

void KXComicManageCollectionCell::setSelectingMode(bool mode, bool animated) {
    Q_UNUSED(animated) // the mark appears and goes in place; the mode is what the grid reads
    if (mode == m_selectingMode)
        return;
    setSelectedStatus(false);
    m_mark->setVisible(mode);
    m_selectingMode = mode;
}

void KXComicManageCollectionCell::setSelectedStatus(bool selected) {
    // The mark image and the mask always change together with the flag.
    m_selectedStatus = selected;
    m_mark->setImage(
        KXAppImage::named(selected ? QStringLiteral("Selected_white") : QStringLiteral("Unselected_white")));
    m_mask->setVisible(selected);
}

void KXComicManageCollectionCell::paintBadge(const QString& background, const QString& border,
                                             const QString& text, bool shown) {
    // All status setters share this one badge, so the last call wins. This replaces the style
    // sheet set in the constructor, and a hidden badge keeps its colours and text until the next
    // call.
    m_status->setStyleSheet(
        QStringLiteral("#statusView { background: %1; border: 1px solid %2; border-radius: 3px; }")
            .arg(background, border));
    m_statusLabel->setText(text);
    m_status->setVisible(shown);
}

KXMySwitchHeader::KXMySwitchHeader() : ReusableView(kIdentifier) {
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("background: #f8f8f8;"));
    // Two segment buttons are made, named meSegment0 and meSegment1, and placed only on resize.
    for (int i = 0; i < 2; ++i) {
        auto* button = new Button(Button::Type::Custom, this);
        button->setObjectName(QStringLiteral("meSegment%1").arg(i));
        buttons.append(button);
    }
}

void KXMySwitchHeader::resizeEvent(QResizeEvent* event) {
    ReusableView::resizeEvent(event);
    // Each frame is recomputed from the button's index, the button count and the current width
    // every time the header resizes.
    for (int i = 0; i < buttons.size(); ++i)
        buttons.at(i)->setGeometry(KXMyLayout::switchButtonFrame(i, int(buttons.size()), width()));
}

void KXComicManageCollectionCell::setLongPressBlock(std::function<void()> block) {
    // The block can be replaced any number of times, but the flag lets only the first call install
    // a recognizer. That recognizer calls whatever block is current when the press begins.
    m_longPress = std::move(block);
    if (m_longPressInstalled)
        return;
    m_longPressInstalled = true;
    auto* press = new LongPressGestureRecognizer(this);
    // The press must last 800 ms. Acting only on Began calls the block once per long press, not
    // again as the press moves or ends.
    press->setMinimumPressDuration(800);
    press->addTarget([this](GestureRecognizer* recognizer) {
        if (recognizer->state() == GestureRecognizer::State::Began && m_longPress)
            m_longPress();
    });
}

void KXComicManageCollectionCell::setRecommandStatus(bool shown) {
    paintBadge(QStringLiteral("#ffc646"), QStringLiteral("#ecac21"), KXLocalizedString("Recommending"),
               shown);
}

void KXComicManageCollectionCell::setContributeStatus(bool shown) {
    paintBadge(QStringLiteral("#34b97f"), QStringLiteral("#159a60"), KXLocalizedString("Publishing"), shown);
}

void KXComicManageCollectionCell::setDraftStatus(bool shown) {
    paintBadge(QStringLiteral("#fc6a70"), QStringLiteral("#e25056"), KXLocalizedString("Not Published"),
               shown);
}

void KXComicManageCollectionCell::setStatusMessage(const QString& text) {
    // Empty text hides the badge, so clearing the message also removes the badge.
    paintBadge(QStringLiteral("#5d97f5"), QStringLiteral("#4883e6"), text, !text.isEmpty());
}

void KXComicManageCollectionCell::setScheduleWithDate(const QDateTime& date) {
    // The "%@" in the localized text is replaced by the day the rules derive from the date.
    setStatusMessage(
        KXLocalizedString("%@ Show").replace(QStringLiteral("%@"), KXWorksRules::scheduleDay(date)));
}

void KXComicManageCollectionCell::setMessageCount(qint64 count) {
    // The bubble is hidden whenever the rules return empty text for the count.
    const QString text = KXWorksRules::messageCountText(count);
    m_messageLabel->setText(text);
    m_message->setVisible(!text.isEmpty());
}

void KXComicManageCollectionCell::prepareForReuse() {
    CollectionViewCell::prepareForReuse();
    m_cover->setImage(QImage()); // also drops the previous item's pending cover load
    m_status->hide();
    m_title->setText(QStringLiteral(" "));
    // Unchosen until its user says otherwise: the draft grid sets every cell's choice, the Me tab
    // never chooses.
    setSelectedStatus(false);
    setMessageCount(0);
    // This hides the badge and leaves it with the draft colours until another setter repaints it.
    setDraftStatus(false);
}

// ---- the empty cells ----

KXEmptyDraftCell::KXEmptyDraftCell(QWidget* parent) : CollectionViewCell(parent) {
    setReuseIdentifier(kIdentifier);
    // The click event is recorded when a cell is constructed, so a reused cell does not record it
    // again.
    KXUtil::clickEvent(QStringLiteral("UM_ME_CREATESHOW"));
    m_girl = new ImageView(this);
    m_girl->setObjectName(QStringLiteral("emptyGirl"));
    m_girl->setImage(KXAppImage::named(QStringLiteral("EmptyGirl")));
    m_girl->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    m_title = worksLabel(this, QStringLiteral("titleLabel"), QStringLiteral("#999999"), 14);
    m_title->setText(KXLocalizedString("You don't have comic yet, go create"));
    m_draw = new Button(Button::Type::Custom, this);
    m_draw->setObjectName(QStringLiteral("drawBtn"));
    m_draw->setTitle(KXLocalizedString("Go Create"));
    m_draw->setTitleColor(Qt::white);
    m_draw->setBackgroundColor(QColor(QStringLiteral("#fc6970")));
    m_draw->setCornerRadius(5);
}

QSizeF KXEmptyDraftCell::collectionItemSize() {
    return KXWorksRules::emptyCellSize(worksScreenWidth());
}

void KXEmptyDraftCell::resizeEvent(QResizeEvent* event) {
    CollectionViewCell::resizeEvent(event);
    // The image fills the top half below a 20 px margin. The label sits 30 px below the middle,
    // and the button 70 px below it, centred at 140 wide: in a 300 by 400 cell the button is at x
    // 80, y 270.
    m_girl->setGeometry(0, 20, width(), qMax(0, height() / 2));
    m_title->setGeometry(10, height() / 2 + 30, qMax(0, width() - 20), 24);
    m_draw->setGeometry((width() - 140) / 2, height() / 2 + 70, 140, 40);
}

KXEmptyCollectionCell::KXEmptyCollectionCell(QWidget* parent) : CollectionViewCell(parent) {
    setReuseIdentifier(kIdentifier);
    m_empty = new ImageView(this);
    m_empty->setObjectName(QStringLiteral("emptyView"));
    m_empty->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    m_empty->setImage(KXAppImage::named(QStringLiteral("EmptyGirl")));
    m_prompt = worksLabel(this, QStringLiteral("promptLabel"), QStringLiteral("#999999"), 14);
    m_prompt->setText(KXLocalizedString("You don't have any draft here."));
}

QSizeF KXEmptyCollectionCell::collectionItemSize() {
    return KXWorksRules::emptyCellSize(worksScreenWidth());
}

void KXEmptyCollectionCell::resizeEvent(QResizeEvent* event) {
    CollectionViewCell::resizeEvent(event);
    m_empty->setGeometry(0, 20, width(), qMax(0, height() / 2));
    m_prompt->setGeometry(10, height() / 2 + 30, qMax(0, width() - 20), 24);
}

// ---- the "New Group" tile ----

KXNewGroupCollectionCell::KXNewGroupCollectionCell(QWidget* parent) : CollectionViewCell(parent) {
    setReuseIdentifier(kIdentifier);
    m_container = worksBox(this, QStringLiteral("containerView"), QStringLiteral("#EEEEEE"),
                           QStringLiteral("#E7E7E7"), 3);
    m_icon = new ImageView(m_container);
    m_icon->setObjectName(QStringLiteral("iconView"));
    m_title = worksLabel(m_container, QStringLiteral("titleLabel"), QStringLiteral("#999999"), 14);
    m_title->setText(KXLocalizedString("New Group"));
    // Sets the title colour and icon once before the first press.
    setHighlighted(false);
}

void KXNewGroupCollectionCell::setHighlighted(bool highlighted) {
    m_highlighted = highlighted;
    m_title->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                               .arg(highlighted ? QStringLiteral("#666666") : QStringLiteral("#999999")));
    m_icon->setImage(
        KXAppImage::named(highlighted ? QStringLiteral("NewGroup_s") : QStringLiteral("NewGroup")));
}

void KXNewGroupCollectionCell::resizeEvent(QResizeEvent* event) {
    CollectionViewCell::resizeEvent(event);
    m_container->setGeometry(rect());
    const int icon = 30;
    // The icon's centre sits 13 px above the cell's middle, and the title 12 px below the icon.
    // With height 100, iconTop is 50 minus 13 minus 15, which is 22, so the title starts at y 64.
    const int iconTop = height() / 2 - 13 - icon / 2;
    m_icon->setGeometry((width() - icon) / 2, iconTop, icon, icon);
    m_title->setGeometry(0, iconTop + icon + 12, width(), 20);
}

void KXNewGroupCollectionCell::mousePressEvent(QMouseEvent* event) {
    setHighlighted(true);
    event->ignore(); // the grid still sees the tap
}

void KXNewGroupCollectionCell::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing clears the highlight wherever the release happens, and the event is passed on like
    // the press.
    setHighlighted(false);
    event->ignore();
}

// ---- the profile header ----

KXMyLevelCollectionCell::KXMyLevelCollectionCell(QWidget* parent) : CollectionViewCell(parent) {
    setReuseIdentifier(kIdentifier);
    m_avatar = new ImageView(this);
    m_avatar->setObjectName(QStringLiteral("avatarImage"));
    m_levelButton = new Button(Button::Type::Custom, this);
    m_levelButton->setObjectName(QStringLiteral("levelButton"));
    m_levelButton->setBackgroundColor(QColor(QStringLiteral("#fc6970")));
    m_levelButton->setTitleColor(Qt::white);
    m_levelButton->setCornerRadius(9);
    m_levelButton->setAttribute(Qt::WA_TransparentForMouseEvents); // the cell's tap opens the profile
    m_levelName =
        worksLabel(this, QStringLiteral("levelNameLabel"), QStringLiteral("#666666"), 14, Qt::AlignLeft);
    m_intro = worksLabel(this, QStringLiteral("introLabel"), QStringLiteral("#999999"), 12, Qt::AlignRight);
    m_expCurrent = worksLabel(this, QStringLiteral("expCurrentLevelLabel"), QStringLiteral("#999999"), 11);
    m_expNext = worksLabel(this, QStringLiteral("expNextLevelLabel"), QStringLiteral("#999999"), 11);
    m_expPresent = worksLabel(this, QStringLiteral("expPresentLabel"), QStringLiteral("#999999"), 11);
    m_progress = new ProgressView(this);
    m_progress->setObjectName(QStringLiteral("expProgressView"));
    m_progress->setTintColor(QColor(QStringLiteral("#fc6970")));
    setAutoFillBackground(true);
}

void KXMyLevelCollectionCell::configureCellWithEntity(const JSUserProfile& profile) {
    // A missing avatar URL is passed on as an empty string with the LoadingAvatar placeholder.
    KXUtil::setAvatarImageView(m_avatar, profile.avatar.value_or(QString()), QStringLiteral("LoadingAvatar"));
    m_levelName->setText(profile.level_name.value_or(QString()));
    m_intro->setText(KXLocalizedString("Detail"));
    const QString level = profile.level.value_or(QString());
    m_levelButton->setTitle(QStringLiteral("Lv") + level);
    m_expCurrent->setText(QStringLiteral("Lv") + level);
    // The level is text, and the next level is its numeric value plus one: "4" gives "Lv5". Text
    // that is not a number converts to 0, giving "Lv1".
    m_expNext->setText(QStringLiteral("Lv") + QString::number(level.toLongLong() + 1));
    // Missing experience values count as 0. The bar's fill comes from the rules, using the
    // current, minimum and maximum values.
    const qint64 cur = profile.cur_exp.value_or(0), max = profile.max_exp.value_or(0);
    m_expPresent->setText(QStringLiteral("EXP %1/%2").arg(cur).arg(max));
    m_progress->setProgress(
        KXWorksRules::levelProgress(float(cur), float(profile.min_exp.value_or(0)), float(max)));
}

void KXMyLevelCollectionCell::resizeEvent(QResizeEvent* event) {
    CollectionViewCell::resizeEvent(event);
    m_avatar->setGeometry(12, 15, 50, 50);
    // The level's title follows its pill ("Lv4 新星画手", as a user's page shows a level): beside the
    // avatar it would read as the user's name.
    m_levelButton->setGeometry(72, 17, 44, 18);
    // The level name runs from x 122 to 4 px short of the Detail label at width minus 80, and is
    // clamped at 0 in narrow cells.
    m_levelName->setGeometry(122, 15, qMax(0, width() - 80 - 122 - 4), 22);
    m_intro->setGeometry(width() - 80, 15, 68, 22);
    m_expCurrent->setGeometry(72, 45, 36, 16);
    // The bar starts after the current-level label and leaves 60 px on the right for the
    // next-level label.
    m_progress->setGeometry(110, 52, qMax(0, width() - 110 - 60), 4);
    m_expNext->setGeometry(width() - 48, 45, 36, 16);
    m_expPresent->setGeometry(72, 64, qMax(0, width() - 84), 16);
}

KXMyInfoCollectionCell::KXMyInfoCollectionCell(QWidget* parent) : CollectionViewCell(parent) {
    setReuseIdentifier(kIdentifier);
    // The names give object names such as goldLabel and goldTitle, and the captions are
    // localization keys. The array order fixes each counter's index, from coins at 0 to favourites
    // at 4.
    static const char* const names[kCounters] = {"gold", "gem", "follow", "followers", "favorite"};
    static const char* const captions[kCounters] = {"Coins", "Gems", "Follow", "Followers", "Favorite"};
    for (int i = 0; i < kCounters; ++i) {
        m_counts[i] = worksLabel(this, QStringLiteral("%1Label").arg(QLatin1String(names[i])),
                                 QStringLiteral("#222222"), 15);
        m_captions[i] = worksLabel(this, QStringLiteral("%1Title").arg(QLatin1String(names[i])),
                                   QStringLiteral("#999999"), 12);
        m_captions[i]->setText(KXLocalizedString(captions[i]));
    }
    // Tap areas over the last three counters.
    const auto counter = [this](const QString& name) {
        auto* button = new Button(Button::Type::Custom, this);
        button->setObjectName(name);
        return button;
    };
    m_follow = counter(QStringLiteral("followBtn"));
    m_follower = counter(QStringLiteral("followerBtn"));
    m_favorite = counter(QStringLiteral("favoriteBtn"));
    setAutoFillBackground(true);
}

void KXMyInfoCollectionCell::configureCellWithEntity(const JSUserProfile& profile) {
    // Coins show 0 when nobody is logged in; the other counters show the profile's values either
    // way, with missing values as 0.
    const qint64 values[kCounters] = {Settings::isLogin() ? profile.coins.value_or(0) : 0,
                                      profile.gems.value_or(0), profile.follows_count.value_or(0),
                                      profile.fans_count.value_or(0), profile.favorite_count.value_or(0)};
    for (int i = 0; i < kCounters; ++i)
        m_counts[i]->setText(QString::number(values[i]));
}

void KXMyInfoCollectionCell::resizeEvent(QResizeEvent* event) {
    CollectionViewCell::resizeEvent(event);
    // Both heights come from the label fonts, rounded up, so the rules make frames tall enough for
    // the text.
    const double countHeight = std::ceil(QFontMetricsF(m_counts[0]->font()).height());
    const double captionHeight = std::ceil(QFontMetricsF(m_captions[0]->font()).height());
    for (int i = 0; i < kCounters; ++i) {
        const auto frames = KXWorksRules::counterFrames(size(), i, kCounters, countHeight, captionHeight);
        m_counts[i]->setGeometry(frames.count.toAlignedRect());
        m_captions[i]->setGeometry(frames.caption.toAlignedRect());
    }
    Button* const buttons[] = {m_follow, m_follower, m_favorite};
    // The buttons use counter indices 2 to 4 and span their counter's column over the full cell
    // height. Raising them above the labels lets taps reach the buttons and not the labels.
    for (int i = 0; i < 3; ++i) {
        const auto frames = KXWorksRules::counterFrames(size(), i + 2, kCounters, countHeight, captionHeight);
        buttons[i]->setGeometry(QRectF(frames.count.x(), 0, frames.count.width(), height()).toAlignedRect());
        buttons[i]->raise();
    }
}
