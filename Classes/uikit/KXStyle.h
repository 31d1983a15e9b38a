#pragma once
// House look of the UI kit, named once: widgets read these instead of spelling colours and fonts.
// Widget-specific sizes stay in the widget's own header.
#include <QColor>
#include <QString>

namespace KXStyle {

inline QColor confirmColor() {
    return QColor(QStringLiteral("#fc6970"));
} // confirming buttons, accents
inline QColor cancelColor() {
    return QColor(QStringLiteral("#767676"));
} // cancelling buttons
inline QColor greyText() {
    return QColor(QStringLiteral("#7e7e7e"));
}
inline QColor dimming() {
    return QColor(0, 0, 0, 153);
} // black at alpha 0.6

inline constexpr const char* kLightFont = "HelveticaNeue-Light"; // texts, 13 to 15 points
inline constexpr const char* kMediumFont = "HelveticaNeue-Medium";

inline constexpr int kShowHideMs = 300; // modal show and hide animations

} // namespace KXStyle
