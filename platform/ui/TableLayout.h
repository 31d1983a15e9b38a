#pragma once
// The layout arithmetic of a table, without widgets: a table header, sections of a header,
// rows and a footer, a table footer, stacked top to bottom. Answers what meets a rect, which
// row is at a point, where a row is, and where a plain table's section header floats.
#include "ui/IndexPath.h"

#include <QList>
#include <QRectF>
#include <optional>

class TableLayout {
  public:
    struct Section {
        double headerHeight = 0;
        double footerHeight = 0;
        QList<double> rowHeights;
    };

    void setWidth(double width) { m_width = width; }
    double width() const { return m_width; }
    void setTableHeaderHeight(double height);
    void setTableFooterHeight(double height);
    void setSections(const QList<Section>& sections);
    // Changes the heights of one section or one row (reloads).
    void setSection(int section, const Section& value);
    void setRowHeight(const IndexPath& indexPath, double height);

    int numberOfSections() const { return int(m_sections.size()); }
    int numberOfRows(int section) const;
    bool isValid(const IndexPath& indexPath) const;
    double contentHeight() const;

    QRectF rectForRow(const IndexPath& indexPath) const; // empty when invalid
    QRectF rectForHeader(int section) const;
    QRectF rectForFooter(int section) const;
    QRectF rectForSection(int section) const;
    QRectF rectForTableHeader() const { return QRectF(0, 0, m_width, m_tableHeader); }
    QRectF rectForTableFooter() const;
    // A plain table's header stays at the top of the visible rect while its section is in view.
    QRectF pinnedRectForHeader(int section, double visibleTop) const;

    QList<IndexPath> indexPathsForRowsInRect(const QRectF& rect) const;
    QList<int> sectionsInRect(const QRectF& rect) const;
    std::optional<IndexPath> indexPathForRowAtPoint(const QPointF& point) const;

  private:
    void recompute();
    // Section tops, and row tops per section relative to the content top.
    QList<double> m_sectionTop;
    QList<QList<double>> m_rowTop;
    QList<Section> m_sections;
    double m_tableHeader = 0;
    double m_tableFooter = 0;
    double m_width = 0;
    double m_sectionsBottom = 0;
};
