/*
 * Lays out a list of cells as a grid of five square buttons a row inside a scroll view. The grid
 * rebuilds every child widget from scratch whenever the cells, the empty text or the width change.
 * Each rebuild deletes the previous widgets. It then places either one full-size empty-text
 * button, or one button per cell with a picture, a title and an optional mark. Last, it sets the
 * content height to the row count times the cell side. Taps reach the owner through onTap with the
 * cell's index or through onEmptyTap, and scrolling reaches it through onScroll except while
 * showCells is refilling.
 */
#include "workshop/KXPartGridView.h"

#include "ui/ImageView.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXUtilUI.h"

#include <QLabel>
#include <QResizeEvent>
#include <QScopedValueRollback>

KXPartGridView::KXPartGridView(QWidget* parent) : ScrollView(parent) {
    setAlwaysBounceVertical(true);
    connect(this, &ScrollView::didScroll, this, [this](const QPointF& offset) {
        // m_refilling silences didScroll during showCells, so neither the rebuild's content change
        // nor the restored offset reaches the owner as a scroll by the user.
        if (!m_refilling && onScroll)
            onScroll(offset);
    });
}

void KXPartGridView::setCells(const QList<Cell>& cells) {
    m_cells = cells;
    rebuild();
}

void KXPartGridView::showCells(const QList<Cell>& cells, const QPointF& offset) {
    // The rollback sets the flag for this call only and restores its previous value on return,
    // including when calls nest.
    const QScopedValueRollback<bool> refilling(m_refilling, true);
    setCells(cells);
    // The offset is applied after setCells, so it is clamped against the content size the rebuild
    // just set.
    setContentOffset(clampedOffset(offset), false);
}

void KXPartGridView::setEmptyText(const QString& text) {
    m_emptyText = text;
    rebuild();
}

void KXPartGridView::resizeEvent(QResizeEvent* event) {
    ScrollView::resizeEvent(event);
    // The cell side comes from the width, so every resize must lay out the cells again.
    rebuild();
}

void KXPartGridView::rebuild() {
    // Every widget is created afresh, so the index captured by each tap handler always matches its
    // position in m_cells.
    qDeleteAll(m_views);
    m_views.clear();
    // For example, a width of 375 gives a side of 75. A width of zero, as before the first layout,
    // leaves the grid without widgets and its content size untouched.
    const double side = width() / double(kColumns);
    if (side <= 0)
        return;
    // With no cells and no empty text, nothing is built and the content height becomes 0 rows
    // times the side.
    if (m_cells.isEmpty() && !m_emptyText.isEmpty()) {
        auto* empty = new KXPlainButton(m_emptyText, contentView());
        empty->setObjectName(QStringLiteral("gridEmpty"));
        empty->setGeometry(0, 0, width(), height());
        connect(empty, &QAbstractButton::clicked, this, [this] {
            if (onEmptyTap)
                onEmptyTap();
        });
        empty->show();
        m_views.append(empty);
        setContentSize(QSizeF(width(), height()));
        return;
    }
    for (int i = 0; i < m_cells.size(); ++i) {
        const Cell& cell = m_cells.at(i);
        // With a side of 75, cell 7 sits in column 7 % 5 = 2 and row 7 / 5 = 1, so its frame is
        // (150, 75, 75, 75).
        const QRect frame(qRound((i % kColumns) * side), qRound((i / kColumns) * side), qRound(side),
                          qRound(side));
        auto* button = new KXPlainButton(QString(), contentView());
        button->setObjectName(QStringLiteral("partCell%1").arg(i));
        button->setBorder(0.5, QColor(0xdd, 0xdd, 0xdd));
        button->setBackgroundColor(Qt::white);
        button->setGeometry(frame);
        auto* picture = new ImageView(button);
        // Lets clicks on the picture fall through to the cell button.
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        picture->setContentMode(ImageView::ContentMode::ScaleAspectFit);
        // The picture is inset 4 px on the sides and top, and keeps 22 px free at the bottom for
        // the 16 px title placed 18 px above the bottom edge.
        picture->setGeometry(4, 4, frame.width() - 8, frame.height() - 22);
        // An app image name wins over thumb. A thumb starting with "http" loads through KXUtil
        // with the "resloading" placeholder, any other non-empty thumb is read as a file path, and
        // otherwise the picture stays empty.
        if (!cell.imageName.isEmpty())
            picture->setImage(KXAppImage::named(cell.imageName));
        else if (cell.thumb.startsWith(QLatin1String("http")))
            KXUtil::setImageView(picture, cell.thumb, QStringLiteral("resloading"));
        else if (!cell.thumb.isEmpty())
            picture->setImage(QImage(cell.thumb));
        auto* title = new QLabel(cell.title, button);
        title->setAttribute(Qt::WA_TransparentForMouseEvents);
        title->setAlignment(Qt::AlignCenter);
        QFont font = title->font();
        font.setPointSizeF(9);
        title->setFont(font);
        title->setGeometry(0, frame.height() - 18, frame.width(), 16);
        if (cell.isNew) {
            auto* mark = new QLabel(QStringLiteral("NEW"), button);
            mark->setAttribute(Qt::WA_TransparentForMouseEvents);
            mark->setObjectName(QStringLiteral("newMark"));
            mark->setGeometry(frame.width() - 30, 2, 28, 12);
        }
        const int index = i;
        connect(button, &QAbstractButton::clicked, this, [this, index] {
            if (onTap)
                onTap(index);
        });
        button->show();
        m_views.append(button);
    }
    // Ceiling division: 7 cells give (7 + 4) / 5 = 2 rows, so the content is 2 sides high.
    const int rows = int((m_cells.size() + kColumns - 1) / kColumns);
    setContentSize(QSizeF(width(), rows * side));
}
