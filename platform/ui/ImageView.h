#pragma once
// An image view: draws its image with a content mode, and loads a picture by URL through the
// image downloader and cache with a placeholder shown meanwhile. A new request (a reused list
// cell) cancels the view's pending load first, and so does a picture set directly, so an earlier
// picture never lands late.
#include "net/ImageDownloader.h"

#include <QImage>
#include <QUrl>
#include <QWidget>
#include <functional>

class ImageView : public QWidget {
    Q_OBJECT
  public:
    enum class ContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Center };
    // (image, error) once the picture arrived or failed; not called for a cancelled load.
    using Completion = std::function<void(const QImage& image, std::optional<KXError> error)>;

    explicit ImageView(QWidget* parent = nullptr);
    ~ImageView() override;

    QImage image() const { return m_image; }
    // Shows the picture and drops the pending load, if any.
    void setImage(const QImage& image);
    ContentMode contentMode() const { return m_mode; }
    void setContentMode(ContentMode mode);

    // Shows the placeholder (or nothing), then the downloaded picture. An empty URL only shows
    // the placeholder. The downloader defaults to the shared one.
    void setImageWithURL(const QUrl& url, const QImage& placeholder = {}, Completion completion = {},
                         ImageDownloader::Options options = ImageDownloader::NoOptions);
    // Drops the pending load, if any (its completion is not called).
    void cancelCurrentImageLoad();
    bool hasPendingLoad() const;
    // The downloader this view loads through (tests give their own).
    void setImageDownloader(ImageDownloader* downloader) { m_downloader = downloader; }
    ImageDownloader& imageDownloader() const;

    // The rectangle the image is drawn into, in view coordinates.
    QRectF imageRect() const;
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void showImage(const QImage& image);

    QImage m_image;
    ContentMode m_mode = ContentMode::ScaleToFill;
    QPointer<ImageDownloader> m_downloader;
};
