/*
 * Free functions that lay out a Button's image and title for one state by setting the title, the
 * image, the frame size and edge insets derived from the measured title size. All of them go
 * through prepare, which centres the image in its view and sets the title font, and titleSize,
 * which measures with the given font or the label's own. setImageUrl alone is asynchronous: it
 * lays the button out at once and fills in the image from the cache or from a download.
 */
#include "uikit/KXButtonImageTitle.h"

#include "foundation/KXLinks.h"
#include "foundation/KXUtil.h"
#include "net/ImageDownloader.h"
#include "ui/Button.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPointer>
#include <cmath>

namespace KXButtonImageTitle {

namespace {

QFont fontFor(const Button* button, const std::optional<QFont>& font) {
    // With no font given, the title label's current font is used.
    return font ? *font : button->titleLabel()->font();
}

void prepare(Button* button, const std::optional<QFont>& font, bool centreTitle = true) {
    button->imageView()->setContentMode(ImageView::ContentMode::Center);
    button->titleLabel()->setFont(fontFor(button, font));
    // centreTitle is false only for setImageUrl, which keeps the label's existing alignment.
    if (centreTitle)
        button->titleLabel()->setAlignment(Qt::AlignCenter);
}

void setFrameSize(Button* button, double width, double height) {
    // Keeps the button's position; sizes round up, so 49.2 becomes 50.
    button->setGeometry(button->x(), button->y(), int(std::ceil(width)), int(std::ceil(height)));
}

} // namespace

QSizeF titleSize(const Button* button, const QString& title, const std::optional<QFont>& font) {
    // An empty title measures 0 x 0, so the layouts collapse to the image alone.
    if (title.isEmpty())
        return {};
    const QFontMetricsF metrics(fontFor(button, font));
    // Both dimensions round up to whole points, so the frame is at least as large as the measured
    // text.
    return QSizeF(std::ceil(metrics.horizontalAdvance(title)), std::ceil(metrics.height()));
}

void setImageWithBottomTitle(Button* button, const QImage& image, const QString& title,
                             const std::optional<QFont>& font, double spacing, int state) {
    // The button is 50 wide and clips what it holds (the phone draws a longer title past its edges):
    // a longer title ("Save image") shrinks to fit.
    const QFont fitted = Fonts::fitted(fontFor(button, font), title, 50);
    prepare(button, fitted);
    const QSizeF t = titleSize(button, title, fitted);
    button->setImage(image, state);
    button->setTitle(title, state);
    // Height is the title, plus the 50-point image area, plus the spacing: 14 + 50 + 15 = 79.
    setFrameSize(button, 50, t.height() + 50 + spacing);
    // The title is offset down by the title height plus 50 and the image is lifted by the spacing,
    // which gives the image-over-title arrangement.
    button->setTitleEdgeInsets(edgeInsets(t.height() + 50, -48, 0, 0));
    button->setImageEdgeInsets(edgeInsets(-spacing, 0, 0, -button->titleLabel()->width()));
}

void setImageUrl(Button* button, const QString& url, const QString& title, const std::optional<QFont>& font,
                 double spacing, int state) {
    if (url.isEmpty())
        return;
    // The test looks for "http:" or "https:" anywhere in the string, not only at its start.
    const bool absolute = url.contains(QLatin1String("http:")) || url.contains(QLatin1String("https:"));
    const QUrl address(absolute ? url : KXUtil::makeURL(url, KXLinks::server().qiniuServer()));
    // The cache key uses only the last path component, so addresses ending in the same file name
    // share one cached image.
    const QString key = QStringLiteral("icon_%1").arg(address.fileName());
    ImageDownloader& downloader = ImageDownloader::shared();
    const QImage cached = downloader.cache().imageFromDisk(key);
    // A disk-cache hit sets the image at once. A miss starts a download, and the layout below runs
    // without waiting for it.
    if (!cached.isNull()) {
        button->setImage(cached, state);
    } else {
        // The guard turns null if the button is destroyed before the download ends; the image is
        // still stored in the cache for later use.
        QPointer<Button> guard(button);
        ImageCache* cache = &downloader.cache();
        downloader.download(
            address, ImageDownloader::NoOptions,
            [guard, cache, key, state](const QImage& image, const std::optional<KXError>& error, bool) {
                // An error or an empty image stores nothing and leaves the button's image as it
                // was.
                if (error || image.isNull())
                    return;
                cache->store(image, key);
                if (guard)
                    guard->setImage(image, state);
            });
    }
    // The title keeps its alignment here, and the width grows with any title wider than 50: a
    // 62-point title gives a 62-point-wide button.
    prepare(button, font, false);
    const QSizeF t = titleSize(button, title, font);
    button->setTitle(title, state);
    setFrameSize(button, std::max(t.width(), 50.0), t.height() + 50 + spacing);
    button->setTitleEdgeInsets(edgeInsets(t.height() + 50, -50, 0, 0));
    button->setImageEdgeInsets(edgeInsets(-spacing, 0, 0, -t.width()));
}

void setFullImage(Button* button, const QImage& image, const QString& title, const std::optional<QFont>& font,
                  double spacing, int state) {
    prepare(button, font);
    const QSizeF t = titleSize(button, title, font);
    const QSizeF i = image.isNull() ? QSizeF() : image.deviceIndependentSize();
    button->setImage(image, state);
    button->setTitle(title, state);
    // The button takes the wider of image and title, and the two heights stacked: a 40 x 40 image,
    // a 30 x 14 title and spacing 5 give 40 x 59.
    setFrameSize(button, std::max(i.width(), t.width()), i.height() + t.height() + spacing);
    button->setTitleEdgeInsets(edgeInsets(i.height() + t.height(), -i.width(), 0, 0));
    button->setImageEdgeInsets(edgeInsets(-spacing, 0, 0, -t.width()));
}

void setTopImage(Button* button, const QImage& image, const QString& title, const std::optional<QFont>& font,
                 double /*spacing*/, double cornerRadius) {
    prepare(button, font);
    button->setImage(image, Button::Normal);
    button->setTitle(title, Button::Normal);
    button->setCornerRadius(cornerRadius);
    const QSizeF i = image.isNull() ? QSizeF() : image.deviceIndependentSize();
    const QSizeF l = titleSize(button, title, font);
    const double w = button->width();
    const double h = button->height();
    // Image and label are placed directly in the current frame, with the stacked pair centred and
    // a 5-point gap: height 100, image 40 and title 14 give an image top of 20.5 and a title top
    // of 65.5.
    const double y = (h - i.height() - l.height() - 5) / 2;
    button->imageView()->setGeometry(QRectF((w - i.width()) / 2, y, i.width(), i.height()).toRect());
    button->titleLabel()->setGeometry(
        QRectF((w - l.width()) / 2, y + i.height() + 5, l.width(), l.height()).toRect());
}

void setNormalImage(Button* button, const QImage& normalImage, const QImage& highlightedImage,
                    const QColor& normalTitleColor, const QColor& highlightedTitleColor, const QString& title,
                    const QFont& font) {
    button->setImage(normalImage, Button::Normal);
    button->setImage(highlightedImage, Button::Highlighted);
    button->setTitleColor(normalTitleColor, Button::Normal);
    button->setTitleColor(highlightedTitleColor, Button::Highlighted);
    prepare(button, font);
    button->setTitle(title, Button::Normal);
    // All three insets depend only on the title width; together they move the image to the right
    // of the title and widen the content by 20.
    const double tw = titleSize(button, title, font).width();
    button->setImageEdgeInsets(edgeInsets(0, 0, 0, -45 - tw));
    button->setTitleEdgeInsets(edgeInsets(0, -tw, 0, 0));
    button->setContentEdgeInsets(edgeInsets(0, 0, 0, -20));
}

void setImageWithTitle(Button* button, const QImage& image, const QString& title, const QFont& font,
                       const QColor& titleColor) {
    button->setImage(image, Button::Normal);
    button->setTitleColor(titleColor, Button::Normal);
    prepare(button, font);
    button->setTitle(title, Button::Normal);
    // Only a 5-point left inset on the title separates it from the image; no frame size is set.
    button->setTitleEdgeInsets(edgeInsets(0, 5, 0, 0));
}

} // namespace KXButtonImageTitle
