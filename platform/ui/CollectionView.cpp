/*
 * Runs a reusing scroll grid. measureSection collects the data source's item counts and the
 * delegate's sizes, insets, spacings and header/footer sizes into FlowLayout::Section records. The
 * reload methods push those records into the flow layout, discard the affected on-screen views,
 * and call applyLayout, which prepares the layout, sets the content size and places views. The
 * base class then calls elementsInRect, viewForElement and willDisplay to fill the visible area. A
 * custom CollectionViewLayout, when set, supplies cell positions, content size, hit testing,
 * stacking and drag-end targets. Selection, scroll-to-item and reordering still read item frames
 * from the flow layout. Selection is held as an index path, and a long-press gesture drives drag
 * reordering of section 0.
 */
#include "ui/CollectionView.h"

#include "core/KXLog.h"
#include "ui/GestureRecognizers.h"

#include <algorithm>

// These kind strings are passed to the data source and delegate, and they prefix supplementary
// registration keys.
const QString CollectionView::kSectionHeader = QStringLiteral("SectionHeader");
const QString CollectionView::kSectionFooter = QStringLiteral("SectionFooter");

namespace {
// Keys are "kind/identifier", so a header and a footer with the same identifier, or a cell
// identifier, never share a reuse queue; kSectionHeader with "Title" gives "SectionHeader/Title".
QString supplementaryKey(const QString& kind, const QString& identifier) {
    return kind + QLatin1Char('/') + identifier;
}
} // namespace

// The content widget is resized to the cell's full rect in resizeEvent.
CollectionViewCell::CollectionViewCell(QWidget* parent) : ReusableView({}, parent) {
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("cell.content"));
}

void CollectionViewCell::resizeEvent(QResizeEvent* event) {
    ReusableView::resizeEvent(event);
    m_content->setGeometry(rect());
}

CollectionView::CollectionView(QWidget* parent) : ReusingScrollView(parent) {
    setObjectName(QStringLiteral("collectionView"));
    connect(this, &ScrollView::tapped, this, [this](const QPointF& point) {
        // A tap on a cell selects it without scrolling and tells the delegate; a tap on a gap does
        // nothing.
        if (const std::optional<IndexPath> ip = indexPathForItemAtPoint(point))
            tapItem(*ip);
    });
    connect(this, &ScrollView::willEndDragging, this, [this](const QPointF& velocity, QPointF* target) {
        // Only a custom layout may replace the proposed resting offset, for example to stop on an
        // item; with the flow layout the target is left untouched.
        if (m_customLayout && target)
            *target = m_customLayout->targetContentOffset(this, *target, velocity);
    });
}

void CollectionView::setCollectionViewLayout(std::shared_ptr<CollectionViewLayout> layout) {
    m_customLayout = std::move(layout);
    // Views placed by the previous layout are dropped before the new one lays out content.
    discardVisible();
    applyLayout();
}

void CollectionView::layoutContent() {
    ReusingScrollView::layoutContent();
    if (!m_customLayout)
        return;
    // Cells nearer the viewer lie on top.
    QList<CollectionViewLayout::Attributes> list =
        m_customLayout->layoutAttributesForElementsInRect(this, visibleRect());
    // Raising in ascending zIndex leaves the highest cell on top. The stable sort keeps the
    // layout's order among equal zIndex values, so later elements end above earlier ones.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a.zIndex < b.zIndex; });
    for (const CollectionViewLayout::Attributes& a : list) {
        // Attributes whose cell has no view on screen are skipped.
        if (QWidget* view = visibleView(Cell, a.indexPath))
            view->raise();
    }
}

CollectionViewDataSource* CollectionView::dataSource() const {
    // Null when the object is gone or does not implement the interface; either case is treated as
    // having no data source.
    return dynamic_cast<CollectionViewDataSource*>(m_dataSource.data());
}

CollectionViewDelegate* CollectionView::delegate() const {
    return dynamic_cast<CollectionViewDelegate*>(delegateObject());
}

void CollectionView::registerCell(const QString& identifier, std::function<CollectionViewCell*()> factory) {
    // An empty factory produces null, so a later dequeue of that identifier logs and returns null.
    registerReusableView(identifier, [factory]() -> ReusableView* { return factory ? factory() : nullptr; });
}

void CollectionView::registerSupplementaryView(const QString& kind, const QString& identifier,
                                               std::function<ReusableView*()> factory) {
    registerReusableView(supplementaryKey(kind, identifier), std::move(factory));
}

