#pragma once
// The arithmetic of the material grid, apart from its widgets: sections padded to whole pages of
// lines × items per line, cells filled column by column, items read line by line.
#include <QList>
#include <QtGlobal>

struct KXMaterialGridLayout {
    qint64 lineCount = 2;
    qint64 itemCountPerLine = 5;

    qint64 pageSize() const { return lineCount * itemCountPerLine; }
    // A section of n items fills whole pages; an empty one has one page-sized cell.
    qint64 cellsInSection(qint64 n) const {
        return n > 0 ? pageSize() * ((n + pageSize() - 1) / pageSize()) : 1;
    }
    qint64 pagesInSection(qint64 n) const { return n > 0 ? (n + pageSize() - 1) / pageSize() : 1; }
    // Cell k of a section (filled top to bottom, then the next column) shows this item.
    qint64 itemForCell(qint64 k) const {
        const qint64 page = k / pageSize();
        const qint64 r = k % pageSize();
        return pageSize() * page + (r % lineCount) * itemCountPerLine + r / lineCount;
    }
    // The first global page of each section, then the total number of pages.
    static QList<qint64> pageStarts(const QList<qint64>& itemCounts, const KXMaterialGridLayout& layout) {
        QList<qint64> starts;
        qint64 page = 0;
        for (const qint64 n : itemCounts) {
            starts.append(page);
            page += layout.pagesInSection(n);
        }
        starts.append(page); // the total, after the last section
        return starts;
    }
};
