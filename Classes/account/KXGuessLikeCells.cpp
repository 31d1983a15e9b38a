/*
 * Builds the follow-suggestion rows. The user grid keeps parallel name, picture and id lists by
 * index and draws its item count from the ids alone, so a shorter name or picture list leaves the
 * missing items blank. The chosen ids live in a map that is shared with the page and edited in
 * place. The choice changes in two ways: a tap on an item's mark flips the mark first and the map
 * follows it, while a selection of the item flips the map first and the visible mark follows.
 * Either way, the completed block then receives the map. The topic row only forwards taps on its
 * mark. The button row delays each button's tap by 200 ms, restarting the wait on every new tap.
 * It then stops that button from taking mouse input and hands it to the callback.
 */
#include "account/KXGuessLikeCells.h"

#include "account/KXAccountScreens.h"
#include "account/KXLoginGeometry.h"
#include "core/AnimationClock.h"
#include "core/Localization.h"
#include "ui/Button.h"
#include "ui/ElidingLabel.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/Screen.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXModalHost.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXView.h"

#include <QLabel>
#include <QUrl>

namespace {

// A clear button over a row's whole background: it takes the taps there, so the row is never
// selected by them.
KXPlainButton* rowBackgroundButton(QWidget* parent) {
    auto* button = new KXPlainButton(QString(), parent);
    button->setObjectName(QStringLiteral("bkgBtn"));
    button->setBackgroundColor(Qt::transparent);
    // The background is lowered so that the row's later children stack above it and get their own
    // taps; setupSubViews lowers it again after everything is shown.
    button->lower();
    return button;
}

Button* checkMark(QWidget* parent) {
    auto* mark = new Button(Button::Type::Custom, parent);
    mark->setCheckable(true);
    // A new mark starts checked; cellForItemAtIndexPath then sets it from the shared map.
    mark->setChecked(true);
    mark->setImage(KXAppImage::named(QStringLiteral("Unselect")), Button::Normal);
    mark->setImage(KXAppImage::named(QStringLiteral("Selected")), Button::Selected);
    // The pressed-while-selected state gets the selected image too, so a checked mark keeps its
    // look during a press.
    mark->setImage(KXAppImage::named(QStringLiteral("Selected")), Button::Selected | Button::Highlighted);
    return mark;
}

} // namespace

// ---- grid item -------------------------------------------------------------------------------

KXHotTouchCollectionVoewCell::KXHotTouchCollectionVoewCell(QWidget* parent) : CollectionViewCell(parent) {
    // The identifier matches the one the grid registers and dequeues with.
    setReuseIdentifier(KXHotTouchTableViewCell::kItemIdentifier);
    m_icon = new ImageView(contentView());
    m_icon->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A name longer than its column ends in "…".
    m_name = new ElidingLabel(contentView());
    m_name->setFont(Fonts::systemFont(12));
    QPalette namePalette = m_name->palette();
    namePalette.setColor(QPalette::WindowText, QColor(50, 50, 50));
    m_name->setPalette(namePalette);
    m_name->setAttribute(Qt::WA_TranslucentBackground);
    m_name->setAlignment(Qt::AlignCenter);
    m_name->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_selected = checkMark(contentView());
    m_selected->setObjectName(QStringLiteral("selectedBtn"));
    // The mark flips itself; the grid keeps the choice in step with it.
    connect(m_selected, &QAbstractButton::clicked, this, [this] {
        if (m_markTapped)
            m_markTapped();
    });
}

void KXHotTouchCollectionVoewCell::resizeEvent(QResizeEvent* event) {
    CollectionViewCell::resizeEvent(event);
    const double w = width();
    // Subtracting 20 from the height leaves room for the 2-point gap and the 18-point name label
    // below the icon.
    const double side =
        qMin(KXLoginGeometry::guessLikeItemSize(Screen::size()).width(), double(height()) - 20);
    KXModalHost::setFrame(m_icon, QRectF((w - side) / 2, 0, side, side));
    // The circular mask is applied again on every resize so that it fits the icon's current side.
    m_icon->clearMask();
    KXView::circleMask(m_icon);
    KXModalHost::setFrame(m_name, QRectF(0, side + 2, w, 18));
    const QSizeF mark(20, 20);
    // The mark sits in the bottom-right corner of the icon square. For example, w = 80 and side =
    // 60 give a mark at (50, 40).
    KXModalHost::setFrame(
        m_selected, QRectF((w + side) / 2 - mark.width(), side - mark.height(), mark.width(), mark.height()));
}

