/*
 * Builds the rows of the user's own series list. KXComicCell puts a white panel over its Edit and
 * Delete buttons; a horizontal drag on the panel moves it by m_right, KXSeriesRules decides the
 * offset and whether the drag ends open, and KXMyGroupLayout turns the offset and edit state into
 * frames. Drags and button taps go to the delegate, and each button carries the row index as its
 * tag. KXSerialTitleTableCell is the series row: cover, title, a status badge, an edit button,
 * counters and a contribute button placed from its fitted size.
 */
#include "series/KXMyGroupCells.h"

#include "core/Localization.h"
#include "series/KXSeriesRules.h"
#include "series/KXSeriesWidgets.h"
#include "ui/Button.h"
#include "ui/ImageView.h"

#include <QLabel>
#include <QMouseEvent>

using KXSeriesLook::hex;

// ---- the swipe row
// -----------------------------------------------------------------------------------------

KXComicCell::KXComicCell(QWidget* parent) : TableViewCell(Style::Default, kReuseIdentifier, parent) {
    m_edit = KXSeriesLook::textButton(contentView(), QStringLiteral("buttonTwo"), KXLocalizedString("Edit"),
                                      QStringLiteral("ffffff"), 14);
    m_edit->setBackgroundColor(hex(QStringLiteral("c7c7cc")));
    m_delete = KXSeriesLook::textButton(contentView(), QStringLiteral("buttonOne"),
                                        KXLocalizedString("Delete"), QStringLiteral("ffffff"), 14);
    m_delete->setBackgroundColor(hex(QStringLiteral("fc3d39")));
    // Created after the buttons, so as the later sibling it covers them until it is moved aside.
    m_slide = new QWidget(contentView());
    m_slide->setObjectName(QStringLiteral("myContentView"));
    m_slide->setAutoFillBackground(true);
    QPalette palette = m_slide->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_slide->setPalette(palette);
    m_cover = new ImageView(m_slide);
    m_cover->setObjectName(QStringLiteral("titleImageView"));
    m_cover->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    m_title = KXSeriesLook::label(m_slide, QStringLiteral("titleLabel"), QStringLiteral("323232"), 15);
    m_time = KXSeriesLook::label(m_slide, QStringLiteral("timeLabel"), QStringLiteral("999999"), 11);
    m_pages = KXSeriesLook::label(m_slide, QStringLiteral("pageLabel"), QStringLiteral("999999"), 11);
    m_indexLabel = KXSeriesLook::label(m_slide, QStringLiteral("indexLabel"), QStringLiteral("999999"), 15);
    m_indexLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_slide->installEventFilter(this);
    for (QWidget* child : m_slide->findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_delete, &Button::clicked, this, [this] {
        if (auto* d = delegate())
            d->onButtonOne(m_delete);
    });
    connect(m_edit, &Button::clicked, this, [this] {
        if (auto* d = delegate())
            d->onButtonTwo(m_edit);
    });
    setEditStatus(false);
}

SwipeableCellDelegate* KXComicCell::delegate() const {
    // Null when no delegate is set or it is no SwipeableCellDelegate; every caller checks.
    return dynamic_cast<SwipeableCellDelegate*>(m_delegate.data());
}

void KXComicCell::setIndex(int index) {
    m_index = index;
    // Tagged so a delegate that receives only the button can tell which row it belongs to.
    m_delete->setTag(index);
    m_edit->setTag(index);
}

void KXComicCell::setEditStatus(bool editing) {
    m_editing = editing;
    setSelectionStyle(editing ? SelectionStyle::Gray : SelectionStyle::None);
    // In edit mode the button titles go transparent and swiping is ignored; place() lays the row
    // out for the mode.
    m_delete->setTitleColor(editing ? QColor(Qt::transparent) : QColor(Qt::white));
    m_edit->setTitleColor(editing ? QColor(Qt::transparent) : QColor(Qt::white));
    place();
    update();
}

void KXComicCell::setChosen(bool chosen) {
    m_chosen = chosen;
    update();
}

double KXComicCell::buttonTotalWidth() const {
    // How far the panel must move to uncover both buttons: with a 375-wide row and Edit at x 235,
    // that is 140.
    return contentView()->width() - m_edit->x();
}

void KXComicCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    m_delete->setGeometry(KXMyGroupLayout::deleteButton(contentView()->size()));
    m_edit->setGeometry(KXMyGroupLayout::editButton(contentView()->size()));
    place();
}

void KXComicCell::place() {
    const KXMyGroupLayout::ComicRow row =
        KXMyGroupLayout::comicRow(contentView()->size(), m_editing, m_right);
    m_slide->setGeometry(row.slide);
    m_cover->setGeometry(row.cover);
    m_title->setGeometry(row.title);
    m_time->setGeometry(row.time);
    m_pages->setGeometry(row.pages);
    m_indexLabel->setGeometry(row.index);
}

