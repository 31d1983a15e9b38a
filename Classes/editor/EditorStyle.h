#pragma once
// The editor's colours and sizes, named once: the selection outline and its pressed look, the lasso,
// the page frame, the placeholder of a picture that is not on the device yet.
#include <QColor>

namespace EditorStyle {

// Selection outline: stroke at 0.9, fill at 0.2 of the same colour.
inline QColor outlineColor() {
    return QColor(0x00, 0xff, 0xfc);
}
// The outline while a knob or a two-finger gesture is in progress.
inline QColor outlinePressedColor() {
    return QColor(0xef, 0xef, 0xef);
}
inline constexpr double kOutlineStrokeAlpha = 0.9;
inline constexpr double kOutlineFillAlpha = 0.2;
inline constexpr double kOutlineLineWidth = 2;
inline constexpr double kOutlineMargin = 8; // added to the picture's width and height
inline constexpr double kOutlineCornerRadius = 5;

// The dashed lasso rectangle.
inline QColor lassoColor() {
    return QColor(0x00, 0xff, 0xfc);
}
inline constexpr double kLassoAlpha = 0.9;
inline constexpr double kLassoLineWidth = 2;
inline constexpr double kLassoDash = 4;

// The page frame around the visible window.
inline QColor pageFrameColor() {
    return QColor(0xd3, 0xd3, 0xd3);
}

// A picture that is still downloading or could not be fetched.
inline QColor placeholderFillColor() {
    return QColor(0xe4, 0xe4, 0xe4, 0xc8);
}
inline QColor placeholderStrokeColor() {
    return QColor(0x9a, 0x9a, 0x9a);
}

// The removal burst.
inline QColor burstColor() {
    return QColor::fromRgbF(0.6f, 0.4f, 0.2f); // brown
}

// Free-size text boxes.
inline constexpr double kTextBoxMinWidth = 90;
inline constexpr double kTextBoxMinHeight = 35;
inline constexpr double kTextBoxStrokeWidth = 1.5;

} // namespace EditorStyle
