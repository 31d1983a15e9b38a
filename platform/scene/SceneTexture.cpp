/*
 * Loads bundle images into textures and caches them for the process, keyed by requested name and
 * by file path. A lookup that fails is logged once per key and cached as a missing texture, so
 * repeating it does not touch the disk again. A texture holds a premultiplied ARGB image, a unit
 * rectangle (y up) into it, the matching pixel rectangle and a pixel → point scale. size() and
 * image() derive from these. Sub-textures share the parent's image and compose their rectangle
 * with the parent's. clearCache empties both tables and the memory of what was logged.
 */
#include "scene/SceneTexture.h"

#include "core/Bundle.h"
#include "core/KXLog.h"

#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QMutex>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace {

// Textures are made on the main thread; the lock only keeps a stray background caller safe.
struct TextureCache {
    // Guards both tables and the log set.
    QMutex mutex;
    QHash<QString, SceneTexturePtr> byName;
    QHash<QString, SceneTexturePtr> byPath;
    QSet<QString> logged;
};

TextureCache& cache() {
    static TextureCache c;
    return c;
}

// Decides under the lock and logs after releasing it.
void logMissingOnce(const QString& what) {
    {
        QMutexLocker lock(&cache().mutex);
        if (cache().logged.contains(what))
            return;
        cache().logged.insert(what);
    }
    KXLog("SceneTexture image not found: %@", what);
}

SceneTexturePtr cached(const QHash<QString, SceneTexturePtr>& table, const QString& key) {
    QMutexLocker lock(&cache().mutex);
    return table.value(key);
}

void store(QHash<QString, SceneTexturePtr>& table, const QString& key, const SceneTexturePtr& texture) {
    QMutexLocker lock(&cache().mutex);
    table.insert(key, texture);
}

QImage loadImage(const QString& path) {
    QImageReader reader(path);
    // Applies the image's orientation metadata, so rotated photos load upright.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return image;
}

// A default-constructed texture is missing; the caller names it.
std::shared_ptr<SceneTexture> missing() {
    return std::make_shared<SceneTexture>();
}

} // namespace

// A name ending in a known image suffix (compared lowercase, so "Ship.PNG" counts) is looked up as
// given, then under images/. Any other name tries png, jpg and jpeg in turn, each at the top level
// and then under images/. For "ship" that is ship.png, images/ship.png, ship.jpg, and so on. An
// empty name gives an empty path.
QString SceneTexture::pathForImageNamed(const QString& name) {
    if (name.isEmpty())
        return {};
    const QString suffix = QFileInfo(name).suffix().toLower();
    static const QStringList kImageSuffixes{"png", "jpg", "jpeg", "webp", "bmp", "gif", "svg"};
    if (kImageSuffixes.contains(suffix)) {
        for (const QString& candidate : {name, QStringLiteral("images/") + name}) {
            const QString path = Bundle::pathForResource(candidate);
            if (!path.isEmpty())
                return path;
        }
        return {};
    }
    for (const char* ext : {"png", "jpg", "jpeg"}) {
        for (const QString& base : {name, QStringLiteral("images/") + name}) {
            const QString path = Bundle::pathForResource(base, QString::fromLatin1(ext));
            if (!path.isEmpty())
                return path;
        }
    }
    return {};
}

// Uncached: each call reads the file again.
QImage SceneTexture::imageNamed(const QString& name) {
    const QString path = pathForImageNamed(name);
    return path.isEmpty() ? QImage() : loadImage(path);
}

// The cache is checked before any path resolution. A missing result is stored too, under the
// requested name.
SceneTexturePtr SceneTexture::textureWithImageNamed(const QString& name) {
    if (auto hit = cached(cache().byName, name))
        return hit;
    const QString path = pathForImageNamed(name);
    std::shared_ptr<SceneTexture> t;
    if (!path.isEmpty()) {
        const QImage image = loadImage(path);
        if (!image.isNull()) {
            t = std::const_pointer_cast<SceneTexture>(textureWithImage(image));
        }
    }
    if (!t) {
        logMissingOnce(name);
        t = missing();
    }
    // The texture was created in this call, so no other holder sees the name being written.
    t->m_name = name;
    store(cache().byName, name, t);
    return t;
}

