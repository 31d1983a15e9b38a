/*
 * Rounds pictures for image views and caches each rounded copy under a key built from the source
 * and every rounding parameter. The URL path first cancels the view's earlier load and shows the
 * placeholder. It then returns a cached copy if there is one, or downloads and rounds on
 * completion. The local path loads a file or resource, rounds it on a background queue and hands
 * the result to the main queue. Both paths hold the view through a QPointer, so a view destroyed
 * meanwhile is skipped.
 */
#include "uikit/KXCornerImage.h"

#include "core/Bundle.h"
#include "core/Dispatch.h"
#include "net/ImageLoad.h"
#include "ui/ImageView.h"

#include <QDir>
#include <QPointer>

namespace {

constexpr double kDefaultBorderWidth = 1; // the picture is clipped one point inside its edges

// Twelve significant digits in 'g' form give short, stable text: 40 gives "40" and 2.5 gives
// "2.5".
QString number(double value) {
    return QString::number(value, 'g', 12);
}

// A radius of 0 or less means a circle. For a 60×40 size that is 20.
double effectiveRadius(double cornerRadius, const QSizeF& size) {
    return cornerRadius > 0 ? cornerRadius : std::min(size.width(), size.height()) / 2;
}

QImage resourceImage(const QString& name) {
    for (const QString& candidate : {name, name + QStringLiteral(".png"), name + QStringLiteral("@2x.png")}) {
        const QString path = Bundle::pathForResource(candidate);
        if (!path.isEmpty()) {
            QImage image(path);
            if (!image.isNull())
                return image;
        }
    }
    return {};
}

} // namespace

QString KXCornerImage::cacheKey(const QString& source, double cornerRadius, const QSizeF& size,
                                const QColor& borderColor, double borderWidth, unsigned int corners) {
    // For example, source "u", radius 0, size 60×40, no border colour and border 1 give
    // "uradiusWebCache_c0_s{60, 40}_b(null)_b1_c" followed by the corners value. An invalid colour
    // becomes "(null)" so it never matches a real colour.
    const QString sizeText = QStringLiteral("{%1, %2}").arg(number(size.width()), number(size.height()));
    const QString colorText =
        borderColor.isValid() ? borderColor.name(QColor::HexArgb) : QStringLiteral("(null)");
    return source + QStringLiteral("radiusWebCache_c%1_s%2_b%3_b%4_c%5")
                        .arg(number(cornerRadius), sizeText, colorText, number(borderWidth))
                        .arg(corners);
}

// Uses the loading-avatar resource as the placeholder.
void CornerWebCache::setCircleImageWithURL(ImageView* view, const QUrl& url, const QSizeF& imageViewSize) {
    setCircleImageWithURL(view, url, resourceImage(QString::fromLatin1(KXCornerImage::kLoadingAvatar)),
                          imageViewSize);
}

void CornerWebCache::setCircleImageWithURL(ImageView* view, const QUrl& url, const QImage& placeholder,
                                           const QSizeF& imageViewSize) {
    setImageWithURL(view, url, placeholder, 0, imageViewSize, QColor(), KXImage::AllCorners);
}

void CornerWebCache::setImageWithURL(ImageView* view, const QUrl& url, const QImage& placeholder,
                                     double cornerRadius, const QSizeF& imageViewSize,
                                     const QColor& borderColor, unsigned int corners) {
    setImageWithURL(view, url, placeholder, cornerRadius, imageViewSize, borderColor, kDefaultBorderWidth,
                    corners);
}

