/*
 * Pure functions that turn random numbers and sizes into bubble geometry; the manager supplies the
 * random values and the view applies the rectangles to its widgets.
 */
#include "comments/KXBarrageLayout.h"

#include <cmath>

namespace KXBarrageLayout {

QPointF randomPoint(const QSizeF& container, quint32 r1, quint32 r2, quint32 r3) {
    const double width = container.width();
    const double height = container.height();
    double x = 0;
    const auto k = qint64(std::floor(float(width / 6)));
    // Example: a 320×200 container gives k = 53 and m = 176; r1 = 100, r2 = 7 and r3 = 500 give x
    // = 100 mod 53 = 47, moved to 320 − 47 = 273, and y = 500 mod 176 = 148.
    if (k > 0) {
        x = double(r1 % quint64(k));
        if (r2 & 1u)
            x = std::trunc(width - x);
    }
    double y = 0;
    const auto m = qint64(std::floor(float(height - kAvatarSide)));
    if (m > 0)
        y = double(r3 % quint64(m));
    return {x, y};
}

Parts assemble(const QPointF& start, const QSizeF& pill, bool hasText, double containerWidth) {
    Parts parts;
    const double centreY = kAvatarSide / 2;
    if (!hasText) {
        parts.avatar = QRectF(0, 0, kAvatarSide, kAvatarSide);
        const bool trailing = start.x() > containerWidth * 2 / 3;
        parts.frame =
            QRectF(trailing ? start.x() - kAvatarSide : start.x(), start.y(), kAvatarSide, kAvatarSide);
        return parts;
    }
    if (start.x() <= containerWidth * 2 / 3) {
        parts.avatar = QRectF(0, 0, kAvatarSide, kAvatarSide);
        // The pill begins 2 points right of the avatar's centre, so its left end runs under the
        // avatar: a 100×21 pill lies at (14, 1.5), the frame is 114 wide, and the label moves 3
        // points away from the avatar.
        const QPointF pillCentre(parts.avatar.center().x() + pill.width() / 2 + 2, centreY);
        parts.pill = QRectF(pillCentre.x() - pill.width() / 2, pillCentre.y() - pill.height() / 2,
                            pill.width(), pill.height());
        parts.labelCenter = pillCentre + QPointF(kLabelShift, 0);
        parts.frame = QRectF(start.x(), start.y(), parts.pill.right(), kAvatarSide);
    } else {
        // Mirrored: the pill starts at 0 and the avatar covers its right end. A 100-wide pill puts
        // the avatar at x 90 and makes the frame 114 wide, ending at the start point.
        parts.avatar = QRectF(pill.width() + 2 - kAvatarSide / 2, 0, kAvatarSide, kAvatarSide);
        parts.pill = QRectF(0, centreY - pill.height() / 2, pill.width(), pill.height());
        parts.labelCenter = parts.pill.center() - QPointF(kLabelShift, 0);
        const double width = parts.avatar.right();
        parts.frame = QRectF(start.x() - width, start.y(), width, kAvatarSide);
    }
    return parts;
}

} // namespace KXBarrageLayout