// Keyed by the exact string, so one file reached by name and by path gives two separate textures.
SceneTexturePtr SceneTexture::textureWithImagePath(const QString& path) {
    if (auto hit = cached(cache().byPath, path))
        return hit;
    std::shared_ptr<SceneTexture> t;
    const QImage image = path.isEmpty() ? QImage() : loadImage(path);
    if (!image.isNull())
        t = std::const_pointer_cast<SceneTexture>(textureWithImage(image));
    if (!t) {
        logMissingOnce(path);
        t = missing();
    }
    t->m_name = path;
    store(cache().byPath, path, t);
    return t;
}

// A null image yields a default texture. A scale of zero or less becomes 1, so size() never
// divides by it.
SceneTexturePtr SceneTexture::textureWithImage(const QImage& image, qreal scale) {
    auto t = std::make_shared<SceneTexture>();
    if (image.isNull())
        return t;
    t->m_image = image.format() == QImage::Format_ARGB32_Premultiplied
                     ? image
                     : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    t->m_pixelRect = t->m_image.rect();
    t->m_scale = scale > 0 ? scale : 1.0;
    t->m_missing = false;
    return t;
}

SceneTexturePtr SceneTexture::textureWithRect(const QRectF& unitRect, const SceneTexturePtr& texture) {
    auto t = std::make_shared<SceneTexture>();
    if (!texture)
        return t;
    t->m_name = texture->m_name;
    t->m_missing = texture->m_missing;
    t->m_scale = texture->m_scale;
    t->m_filtering = texture->m_filtering;
    t->m_image = texture->m_image;
    // The request is clipped to the unit square, then placed inside the parent's rectangle. A
    // parent (0.5, 0, 0.5, 1) with a request (0, 0.5, 1, 0.5) gives (0.5, 0.5, 0.5, 0.5).
    const QRectF clipped = unitRect.normalized().intersected(QRectF(0, 0, 1, 1));
    // Compose with the parent's own unit rectangle (y up).
    const QRectF parent = texture->m_unitRect;
    t->m_unitRect =
        QRectF(parent.x() + clipped.x() * parent.width(), parent.y() + clipped.y() * parent.height(),
               clipped.width() * parent.width(), clipped.height() * parent.height());
    if (!t->m_image.isNull()) {
        const double w = t->m_image.width();
        const double h = t->m_image.height();
        const QRectF u = t->m_unitRect;
        // Flips y, because unit rectangles are y up and image rows run downward. On a 100×100
        // image, unit (0.5, 0.5, 0.5, 0.5) gives pixels x 50–99 and y 0–49.
        const QRectF px(u.x() * w, (1.0 - u.y() - u.height()) * h, u.width() * w, u.height() * h);
        t->m_pixelRect = QRect(QPoint(int(std::lround(px.left())), int(std::lround(px.top()))),
                               QPoint(int(std::lround(px.right())) - 1, int(std::lround(px.bottom())) - 1));
    }
    return t;
}

// Divides by the texture's size in points to get a unit rectangle relative to it. For a
// 64×32-point texture, (16, 0, 32, 32) becomes (0.25, 0, 0.5, 1). A missing or zero-size texture
// gives an empty rectangle.
SceneTexturePtr SceneTexture::textureWithPointRect(const QRectF& pointRect, const SceneTexturePtr& texture) {
    if (!texture)
        return textureWithRect(QRectF(), texture);
    const QSizeF s = texture->size();
    if (s.width() <= 0 || s.height() <= 0)
        return textureWithRect(QRectF(), texture);
    return textureWithRect(QRectF(pointRect.x() / s.width(), pointRect.y() / s.height(),
                                  pointRect.width() / s.width(), pointRect.height() / s.height()),
                           texture);
}

void SceneTexture::clearCache() {
    QMutexLocker lock(&cache().mutex);
    cache().byName.clear();
    cache().byPath.clear();
    cache().logged.clear();
}

// Pixels over scale: 128 pixels at scale 2 give 64 points.
QSizeF SceneTexture::size() const {
    if (m_missing)
        return QSizeF(0, 0);
    return QSizeF(m_pixelRect.width() / m_scale, m_pixelRect.height() / m_scale);
}

SceneTexturePtr SceneTexture::withFilteringMode(FilteringMode mode) const {
    auto t = std::make_shared<SceneTexture>(*this);
    t->m_filtering = mode;
    return t;
}

// The full image is returned as is. A sub-rectangle is copied once into m_cut and reused on later
// calls.
QImage SceneTexture::image() const {
    if (m_image.isNull() || m_pixelRect.isEmpty())
        return {};
    if (m_pixelRect == m_image.rect())
        return m_image;
    if (m_cut.isNull())
        m_cut = m_image.copy(m_pixelRect);
    return m_cut;
}
