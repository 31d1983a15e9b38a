#pragma once
// The arithmetic of the resource browser (the segment strip over the paged grids), of the editor's
// character-part selector that slides it up, and of the strip list cells, apart from their widgets.
#include <QList>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace KXResBrowseGeometry {

// The container: the strip on top, the browser's host below it. A negative strip height reads as 40.
struct ContainerFrames {
    QRectF strip;
    QRectF host;
};
inline constexpr double kDefaultSegmentHeight = 40;
inline ContainerFrames containerFrames(double width, double height, double segmentHeight) {
    const double strip = segmentHeight < 0 ? kDefaultSegmentHeight : segmentHeight;
    return {QRectF(0, 0, width, strip), QRectF(0, strip, width, height - strip)};
}

// Two pages recycled over three slots: the content is three pages wide when there is more than one
// page; the current page stands in slot 0 (the first page), 2 (the last) or 1 (any other).
inline double contentWidth(qint64 total, double pageWidth) {
    return total > 1 ? 3 * pageWidth : pageWidth;
}
inline int slotOfPage(qint64 currentIndex, qint64 total) {
    if (currentIndex == 0)
        return 0;
    if (currentIndex + 1 == total)
        return 2;
    return 1;
}
// Where the hidden next page waits: the middle slot beside slot 0 or 2, else the last slot.
inline double nextPageX(int slot, double pageWidth) {
    return (slot == 0 || slot == 2) ? pageWidth : 2 * pageWidth;
}
// Where a drag that stopped leaves the index: one page back, forward, or unchanged when the offset is
// back on the current page.
inline qint64 indexAfterScroll(qint64 currentIndex, double currentPageX, double offsetX) {
    if (offsetX == currentPageX)
        return currentIndex;
    return currentPageX > offsetX ? currentIndex - 1 : currentIndex + 1;
}

// A grid cell of a page: five to a row over the screen's width.
inline QSizeF collectionItemSize(double screenWidth) {
    const double side = (screenWidth - 1.5) / 5;
    return {side, side};
}

// The editor's selector: the container slides up S = (screen width ÷ 5) × 2 + 123 high from below the
// view, with the hide button over its right corner; it slides away 278 high.
inline constexpr int kBottomBarHeight = 40;
inline constexpr int kHiddenHeight = 278;
inline int selectorHeight(double screenWidth) {
    return int((screenWidth / 5) * 2 + 123);
}
inline QRect selectorShownFrame(int width, int height, int selector) {
    return {0, height - selector, width, selector};
}
inline QRect selectorHiddenFrame(int width, int height) {
    return {0, height, width, kHiddenHeight};
}
inline QRect hideButtonShownFrame(int width, int height, int selector) {
    return {width - 45, height - selector - 35, 30, 30};
}
inline QRect hideButtonHiddenFrame(int width, int height) {
    return {width - 45, height, 30, 30};
}

} // namespace KXResBrowseGeometry

namespace KXBlockListGeometry {

// "STRIP NO. <index + 1>".
inline QString caption(quint64 blockIndex) {
    return QStringLiteral("STRIP NO. %1").arg(blockIndex + 1);
}
// A row of n buttons 4 points apart across the width, each H − 8 high.
inline QList<QRectF> buttonFrames(double width, double height, int count) {
    QList<QRectF> frames;
    if (count <= 0)
        return frames;
    const double w = (width - 4.0 * (count - 1)) / count;
    for (int i = 0; i < count; ++i)
        frames.append(QRectF(i * (w + 4), 0, w, height - 8));
    return frames;
}
// The link row's two fields, f = (height − 66) / 2 high each, with the line between them.
struct LinkFrames {
    QRectF label;
    QRectF url;
    QRectF line;
};
inline LinkFrames linkFrames(double width, double height) {
    const double f = (height - 66) / 2;
    return {QRectF(8, 8, width - 16, f), QRectF(8, f + 8, width - 16, f), QRectF(0, f + 8, width, 1)};
}
// "http://" in front of a text that names neither scheme.
QString withScheme(const QString& text);
// A web address with a dot, slash or bar after the scheme, and nothing but word characters, "-",
// "|", "." and "/" (no port, query or blank).
bool validateURL(const QString& text);

} // namespace KXBlockListGeometry