CollectionViewCell* CollectionView::dequeueReusableCell(const QString& identifier,
                                                        const IndexPath& indexPath) {
    Q_UNUSED(indexPath)
    auto* cell = qobject_cast<CollectionViewCell*>(dequeueReusableView(identifier));
    if (!cell)
        KXLog("Could not dequeue a cell with identifier %@: register a factory first", identifier);
    return cell;
}

ReusableView* CollectionView::dequeueReusableSupplementaryView(const QString& kind, const QString& identifier,
                                                               const IndexPath& indexPath) {
    Q_UNUSED(indexPath)
    return dequeueReusableView(supplementaryKey(kind, identifier));
}

FlowLayout::Section CollectionView::measureSection(int section) {
    FlowLayout::Section s;
    s.inset = m_sectionInset;
    s.lineSpacing = m_lineSpacing;
    s.interitemSpacing = m_interitemSpacing;
    s.headerSize = m_headerSize;
    s.footerSize = m_footerSize;
    CollectionViewDataSource* source = dataSource();
    CollectionViewDelegate* d = delegate();
    // With no data source, the section keeps the view defaults and has no items.
    if (!source)
        return s;
    // A negative count is treated as 0.
    const int items = qMax(0, source->numberOfItemsInSection(this, section));
    for (int i = 0; i < items; ++i) {
        const QSizeF size = d ? d->sizeForItemAtIndexPath(this, IndexPath{section, i}) : QSizeF();
        // QSizeF::isEmpty is true when either side is 0 or less, so a delegate answer of (0, 80),
        // or no delegate at all, gives the default 50x50 item.
        s.itemSizes.append(size.isEmpty() ? m_itemSize : size);
    }
    if (d) {
        // value_or keeps the view's own value whenever the delegate answers nullopt.
        s.inset = d->insetForSectionAtIndex(this, section).value_or(s.inset);
        s.lineSpacing = d->minimumLineSpacingForSectionAtIndex(this, section).value_or(s.lineSpacing);
        s.interitemSpacing =
            d->minimumInteritemSpacingForSectionAtIndex(this, section).value_or(s.interitemSpacing);
        if (const std::optional<QSizeF> h = d->referenceSizeForHeaderInSection(this, section))
            s.headerSize = *h;
        if (const std::optional<QSizeF> f = d->referenceSizeForFooterInSection(this, section))
            s.footerSize = *f;
    }
    return s;
}

void CollectionView::reloadData() {
    QList<FlowLayout::Section> sections;
    if (CollectionViewDataSource* source = dataSource()) {
        const int count = qMax(0, source->numberOfSectionsInCollectionView(this));
        for (int s = 0; s < count; ++s)
            sections.append(measureSection(s));
    }
    // The viewport size is set before the sections so the layout is prepared against the current
    // size.
    m_layout.setViewportSize(QSizeF(size()));
    m_layout.setSections(sections);
    // A selection whose item no longer exists, meaning the layout gives a null frame, is dropped.
    if (m_selected && m_layout.frameForItem(*m_selected).isNull())
        m_selected.reset();
    // Every on-screen view is discarded, so each one is asked for again from the data source.
    discardVisible();
    applyLayout();
}

void CollectionView::reloadSections(const QList<int>& sections) {
    Q_UNUSED(sections)
    // Sizes of one section move every later one: measure again, ask again for those sections.
    CollectionViewDataSource* source = dataSource();
    // Every section is measured again because one section's size shifts all later ones. Only views
    // in the listed sections are discarded; the rest keep their views and are moved by
    // applyLayout.
    QList<FlowLayout::Section> all;
    const int count = source ? qMax(0, source->numberOfSectionsInCollectionView(this)) : 0;
    for (int s = 0; s < count; ++s)
        all.append(measureSection(s));
    m_layout.setSections(all);
    // The predicate matches cells, headers and footers of the listed sections.
    discardVisible([&sections](ElementKind, const IndexPath& ip) { return sections.contains(ip.section); });
    applyLayout();
}

void CollectionView::reloadItemsAtIndexPaths(const QList<IndexPath>& indexPaths) {
    CollectionViewDataSource* source = dataSource();
    QList<FlowLayout::Section> all;
    const int count = source ? qMax(0, source->numberOfSectionsInCollectionView(this)) : 0;
    for (int s = 0; s < count; ++s)
        all.append(measureSection(s));
    m_layout.setSections(all);
    discardVisible([&indexPaths](ElementKind kind, const IndexPath& ip) {
        // Only cells at the listed paths are rebuilt; headers and footers keep their views.
        return kind == Cell && indexPaths.contains(ip);
    });
    applyLayout();
}

