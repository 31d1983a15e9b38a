/*
 * Builds the lower, horizontally paged part of a series screen: a ScrollView with two pages side
 * by side, the brief text on the left and, on the right, a header bar above a comic list. The list
 * widget serves its own TableView as data source and delegate. It asks an owner-supplied data
 * source for the comic count and each comic, and passes row taps, vertical offsets and load-more
 * pulls to an owner delegate found by dynamic_cast. In select mode it keeps the chosen row numbers
 * in tap order and tells the paged view whether any are chosen, which retitles the delete button.
 * Tapping that button moves between Select, Cancel and Delete, and hands the chosen rows as
 * decimal texts to the body delegate. Delegates are held in QPointer, so a destroyed owner stops
 * receiving calls.
 */
#include "series/KXComicGroupBodyView.h"

#include "core/Localization.h"
#include "series/KXSeriesRules.h"
#include "series/KXSeriesWidgets.h"
#include "store/JSComic.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/RefreshControl.h"
#include "uikit/KXEmptyTableViewCell.h"
#include "uikit/KXUtilUI.h"

#include <QLabel>
#include <QPainter>
#include <QTransform>

using KXSeriesLook::hex;

// ---- the row ----------------------------------------------------------------------------------------------

KXComicGroupBodyTableCell::KXComicGroupBodyTableCell(QWidget* parent)
    : TableViewCell(Style::Default, kReuseIdentifier, parent) {
    // Rows never show a highlight on tap; a chosen row is marked by the circle drawn in paintEvent
    // instead.
    setSelectionStyle(SelectionStyle::None);
    m_cover = new ImageView(contentView());
    m_cover->setObjectName(QStringLiteral("mangaCoverImageView"));
    // Fit mode keeps the whole cover visible inside the 112 by 71 frame set in layoutSubviews.
    m_cover->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    m_title = KXSeriesLook::label(contentView(), QStringLiteral("titleLabel"), QStringLiteral("323232"), 15);
    // Titles may wrap, but layoutSubviews gives them a 38-pixel-high box anchored at the top.
    m_title->setWordWrap(true);
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_date = KXSeriesLook::label(contentView(), QStringLiteral("dateLabel"), QStringLiteral("999999"), 11);
    m_index = KXSeriesLook::label(contentView(), QStringLiteral("indexLabel"), QStringLiteral("999999"), 15);
    m_index->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_likeIcon = new ImageView(contentView());
    m_likeIcon->setImage(KXSeriesLook::appImage(QStringLiteral("G_like")));
    m_likeIcon->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    m_likes =
        KXSeriesLook::label(contentView(), QStringLiteral("likeCountLabel"), QStringLiteral("999999"), 11);
    // A 1-pixel line along the cell's bottom edge, filled with its palette's Window colour through
    // autofill.
    m_separator = new QWidget(contentView());
    m_separator->setAutoFillBackground(true);
    QPalette palette = m_separator->palette();
    palette.setColor(QPalette::Window, hex(QStringLiteral("F2F2F2")));
    m_separator->setPalette(palette);
}

// A null comic empties all four labels, and a missing group_index or likes gives empty text rather
// than 0, so a reused cell keeps none of the previous comic's numbers.
void KXComicGroupBodyTableCell::configure(const std::shared_ptr<JSComic>& comic) {
    m_title->setText(comic ? comic->title.value_or(QString()) : QString());
    m_date->setText(comic ? KXSeriesRules::comicDateLabel(comic->last_updated.value_or(QString()))
                          : QString());
    m_index->setText(comic && comic->group_index ? QString::number(*comic->group_index) : QString());
    m_likes->setText(comic && comic->likes ? QString::number(*comic->likes) : QString());
    KXUtil::setImageView(m_cover, comic ? comic->title_image.value_or(QString()) : QString(), 3,
                         QStringLiteral("LoadingImage"));
}

// Layout is redone because select mode shifts the cover and text 38 pixels right; update repaints
// the mark drawn in paintEvent.
void KXComicGroupBodyTableCell::setChoosing(bool editing, bool chosen) {
    m_editing = editing;
    m_chosen = chosen;
    layoutSubviews();
    update();
}

void KXComicGroupBodyTableCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const double w = contentView()->width();
    const double h = contentView()->height();
    const double shift = m_editing ? 38 : 0; // room for the selection mark
    m_cover->setGeometry(QRectF(12 + shift, 12, 112, 71).toRect());
    // With a 375-wide content view outside select mode, text starts at 12 + 112 + 10 = 134 and the
    // title is 375 - 134 - 28 = 213 wide; in select mode it starts at 172.
    const double textLeft = 12 + shift + 112 + 10;
    // qMax keeps the title width from going negative on very narrow cells.
    m_title->setGeometry(QRectF(textLeft, 12, qMax(0.0, w - textLeft - 28), 38).toRect());
    m_date->setGeometry(QRectF(textLeft, 52, 120, 14).toRect());
    // The number sits right-aligned in a 60-wide box ending 22 pixels from the right edge, and
    // spans the full height so it is vertically centred.
    m_index->setGeometry(QRectF(w - 22 - 60, 0, 60, h).toRect());
    // The like icon and count share a 16-high strip 12 pixels above the bottom, with the count
    // starting 18 pixels right of the icon's left edge.
    m_likeIcon->setGeometry(QRectF(textLeft, h - 12 - 16, 16, 16).toRect());
    m_likes->setGeometry(QRectF(textLeft + 18, h - 12 - 16, 80, 16).toRect());
    m_separator->setGeometry(QRectF(0, h - 1, w, 1).toRect());
}

// The mark is painted over the base cell only in select mode, inside the 38-pixel room that
// layoutSubviews leaves on the left.
void KXComicGroupBodyTableCell::paintEvent(QPaintEvent* event) {
    TableViewCell::paintEvent(event);
    if (!m_editing)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A 22 by 22 circle at x 14, centred vertically: for a 95-high row, height() / 2 is 47 in
    // integer maths, so the circle spans y 36 to 58.
    const QRectF mark(14, height() / 2 - 11, 22, 22);
    const QColor brand = hex(QStringLiteral("fc6970"));
    // A chosen row gets a filled circle with a white check stroke; an unchosen one gets only an
    // outline.
    if (m_chosen) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(brand);
        painter.drawEllipse(mark);
        painter.setPen(QPen(Qt::white, 2));
        painter.drawPolyline(QPolygonF{mark.topLeft() + QPointF(6, 11), mark.topLeft() + QPointF(10, 15),
                                       mark.topLeft() + QPointF(16, 7)});
    } else {
        painter.setPen(QPen(hex(QStringLiteral("cccccc")), 1));
        painter.drawEllipse(mark);
    }
}

// ---- the list
// ----------------------------------------------------------------------------------------------

KXComicGroupBodyTableView::KXComicGroupBodyTableView(QWidget* parent) : QWidget(parent) {
    m_table = new TableView(TableView::Style::Plain, this);
    m_table->setObjectName(QStringLiteral("comicListTable"));
    m_table->setScrollsToTop(false);
    // cellForRowAtIndexPath dequeues by these two identifiers and static_casts the result, so both
    // kinds must be registered before the table first loads.
    m_table->registerCell(KXComicGroupBodyTableCell::kReuseIdentifier,
                          [] { return new KXComicGroupBodyTableCell(); });
    m_table->registerCell(KXEmptyTableViewCell::kReuseIdentifier, [] { return new KXEmptyTableViewCell(); });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    // The footer attaches to the table; a user's pull reaches the delegate's didPullToNextPage,
    // just as startRefreshing does.
    m_loadMore = new LoadMoreControl(m_table);
    connect(m_loadMore, &LoadMoreControl::loadMoreRequested, this, [this] {
        if (auto* d = dynamic_cast<KXComicGroupBodyTableViewDelegate*>(m_delegate.data()))
            d->didPullToNextPage();
    });
}

// Null when no data source is set or when the set object does not implement the interface.
KXComicGroupBodyTableViewDataSource* KXComicGroupBodyTableView::source() const {
    return dynamic_cast<KXComicGroupBodyTableViewDataSource*>(m_dataSource.data());
}

int KXComicGroupBodyTableView::comicCount() const {
    auto* s = source();
    // A negative count from the data source is treated as 0.
    return s ? qMax(0, s->numberOfComics()) : 0;
}

void KXComicGroupBodyTableView::resizeEvent(QResizeEvent*) {
    m_table->setGeometry(rect());
}

int KXComicGroupBodyTableView::numberOfRowsInSection(TableView*, int) {
    // At least one row, so an empty list still shows the empty-state row.
    return qMax(1, comicCount());
}

