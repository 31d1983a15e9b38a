#pragma once
// The new-series form's geometry, without widgets: the heights of its four rows, the header row (tip over the
// cover's 8:5 space), the text rows (caption beside the text, or the summary's caption over a box), the
// floating bottom bar and the text editor's field and counter.
#include <QRect>
#include <QSize>
#include <QtGlobal>

namespace KXNewComicFormLayout {

inline constexpr int kTipHeight = 30;
inline constexpr double kCoverRatio = 0.625; // 8:5
inline constexpr int kTextRowHeight = 57;
inline constexpr int kSummaryRowHeight = 195;
inline constexpr int kBarHeight = 50;

// Row 0 is the header, row 3 the summary, the others text rows.
inline double rowHeight(int row, double screenWidth) {
    if (row == 0)
        return screenWidth * kCoverRatio + kTipHeight;
    return row == 3 ? kSummaryRowHeight : kTextRowHeight;
}

struct TopRow {
    QRect tip;
    QRect background; // the cover fills it
    QRect add;        // in the background's coordinates, like the icon
    QRect icon;
};
inline TopRow topRow(int width) {
    const int coverHeight = int(width * kCoverRatio);
    return {QRect(0, 0, width, kTipHeight), QRect(0, kTipHeight, width, coverHeight),
            QRect((width - 87) / 2, 30, 87, 87), QRect(0, coverHeight - 5 - 80, width, 80)};
}

// The summary's row is boxed: its caption over the text; the others have the caption at the left.
struct TextRow {
    QRect caption;
    QRect text;
};
inline TextRow textRow(QSize size, bool boxed) {
    const int w = size.width();
    const int h = size.height();
    if (boxed)
        return {QRect(15, 25, w - 30, 20), QRect(25, 70, w - 50, h - 80)};
    return {QRect(15, 0, 80, h), QRect(95, 0, w - 110, h)};
}

// The bottom bar along the window's bottom edge, and its completion button.
inline QRect bottomBar(QSize window) {
    return {0, window.height() - kBarHeight, window.width(), kBarHeight};
}
inline QRect completionButton(int windowWidth) {
    return {15, 6, windowWidth - 30, 38};
}

// The text editor on a screen of `screen`: a line for the name with its counter under it, half the screen for
// the summary with its counter inside the field's lower right corner.
struct TextEditor {
    QRect field;
    QRect counter;
};
inline TextEditor textEditor(QSize screen, bool forName) {
    const int w = screen.width();
    if (forName)
        return {QRect(0, 15, w, 50), QRect(w - 10 - 80, 15 + 50 + 10, 80, 16)};
    const int height = qMax(50, screen.height() / 2 - 15);
    return {QRect(0, 15, w, height), QRect(w - 10 - 80, 15 + height - 10 - 16, 80, 16)};
}

} // namespace KXNewComicFormLayout
