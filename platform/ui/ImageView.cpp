/*
 * Displays one QImage in a widget, placed by its content mode, and can fetch the image from a URL
 * through an ImageDownloader. setImage and setImageWithURL both cancel the view's registered load
 * first. Only the download's own callback shows a picture without cancelling, so a picture set
 * later is never replaced by an earlier request. Painting draws into imageRect, turned by any view
 * transform.
 */
#include "ui/ImageView.h"

#include "net/ImageLoad.h"
#include "ui/ViewAnimation.h"

#include <QPainter>

ImageView::ImageView(QWidget* parent) : QWidget(parent) {}

ImageView::~ImageView() {
    cancelCurrentImageLoad();
}

void ImageView::setImage(const QImage& image) {
    cancelCurrentImageLoad();
    showImage(image);
}

// Shows without touching the pending load, so the download callback can use it.
void ImageView::showImage(const QImage& image) {
    m_image = image;
    update();
}

void ImageView::setContentMode(ContentMode mode) {
    m_mode = mode;
    update();
}

void ImageView::setImageWithURL(const QUrl& url, const QImage& placeholder, Completion completion,
                                ImageDownloader::Options options) {
    cancelCurrentImageLoad();
    showImage(placeholder);
    // An empty or invalid URL leaves only the placeholder, with no completion call.
    if (url.isEmpty() || !url.isValid())
        return;
    ImageDownloader& downloader = imageDownloader();
    QPointer<ImageView> guard(this);
    QPointer<ImageLoad> load = downloader.download(
        url, options, [guard, completion](const QImage& image, std::optional<KXError> error, bool) {
            // Ignores a result that arrives after the view is destroyed.
            if (!guard)
                return;
            // A failed or empty download keeps the placeholder on screen, yet the completion still
            // gets the image and the error.
            if (!error && !image.isNull())
                guard->showImage(image);
            if (completion)
                completion(image, error);
        });
    // A cache hit may already have completed the load.
    if (load && !load->isFinished())
        ImageLoad::setCurrentLoad(this, load);
}

ImageDownloader& ImageView::imageDownloader() const {
    // m_downloader is a QPointer, so the shared downloader is used when none was set or the given
    // one has been destroyed.
    return m_downloader ? *m_downloader : ImageDownloader::shared();
}

void ImageView::cancelCurrentImageLoad() {
    ImageLoad::cancelCurrentLoad(this);
}

bool ImageView::hasPendingLoad() const {
    ImageLoad* load = ImageLoad::currentLoad(const_cast<ImageView*>(this));
    return load && !load->isFinished() && !load->isCancelled();
}

QRectF ImageView::imageRect() const {
    const QSizeF box = size();
    if (m_image.isNull() || box.isEmpty())
        return {};
    // Measured in device-independent pixels, so a 2x picture is laid out at half its pixel size.
    const QSizeF picture = m_image.deviceIndependentSize();
    switch (m_mode) {
    case ContentMode::ScaleToFill:
        return QRectF(QPointF(0, 0), box);
    case ContentMode::Center:
        // A picture larger than the box gets negative offsets and stays centred.
        return QRectF(QPointF((box.width() - picture.width()) / 2, (box.height() - picture.height()) / 2),
                      picture);
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
        // In a 200x100 box, a 400x400 picture fits at 100x100 from (50, 0) and fills at 200x200
        // from (0, -50).
        const QSizeF scaled =
            picture.scaled(box, m_mode == ContentMode::ScaleAspectFit ? Qt::KeepAspectRatio
                                                                      : Qt::KeepAspectRatioByExpanding);
        return QRectF(QPointF((box.width() - scaled.width()) / 2, (box.height() - scaled.height()) / 2),
                      scaled);
    }
    }
    return {};
}

QSize ImageView::sizeHint() const {
    return m_image.isNull() ? QSize(0, 0) : m_image.deviceIndependentSize().toSize();
}

void ImageView::paintEvent(QPaintEvent*) {
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QTransform transform = ViewAnimation::transform(this);
    if (!transform.isIdentity()) {
        // View transforms turn and scale about the centre.
        const QPointF centre = QRectF(rect()).center();
        painter.translate(centre);
        painter.setTransform(transform, true);
        painter.translate(-centre);
    }
    // Fill, and a large centred picture, can reach beyond the view, so these modes are clipped to
    // it.
    if (m_mode == ContentMode::ScaleAspectFill || m_mode == ContentMode::Center)
        painter.setClipRect(rect());
    painter.drawImage(imageRect(), m_image);
}