// ---- user grid row ---------------------------------------------------------------------------

KXHotTouchTableViewCell::KXHotTouchTableViewCell(QWidget* parent)
    : TableViewCell(TableViewCell::Style::Default, kIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    setupSubViews();
}

double KXHotTouchTableViewCell::hotTouchCellHeight() {
    return KXLoginGeometry::guessLikeGridRowHeight(Screen::size());
}

QSizeF KXHotTouchTableViewCell::collectionItemSize() {
    return KXLoginGeometry::guessLikeItemSize(Screen::size());
}

void KXHotTouchTableViewCell::setupSubViews() {
    m_background = rowBackgroundButton(contentView());
    m_title =
        KXAccountScreens::plainLabel(KXLocalizedString("猜你喜欢"), 18, QColor(50, 50, 50), contentView());
    m_title->setAlignment(Qt::AlignCenter);
    m_hotTouch = KXAccountScreens::plainLabel(KXLocalizedString("每日大触"), 14, Qt::black, contentView());
    m_draw = KXAccountScreens::plainLabel(KXLocalizedString("大家都在画"), 14, Qt::black, contentView());
    m_collection = new CollectionView(contentView());
    m_collection->setObjectName(QStringLiteral("hotTouchGrid"));
    m_collection->setAutoFillBackground(true);
    QPalette palette = m_collection->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_collection->setPalette(palette);
    // Scrolling is off and layoutSubviews gives the grid three item heights, so the grid shows
    // what fits in that height.
    m_collection->setScrollEnabled(false);
    m_collection->setItemSize(KXLoginGeometry::guessLikeCellSize(Screen::size()));
    m_collection->setMinimumLineSpacing(KXLoginGeometry::kGuessLikeLineSpacing);
    m_collection->setMinimumInteritemSpacing(KXLoginGeometry::kGuessLikeInteritemSpacing);
    m_collection->setSectionInset(QMarginsF(0, 0, 0, KXLoginGeometry::kGuessLikeGridBottomInset));
    // Every item the grid creates for the identifier is a KXHotTouchCollectionVoewCell, which the
    // static_cast in cellForItemAtIndexPath relies on.
    m_collection->registerCell(kItemIdentifier, [] { return new KXHotTouchCollectionVoewCell(); });
    m_collection->setDataSource(this);
    m_collection->setDelegate(this);
    for (QWidget* w : {static_cast<QWidget*>(m_background), static_cast<QWidget*>(m_title),
                       static_cast<QWidget*>(m_hotTouch), static_cast<QWidget*>(m_draw),
                       static_cast<QWidget*>(m_collection)})
        w->show();
    // The background is lowered again after the show calls, so that it stays beneath the labels
    // and the grid.
    m_background->lower();
}

void KXHotTouchTableViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const double w = contentView()->width();
    KXModalHost::setFrame(m_background, QRectF(QPointF(0, 0), QSizeF(contentView()->size())));
    KXModalHost::sizeToFit(m_title);
    KXModalHost::setFrame(m_title,
                          QRectF((w - m_title->width()) / 2, 25, m_title->width(), m_title->height()));
    KXModalHost::sizeToFit(m_hotTouch);
    // The labels and the grid form a vertical chain in which each frame starts below the previous
    // one's bottom.
    KXModalHost::setFrame(m_hotTouch, QRectF(30, KXModalHost::frame(m_title).bottom() + 15,
                                             m_hotTouch->width(), m_hotTouch->height()));
    // The height is three times the item size's height, while the grid's items use
    // guessLikeCellSize.
    const double gridHeight = 3 * KXLoginGeometry::guessLikeItemSize(Screen::size()).height();
    KXModalHost::setFrame(m_collection, QRectF(KXLoginGeometry::kGuessLikeGridSide,
                                               KXModalHost::frame(m_hotTouch).bottom() + 15,
                                               w - 2 * KXLoginGeometry::kGuessLikeGridSide, gridHeight));
    KXModalHost::sizeToFit(m_draw);
    KXModalHost::setFrame(m_draw, QRectF(30, KXModalHost::frame(m_collection).bottom() + 10, m_draw->width(),
                                         m_draw->height()));
}

