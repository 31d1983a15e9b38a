#pragma once
// Font names of the app ("HelveticaNeue-Light", "NotoSansCJKsc-Medium", …) to installed Qt
// fonts. House names map to Liberation Sans (else DejaVu Sans) / Noto CJK with the weight of their suffix;
// other names are taken as family names. A resolver can be installed by a higher layer (the UI module's font
// table) and is asked first.
#include <QFont>
#include <QString>
#include <functional>

namespace SceneFonts {

// Labels lay text out at this pixel size and scale it, so any point size is exact.
inline constexpr int kReferencePixelSize = 64;

// The font for a name at a pixel size (the reference size when 0).
QFont font(const QString& name, int pixelSize = kReferencePixelSize);
// Whether the name is a house name or an installed family (a resolver's answer counts).
bool isAvailable(const QString& name);
// Resolver: returns a font for a name, or std::nullopt-like empty family to decline.
using Resolver = std::function<QFont(const QString& name, int pixelSize)>;
void setResolver(Resolver resolver);

} // namespace SceneFonts
