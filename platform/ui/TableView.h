#pragma once
// A table: sections of rows with headers and footers, cells reused by identifier, fixed or
// computed row heights, selection, visible rows, reloads of sections and rows, scrolling to a
// row, swipe to delete and drag to reorder. What it shows is known from its layout model (TableLayout)
// without painting.
// Data source and delegate are QObjects implementing the interfaces below, held weakly.
#include "ui/ReusingScrollView.h"
#include "ui/SwipeToDelete.h"
#include "ui/TableLayout.h"
#include "ui/TableReorder.h"

#include <optional>

class TableView;
class TableViewCell;

class TableViewDataSource {
  public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(TableView* tableView) {
        (void)tableView;
        return 1;
    }
    virtual int numberOfRowsInSection(TableView* tableView, int section) = 0;
    virtual TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) = 0;
    virtual QString titleForHeaderInSection(TableView* tableView, int section) {
        (void)tableView, (void)section;
        return {};
    }
    virtual QString titleForFooterInSection(TableView* tableView, int section) {
        (void)tableView, (void)section;
        return {};
    }
    // Swipe to delete: a row that may be edited shows a delete button when swiped left; its tap
    // commits the deletion (the data source removes the row and reloads).
    virtual bool canEditRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
        (void)tableView, (void)indexPath;
        return false;
    }
    virtual void commitDeleteForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
        (void)tableView, (void)indexPath;
    }
    // Drag to reorder: a row that may move is lifted by a press on its cell's reorder handle
    // (TableViewCell::setReorderHandle) and dragged within its section; on the drop the data source
    // moves its item (the table reloads afterwards). A drop on the row's own place reports nothing.
    virtual bool canMoveRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
        (void)tableView, (void)indexPath;
        return false;
    }
    virtual void moveRowAtIndexPath(TableView* tableView, const IndexPath& from, const IndexPath& to) {
        (void)tableView, (void)from, (void)to;
    }
};

class TableViewDelegate : public ScrollViewDelegate {
  public:
    // A negative answer means "the table's default".
    virtual double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
        (void)tableView, (void)indexPath;
        return -1;
    }
    virtual double heightForHeaderInSection(TableView* tableView, int section) {
        (void)tableView, (void)section;
        return -1;
    }
    virtual double heightForFooterInSection(TableView* tableView, int section) {
        (void)tableView, (void)section;
        return -1;
    }
    // A header or footer view (the table takes it; a ReusableView with an identifier is pooled).
    virtual QWidget* viewForHeaderInSection(TableView* tableView, int section) {
        (void)tableView, (void)section;
        return nullptr;
    }
    virtual QWidget* viewForFooterInSection(TableView* tableView, int section) {
        (void)tableView, (void)section;
        return nullptr;
    }
    virtual void willDisplayCell(TableView* tableView, TableViewCell* cell, const IndexPath& indexPath) {
        (void)tableView, (void)cell, (void)indexPath;
    }
    virtual void didEndDisplayingCell(TableView* tableView, TableViewCell* cell, const IndexPath& indexPath) {
        (void)tableView, (void)cell, (void)indexPath;
    }
    virtual void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
        (void)tableView, (void)indexPath;
    }
    virtual void didDeselectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
        (void)tableView, (void)indexPath;
    }
    // The delete button's title; empty means "Delete".
    virtual QString titleForDeleteConfirmationButtonForRowAtIndexPath(TableView* tableView,
                                                                      const IndexPath& indexPath) {
        (void)tableView, (void)indexPath;
        return {};
    }
};

class TableView : public ReusingScrollView {
    Q_OBJECT
  public:
    enum class Style { Plain, Grouped };
    enum class ScrollPosition { None, Top, Middle, Bottom };
    static constexpr double kDefaultRowHeight = 44;
    static constexpr double kDefaultTitleHeaderHeight = 28;

    explicit TableView(Style style = Style::Plain, QWidget* parent = nullptr);

    Style style() const { return m_style; }
    void setDataSource(QObject* dataSource) { m_dataSource = dataSource; }
    void setDelegate(QObject* delegate) { ScrollView::setDelegate(delegate); }
    TableViewDataSource* dataSource() const;
    TableViewDelegate* delegate() const;

