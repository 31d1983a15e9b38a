/*
 * Maps app font names to QFonts by asking the installed resolver first and falling back to
 * HouseFonts. A resolver declines by returning a font with an empty family. font and isAvailable
 * both consult the same static resolver.
 */
#include "scene/SceneFonts.h"

#include "core/HouseFonts.h"

namespace SceneFonts {

namespace {

SceneFonts::Resolver& resolver() {
    static SceneFonts::Resolver r;
    return r;
}

} // namespace

void setResolver(Resolver r) {
    resolver() = std::move(r);
}

QFont font(const QString& name, int pixelSize) {
    // A zero or negative size falls back to the reference size of 64.
    if (pixelSize <= 0)
        pixelSize = kReferencePixelSize;
    if (resolver()) {
        QFont f = resolver()(name, pixelSize);
        if (!f.family().isEmpty()) {
            // The requested pixel size overrides whatever size the resolver set.
            f.setPixelSize(pixelSize);
            return f;
        }
    }
    QFont f = HouseFonts::font(name, pixelSize);
    // Only fonts from the fallback get hinting turned off; resolver fonts keep their own setting.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

bool isAvailable(const QString& name) {
    if (name.isEmpty())
        return false;
    if (resolver() && !resolver()(name, kReferencePixelSize).family().isEmpty())
        return true;
    return HouseFonts::isHouseName(name) || HouseFonts::isInstalled(name);
}

} // namespace SceneFonts
