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

} // namespace Fonts
