/*
 * Builds a vertical paged list inside a scroll view. A layout pass, scheduled once per event-loop
 * turn, builds the current page or rebuilds it when the delegate agrees: the data source gives the
 * row count and each row's height, rows are stacked with an 8-point gap, and the page sits below
 * the previous one. Scrolling up past the current page's top steps the index back; scrolling down
 * through a page's fifth-to-half band asks the delegate about the next page. Data source and
 * delegate are held weakly and found by dynamic_cast.
 */
#include "uikit/KXPagingListView.h"

#include "core/KXLog.h"

#include <QTimer>
#include <cmath>

namespace {

// Formats sizes and rects for the log lines as {w, h} and {{x, y}, {w, h}}.
QString describeSize(const QSizeF& size) {
    return QStringLiteral("{%1, %2}").arg(size.width()).arg(size.height());
}

QString describeRect(const QRectF& rect) {
    return QStringLiteral("{{%1, %2}, {%3, %4}}")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

} // namespace

KXPagingListView::KXPagingListView(const QRect& frame, QWidget* parent) : QWidget(parent) {
    setGeometry(frame);
    // The scroll view fills the frame; the content view starts at zero height until a page is
    // built.
    auto* scroll = new ScrollView(this);
    scroll->setGeometry(0, 0, frame.width(), frame.height());
    scroll->setDelegate(this);
    auto* content = new QWidget(scroll->contentView());
    content->setGeometry(0, 0, frame.width(), 0);
    m_scrollView = scroll;
    m_contentView = content;
}

KXPagingListViewDataSource* KXPagingListView::dataSource() const {
    // Null when the object is gone or does not implement the interface.
    return dynamic_cast<KXPagingListViewDataSource*>(m_dataSource.data());
}

KXPagingListViewDelegate* KXPagingListView::delegate() const {
    return dynamic_cast<KXPagingListViewDelegate*>(m_delegate.data());
}

QList<QWidget*> KXPagingListView::pageArray() const {
    QList<QWidget*> pages;
    // Destroyed pages come back as null entries, keeping indices aligned with m_pages.
    for (const QPointer<QWidget>& page : m_pages)
        pages.append(page.data());
    return pages;
}

void KXPagingListView::setFrame(const QRect& frame) {
    if (m_scrollView)
        m_scrollView->setGeometry(0, 0, frame.width(), frame.height());
    KXLog(QStringLiteral("[KXPagingListView setFrame: %@]"), describeRect(frame));
    setGeometry(frame);
}

QSizeF KXPagingListView::contentSize() const {
    const QSizeF size = m_contentView ? QSizeF(m_contentView->size()) : QSizeF();
    KXLog(QStringLiteral("[KXPagingListView contentSize] %@"), describeSize(size));
    return size;
}

// m_currIndex is kept, so the next pass builds a fresh page at that index.
void KXPagingListView::refresh() {
    KXLog(QStringLiteral("[KXPagingListView refresh]"));
    for (const QPointer<QWidget>& page : std::as_const(m_pages)) {
        if (!page)
            continue;
        page->setParent(nullptr);
        // Detached first so the pages leave the content view at once; deletion waits for the event
        // loop.
        page->deleteLater();
    }
    m_pages.clear();
    setNeedsLayout();
}

QWidget* KXPagingListView::currPageView() const {
    // Null when the index is at or past the end, such as before the current page is built.
    return m_currIndex < quint64(m_pages.size()) ? m_pages.at(qsizetype(m_currIndex)).data() : nullptr;
}

// Replaces an existing entry, or appends when the index is exactly one past the end; any other
// index only logs.
void KXPagingListView::setCurrPageView(QWidget* view) {
    if (m_currIndex < quint64(m_pages.size())) {
        m_pages[qsizetype(m_currIndex)] = view;
    } else if (m_currIndex == quint64(m_pages.size())) {
        m_pages.append(view);
    } else {
        KXLog(
            QStringLiteral("[KXPagingListView setCurrPageView] Warning: No page set due to invalid index."));
    }
}

QWidget* KXPagingListView::preparePageWithIndex_(quint64 pageIndex, const QRect& frame) {
    KXLog(QStringLiteral("[KXPagingListView preparePageWithIndex_: %lu frame: %@]"), pageIndex,
          describeRect(frame));
    KXPagingListViewDataSource* source = dataSource();
    if (!source) {
        KXLog(QStringLiteral("[KXPagingListView preparePageWithIndex_: %lu] NO DATASOURCE."), pageIndex);
        return nullptr;
    }
    // Only an existing page or the one just past the end can be built.
    if (pageIndex > quint64(m_pages.size()))
        return nullptr;
    const int W = frame.width();
    int top = 0;
    // The new page starts at the previous page's bottom; a missing previous page leaves it at 0.
    if (pageIndex > 0 && !m_pages.isEmpty()) {
        if (QWidget* previous = m_pages.at(qsizetype(pageIndex - 1)))
            top = previous->y() + previous->height();
    }
    // An existing page widget is reused, so a rebuild must follow removePageWithIndex_ or rows
    // pile up.
    QWidget* page = pageIndex < quint64(m_pages.size()) ? m_pages.at(qsizetype(pageIndex)).data() : nullptr;
    if (!page) {
        page = new QWidget;
        if (pageIndex < quint64(m_pages.size()))
            m_pages[qsizetype(pageIndex)] = page;
        else
            m_pages.append(page);
    }
    const quint64 rows = source->rowNumberOfPageWithIndex(this, pageIndex);
    int y = 0;
    // Each row's height is rounded and floored at 0, with the gap added after every row, the last
    // included: heights 40.4 and 59.6 give rows of 40 and 60 and a page height of 116.
    for (quint64 r = 0; r < rows; ++r) {
        auto* row = new QWidget(page);
        const double h = source->heightOfCell(this, row, r, pageIndex, W);
        const int rowHeight = qMax(0, int(std::lround(h)));
        row->setGeometry(0, y, W, rowHeight);
        row->show();
        y += rowHeight + kRowGap;
    }
    page->setGeometry(0, top, W, y);
    if (m_contentView && page->parentWidget() != m_contentView) {
        page->setParent(m_contentView);
        page->show();
    }
    // The content view and the scroll view's content size take this page's height y.
    if (m_contentView)
        m_contentView->setGeometry(0, 0, W, y);
    if (m_scrollView && m_contentView)
        m_scrollView->setContentSize(QSizeF(W, m_contentView->height()));
    return page;
}

// Deletes only the page's rows; the page widget stays in m_pages for preparePageWithIndex_ to
// refill.
void KXPagingListView::removePageWithIndex_(quint64 pageIndex) {
    if (pageIndex >= quint64(m_pages.size()))
        return;
    QWidget* page = m_pages.at(qsizetype(pageIndex));
    if (!page)
        return;
    const QList<QWidget*> rows = page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* row : rows) {
        row->setParent(nullptr);
        row->deleteLater();
    }
}

