#pragma once
// The two navigation-bar looks of the app's screens: the dark branded bar and the light bar of
// the reader. Both style the bar of the controller's navigation controller; a controller outside
// one changes nothing.
#include <QColor>
#include <QString>

class ViewController;

namespace KXNavigationBarStyle {

inline constexpr double kTitleFontSize = 18;
inline constexpr const char* kDarkBackground = "NavBar";
inline constexpr const char* kLightBackground = "shop_search_background";
inline QColor darkTitleColor() {
    return QColor(QStringLiteral("#ffffff"));
}
inline QColor lightTitleColor() {
    return QColor(QStringLiteral("#222222"));
}

void configNavigationBar(ViewController* controller);
// The dark bar, shown again on a screen pushed over one that hid it.
void showNavigationBar(ViewController* controller, bool animated);
void configLightNavigationBar(ViewController* controller);

} // namespace KXNavigationBarStyle