void KXHotTouchTableViewCell::setUserNamedata(const QStringList& names) {
    m_names = names;
    // The lists are read by index when the grid reloads, so they should describe the same users in
    // the same order.
    m_collection->reloadData();
}

void KXHotTouchTableViewCell::setUserPictureData(const QStringList& pictures) {
    m_pictures = pictures;
    m_collection->reloadData();
}

void KXHotTouchTableViewCell::setUserIdData(const QStringList& ids) {
    m_ids = ids;
    m_collection->reloadData();
}

void KXHotTouchTableViewCell::setRemenberUserIdData(const KXChosenIds& chosen) {
    // A null map is replaced with an empty one, so m_chosen is never null, and isChosen and both
    // toggle paths dereference it unchecked.
    m_chosen = chosen ? chosen : std::make_shared<QMap<QString, QString>>();
    m_collection->reloadData();
}

bool KXHotTouchTableViewCell::isChosen(int index) const {
    return index >= 0 && index < m_ids.size() && m_chosen->contains(m_ids.at(index));
}

int KXHotTouchTableViewCell::numberOfItemsInSection(CollectionView*, int) {
    // Only the ids count, so names or pictures beyond the id count are never shown.
    return int(m_ids.size());
}

CollectionViewCell* KXHotTouchTableViewCell::cellForItemAtIndexPath(CollectionView* view,
                                                                    const IndexPath& indexPath) {
    auto* item =
        static_cast<KXHotTouchCollectionVoewCell*>(view->dequeueReusableCell(kItemIdentifier, indexPath));
    // If no item is dequeued, nothing is configured.
    if (!item)
        return nullptr;
    const int index = indexPath.item();
    item->nameLabel()->setText(index < m_names.size() ? m_names.at(index) : QString());
    const QString picture = index < m_pictures.size() ? m_pictures.at(index) : QString();
    item->iconView()->setImageWithURL(QUrl(picture), KXAppImage::named(QStringLiteral("LoadingAvatar")));
    // A reused item takes its mark state from the map, whatever state it had before.
    item->selectedBtn()->setChecked(isChosen(index));
    // The closure is stored in the item and can outlive either the row or the item. The guards and
    // the index bound (the ids may have shrunk after a reload) make it do nothing in those cases.
    QPointer<KXHotTouchTableViewCell> self(this);
    QPointer<KXHotTouchCollectionVoewCell> guard(item);
    item->setMarkTapped([self, guard, index] {
        // The mark has flipped itself already: the choice follows it.
        if (!self || !guard || index >= self->m_ids.size())
            return;
        const QString id = self->m_ids.at(index);
        // By this point the mark's clicked signal has already flipped it, so its checked state is
        // the new choice.
        if (guard->selectedBtn()->isChecked())
            self->m_chosen->insert(id, id);
        else
            self->m_chosen->remove(id);
        if (self->m_completed)
            self->m_completed(self->m_chosen);
    });
    return item;
}

void KXHotTouchTableViewCell::didSelectItemAtIndexPath(CollectionView*, const IndexPath& indexPath) {
    toggleItem(indexPath.item());
}

void KXHotTouchTableViewCell::toggleItem(int index) {
    if (index < 0 || index >= m_ids.size())
        return;
    const QString id = m_ids.at(index);
    // This path decides from the map, not from the mark, and then brings the mark into line.
    const bool chosen = !m_chosen->contains(id);
    if (chosen)
        m_chosen->insert(id, id);
    else
        m_chosen->remove(id);
    // An item that is not on screen has no cell. Only the map changes, and the mark is set from
    // the map when the item is next configured.
    if (auto* item = qobject_cast<KXHotTouchCollectionVoewCell*>(
            m_collection->cellForItemAtIndexPath(IndexPath::forItem(index, 0))))
        item->selectedBtn()->setChecked(chosen);
    if (m_completed)
        m_completed(m_chosen);
}

// ---- topic row -------------------------------------------------------------------------------