TableViewCell* KXComicGroupBodyTableView::cellForRowAtIndexPath(TableView* table,
                                                                const IndexPath& indexPath) {
    const int count = comicCount();
    if (count == 0) {
        auto* empty = static_cast<KXEmptyTableViewCell*>(
            table->dequeueReusableCellWithIdentifier(KXEmptyTableViewCell::kReuseIdentifier));
        empty->titleLabel()->setText(KXLocalizedString("No Comic here"));
        return empty;
    }
    auto* cell = static_cast<KXComicGroupBodyTableCell*>(
        table->dequeueReusableCellWithIdentifier(KXComicGroupBodyTableCell::kReuseIdentifier));
    // A row at or past the count gets a null comic, which configure turns into a blank row.
    cell->configure(indexPath.row < count ? source()->comicAtIndex(indexPath.row) : nullptr);
    // Choice state is reapplied on every dequeue because cells are reused across rows.
    cell->setChoosing(m_editing, m_selected.contains(indexPath.row));
    return cell;
}

double KXComicGroupBodyTableView::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    // Each comic row is 95 high; the single empty-state row is 190.
    return comicCount() > 0 ? KXComicGroupBodyTableCell::kHeight : kEmptyRowHeight;
}

void KXComicGroupBodyTableView::didSelectRowAtIndexPath(TableView* table, const IndexPath& indexPath) {
    // Deselecting at once leaves no highlight behind in either mode.
    table->deselectRowAtIndexPath(indexPath, true);
    const int count = comicCount();
    // The empty-state row and rows past the list stand for no comic: they cannot be chosen or opened.
    if (indexPath.row < 0 || indexPath.row >= count)
        return;
    if (m_editing) {
        // Tapping toggles the row; each row appears in the list at most once, since it is appended
        // only when absent.
        if (m_selected.contains(indexPath.row))
            m_selected.removeAll(indexPath.row);
        else
            m_selected.append(indexPath.row);
        // Only a cell the table hands back for this row is redrawn; if it hands back none, the
        // state is picked up on the next dequeue.
        if (auto* cell = qobject_cast<KXComicGroupBodyTableCell*>(table->cellForRowAtIndexPath(indexPath)))
            cell->setChoosing(true, m_selected.contains(indexPath.row));
        checkSelectedIndexPathesCountAndCallDelegate();
        return;
    }
    // Outside select mode a tap opens the comic, passing the row and its cell to the delegate.
    if (auto* d = dynamic_cast<KXComicGroupBodyTableViewDelegate*>(m_delegate.data()))
        d->didSelectComicAtIndex(indexPath.row, table->cellForRowAtIndexPath(indexPath));
}

void KXComicGroupBodyTableView::scrollViewDidScroll(ScrollView* scrollView) {
    // The edit screen uses a negative y here to hand scrolling back to its outer scroll view.
    if (auto* d = dynamic_cast<KXComicGroupBodyTableViewDelegate*>(m_delegate.data()))
        d->didScrollToPositionY(scrollView->contentOffset().y());
}

void KXComicGroupBodyTableView::checkSelectedIndexPathesCountAndCallDelegate() {
    // Only whether any row is chosen is reported, not how many.
    if (auto* d = dynamic_cast<KXComicGroupBodyTableViewDeleteDelegate*>(m_deleteDelegate.data()))
        d->didSelectDeleteComic(!m_selected.isEmpty());
}

void KXComicGroupBodyTableView::setEditing(bool editing) {
    // Every call, even one repeating the current mode, drops earlier choices; reloading redraws
    // the mark state in every visible cell.
    m_editing = editing;
    m_selected.clear();
    m_table->reloadData();
}

void KXComicGroupBodyTableView::reloadAllComics() {
    // With fewer than two visible rows, the list jumps to the top without animation.
    if (m_table->indexPathsForVisibleRows().size() < 2)
        m_table->setContentOffset(QPointF(0, 0), false);
    // Choices made before the list changed may no longer name a comic.
    const int count = comicCount();
    // For example, with rows 1 and 4 chosen and a new count of 3, only row 1 stays chosen.
    m_selected.removeIf([count](int row) { return row >= count; });
    m_table->reloadData();
}

