/*
 * Builds one borderless list widget per component from the data source, fills its rows with the
 * delegate's titles and lays the columns side by side across the view's width. Setting either the
 * data source or the delegate rebuilds every column. A click on a row goes through pickRow, which
 * selects the row and then tells the delegate; selectRow only moves the selection. The row counts,
 * titles and selections the queries return come from the widgets, so they reflect the last reload,
 * not the data source's current answers.
 */
#include "ui/PickerView.h"

#include <QListWidget>
#include <QScrollBar>

PickerView::PickerView(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
}

void PickerView::setDataSource(QObject* dataSource) {
    m_dataSource = dataSource;
    reloadAllComponents();
}

void PickerView::setDelegate(QObject* delegate) {
    m_delegate = delegate;
    reloadAllComponents();
}

PickerViewDataSource* PickerView::dataSource() const {
    // Null when the QPointer has lost its object or the object does not implement the interface;
    // every caller then treats the source as absent.
    return dynamic_cast<PickerViewDataSource*>(m_dataSource.data());
}

PickerViewDelegate* PickerView::delegate() const {
    return dynamic_cast<PickerViewDelegate*>(m_delegate.data());
}

void PickerView::reloadAllComponents() {
    // Each column's current row is saved before its widget is deleted, so the rebuilt column at
    // the same index can restore it; a column with no current row saves -1.
    QList<int> previous;
    for (QListWidget* column : m_columns) {
        previous.append(column->currentRow());
        delete column;
    }
    m_columns.clear();
    PickerViewDataSource* source = dataSource();
    // With no data source there are no columns; a negative count from the source is treated as
    // zero.
    const int components = source ? qMax(0, source->numberOfComponentsInPickerView(this)) : 0;
    for (int c = 0; c < components; ++c) {
        auto* column = new QListWidget(this);
        column->setFrameShape(QFrame::NoFrame);
        column->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        column->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        const int rows = qMax(0, source->numberOfRowsInComponent(this, c));
        PickerViewDelegate* names = delegate();
        for (int r = 0; r < rows; ++r) {
            // Without a delegate every row is shown with an empty title.
            auto* item = new QListWidgetItem(names ? names->titleForRow(this, r, c) : QString(), column);
            item->setTextAlignment(Qt::AlignCenter);
            // Only the height matters here, so every row is kRowHeight tall whatever its text.
            item->setSizeHint(QSize(0, kRowHeight));
        }
        if (rows > 0)
            column->setCurrentRow(qBound(0, c < previous.size() ? previous[c] : 0, rows - 1));
        connect(column, &QListWidget::itemClicked, this, [this, column](QListWidgetItem* item) {
            // The index is looked up when the click happens; a column no longer in the list gives
            // -1 and the click is dropped.
            const int component = int(m_columns.indexOf(column));
            if (component >= 0)
                pickRow(column->row(item), component);
        });
        // Created after the picker may already be visible, so the column must be shown explicitly.
        column->show();
        m_columns.append(column);
    }
    layoutColumns();
}

void PickerView::reloadComponent(int component) {
    PickerViewDataSource* source = dataSource();
    // A missing source or an index outside the current columns does nothing; this method never
    // adds or removes columns.
    if (!source || component < 0 || component >= m_columns.size())
        return;
    QListWidget* column = m_columns[component];
    // The old row is clamped into the new rows below: row 3 with 2 new rows becomes 1.
    const int previous = column->currentRow();
    column->clear();
    const int rows = qMax(0, source->numberOfRowsInComponent(this, component));
    PickerViewDelegate* names = delegate();
    for (int r = 0; r < rows; ++r) {
        auto* item = new QListWidgetItem(names ? names->titleForRow(this, r, component) : QString(), column);
        item->setTextAlignment(Qt::AlignCenter);
        item->setSizeHint(QSize(0, kRowHeight));
    }
    if (rows > 0)
        column->setCurrentRow(qBound(0, previous, rows - 1));
}

int PickerView::numberOfRowsInComponent(int component) const {
    if (component < 0 || component >= m_columns.size())
        return 0;
    // Counted from the widget, not asked of the data source.
    return m_columns[component]->count();
}

QString PickerView::titleForRow(int row, int component) const {
    if (row < 0 || row >= numberOfRowsInComponent(component))
        return {};
    return m_columns[component]->item(row)->text();
}

void PickerView::selectRow(int row, int component, bool animated) {
    (void)animated;
    // The animated flag has no effect; the row is set and centred at once.
    if (row < 0 || row >= numberOfRowsInComponent(component))
        return;
    QListWidget* column = m_columns[component];
    column->setCurrentRow(row);
    column->scrollToItem(column->item(row), QAbstractItemView::PositionAtCenter);
}

int PickerView::selectedRowInComponent(int component) const {
    if (component < 0 || component >= m_columns.size())
        return -1;
    return m_columns[component]->currentRow();
}

void PickerView::pickRow(int row, int component) {
    if (row < 0 || row >= numberOfRowsInComponent(component))
        return;
    // The selection is updated before the delegate hears of it, so a delegate reading
    // selectedRowInComponent sees the new row.
    selectRow(row, component, true);
    if (PickerViewDelegate* d = delegate())
        d->didSelectRow(this, row, component);
}

void PickerView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Column widths depend on the view's width, so every resize re-divides it.
    layoutColumns();
}

void PickerView::layoutColumns() {
    const int n = int(m_columns.size());
    if (n == 0)
        return;
    // Integer division; the last column takes the remainder: width 100 over 3 columns gives x = 0,
    // 33, 66 with widths 33, 33, 34.
    const int w = width() / n;
    for (int c = 0; c < n; ++c)
        m_columns[c]->setGeometry(c * w, 0, c == n - 1 ? width() - c * w : w, height());
}
