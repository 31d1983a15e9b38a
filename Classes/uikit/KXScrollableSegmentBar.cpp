/*
 * Runs a segment bar on a CollectionView that the bar serves as both data source and delegate,
 * with a mouse-transparent border overlay painted on top. Items are shared pointers whose flags
 * (selected, red dot, new badge) the bar changes in place or by swapping in a rebuilt item. Every
 * change ends in reload(), which prepares the active layout for the collection view's current
 * size, applies it and reloads the cells from m_items. A tap moves the selection, clears that
 * item's new badge, calls the callback and reloads.
 */
#include "uikit/KXScrollableSegmentBar.h"

#include "uikit/KXScrollableSegmentBarCell.h"

#include <QPainter>

namespace {

// Reuse identifier: setUp() registers the cell factory under it and cellForItemAtIndexPath
// dequeues by it, so the two must match.
const QString kCellIdentifier = QStringLiteral("cell");

// The bar's 1-point border, drawn over the collection view it frames.
class BorderOverlay : public QWidget {
  public:
    explicit BorderOverlay(QWidget* parent) : QWidget(parent) {
        // The overlay covers the whole bar, so without this the taps would never reach the
        // collection view beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(QPen(KXScrollableSegmentBar::borderColor(), 1));
        p.setBrush(Qt::NoBrush);
        // Moving the edges half a point inward centres the 1-point pen on pixels inside the
        // widget; for a 100×40 bar the line runs from 0.5 to 99.5 across, instead of being half
        // clipped at the edges.
        p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

void fillWhite(QWidget* widget) {
    // Without autofill the white Window colour set below would never be painted.
    widget->setAutoFillBackground(true);
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, Qt::white);
    widget->setPalette(pal);
}

} // namespace

KXScrollableSegmentBar::KXScrollableSegmentBar(QWidget* parent) : QWidget(parent) {
    setUp();
}

KXScrollableSegmentBar* KXScrollableSegmentBar::createWithItemWidth(double width, QWidget* parent) {
    auto* bar = new KXScrollableSegmentBar(parent);
    bar->m_flowLayout = KXScrollableSegmentBarFlowLayout::withItemWidth(width);
    // The active layout starts as a copy of the bar's own, and setItems() keeps it because
    // m_flowLayout is set.
    bar->m_activeLayout = *bar->m_flowLayout;
    return bar;
}

KXScrollableSegmentBar* KXScrollableSegmentBar::createWithItemsPerPage(qint64 count, QWidget* parent) {
    auto* bar = new KXScrollableSegmentBar(parent);
    bar->m_flowLayout = KXScrollableSegmentBarFlowLayout::withItemCountPerPage(count);
    bar->m_activeLayout = *bar->m_flowLayout;
    return bar;
}

void KXScrollableSegmentBar::setUp() {
    fillWhite(this);
    m_collectionView = new CollectionView(this);
    fillWhite(m_collectionView);
    m_collectionView->setDataSource(this);
    m_collectionView->setDelegate(this);
    m_collectionView->setAlwaysBounceHorizontal(false);
    m_collectionView->registerCell(kCellIdentifier, []() { return new KXScrollableSegmentBarCell; });
    // The overlay is created after the collection view and raised, so it paints over the cells.
    m_border = new BorderOverlay(this);
    m_border->raise();
}

void KXScrollableSegmentBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_collectionView->setGeometry(rect());
    m_border->setGeometry(rect());
    // Re-prepares the layout for the new size; both children fill the bar.
    reload();
}

void KXScrollableSegmentBar::reload() {
    // The layout is prepared from the collection view's current size, so a reload before the first
    // resize uses whatever size the view has then.
    m_activeLayout.prepare(QSizeF(m_collectionView->size()));
    m_activeLayout.applyTo(m_collectionView);
    m_collectionView->reloadData();
}

void KXScrollableSegmentBar::setItems(const QList<KXScrollableSegmentBarItemPtr>& items, Callback callback) {
    if (!m_flowLayout)
        m_activeLayout = KXScrollableSegmentBarFlowLayout::withItemCountPerPage(items.size());
    m_items = items;
    m_block = std::move(callback);
    // Uses the private selector, so the callback is not called here; an empty list leaves nothing
    // selected and selectedIndex() returns -1.
    selectItemAtIndex(0);
    reload();
}

