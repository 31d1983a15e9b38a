/*
 * Holds process-wide screen state in file-scope variables: the simulated screen size (the phone
 * size by default), the status bar's visibility and its style. The size can come from a "--screen
 * WxH" argument, parsed and limited to 100–4096 per side. Layout queries derive from these values:
 * bounds from the origin, tablet mode from width, status bar height from visibility.
 */
#include "ui/Screen.h"

#include <QRegularExpression>

namespace Screen {

namespace {
QSize g_size = kPhoneSize;
bool g_statusBarHidden = false;
constexpr int kMinSide = 100;
constexpr int kMaxSide = 4096;
} // namespace

std::optional<QSize> parseSize(const QString& text) {
    // One to five digits per side, an x or X between, spaces around allowed: " 375 X 812 "
    // matches.
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,5})\\s*[xX]\\s*(\\d{1,5})\\s*$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int w = m.captured(1).toInt();
    const int h = m.captured(2).toInt();
    // "375x812" gives 375×812; "50x800" and "5000x800" give nothing.
    if (w < kMinSide || h < kMinSide || w > kMaxSide || h > kMaxSide)
        return std::nullopt;
    return QSize(w, h);
}

std::optional<QSize> sizeFromArguments(const QStringList& arguments) {
    const QString flag = QStringLiteral("--screen");
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        // The first --screen found decides even if its value is invalid; a trailing "--screen"
        // with no value gives nothing.
        if (a == flag)
            return i + 1 < arguments.size() ? parseSize(arguments.at(i + 1)) : std::nullopt;
        if (a.startsWith(flag + QLatin1Char('=')))
            return parseSize(a.mid(flag.size() + 1));
    }
    return std::nullopt;
}

QSize size() {
    return g_size;
}
void setSize(const QSize& size) {
    // Invalid or empty sizes are ignored and the previous size stays.
    if (size.isValid() && !size.isEmpty())
        g_size = size;
}
QRect bounds() {
    return QRect(QPoint(0, 0), g_size);
}
bool isTablet() {
    // Width alone decides: any width at least the tablet width counts, whatever the height.
    return g_size.width() >= kTabletSize.width();
}
int statusBarHeight() {
    return g_statusBarHidden ? 0 : kStatusBarHeight;
}
void setStatusBarHidden(bool hidden) {
    g_statusBarHidden = hidden;
}
bool isStatusBarHidden() {
    return g_statusBarHidden;
}

namespace {
StatusBarStyle g_statusBarStyle = StatusBarStyle::Default;
}
StatusBarStyle statusBarStyle() {
    return g_statusBarStyle;
}
void setStatusBarStyle(StatusBarStyle style) {
    g_statusBarStyle = style;
}

} // namespace Screen
