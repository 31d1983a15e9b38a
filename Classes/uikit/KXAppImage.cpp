/*
 * Finds a shipped picture by name through Bundle and decodes it. SVG files are rendered onto a
 * transparent image, and any other file goes to ImageRead.
 */
#include "uikit/KXAppImage.h"

#include "core/Bundle.h"
#include "core/ImageRead.h"

#include <QFileInfo>
#include <QPainter>
#include <QSvgRenderer>

namespace KXAppImage {

namespace {

QString pathFor(const QString& name) {
    if (name.isEmpty() || name.contains(QLatin1String("..")))
        return {};
    const QStringList bases{name, QStringLiteral("images/") + name};
    // A name with an extension is first tried as given, at the root and then in images/. If
    // neither exists it is still tried with the extensions below.
    if (!QFileInfo(name).suffix().isEmpty()) {
        for (const QString& base : bases) {
            const QString path = Bundle::pathForResource(base);
            if (!path.isEmpty())
                return path;
        }
    }
    // Each extension is tried at the root before images/: "icon_s" checks icon_s.png, then
    // images/icon_s.png, then icon_s.jpg, and so on.
    for (const char* ext : {"png", "jpg", "jpeg", "svg"}) {
        for (const QString& base : bases) {
            const QString path = Bundle::pathForResource(base, QString::fromLatin1(ext));
            if (!path.isEmpty())
                return path;
        }
    }
    return {};
}

} // namespace

QImage named(const QString& name) {
    const QString path = pathFor(name);
    if (path.isEmpty())
        return {};
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QSvgRenderer renderer(path);
        if (!renderer.isValid())
            return {};
        QSize size = renderer.defaultSize();
        // An SVG without a default size is rendered at 24 × 24.
        if (size.isEmpty())
            size = QSize(24, 24);
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        return image;
    }
    return ImageRead::fromFile(path);
}

} // namespace KXAppImage
