#pragma once
// The app's font names ("HelveticaNeue-Light", "PingFangSC-Regular", "NotoSansCJKsc-Bold", …)
// mapped to installed fonts: the Helvetica family and Arial to Liberation Sans (drawn to Helvetica's
// widths, so a text fits the room the screens give it), or DejaVu Sans where that is missing; the
// Chinese families to Noto Sans CJK SC; the weight, italic and condensed taken from the name's
// suffix. Shared by the widgets and the 2-D scene so both draw a name with the same font.
#include <QFont>
#include <QString>

namespace HouseFonts {

inline const char* const kLatinFamily = "Liberation Sans";
inline const char* const kFallbackLatinFamily = "DejaVu Sans";
inline const char* const kChineseFamily = "Noto Sans CJK SC";

// The family the Latin house names map to here: kLatinFamily when installed, else the fallback.
QString latinFamily();

// The installed family for a name; an unknown name that is an installed family is used as it
// is, anything else falls back to the Latin family.
QString familyFor(const QString& name);
// Whether the name's family part is one of the house names.
bool isHouseName(const QString& name);
bool isInstalled(const QString& family);
// The font for a name at a pixel size.
QFont font(const QString& name, int pixelSize);

} // namespace HouseFonts
