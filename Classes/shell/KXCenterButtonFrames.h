#pragma once
// Where the parts of the root tab bar's centre go, without widgets. The line, the disc and the
// mask are siblings of the bar in its parent (Qt clips children to their parent, and the disc
// rises above the bar), so they are placed in the parent's coordinates from the bar's frame; the
// create button and the red dot sit in the disc.
#include <QRect>
#include <QSize>

struct KXCenterButtonFrames {
    static constexpr int kRedDotTrailing = 8; // from the disc's trailing edge to the dot's
    static constexpr int kRedDotTop = 10;

    QRect line;   // one point high along the bar's top edge, just above it
    QRect disc;   // centred on the bar, its bottom on the bar's bottom
    QRect button; // centred in the disc (disc coordinates)
    QRect redDot; // at the disc's top trailing corner (disc coordinates)
    QRect mask;   // the middle fifth of the bar, its full height: takes the taps

    // The frames for a bar at `bar` and parts of their pictures' sizes.
    static KXCenterButtonFrames forBar(const QRect& bar, const QSize& disc, const QSize& button,
                                       const QSize& redDot);
};