void KXComicGroupBodyTableView::startRefreshing() {
    // The footer's own state is not changed here; only the delegate is asked for the next page.
    if (auto* d = dynamic_cast<KXComicGroupBodyTableViewDelegate*>(m_delegate.data()))
        d->didPullToNextPage();
}

void KXComicGroupBodyTableView::stopRefreshing(bool noMoreData) {
    // With no more data the footer is set to its end state; otherwise it is reset and then taken
    // out of loading.
    if (noMoreData) {
        m_loadMore->setNoMoreData();
    } else {
        m_loadMore->reset();
        m_loadMore->endLoading();
    }
}

// ---- the paged body
// ----------------------------------------------------------------------------------------

KXComicGroupBodyView::KXComicGroupBodyView(bool editable, QWidget* parent)
    : ScrollView(parent), m_editable(editable) {
    // The view is its own scroll delegate, so it learns where each drag will land.
    setDelegate(this);
    setBounces(false);
    // Paging, with a content width of twice the view width set in resizeEvent, gives exactly two
    // pages.
    setPagingEnabled(true);
    setScrollsToTop(false);
    m_briefPage = new QWidget(contentView());
    m_brief = KXSeriesLook::label(m_briefPage, QStringLiteral("briefTextView"), QStringLiteral("939393"), 13);
    m_brief->setWordWrap(true);
    m_brief->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_brief->setText(KXLocalizedString("No biref here"));
    m_listPage = new QWidget(contentView());
    m_header = new QWidget(m_listPage);
    m_header->setAutoFillBackground(true);
    m_separator = new QWidget(m_header);
    m_separator->setAutoFillBackground(true);
    QPalette line = m_separator->palette();
    line.setColor(QPalette::Window, hex(QStringLiteral("F2F2F2")));
    m_separator->setPalette(line);
    m_info = KXSeriesLook::label(m_header, QStringLiteral("infoLabel"), QStringLiteral("999999"), 14);
    m_info->setText(KXLocalizedString("Menu"));
    // An editable body starts titled "Sort", otherwise "Comic Reverse"; both start with the icon
    // turned 180 degrees, matching m_sortTurned's initial true.
    m_sort =
        KXSeriesLook::textButton(m_header, QStringLiteral("sortButton"),
                                 editable ? KXLocalizedString("Sort") : KXLocalizedString("Comic Reverse"),
                                 QStringLiteral("999999"), 14);
    KXSeriesLook::iconBeforeTitle(
        m_sort, KXSeriesLook::appImage(QStringLiteral("G_sort")).transformed(QTransform().rotate(180)));
    connect(m_sort, &Button::clicked, this, &KXComicGroupBodyView::tapSortButton);
    // The delete button exists only when editable; every later use checks m_delete for null.
    if (editable) {
        m_delete = KXSeriesLook::textButton(m_header, QStringLiteral("deleteButton"),
                                            KXLocalizedString("Select"), QStringLiteral("999999"), 14);
        KXSeriesLook::iconBeforeTitle(m_delete, KXSeriesLook::appImage(QStringLiteral("G_delete")));
        connect(m_delete, &Button::clicked, this, &KXComicGroupBodyView::tapDeleteButton);
    }
    m_table = new KXComicGroupBodyTableView(m_listPage);
    // Select-mode changes in the list come back through didSelectDeleteComic to retitle the delete
    // button.
    m_table->setDeleteDelegate(this);
}

KXComicGroupBodyViewDelegate* KXComicGroupBodyView::bodyDelegate() const {
    return dynamic_cast<KXComicGroupBodyViewDelegate*>(m_bodyDelegate.data());
}

void KXComicGroupBodyView::resizeEvent(QResizeEvent* event) {
    ScrollView::resizeEvent(event);
    // The content is two pages wide and exactly one page high, so there is no vertical scrolling.
    setContentSize(QSizeF(width() * 2.0, height()));
    layoutContent();
}

