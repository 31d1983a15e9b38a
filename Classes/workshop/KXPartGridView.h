#pragma once
// A page of a part menu as the user sees it: square cells five a row, each a picture (an app image
// by name, a local file or an address) over a title, with an optional "new" mark. It holds no data
// of its own: the owner hands it the cells (and where to open them) and hears the taps and the
// user's scrolling. Cells are named "partCell<i>".
#include "ui/ScrollView.h"

#include <QList>
#include <QString>
#include <functional>

class KXPartGridView : public ScrollView {
    Q_OBJECT
  public:
    struct Cell {
        QString title;
        QString imageName; // an app image
        QString thumb;     // a file path or an http(s) address
        bool isNew = false;
    };
    static constexpr int kColumns = 5;

    explicit KXPartGridView(QWidget* parent = nullptr);
    void setCells(const QList<Cell>& cells);
    // Refills the grid and opens it at `offset`, clamped to the new content (a segment shown again
    // opens where it was left); onScroll hears nothing of it.
    void showCells(const QList<Cell>& cells, const QPointF& offset);
    // An empty grid shows this text in its middle (none: nothing).
    void setEmptyText(const QString& text);
    int cellCount() const { return int(m_cells.size()); }
    std::function<void(int index)> onTap;
    // A tap on the empty text ("gridEmpty"), for a retry.
    std::function<void()> onEmptyTap;
    // The grid scrolled to this offset (the owner keeps it with the shown segment).
    std::function<void(const QPointF& offset)> onScroll;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void rebuild();
    QList<Cell> m_cells;
    QList<QWidget*> m_views;
    QString m_emptyText;
    bool m_refilling = false;
};
