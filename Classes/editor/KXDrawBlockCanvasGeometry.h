#pragma once
// The page canvas's arithmetic, free of nodes: the window and page sizes for a scene width, the
// layout a background picture's proportion asks for, the scroll of a vertical page inside the
// window (where it stops, which arrows show, how fast it runs), the scroll bands at the window's
// edges and the outline of the lasso. Canvas points: origin at the window's top-left corner, y up.
#include "document/KXPageUnits.h"

#include <QPainterPath>
#include <QPointF>
#include <QSizeF>
#include <algorithm>
#include <cmath>

namespace KXCanvasGeometry {

// The window and page sizes for a canvas W points wide.
struct Block {
    double width = 0;          // W
    double ratio = 1;          // F = W ÷ 640
    double height = 0;         // the window and a horizontal page: 400 F
    double heightVertical = 0; // a vertical page: 800 F

    static Block forWidth(double width) {
        Block b;
        b.width = width;
        b.ratio = KXPageUnits::unitFactor(width);
        b.height = KXPageUnits::kHorizontalHeight * b.ratio;
        b.heightVertical = KXPageUnits::kVerticalHeight * b.ratio;
        return b;
    }
    QSizeF pageSize(bool vertical) const { return {width, vertical ? heightVertical : height}; }
    // How far a vertical page scrolls: its height beyond the window.
    double largestRegionOffset() const { return heightVertical - height; }
};

// By the picture's proportion alone, whatever its pixel size: horizontal (16 : 10), vertical (8 : 10),
// else −1.
inline int layoutOfPicture(const QSizeF& pixels) {
    if (!(pixels.height() > 0) || !std::isfinite(pixels.width()) || !std::isfinite(pixels.height()))
        return -1;
    const double r = std::round(10 * pixels.width() / pixels.height());
    if (r == 16)
        return KXPageUnits::kHorizontalLayout;
    if (r == 8)
        return KXPageUnits::kVerticalLayout;
    return -1;
}

// A scroll offset kept within 0…largest, and the arrows that show there: no way up at the top, no
// way down at the bottom.
struct RegionStop {
    double offset = 0;
    bool upHidden = false;
    bool downHidden = false;
};
inline RegionStop stopRegion(double offset, double largest) {
    if (offset > largest)
        return {largest, false, true};
    if (offset < 0)
        return {0, true, false};
    return {offset, false, false};
}

// The next frame's scroll step: a fifth faster than the last, at most `largest` either way.
inline double nextRegionSpeed(double speed, double largest) {
    if (speed > 0)
        return std::min(speed * 1.2, largest);
    if (speed < 0)
        return std::max(speed * 1.2, -largest);
    return speed;
}

// Which band of a window `height` high a canvas y lies in: 1 the top one, −1 the bottom one, 0 neither;
// each band is `share` of the height.
inline int scrollBandAt(double y, double height, double share) {
    if (-share * height < y && y < 0)
        return 1;
    if (-height < y && y < share * height - height)
        return -1;
    return 0;
}

// The rectangle of the lasso through its two corners, drawn from where the finger went down.
inline QPainterPath lassoOutline(const QPointF& start, const QPointF& last) {
    QPainterPath outline;
    outline.moveTo(start);
    outline.lineTo(last.x(), start.y());
    outline.lineTo(last);
    outline.lineTo(start.x(), last.y());
    outline.lineTo(start);
    return outline;
}

} // namespace KXCanvasGeometry