KXDrawTableViewCell::KXDrawTableViewCell(QWidget* parent)
    : TableViewCell(TableViewCell::Style::Default, kIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    // Screens 320 or narrower get the larger font, 14, and others get 12.
    m_name = KXAccountScreens::plainLabel(QString(), Screen::size().width() <= 320 ? 14 : 12,
                                          QColor(118, 118, 118), contentView());
    m_name->setObjectName(QStringLiteral("drawNameLabel"));
    m_check = checkMark(contentView());
    m_check->setObjectName(QStringLiteral("seletedView"));
    connect(m_check, &QAbstractButton::clicked, this, [this] {
        if (m_markTapped)
            m_markTapped();
    });
    m_name->show();
    m_check->show();
}

// The height comes from the screen size alone, so every topic row is the same height.
double KXDrawTableViewCell::drawCellheigh() {
    return KXLoginGeometry::guessLikeTopicRowHeight(Screen::size());
}

void KXDrawTableViewCell::clickBtn() {
    // setChecked emits no clicked signal, so this flip does not run the mark-tapped callback.
    m_check->setChecked(!m_check->isChecked());
}

void KXDrawTableViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const double h = contentView()->height();
    // The label starts 30 in and stops 60 before the right edge, 10 points before the mark. For
    // example, a width of 375 gives a label 285 wide and the mark at x = 325.
    KXModalHost::setFrame(m_name, QRectF(30, 0, contentView()->width() - 90, h));
    // The 20×20 mark is vertically centred, 30 from the right edge.
    KXModalHost::setFrame(m_check, QRectF(contentView()->width() - 30 - 20, (h - 20) / 2, 20, 20));
}

// ---- button row ------------------------------------------------------------------------------

KXcompletecell::KXcompletecell(QWidget* parent)
    : TableViewCell(TableViewCell::Style::Default, kIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    setupSubViews();
}

double KXcompletecell::completecellHeight() {
    return KXLoginGeometry::kGuessLikeButtonsRowHeight;
}

void KXcompletecell::setupSubViews() {
    m_background = rowBackgroundButton(contentView());
    m_complete = KXAccountScreens::filledButton(KXLocalizedString("完成"), KXAccountScreens::brandColor(),
                                                "HelveticaNeue", 15, 6, contentView());
    m_complete->setObjectName(QStringLiteral("completeBtn"));
    // The tags let the page's callback tell "完成" from "跳过".
    m_complete->setTag(kCompleteTag);
    m_skip = new KXPlainButton(KXLocalizedString("跳过"), contentView());
    m_skip->setObjectName(QStringLiteral("jumbBtn"));
    m_skip->setTag(kSkipTag);
    m_skip->setTitleFont("HelveticaNeue", 14);
    m_skip->setTitleColor(QColor(162, 162, 162));
    for (KXPlainButton* button : {m_complete, m_skip}) {
        connect(button, &QAbstractButton::clicked, this, [this, button] { didClickBtn(button); });
        button->show();
    }
    m_background->show();
    m_background->lower();
}

void KXcompletecell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const double w = contentView()->width();
    const double h = contentView()->height();
    KXModalHost::setFrame(m_background, QRectF(0, 0, w, h));
    // The button is inset 78 on each side, so a width of 375 gives a button 219 wide.
    KXModalHost::setFrame(m_complete, QRectF(78, 15, w - 156, 38));
    // "跳过" sits against the bottom edge, 25 from the right.
    KXModalHost::setFrame(m_skip, QRectF(w - 25 - 45, h - 20, 45, 20));
}

void KXcompletecell::didClickBtn(KXPlainButton* button) {
    // An id of 0 counts as nothing pending. Each new tap on the same button cancels the earlier
    // call, so a burst fires once, 200 ms after its last tap.
    if (const int pending = m_pending.value(button, 0))
        AnimationClock::instance()->cancel(pending);
    QPointer<KXPlainButton> guard(button);
    m_pending.insert(button, AnimationClock::after(this, kTapDelayMs, [this, guard] {
                         // If the button was destroyed during the delay, nothing happens.
                         if (!guard)
                             return;
                         // The entry is removed before the callback runs, so a later tap starts a
                         // fresh wait.
                         m_pending.remove(guard.data());
                         cilckBtn(guard);
                     }));
}

void KXcompletecell::cilckBtn(KXPlainButton* button) {
    // Only the tapped button stops taking mouse input, and this file never turns it back on.
    button->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    if (m_callBack)
        m_callBack(button);
}