bool KXComicCell::eventFilter(QObject* watched, QEvent* event) {
    // While editing, or for other watched objects, events take the normal path.
    if (watched != m_slide || m_editing)
        return TableViewCell::eventFilter(watched, event);
    // Every event of the slide comes here; only the mouse ones are mouse events.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Global positions keep the delta steady while the panel moves under the pointer.
        m_pressX = static_cast<QMouseEvent*>(event)->globalPosition().x();
        m_dragging = false;
        // The press is not consumed, so the table still sees it as a possible tap.
        return false;
    case QEvent::MouseMove: {
        const double x = static_cast<QMouseEvent*>(event)->globalPosition().x();
        // A drag starts only past 8 points, so small jitter stays a tap.
        if (!m_dragging && std::abs(x - m_pressX) > 8) {
            m_dragging = true;
            panBegan();
        }
        if (m_dragging) {
            panChanged(x - m_pressX);
            // Moves are consumed while dragging, so the table does not also act on them.
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonRelease:
        if (m_dragging) {
            m_dragging = false;
            panEnded();
            return true; // a drag is no tap on the row
        }
        return false;
    default:
        return false;
    }
}

void KXComicCell::panBegan() {
    m_startRight = m_right;
}

void KXComicCell::panChanged(double deltaX) {
    const double total = buttonTotalWidth();
    const double c = KXSeriesRules::swipeConstant(m_startRight, deltaX, total);
    // Dragging left to the full width snaps open, and dragging right to 0 snaps shut, both without
    // telling the delegate; only the end of the drag reports.
    if (deltaX < 0 && c >= total) {
        setConstraintsToShowAllButtons(false);
        return;
    }
    if (deltaX >= 0 && c <= 0) {
        resetConstraintContstantsToZero(false);
        return;
    }
    m_right = c;
    place();
}

void KXComicCell::panEnded() {
    // On release the rule chooses between open and closed from the start and end offsets and the
    // button widths, and the delegate is told the outcome.
    if (KXSeriesRules::swipeEndsOpen(m_startRight, m_right, m_delete->width(), m_edit->width()))
        setConstraintsToShowAllButtons(true);
    else
        resetConstraintContstantsToZero(true);
}

void KXComicCell::setConstraintsToShowAllButtons(bool notify) {
    if (notify)
        if (auto* d = delegate())
            d->cellDidOpen(this);
    m_right = buttonTotalWidth();
    // Both offsets are reset together, so the next drag starts from the settled position.
    m_startRight = m_right;
    place();
}

void KXComicCell::resetConstraintContstantsToZero(bool notify) {
    if (notify)
        if (auto* d = delegate())
            d->cellDidClose(this);
    m_right = 0;
    m_startRight = 0;
    place();
}

void KXComicCell::openCell() {
    // Opening or closing from code does not notify the delegate.
    setConstraintsToShowAllButtons(false);
}

void KXComicCell::closeCellWithAnimated(bool) {
    resetConstraintContstantsToZero(false);
}

void KXComicCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    // A reused row always starts closed and unchosen.
    resetConstraintContstantsToZero(false);
    m_chosen = false;
}

// ---- the series row
// ----------------------------------------------------------------------------------------

KXSerialTitleTableCell::KXSerialTitleTableCell(QWidget* parent)
    : TableViewCell(Style::Default, kReuseIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    m_cover = new ImageView(contentView());
    m_cover->setObjectName(QStringLiteral("titleImageView"));
    m_cover->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    // Placed over the cover with the same frame, so taps on the cover reach this button.
    m_coverButton = new Button(Button::Type::Custom, contentView());
    m_coverButton->setObjectName(QStringLiteral("coverBtn"));
    m_title = KXSeriesLook::label(contentView(), QStringLiteral("titleLabel"), QStringLiteral("222222"), 16);
    m_status = new ImageView(contentView());
    m_status->setObjectName(QStringLiteral("comicStatus"));
    m_status->setVisible(false);
    m_edit = KXSeriesLook::textButton(contentView(), QStringLiteral("editButton"), KXLocalizedString("Edit"),
                                      QStringLiteral("7e7e7e"), 13);
    m_edit->setImage(KXSeriesLook::appImage(QStringLiteral("G_pen")));
    m_fans =
        KXSeriesLook::label(contentView(), QStringLiteral("subscriptionLabel"), QStringLiteral("999999"), 12);
    m_views = KXSeriesLook::label(contentView(), QStringLiteral("viewsLabel"), QStringLiteral("999999"), 12);
    m_contribute = KXSeriesLook::textButton(contentView(), QStringLiteral("contributeBtn"),
                                            KXLocalizedString("Contribute"), QStringLiteral("fc6970"), 13);
    // When disabled, the contribute button shows the contributed title in the muted colour.
    m_contribute->setTitle(KXLocalizedString("Contributed"), Button::Disabled);
    m_contribute->setTitleColor(hex(QStringLiteral("7e7e7e")), Button::Disabled);
    m_contribute->setCornerRadius(5);
    m_contribute->setBorderWidth(1);
    m_contribute->setContentEdgeInsets(QMarginsF(10, 5, 10, 5));
}

void KXSerialTitleTableCell::setRecommandStatus(bool on) {
    // Both status setters share one badge, so the last call decides its picture and whether it
    // shows.
    m_status->setImage(KXSeriesLook::appImage(QStringLiteral("RecommandStatus")));
    m_status->setVisible(on);
}

void KXSerialTitleTableCell::setContributeStatus(bool on) {
    m_status->setImage(KXSeriesLook::appImage(QStringLiteral("ContributedStatus")));
    m_status->setVisible(on);
}

void KXSerialTitleTableCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // Fitted first, because the row layout places the other views around the button's size.
    m_contribute->sizeToFit();
    const KXMyGroupLayout::TitleRow row =
        KXMyGroupLayout::titleRow(contentView()->width(), m_contribute->size());
    m_cover->setGeometry(row.cover);
    m_coverButton->setGeometry(row.cover);
    m_status->setGeometry(row.status);
    m_title->setGeometry(row.title);
    m_edit->setGeometry(row.edit);
    m_views->setGeometry(row.views);
    m_fans->setGeometry(row.fans);
    m_contribute->move(row.contribute);
}
