#pragma once
// The app's font names ("HelveticaNeue-Light", "HelveticaNeue-Medium", "PingFangSC-Regular",
// "NotoSansCJKsc-Bold", …) mapped to installed fonts: the Helvetica family to Liberation Sans (Helvetica's
// widths; DejaVu Sans where it is missing), the Chinese families to Noto Sans CJK SC, the weight taken from
// the name's suffix. Sizes are in points, which are the screen's pixels. An unknown name that is an installed
// family is used as it is; anything else falls back to that Latin family.
#include <QFont>
#include <QString>

namespace Fonts {

QFont font(const QString& name, double pointSize);
QFont systemFont(double pointSize);
QFont boldSystemFont(double pointSize);
// The installed family a name maps to, and whether that family is installed here.
QString familyFor(const QString& name);
bool isInstalled(const QString& family);

// The widgets that shrink a text to fit (a plain button's title, a label made to fit its width) go
// down to this share of their size before the text is cut: the installed stand-ins run a little
// wider than the fonts the screens were drawn for.
inline constexpr double kMinimumFitScale = 0.7;
// `font` a pixel at a time smaller until `text` fits `width` or kMinimumFitScale of its size is reached
// (a font sized in points is returned as it is).
QFont fitted(const QFont& font, const QString& text, double width);
// The property a widget that shrinks its text sets (true), so a layout audit measures it shrunk.
inline constexpr const char* kShrinksToFitProperty = "_tesselShrinksToFit";

} // namespace Fonts
