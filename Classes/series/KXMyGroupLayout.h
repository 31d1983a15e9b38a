#pragma once
// The management page's geometry, without widgets: the heights of its rows, the series row, a comic row (its
// sliding content and the two buttons behind it) and the bar over the comics with Sort and Select.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QtGlobal>

namespace KXMyGroupLayout {

inline constexpr int kTitleRowHeight = 125;
inline constexpr int kComicRowHeight = 95;
inline constexpr int kBarHeight = 35;
inline constexpr int kRowButtonWidth = 70;
inline constexpr int kSelectShift = 38; // the room a comic row makes in select mode

// A comic row of `size` whose content is slid `slid` points to the left.
struct ComicRow {
    QRect slide;
    QRect cover;
    QRect title;
    QRect time;
    QRect pages;
    QRect index;
};
inline ComicRow comicRow(QSize size, bool selecting, double slid) {
    const int w = size.width();
    const int h = size.height();
    const int shift = selecting ? kSelectShift : 0;
    const int left = 12 + shift + 112 + 10;
    return {QRect(int(-slid), 0, w, h),
            QRect(12 + shift, 12, 112, 71),
            QRect(left, 12, qMax(0, w - left - 60), 20),
            QRect(left, 40, 120, 16),
            QRect(left, h - 28, 80, 16),
            QRect(w - 22 - 50, 0, 50, h)};
}
// Behind the content: Delete right-most, Edit left of it.
inline QRect deleteButton(QSize size) {
    return {size.width() - kRowButtonWidth, 0, kRowButtonWidth, size.height()};
}
inline QRect editButton(QSize size) {
    return {size.width() - 2 * kRowButtonWidth, 0, kRowButtonWidth, size.height()};
}

// The series row of `width`; the contribute button keeps its own size, 12 above the row's bottom.
struct TitleRow {
    QRect cover; // the cover button lies over it
    QRect status;
    QRect title;
    QRect edit;
    QRect views;
    QRect fans;
    QPoint contribute;
};
inline TitleRow titleRow(int width, QSize contribute) {
    return {QRect(12, 12, 160, 100),
            QRect(12, 12, 40, 40),
            QRect(184, 12, qMax(0, width - 184 - 60), 22),
            QRect(width - 12 - 50, 10, 50, 26),
            QRect(184, 44, qMax(0, width - 196), 18),
            QRect(184, 64, qMax(0, width - 196), 18),
            QPoint(184, kTitleRowHeight - 12 - contribute.height())};
}

// The bar over the comics: Sort 20 from the left, Select 20 from the right, both centred in its height.
inline QPoint sortButtonOrigin(QSize button) {
    return {20, (kBarHeight - button.height()) / 2};
}
inline QPoint selectButtonOrigin(int barWidth, QSize button) {
    return {barWidth - button.width() - 20, (kBarHeight - button.height()) / 2};
}

} // namespace KXMyGroupLayout
