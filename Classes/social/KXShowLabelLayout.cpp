#include "social/KXShowLabelLayout.h"

#include <algorithm>

KXShowLabelLayout KXShowLabelLayout::layout(const QStringList& tags, double screenWidth,
                                            const Measure& measure16) {
    KXShowLabelLayout out;
    if (tags.isEmpty())
        return out;
    out.empty = false;
    std::array<double, 3> lineOffset = {0, 0, 0};
    double total = 0;
    int lastHeight = 30;
    for (int i = 0; i < 3; ++i) {
        Slot& slot = out.boxes.at(i);
        slot.text = i < tags.size() ? tags.at(i) : QString();
        const double width = characterCount(slot.text) < 4 ? 60 : (measure16 ? measure16(slot.text) : 60);
        const double reach = total + width;
        if (reach < screenWidth - 100)
            slot.line = 1;
        else if (reach > screenWidth - 100 && reach < 2 * (screenWidth - 130))
            slot.line = 2;
        else
            slot.line = 3;
        const double y = slot.line == 1 ? 5 : (slot.line == 2 ? 30 : 55);
        slot.frame = QRectF(90 + lineOffset.at(slot.line - 1), y, width, kBoxHeight);
        lineOffset.at(slot.line - 1) += width + 10;
        total += width + 10;
        // The lowest line used decides: a first tag of exactly S - 100 goes to line 3 while the
        // next ones flow back to line 2, and the row must still hold it.
        lastHeight = std::max(lastHeight, slot.line == 1 ? 30 : (slot.line == 2 ? 55 : 80));
    }
    if (lastHeight == 30) {
        for (Slot& slot : out.boxes)
            slot.frame.moveTop(kTop);
        out.height = kRowHeight;
    } else {
        out.height = lastHeight;
    }
    return out;
}

int KXShowLabelLayout::characterCount(const QString& text) {
    int count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++count;
    }
    return count;
}