void CollectionView::applyLayout() {
    // Setting the viewport size again covers the resize path, which does not go through a reload.
    m_layout.setViewportSize(QSizeF(size()));
    m_layout.prepare();
    // With a custom layout, the flow layout is still prepared, because selection and scrolling
    // read frames from it.
    setContentSize(m_customLayout ? m_customLayout->collectionViewContentSize(this) : m_layout.contentSize());
    layoutContent();
}

void CollectionView::resizeEvent(QResizeEvent* event) {
    ReusingScrollView::resizeEvent(event);
    applyLayout();
}

QList<ReusingScrollView::Element> CollectionView::elementsInRect(const QRectF& rect) const {
    QList<Element> list;
    if (m_customLayout) {
        // The layout API takes a non-const view, so const is cast away.
        auto* self = const_cast<CollectionView*>(this);
        for (const CollectionViewLayout::Attributes& a :
             m_customLayout->layoutAttributesForElementsInRect(self, rect)) {
            // Each frame is scaled about its centre: a 100x100 frame at (0,0) with scale 1.2
            // becomes 120x120 at (-10,-10). Every custom element is treated as a cell.
            const QPointF centre = a.frame.center();
            const QSizeF size = a.frame.size() * a.scale;
            list.append(
                Element{Cell, a.indexPath, QRectF(centre - QPointF(size.width(), size.height()) / 2, size)});
        }
        return list;
    }
    for (const FlowLayout::Attributes& a : m_layout.attributesInRect(rect)) {
        const ElementKind kind =
            a.kind == FlowLayout::Kind::Cell ? Cell : (a.kind == FlowLayout::Kind::Header ? Header : Footer);
        list.append(Element{kind, a.indexPath, a.frame});
    }
    return list;
}

QWidget* CollectionView::viewForElement(const Element& element) {
    CollectionViewDataSource* source = dataSource();
    if (!source)
        return nullptr;
    // Header and footer elements are translated back into the kind strings the data source
    // receives.
    if (element.kind == Cell)
        return source->cellForItemAtIndexPath(this, element.indexPath);
    return source->viewForSupplementaryElementOfKind(
        this, element.kind == Header ? kSectionHeader : kSectionFooter, element.indexPath);
}

void CollectionView::willDisplay(const Element& element, QWidget* view) {
    // Selection is reapplied each time a cell is displayed, since a reused cell's prepareForReuse
    // resets it to unselected.
    if (element.kind != Cell)
        return;
    if (auto* cell = qobject_cast<CollectionViewCell*>(view)) {
        cell->setSelected(m_selected == element.indexPath);
        if (CollectionViewDelegate* d = delegate())
            d->willDisplayCell(this, cell, element.indexPath);
    }
}

void CollectionView::didEndDisplaying(const Element& element, QWidget* view) {
    // Only headers and footers are reported to the delegate, with their kind string.
    if (element.kind == Cell)
        return;
    auto* supplementary = qobject_cast<ReusableView*>(view);
    if (CollectionViewDelegate* d = delegate(); d && supplementary)
        d->didEndDisplayingSupplementaryView(
            this, supplementary, element.kind == Header ? kSectionHeader : kSectionFooter, element.indexPath);
}

QList<IndexPath> CollectionView::indexPathsForVisibleItems() const {
    QList<IndexPath> list;
    if (m_customLayout) {
        // A custom layout may report an index path more than once, so duplicates are dropped; the
        // flow-layout path below keeps cells only.
        for (const Element& e : elementsInRect(visibleRect()))
            if (!list.contains(e.indexPath))
                list.append(e.indexPath);
        return list;
    }
    for (const FlowLayout::Attributes& a : m_layout.attributesInRect(visibleRect())) {
        if (a.kind == FlowLayout::Kind::Cell)
            list.append(a.indexPath);
    }
    return list;
}

QList<CollectionViewCell*> CollectionView::visibleCells() const {
    QList<CollectionViewCell*> cells;
    // Only index paths with a placed view count, so cells in the rect that have not been created
    // yet are left out.
    for (const IndexPath& ip : visibleIndexPaths(Cell)) {
        if (auto* cell = qobject_cast<CollectionViewCell*>(visibleView(Cell, ip)))
            cells.append(cell);
    }
    return cells;
}