void KXComicGroupBodyView::layoutContent() {
    const int w = width();
    const int h = height();
    contentView()->resize(w * 2, h);
    m_briefPage->setGeometry(0, 0, w, h);
    m_brief->setGeometry(13, 12, qMax(0, w - 26), qMax(0, h - 24));
    // The list page starts at x = w, which is the offset the list page is shown at.
    m_listPage->setGeometry(w, 0, w, h);
    m_header->setGeometry(0, 0, w, 38);
    m_separator->setGeometry(12, 37, qMax(0, w - 24), 1);
    m_info->setGeometry(12, 0, 120, 38);
    m_sort->sizeToFit();
    // The sort button hugs the right edge 12 pixels in and is vertically centred in the 38-high
    // header.
    m_sort->move(w - 12 - m_sort->width(), (38 - m_sort->height()) / 2);
    if (m_delete) {
        m_delete->sizeToFit();
        // The delete button sits left of the sort button, with the 29-pixel gap corrected by the
        // icon overhang.
        m_delete->move(m_sort->x() + KXSeriesLook::kIconOverhang - 29 - m_delete->width(),
                       (38 - m_delete->height()) / 2);
    }
    m_table->setGeometry(0, 38, w, qMax(0, h - 38));
}

void KXComicGroupBodyView::setBriefText(const QString& summary) {
    // The placeholder is set first and replaced only by a non-empty summary.
    m_brief->setText(KXLocalizedString("No biref here"));
    if (!summary.isEmpty())
        m_brief->setText(summary);
}

void KXComicGroupBodyView::configSortButtonTitle(bool ascending) {
    // Ascending shows "Comic Order" with the upright icon; descending shows "Comic Reverse" with
    // the icon turned, and layout is redone because the title's width resizes the button.
    m_sort->setTitle(ascending ? KXLocalizedString("Comic Order") : KXLocalizedString("Comic Reverse"));
    m_sortTurned = !ascending;
    const QImage icon = KXSeriesLook::appImage(QStringLiteral("G_sort"));
    m_sort->setImage(ascending ? icon : icon.transformed(QTransform().rotate(180)));
    layoutContent();
}

void KXComicGroupBodyView::scrollToBriefPage() {
    // Animates only when the view is not already at the brief page.
    if (contentOffset().x() > 0)
        setContentOffset(QPointF(0, 0), true);
}

void KXComicGroupBodyView::scrollToComicListPage() {
    // Moves only from exactly x 0; an offset part-way between pages is left alone.
    if (contentOffset().x() == 0)
        setContentOffset(QPointF(width(), 0), true);
}

void KXComicGroupBodyView::scrollViewWillEndDragging(ScrollView*, const QPointF&, QPointF* target) {
    if (auto* d = bodyDelegate()) {
        // The page is chosen by where the drag will come to rest: target x 0 means the brief, and
        // any other or missing target means the list.
        if (target && target->x() == 0)
            d->didSrcollToBriefPage();
        else
            d->didScrollToComicListPage();
    }
}

void KXComicGroupBodyView::tapSortButton() {
    if (auto* d = bodyDelegate())
        d->didTapSortButton();
}

QStringList KXComicGroupBodyView::deleteIndexPathes(const QList<int>& rows) {
    // Order is kept: rows 3 then 0 give "3", "0".
    QStringList texts;
    for (int row : rows)
        texts.append(QString::number(row));
    return texts;
}

void KXComicGroupBodyView::tapDeleteButton() {
    if (!m_delete)
        return;
    // The button runs three states: out of select mode it enters it and reads Cancel; with choices
    // it hands them to the delegate and stays in select mode; with none it leaves select mode and
    // reads Select.
    if (!m_table->isEditing()) {
        m_table->setEditing(true);
        m_delete->setTitle(KXLocalizedString("Cancel"));
    } else if (!m_table->selectedRows().isEmpty()) {
        const QStringList rows = deleteIndexPathes(m_table->selectedRows());
        if (auto* d = bodyDelegate())
            d->willDeleteComics(rows);
    } else {
        m_table->setEditing(false);
        m_delete->setTitle(KXLocalizedString("Select"));
    }
    // Layout is redone because the new title changes the button's width.
    layoutContent();
}

void KXComicGroupBodyView::didSelectDeleteComic(bool anySelected) {
    if (m_delete) {
        // The title names what the next tap will do: Delete when rows are chosen, Cancel when none
        // are.
        m_delete->setTitle(anySelected ? KXLocalizedString("Delete") : KXLocalizedString("Cancel"));
        layoutContent();
    }
}

void KXComicGroupBodyView::disableEditingMode() {
    // Leaving select mode also clears the choices and reloads the list through setEditing.
    m_table->setEditing(false);
    if (m_delete) {
        m_delete->setTitle(KXLocalizedString("Select"));
        layoutContent();
    }
}
