#pragma once
// Downloads pictures by URL through the image cache. Requests for one URL that overlap share one
// transfer; each caller gets its own ImageLoad, which it can cancel. The completion runs on the main
// thread with (image, error, fromCache); decoding runs on a background queue and is capped
// (ImageCache::decode).
#include "net/ImageCache.h"
#include "net/ImageLoad.h"

#include <QFlags>
#include <QHash>
#include <QObject>
#include <memory>

class HttpRequest;

// The picture and the bytes it was decoded from, or an error (bytes that do not decode are one).
using ImageDataCompletion =
    std::function<void(const QImage& image, const QByteArray& bytes, std::optional<KXError> error)>;

class ImageDownloader : public QObject {
    Q_OBJECT
  public:
    enum Option {
        NoOptions = 0,
        RefreshCached = 1,   // skip the cache lookup and download again
        LowPriority = 2,     // the transfer yields to other requests
        CacheMemoryOnly = 4, // keep the download in memory, not on disk
    };
    Q_DECLARE_FLAGS(Options, Option)

    static ImageDownloader& shared();
    explicit ImageDownloader(ImageCache* cache = nullptr, QObject* parent = nullptr);
    ~ImageDownloader() override;

    ImageCache& cache() const { return *m_cache; }
    // The cache key of a URL: its absolute text.
    static QString cacheKeyForURL(const QUrl& url);

    // Call on the main thread. The returned load is owned by the downloader and lives until it completes
    // or is cancelled.
    QPointer<ImageLoad> download(const QUrl& url, Options options, ImageCompletion completion);

    // Fetches a picture past the cache for callers that keep the file exactly as downloaded (the
    // material library's cache folders). Each call is its own transfer; decoding runs on a background
    // queue and the completion on the main thread, exactly once unless the downloader goes first.
    QPointer<HttpRequest> fetchData(const QUrl& url, ImageDataCompletion completion);

    int transferCount() const { return int(m_transfers.size()); }
    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }

  private:
    struct Transfer;
    void startTransfer(const std::shared_ptr<Transfer>& transfer);
    void detach(ImageLoad* load);
    void complete(const std::shared_ptr<Transfer>& transfer, const QImage& image,
                  std::optional<KXError> error);

    ImageCache* m_cache;
    QHash<QString, std::shared_ptr<Transfer>> m_transfers;
    int m_timeoutMs = 60000;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ImageDownloader::Options)
