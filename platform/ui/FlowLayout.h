#pragma once
// The layout arithmetic of a grid, without widgets: items flow in lines across the scroll
// direction (rows for vertical scrolling, columns for horizontal), lines justified except the
// last of a section, items centred in their line; each section has a header and a footer
// before and after it along the scroll direction, and its own insets and spacings.
#include "ui/IndexPath.h"

#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <optional>

class FlowLayout {
  public:
    enum class Direction { Vertical, Horizontal };
    enum class Kind { Cell, Header, Footer };

    struct Section {
        QList<QSizeF> itemSizes;
        QSizeF headerSize; // only the extent along the scroll direction counts
        QSizeF footerSize;
        QMarginsF inset;
        double lineSpacing = 10;
        double interitemSpacing = 10;
    };
    struct Attributes {
        Kind kind;
        IndexPath indexPath;
        QRectF frame;
    };

    void setDirection(Direction direction) { m_direction = direction; }
    Direction direction() const { return m_direction; }
    // The visible size: lines fill its width (vertical) or its height (horizontal).
    void setViewportSize(const QSizeF& size) { m_viewport = size; }
    void setSections(const QList<Section>& sections);
    void prepare();

    int numberOfSections() const { return int(m_sections.size()); }
    int numberOfItems(int section) const;
    QSizeF contentSize() const { return m_contentSize; }
    QRectF frameForItem(const IndexPath& indexPath) const;
    QRectF frameForHeader(int section) const;
    QRectF frameForFooter(int section) const;
    QList<Attributes> attributesInRect(const QRectF& rect) const;
    std::optional<IndexPath> indexPathForItemAtPoint(const QPointF& point) const;

  private:
    QList<Section> m_sections;
    Direction m_direction = Direction::Vertical;
    QSizeF m_viewport;
    QSizeF m_contentSize;
    QList<QList<QRectF>> m_items;
    QList<QRectF> m_headers;
    QList<QRectF> m_footers;
};
