/*
 * Maps the app's font names to installed fonts through HouseFonts, adding the house Chinese family
 * as a fallback family, and shrinks a pixel-sized font to fit a width.
 */
#include "ui/Fonts.h"

#include "core/HouseFonts.h"

#include <QFontMetricsF>
#include <QStringList>

namespace Fonts {

bool isInstalled(const QString& family) {
    return HouseFonts::isInstalled(family);
}

QString familyFor(const QString& name) {
    return HouseFonts::familyFor(name);
}

QFont font(const QString& name, double pointSize) {
    // The size is rounded to whole points: 13.5 becomes 14.
    QFont f = HouseFonts::font(name, qRound(pointSize));
    // Chinese text in a Latin house font still finds its glyphs.
    f.setFamilies({f.family(), QString::fromLatin1(HouseFonts::kChineseFamily)});
    return f;
}

QFont systemFont(double pointSize) {
    return font(QStringLiteral("HelveticaNeue"), pointSize);
}

QFont boldSystemFont(double pointSize) {
    return font(QStringLiteral("HelveticaNeue-Bold"), pointSize);
}

QFont fitted(const QFont& font, const QString& text, double width) {
    QFont out = font;
    // pixelSize() is -1 for a font sized in points, so such a font is returned unchanged.
    const int full = font.pixelSize();
    if (full <= 0)
        return out;
    // Each step measures at the current size, then sets one pixel less. For a 20-pixel font the
    // loop runs while size is above 14, so the result is never below 14 pixels, even if the text
    // is still too wide.
    for (int size = full;
         size > full * kMinimumFitScale && QFontMetricsF(out).horizontalAdvance(text) > width; --size)
        out.setPixelSize(size - 1);
    return out;
}

} // namespace Fonts
