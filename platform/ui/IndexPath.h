/*
 * Pairs a section with a row that grids call item; ordering compares section first, then row, and
 * hashing mixes both.
 */
#pragma once
// A row (table) or item (grid) in a section.
#include <QHashFunctions>
#include <QMetaType>
#include <compare>

struct IndexPath {
    int section = 0;
    int row = 0;

    int item() const { return row; }
    // The arguments come row first; the stored order is section first.
    static IndexPath forRow(int row, int section) { return IndexPath{section, row}; }
    static IndexPath forItem(int item, int section) { return IndexPath{section, item}; }
    auto operator<=>(const IndexPath&) const = default;
};

inline size_t qHash(const IndexPath& ip, size_t seed = 0) {
    return qHashMulti(seed, ip.section, ip.row);
}

Q_DECLARE_METATYPE(IndexPath)