void KXPagingListView::layoutSubviews() {
    // Cleared first so a setNeedsLayout during the pass schedules a new one.
    m_layoutPending = false;
    KXLog(QStringLiteral("[KXPagingListView layoutSubviews]"));
    if (m_currIndex > quint64(m_pages.size()))
        return; // cannot arise from the operations above
    if (m_currIndex < quint64(m_pages.size())) {
        KXPagingListViewDelegate* d = delegate();
        // An existing page is rebuilt only when a delegate agrees; with no delegate it stays as it
        // is.
        if (!d || !d->shouldUpdatePageWithIndex(this, m_currIndex))
            return;
        removePageWithIndex_(m_currIndex);
    }
    // Builds a page one past the end, or refills the cleared current one, at this view's width.
    preparePageWithIndex_(m_currIndex, rect());
    if (KXPagingListViewDelegate* d = delegate())
        d->willDisplayPageWithIndex(this, m_currIndex);
}

void KXPagingListView::setNeedsLayout() {
    // Calls before the next event-loop turn coalesce into one pass.
    if (m_layoutPending)
        return;
    m_layoutPending = true;
    QTimer::singleShot(0, this, [this]() {
        // The check skips the pass when layoutIfNeeded already ran it; the context object drops
        // the call once this view is destroyed.
        if (m_layoutPending)
            layoutSubviews();
    });
}

void KXPagingListView::layoutIfNeeded() {
    if (m_layoutPending)
        layoutSubviews();
}

void KXPagingListView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    setNeedsLayout();
}

void KXPagingListView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    setNeedsLayout();
}

void KXPagingListView::scrollViewWillBeginDragging(ScrollView* scrollView) {
    // The offset at drag start is the reference that marks later scrolls as up or down.
    m_prevOffset = scrollView->contentOffset();
}

void KXPagingListView::scrollViewDidEndScrollingAnimation(ScrollView* scrollView) {
    m_prevOffset = scrollView->contentOffset();
    KXLog(QStringLiteral("[KXPagingListView scrollViewDidEndScrollingAnimation:] content offset.y: %f"),
          m_prevOffset.y());
}

void KXPagingListView::scrollViewDidScroll(ScrollView* scrollView) {
    QWidget* page = currPageView();
    if (!page)
        return;
    const double y = scrollView->contentOffset().y();
    if (y < m_prevOffset.y()) {
        // Moving up to or above the current page's top steps the index back one, never below 0.
        if (y <= page->y() && m_currIndex > 0) {
            --m_currIndex;
            KXLog(QStringLiteral("[KXPagingListView scrollViewDidScroll] page index changes to: %lu"),
                  m_currIndex);
        }
        return;
    }
    const double h = page->height();
    // The band is measured against the page's height: for a 500-high page, offsets 100 to just
    // under 250 ask the delegate about the next page; its answer is not used and the index does
    // not change here.
    if (h / 5 <= y && y < h / 2) {
        if (KXPagingListViewDelegate* d = delegate())
            d->shouldDisplayPageWithIndex(this, m_currIndex + 1);
    }
}