CollectionViewCell* CollectionView::cellForItemAtIndexPath(const IndexPath& indexPath) const {
    // Null when the item has no view on screen.
    return qobject_cast<CollectionViewCell*>(visibleView(Cell, indexPath));
}

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(const QPointF& contentPoint) const {
    if (m_customLayout) {
        // The topmost cell under the point.
        std::optional<IndexPath> found;
        double top = 0;
        auto* self = const_cast<CollectionView*>(this);
        for (const CollectionViewLayout::Attributes& a :
             m_customLayout->layoutAttributesForElementsInRect(self, visibleRect())) {
            const QSizeF size = a.frame.size() * a.scale;
            const QRectF shown(a.frame.center() - QPointF(size.width(), size.height()) / 2, size);
            // The hit with the highest zIndex wins, and ties keep the first one. The found check
            // makes the first hit count even when its zIndex is below the starting value of top.
            // Only attributes in the visible rect are tested.
            if (shown.contains(contentPoint) && (!found || a.zIndex > top)) {
                found = a.indexPath;
                top = a.zIndex;
            }
        }
        return found;
    }
    return m_layout.indexPathForItemAtPoint(contentPoint);
}

ReusableView* CollectionView::supplementaryView(const QString& kind, const IndexPath& indexPath) const {
    // A section's header or footer is stored under item 0, so any item index finds it.
    return qobject_cast<ReusableView*>(
        visibleView(kind == kSectionHeader ? Header : Footer, IndexPath{indexPath.section, 0}));
}

void CollectionView::selectItemAtIndexPath(const IndexPath& indexPath, bool animated,
                                           ScrollPosition position) {
    // An item that does not exist in the flow layout is ignored, even when a custom layout is
    // active.
    if (m_layout.frameForItem(indexPath).isNull())
        return;
    // Only on-screen cells are updated here; cells that appear later get their state in
    // willDisplay.
    if (m_selected) {
        if (CollectionViewCell* old = cellForItemAtIndexPath(*m_selected))
            old->setSelected(false);
    }
    m_selected = indexPath;
    if (CollectionViewCell* cell = cellForItemAtIndexPath(indexPath))
        cell->setSelected(true);
    // None skips scrolling altogether here, unlike scrollToItemAtIndexPath, where None still
    // scrolls just enough to reveal the item.
    if (position != ScrollPosition::None)
        scrollToItemAtIndexPath(indexPath, position, animated);
}

void CollectionView::tapItem(const IndexPath& indexPath) {
    // A tap selects without animation and without scrolling.
    selectItemAtIndexPath(indexPath, false);
    if (CollectionViewDelegate* d = delegate())
        d->didSelectItemAtIndexPath(this, indexPath);
}

void CollectionView::scrollToItemAtIndexPath(const IndexPath& indexPath, ScrollPosition position,
                                             bool animated) {
    const QRectF frame = m_layout.frameForItem(indexPath);
    if (frame.isNull())
        return;
    const bool horizontal = m_layout.direction() == FlowLayout::Direction::Horizontal;
    const double start = horizontal ? frame.left() : frame.top();
    const double end = horizontal ? frame.right() : frame.bottom();
    const double extent = horizontal ? width() : height();
    const double current = horizontal ? contentOffset().x() : contentOffset().y();
    double to = current;
    switch (position) {
    case ScrollPosition::Start:
        to = start;
        break;
    case ScrollPosition::Center:
        // For an item spanning 300..400 in a 200-long viewport: (300+400-200)/2=250, which places
        // the item at 50..150, centred.
        to = (start + end - extent) / 2.0;
        break;
    case ScrollPosition::End:
        to = end - extent;
        break;
    case ScrollPosition::None:
        // Scrolls only when the item sticks out. With offset 0, extent 200 and an item spanning
        // 150..250, to = 250-200 = 50. A fully visible item leaves the offset unchanged.
        if (start < current)
            to = start;
        else if (end > current + extent)
            to = end - extent;
        break;
    }
    // Clamping to the scrollable range, insets included, stops Start or Center on the last items
    // from scrolling past the end.
    ScrollPhysics bounds;
    bounds.setGeometry(QSizeF(size()), contentSize(), contentInset());
    const QPointF target = horizontal ? QPointF(to, contentOffset().y()) : QPointF(contentOffset().x(), to);
    setContentOffset(bounds.clamp(target), animated);
}

