#pragma once
// The arithmetic of the colour and function sheets, apart from their widgets.
#include <QRectF>
#include <QtGlobal>

namespace KXSheetLayout {

constexpr double kCloseSide = 20;
constexpr double kFunctionSide = 90;
constexpr double kCaptionTop = 98; // below the row's top
constexpr double kTextInputBottom = 136;
constexpr int kMaxFunctions = 3;
constexpr int kColorRows = 15;

// The close button in the top-right corner of a sheet `width` wide.
inline QRectF closeButtonFrame(double width) {
    return {width - 28, 8, kCloseSide, kCloseSide};
}

// Colour rows share the height less 24 points above and below; a button is 1.3 rows wide (the
// factor in single precision), and each row is centred.
inline double colorRowHeight(double height) {
    return (height - 48) / kColorRows;
}
inline double colorButtonWidth(double height) {
    return double(1.3f) * colorRowHeight(height);
}
inline QRectF colorButtonFrame(double width, double height, int row, int count, int index) {
    const double d = colorRowHeight(height);
    const double e = colorButtonWidth(height);
    return {(width - e * count) / 2 + e * index, 24 + d * row, e, d};
}

// Function buttons: 90 × 90, 24 apart when there are two, else 8, centred; the row sits 136 above
// the bottom when the sheet has a text input, else a gap above the middle.
inline double functionGap(int count) {
    return count == 2 ? 24 : 8;
}
inline double functionRowY(double height, int count, bool textInput) {
    return textInput ? height - kTextInputBottom : (height - kFunctionSide) / 2 - functionGap(count);
}
inline QRectF functionButtonFrame(double width, double height, int count, int index, bool textInput) {
    const double g = functionGap(count);
    const double x0 = (width - kFunctionSide * count - g * (count - 1)) / 2;
    return {x0 + kFunctionSide * index + g * index, functionRowY(height, count, textInput), kFunctionSide,
            kFunctionSide};
}
// A caption `textWidth` wide, centred under its button.
inline QRectF functionCaptionFrame(const QRectF& button, double textWidth, double textHeight) {
    return {button.x() + kFunctionSide / 2 - textWidth / 2, button.y() + kCaptionTop, textWidth, textHeight};
}
// The text input and its background.
inline QRectF textInputFrame(double width, double height) {
    return {8, 36, width - 16, height - 180};
}
// How far the sheet moves up while a keyboard `keyboardHeight` high is shown.
inline double keyboardLift(double keyboardHeight, double bottomHeight) {
    return keyboardHeight - bottomHeight;
}

} // namespace KXSheetLayout