void KXScrollableSegmentBar::selectItemAtIndex(qint64 index) {
    // An index outside the items returns early and keeps the current selection.
    if (m_items.isEmpty() || index < 0 || index >= m_items.size())
        return;
    // Clearing every item before setting one leaves exactly one item selected.
    for (const KXScrollableSegmentBarItemPtr& item : std::as_const(m_items))
        item->selected = false;
    m_items[index]->selected = true;
}

void KXScrollableSegmentBar::selectIndex(qint64 index, bool notify) {
    if (index < 0 || index >= m_items.size())
        return;
    selectItemAtIndex(index);
    // The bar has a single section, so section 0 is used. The view scrolls before the reload that
    // redraws the new selection.
    m_collectionView->scrollToItemAtIndexPath(IndexPath{0, int(index)},
                                              CollectionView::ScrollPosition::Center, true);
    reload();
    if (notify && m_block)
        m_block(index);
}

// The replacement takes over the old item's selected flag, so swapping an item never moves the
// selection. An index outside the items still reloads.
void KXScrollableSegmentBar::replaceItem(qint64 index, const KXScrollableSegmentBarItemPtr& replacement) {
    if (index >= 0 && index < m_items.size()) {
        replacement->selected = m_items[index]->selected;
        m_items[index] = replacement;
    }
    reload();
}

void KXScrollableSegmentBar::showResNewImageView(bool show, qint64 index) {
    if (index < 0 || index >= m_items.size()) {
        reload();
        return;
    }
    // The old item is held before replaceItem overwrites its slot. The rebuilt item keeps only its
    // title and images.
    const KXScrollableSegmentBarItemPtr old = m_items[index];
    // Only the new-badge flag comes from show. The flag in the red-dot position and the one before
    // the badge flag are passed false, so this clears a red dot set on that item.
    replaceItem(index, KXScrollableSegmentBarItem::itemWithTitle(
                           old->buttonTitle, old->buttonImage, old->selectedButtonImage, false, false, show));
}

void KXScrollableSegmentBar::showRedDot(bool show, qint64 index) {
    if (index < 0 || index >= m_items.size()) {
        reload();
        return;
    }
    const KXScrollableSegmentBarItemPtr old = m_items[index];
    // Here show fills the red-dot position and the badge flag is false, so showing a red dot also
    // hides the new badge.
    replaceItem(index, KXScrollableSegmentBarItem::itemWithTitle(
                           old->buttonTitle, old->buttonImage, old->selectedButtonImage, show, false, false));
}

qint64 KXScrollableSegmentBar::selectedIndex() const {
    // A linear scan that returns the first selected item.
    for (qint64 i = 0; i < m_items.size(); ++i) {
        if (m_items[i]->selected)
            return i;
    }
    return -1;
}

KXScrollableSegmentBarCell* KXScrollableSegmentBar::cellAt(qint64 index) const {
    // The cast yields null when the collection view gives no cell for that index or a cell of
    // another type.
    return qobject_cast<KXScrollableSegmentBarCell*>(
        m_collectionView->cellForItemAtIndexPath(IndexPath{0, int(index)}));
}

int KXScrollableSegmentBar::numberOfItemsInSection(CollectionView*, int) {
    return int(m_items.size());
}

CollectionViewCell* KXScrollableSegmentBar::cellForItemAtIndexPath(CollectionView* view,
                                                                   const IndexPath& indexPath) {
    auto* cell =
        qobject_cast<KXScrollableSegmentBarCell*>(view->dequeueReusableCell(kCellIdentifier, indexPath));
    // A row outside the items leaves the dequeued cell showing whatever item it held before.
    if (cell && indexPath.row >= 0 && indexPath.row < m_items.size())
        cell->setItem(m_items[indexPath.row]);
    return cell;
}

void KXScrollableSegmentBar::didSelectItemAtIndexPath(CollectionView*, const IndexPath& indexPath) {
    const qint64 row = indexPath.row;
    if (row < 0 || row >= m_items.size())
        return;
    selectItemAtIndex(row);
    // The tap clears the badge on the shared item itself, before the callback runs. The reload
    // comes after the callback, so the redraw includes any changes the callback makes.
    m_items[row]->showNewImageView = false;
    if (m_block)
        m_block(row);
    reload();
}
