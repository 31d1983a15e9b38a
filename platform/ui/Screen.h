#pragma once
// The one screen the window shows: a logical size in points (1 point = 1 device-independent
// pixel), 375×667 by default, and the status bar above the content. A plain value: no widgets.
#include <QRect>
#include <QSize>
#include <QStringList>
#include <optional>

namespace Screen {

inline constexpr QSize kPhoneSize{375, 667};
inline constexpr QSize kTabletSize{768, 1024};
inline constexpr int kStatusBarHeight = 20;
inline constexpr int kNavigationBarHeight = 44;
inline constexpr int kTabBarHeight = 49;

// "414x736" (or "414X736") → the size; empty for anything else, or a side outside 100…4096.
std::optional<QSize> parseSize(const QString& text);
// The size given by "--screen WxH" or "--screen=WxH" among the arguments; empty when absent or malformed.
std::optional<QSize> sizeFromArguments(const QStringList& arguments);

// The size of the running app's screen (kPhoneSize until set).
QSize size();
void setSize(const QSize& size);
QRect bounds();
bool isTablet();
// Height of the status bar: kStatusBarHeight, 0 while the status bar is hidden.
int statusBarHeight();
void setStatusBarHidden(bool hidden);
bool isStatusBarHidden();
// The status bar's text colour: dark (the default) or light, over dark bars.
enum class StatusBarStyle { Default, LightContent };
StatusBarStyle statusBarStyle();
void setStatusBarStyle(StatusBarStyle style);

} // namespace Screen