void CornerWebCache::setImageWithURL(ImageView* view, const QUrl& url, const QImage& placeholder,
                                     double cornerRadius, const QSizeF& imageViewSize,
                                     const QColor& borderColor, double borderWidth, unsigned int corners) {
    if (!view)
        return;
    // Cancelling comes first, so a slower earlier download cannot overwrite a reused view. With an
    // empty URL the placeholder simply stays.
    view->cancelCurrentImageLoad();
    view->setImage(placeholder);
    if (url.isEmpty())
        return;
    ImageDownloader& downloader = view->imageDownloader();
    const QString key = KXCornerImage::cacheKey(url.toString(QUrl::FullyEncoded), cornerRadius, imageViewSize,
                                                borderColor, borderWidth, corners);
    // A cached rounded copy is shown without touching the network.
    const QImage kept = downloader.cache().imageFromDisk(key);
    if (!kept.isNull()) {
        view->setImage(kept);
        return;
    }
    QPointer<ImageView> guard(view);
    ImageCache* cache = &downloader.cache();
    // The raw download is kept only in memory. Once it is rounded, its URL entry is dropped and
    // only the rounded copy is stored.
    QPointer<ImageLoad> load =
        downloader.download(url, ImageDownloader::CacheMemoryOnly,
                            [guard, cache, url, key, cornerRadius, imageViewSize, borderColor, borderWidth,
                             corners](const QImage& image, std::optional<KXError> error, bool) {
                                if (error || image.isNull() || !guard)
                                    return;
                                // The callback gives up only when both sides are zero or less; a
                                // single positive side still draws.
                                if (imageViewSize.width() <= 0 && imageViewSize.height() <= 0)
                                    return; // no size to draw at: the placeholder stays
                                const QImage rounded = KXImage::imageByRoundCornerRadius(
                                    image, effectiveRadius(cornerRadius, imageViewSize), corners, borderWidth,
                                    borderColor, Qt::MiterJoin, imageViewSize);
                                cache->remove(ImageDownloader::cacheKeyForURL(url), false);
                                cache->store(rounded, key);
                                guard->setImage(rounded);
                                guard->updateGeometry();
                            });
    // Only a load that is still running is registered, so the next request on this view can cancel
    // it.
    if (load && !load->isFinished())
        ImageLoad::setCurrentLoad(view, load);
}

void CornerCache::setCircleImageWithLocalPath(ImageView* view, const QString& path,
                                              const QSizeF& imageViewSize) {
    setImageWithLocalPath(view, path, 0, imageViewSize);
}

void CornerCache::setImageWithLocalPath(ImageView* view, const QString& path, double cornerRadius,
                                        const QSizeF& imageViewSize, const QColor& borderColor,
                                        unsigned int corners) {
    setImageWithLocalPath(view, path, cornerRadius, imageViewSize, borderColor, kDefaultBorderWidth, corners);
}

void CornerCache::setImageWithLocalPath(ImageView* view, const QString& path, double cornerRadius,
                                        const QSizeF& imageViewSize, const QColor& borderColor,
                                        double borderWidth, unsigned int corners) {
    if (!view)
        return;
    view->cancelCurrentImageLoad();
    // For an empty path, the view keeps whatever it was showing.
    if (path.isEmpty())
        return;
    // Absolute paths are read directly; any other name goes through the resource lookup.
    const QImage picture = QDir::isAbsolutePath(path) ? QImage(path) : resourceImage(path);
    if (picture.isNull())
        return;
    ImageCache* cache = &view->imageDownloader().cache();
    const QString key =
        KXCornerImage::cacheKey(path, cornerRadius, imageViewSize, borderColor, borderWidth, corners);
    const QImage kept = cache->imageFromDisk(key);
    if (!kept.isNull()) {
        view->setImage(kept);
        return;
    }
    QPointer<ImageView> guard(view);
    // Drawing and storing happen on the background queue; only setImage goes back to the main
    // queue.
    Dispatch::global(
        [guard, cache, picture, key, cornerRadius, imageViewSize, borderColor, borderWidth, corners]() {
            // Only the radius falls back to the picture's own size. The possibly empty view size
            // is still passed to the drawing.
            const QSizeF size = imageViewSize.isEmpty() ? picture.deviceIndependentSize() : imageViewSize;
            const QImage rounded =
                KXImage::imageByRoundCornerRadius(picture, effectiveRadius(cornerRadius, size), corners,
                                                  borderWidth, borderColor, Qt::MiterJoin, imageViewSize);
            cache->store(rounded, key);
            Dispatch::main([guard, rounded]() {
                // If the view is gone, the rounded copy stays cached for the next request.
                if (guard)
                    guard->setImage(rounded);
            });
        });
}
