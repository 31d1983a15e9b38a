/*
 * Returns an app-resource picture by trying the name with ".png", then as given, then with
 * "@2x.png". The first candidate that both resolves and loads wins; if none does, the result is a
 * null image.
 */
#include "uikit/KXCellImages.h"

#include "core/Bundle.h"

QImage KXCellImages::named(const QString& name) {
    for (const QString& candidate : {name + QStringLiteral(".png"), name, name + QStringLiteral("@2x.png")}) {
        const QString path = Bundle::pathForResource(candidate);
        if (!path.isEmpty()) {
            const QImage image(path);
            if (!image.isNull())
                return image;
        }
    }
    return {};
}
