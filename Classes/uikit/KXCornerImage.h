#pragma once
// Rounded pictures in image views, drawn once and kept in the image cache under a key that names
// the picture together with every rounding parameter; the next request with the same parameters
// shows the kept copy without download or drawing.
//  - CornerWebCache: pictures by URL, with a placeholder while loading; a new request on the same
//    view cancels the earlier one (reused list rows).
//  - CornerCache: pictures from a file path or the app resources, rounded on a background queue.
// A corner radius of 0 or less means a circle (half the shorter side of the view size).
#include "uikit/KXImage.h"

#include <QColor>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QUrl>

class ImageView;

namespace KXCornerImage {
// The cache key of a rounded copy: the source's text and every parameter.
QString cacheKey(const QString& source, double cornerRadius, const QSizeF& imageViewSize,
                 const QColor& borderColor, double borderWidth, unsigned int corners);
// The app-resource picture shown while an avatar loads.
inline constexpr const char* kLoadingAvatar = "LoadingAvatar";
} // namespace KXCornerImage

namespace CornerWebCache {

void setCircleImageWithURL(ImageView* view, const QUrl& url, const QSizeF& imageViewSize);
void setCircleImageWithURL(ImageView* view, const QUrl& url, const QImage& placeholder,
                           const QSizeF& imageViewSize);
void setImageWithURL(ImageView* view, const QUrl& url, const QImage& placeholder, double cornerRadius,
                     const QSizeF& imageViewSize, const QColor& borderColor = QColor(),
                     unsigned int corners = KXImage::AllCorners);
// The full form.
void setImageWithURL(ImageView* view, const QUrl& url, const QImage& placeholder, double cornerRadius,
                     const QSizeF& imageViewSize, const QColor& borderColor, double borderWidth,
                     unsigned int corners);

} // namespace CornerWebCache

namespace CornerCache {

void setCircleImageWithLocalPath(ImageView* view, const QString& path, const QSizeF& imageViewSize);
void setImageWithLocalPath(ImageView* view, const QString& path, double cornerRadius,
                           const QSizeF& imageViewSize, const QColor& borderColor = QColor(),
                           unsigned int corners = KXImage::AllCorners);
// The full form. The view keeps what it shows until the rounded copy is ready.
void setImageWithLocalPath(ImageView* view, const QString& path, double cornerRadius,
                           const QSizeF& imageViewSize, const QColor& borderColor, double borderWidth,
                           unsigned int corners);

} // namespace CornerCache
