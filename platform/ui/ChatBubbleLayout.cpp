/*
 * Computes frames for a list of outgoing messages: each text size is clamped to the wrap width and
 * padded into a bubble, and each row is stacked below the last with its avatar at the right edge.
 */
#include "ui/ChatBubbleLayout.h"

#include <algorithm>

namespace ChatBubbleLayout {

double textWidth(double listWidth) {
    // At list width 400: 400 × 0.7 − 24 = 256; the floor of 20 applies below about 63 wide.
    return std::max(20.0, listWidth * kMaxBubbleShare - 2 * kPaddingX);
}

QList<RowFrame> rowFrames(const QList<QSizeF>& textSizes, double listWidth) {
    QList<RowFrame> rows;
    const double maxText = textWidth(listWidth);
    double y = kRowSpacing;
    const double avatarX = listWidth - kMargin - kAvatarSize;
    for (const QSizeF& text : textSizes) {
        const double w = std::min(std::max(0.0, text.width()), maxText) + 2 * kPaddingX;
        // A text 20 high gives a bubble 36 high, just over the 34 of the avatar.
        const double h = std::max(kAvatarSize, std::max(0.0, text.height()) + 2 * kPaddingY);
        RowFrame row;
        row.avatar = QRectF(avatarX, y, kAvatarSize, kAvatarSize);
        row.bubble = QRectF(avatarX - kMargin - w, y, w, h);
        rows.append(row);
        y += h + kRowSpacing;
    }
    return rows;
}

double contentHeight(const QList<RowFrame>& rows) {
    if (rows.isEmpty())
        return 0;
    return rows.last().bubble.bottom() + kRowSpacing;
}

} // namespace ChatBubbleLayout
