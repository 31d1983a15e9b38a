#pragma once
// Where the tags row puts its three tag boxes, and how tall the row must be: no widgets, the width
// of a text at 16 points comes from the caller, so the arithmetic is tested with fixed metrics.
// Three slots take the first three tags (empty slots flow like a 60-point tag); a text shorter than
// 4 characters gets 60 points, a longer one the width of its text. The running total T over all
// slots chooses the line: T + w below S − 100 line 1, between S − 100 and 2 × (S − 130) line 2,
// anything else line 3. Boxes sit at x = 90 + the line's running offset, y 5, 30 or 55, 20 high.
// The lowest line used gives the height: 30 (then everything moves to y 12 and the row is 44), 55
// or 80. Nothing is cut.
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

struct KXShowLabelLayout {
    static constexpr double kTitleX = 15;
    static constexpr double kTop = 12;
    static constexpr double kBoxHeight = 20;
    static constexpr double kRowHeight = 44;

    struct Slot {
        QString text;
        QRectF frame;
        int line = 1;
    };
    std::array<Slot, 3> boxes;
    double height = kRowHeight;
    bool empty = true; // no list or an empty one: the boxes keep their frames

    using Measure = std::function<double(const QString& text)>;
    static KXShowLabelLayout layout(const QStringList& tags, double screenWidth, const Measure& measure16);
    // Characters as a reader counts them: a surrogate pair is one.
    static int characterCount(const QString& text);
};
