#pragma once
// The arithmetic of bullet comments, without widgets: where a bubble starts in its container and
// how its avatar, pill and text sit inside it.
#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace KXBarrageLayout {

inline constexpr double kAvatarSide = 24;
inline constexpr double kLabelShift = 3;

// A start point within the left or the right sixth of the container, its 24-point height inside
// it: x = r1 mod floor(W / 6), moved to W - x when r2 is odd; y = r3 mod floor(H - 24). A
// container narrower than 6 or lower than 25 points starts at 0 on that axis.
QPointF randomPoint(const QSizeF& container, quint32 r1, quint32 r2, quint32 r3);

// The parts of one bubble in its own coordinates, and its frame in the container.
struct Parts {
    QRectF avatar;
    QRectF pill; // empty for a bubble without text
    QPointF labelCenter;
    QRectF frame;
};
// Left of two thirds of the container the avatar leads and the bubble begins at the start point;
// beyond, the avatar trails and the bubble ends at it.
Parts assemble(const QPointF& start, const QSizeF& pillSize, bool hasText, double containerWidth);

// The pill around a label: new bubbles are 22 points wider than the text, reused ones 18.
inline QSizeF pillSize(const QSizeF& label, bool reused) {
    return {label.width() + (reused ? 18 : 22), label.height() + 4};
}

} // namespace KXBarrageLayout