int CollectionView::currentPage() const {
    const bool horizontal = m_layout.direction() == FlowLayout::Direction::Horizontal;
    const double extent = horizontal ? width() : height();
    if (extent <= 0)
        return 0;
    // An offset of 750 with 375-wide pages gives page 2; an offset of 560 gives 1.49, which rounds
    // to 1.
    return qRound((horizontal ? contentOffset().x() : contentOffset().y()) / extent);
}

// ---- drag to reorder ---------------------------------------------------------------------------

void CollectionView::setReorderEnabled(bool enabled) {
    // Asking for the current state changes nothing.
    if (enabled == (m_reorder != nullptr))
        return;
    if (!enabled) {
        // Disabling the gesture also forgets any lifted item.
        delete m_reorder;
        m_reorder = nullptr;
        m_lifted.reset();
        return;
    }
    m_reorder = new LongPressGestureRecognizer(this);
    m_reorder->addTarget([this](GestureRecognizer*) { reorderGesture(); });
}

std::optional<IndexPath> CollectionView::reorderTargetAtPoint(const QPointF& contentPoint) const {
    // Only section 0 takes part in reordering.
    const int count = numberOfSections() > 0 ? numberOfItemsInSection(0) : 0;
    if (count == 0)
        return std::nullopt;
    std::optional<IndexPath> nearest;
    double best = 0;
    for (int item = 0; item < count; ++item) {
        const IndexPath ip = IndexPath::forItem(item, 0);
        const QRectF frame = m_layout.frameForItem(ip);
        // The item under the point wins at once. Otherwise the nearest centre wins, compared by
        // squared distance, which orders points the same way as true distance.
        if (frame.contains(contentPoint))
            return ip;
        const QPointF d = frame.center() - contentPoint;
        const double distance = d.x() * d.x() + d.y() * d.y();
        if (!nearest || distance < best) {
            nearest = ip;
            best = distance;
        }
    }
    return nearest;
}

void CollectionView::reorderGesture() {
    // Without the reorder interface, nothing is lifted and no move is reported.
    auto* source = dynamic_cast<CollectionViewReorderDataSource*>(m_dataSource.data());
    const QPointF inView = m_reorder->locationInView(this);
    // The gesture reports view coordinates; adding the offset gives content coordinates.
    const QPointF point = inView + contentOffset();
    switch (m_reorder->state()) {
    case GestureRecognizer::State::Began: {
        const std::optional<IndexPath> ip = indexPathForItemAtPoint(point);
        // A lift needs a reorder source and a section-0 item under the point that the source
        // allows to move.
        if (!source || !ip || ip->section != 0 || !source->canMoveItemAtIndexPath(this, *ip))
            return;
        m_lifted = ip;
        // The grab offset keeps the cell from jumping to the finger: a press at (130,250) on a
        // frame whose top-left is (100,200) gives (30,50).
        m_liftGrab = point - m_layout.frameForItem(*ip).topLeft();
        // Turning scrolling off keeps the scroll view from moving the content during the drag;
        // keepsDrag also claims the drag while an item is lifted.
        setScrollEnabled(false);
        if (CollectionViewCell* cell = cellForItemAtIndexPath(*ip))
            cell->raise();
        return;
    }
    case GestureRecognizer::State::Changed:
        if (!m_lifted)
            return;
        if (CollectionViewCell* cell = cellForItemAtIndexPath(*m_lifted))
            cell->move((point - m_liftGrab - contentOffset()).toPoint());
        return;
    case GestureRecognizer::State::Ended:
    case GestureRecognizer::State::Cancelled:
    case GestureRecognizer::State::Failed: {
        if (!m_lifted)
            return;
        const IndexPath from = *m_lifted;
        // Only Ended drops the item; Cancelled or Failed keeps it in place and reports no move. A
        // drop back on its start is still reported, with both paths equal.
        const bool dropped = m_reorder->state() == GestureRecognizer::State::Ended;
        const IndexPath to = dropped ? reorderTargetAtPoint(point).value_or(from) : from;
        m_lifted.reset();
        setScrollEnabled(true);
        if (dropped && source)
            source->moveItemAtIndexPath(this, from, to);
        // The reload puts every cell back in its layout place, including after a cancelled drag.
        reloadData();
        return;
    }
    default:
        return;
    }
}