    // Fixed heights, used where the delegate gives none.
    double rowHeight() const { return m_rowHeight; }
    void setRowHeight(double height) { m_rowHeight = height; }
    void setSectionHeaderHeight(double height) { m_headerHeight = height; }
    void setSectionFooterHeight(double height) { m_footerHeight = height; }
    // Views above the first and below the last section (the table takes them).
    void setTableHeaderView(QWidget* view);
    void setTableFooterView(QWidget* view);
    QWidget* tableHeaderView() const { return m_tableHeader; }
    QWidget* tableFooterView() const { return m_tableFooter; }

    void registerCell(const QString& identifier, std::function<TableViewCell*()> factory);
    // A pooled cell or none (only registered identifiers make new cells here too).
    TableViewCell* dequeueReusableCellWithIdentifier(const QString& identifier);

    void reloadData();
    void reloadSections(const QList<int>& sections);
    void reloadRowsAtIndexPaths(const QList<IndexPath>& indexPaths);

    const TableLayout& layout() const { return m_layout; }
    int numberOfSections() const { return m_layout.numberOfSections(); }
    int numberOfRowsInSection(int section) const { return m_layout.numberOfRows(section); }
    QRectF rectForRowAtIndexPath(const IndexPath& indexPath) const { return m_layout.rectForRow(indexPath); }
    std::optional<IndexPath> indexPathForRowAtPoint(const QPointF& contentPoint) const;
    // The rows meeting the visible rect, in order; known from the layout, painted or not.
    QList<IndexPath> indexPathsForVisibleRows() const;
    QList<TableViewCell*> visibleCells() const;
    TableViewCell* cellForRowAtIndexPath(const IndexPath& indexPath) const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell* cell) const;
    QWidget* headerViewForSection(int section) const;

    void selectRowAtIndexPath(const IndexPath& indexPath, bool animated,
                              ScrollPosition position = ScrollPosition::None);
    void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated);
    std::optional<IndexPath> indexPathForSelectedRow() const { return m_selected; }
    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool allows) { m_allowsSelection = allows; }

    void scrollToRowAtIndexPath(const IndexPath& indexPath, ScrollPosition position, bool animated);
    // What a tap on a row does: select it and tell the delegate.
    void tapRow(const IndexPath& indexPath);

    // Swipe to delete. The row whose delete button is open, and the button (object name
    // "deleteConfirmationButton"); showing it by hand does what a swipe does.
    std::optional<IndexPath> deleteConfirmationIndexPath() const;
    QWidget* deleteConfirmationButton() const;
    bool showDeleteConfirmation(const IndexPath& indexPath);
    void hideDeleteConfirmation();
    // The row being dragged by its handle, if any.
    std::optional<IndexPath> reorderingRow() const { return m_reorder.lifted(); }
    // A lifted row, a swipe and the press that closes an open button are the table's own drags.
    bool keepsDrag(const QPointF& delta) const override;

  protected:
    QList<Element> elementsInRect(const QRectF& rect) const override;
    QWidget* viewForElement(const Element& element) override;
    void willDisplay(const Element& element, QWidget* view) override;
    void didEndDisplaying(const Element& element, QWidget* view) override;
    QRectF displayFrame(const Element& element) const override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    TableLayout::Section measureSection(int section);
    void applyLayout();
    bool canEditRow(const IndexPath& indexPath);
    void placeSwipe();
    void commitSwipeDelete();
    // A press on a movable row's handle lifts the row; false when the press is not one.
    bool liftRowByHandle(const QPointF& point);
    void dropLiftedRow();
    // The lifted row under the pointer (m_reorderPointerY) at the current offset.
    void followLiftedRow();
    // Scrolls on the clock while the lifted row is held near an edge; stops elsewhere.
    void updateAutoScroll();
    void stopAutoScroll();

    Style m_style;
    QPointer<QObject> m_dataSource;
    TableLayout m_layout;
    double m_rowHeight = kDefaultRowHeight;
    double m_headerHeight = -1;
    double m_footerHeight = -1;
    QPointer<QWidget> m_tableHeader;
    QPointer<QWidget> m_tableFooter;
    std::optional<IndexPath> m_selected;
    bool m_allowsSelection = true;
    SwipeToDelete m_swipe;
    std::optional<IndexPath> m_swipeRow;
    QPointer<QWidget> m_deleteButton;
    bool m_swipeClosing = false;
    TableReorder m_reorder;
    double m_reorderPointerY = 0; // where the lifted row's pointer is, in view coordinates
    int m_autoScroll = 0;
    qint64 m_autoScrolled = 0; // the auto-scroll's clock time at its last step
};
