/*
 * Turns image URL requests into ImageLoad handles. A cache hit or an invalid URL is delivered on
 * the next event-loop turn; otherwise the load joins the in-flight Transfer for the same cache key
 * or starts a new one. Transfers sit in m_transfers under the URL's fully encoded text and hold
 * QPointers to their loads. The HTTP callback decodes the body on a background queue and returns
 * to the main thread to call complete, which drops the transfer, stores the image and delivers it
 * to each load still alive. Cancelling a load detaches it, and the last detach cancels the
 * request; fetchData bypasses both the cache and sharing.
 */
#include "net/ImageDownloader.h"

#include "core/Dispatch.h"
#include "core/KXLog.h"
#include "net/HttpClient.h"
#include "net/NetError.h"

#include <QCoreApplication>

// Shared by all loads waiting on one key. The callbacks hold it only weakly, so once it leaves
// m_transfers, late callbacks find nothing and do nothing.
struct ImageDownloader::Transfer {
    QString key;
    QUrl url;
    // Set as soon as any joining caller omits CacheMemoryOnly, and never cleared.
    bool toDisk = false;
    // Taken from the first caller only; later joiners do not change it.
    bool lowPriority = true;
    QList<QPointer<ImageLoad>> loads;
    QPointer<HttpRequest> request;
};

// Created lazily with the application as parent. The QPointer lets a later call build a new
// downloader if the first one was deleted.
ImageDownloader& ImageDownloader::shared() {
    static QPointer<ImageDownloader> downloader;
    if (!downloader)
        downloader = new ImageDownloader(&ImageCache::shared(), QCoreApplication::instance());
    return *downloader;
}

// A null cache means the shared cache.
ImageDownloader::ImageDownloader(ImageCache* cache, QObject* parent)
    : QObject(parent), m_cache(cache ? cache : &ImageCache::shared()) {}

ImageDownloader::~ImageDownloader() {
    // Loads are children of this object and go with it, so their completions are not called.
    for (const auto& transfer : std::as_const(m_transfers)) {
        if (transfer->request)
            transfer->request->deleteLater(); // its owner (this) is going: no callback
    }
}

// This same key drives transfer sharing and the cache's file name.
QString ImageDownloader::cacheKeyForURL(const QUrl& url) {
    return url.toString(QUrl::FullyEncoded);
}

QPointer<ImageLoad> ImageDownloader::download(const QUrl& url, Options options, ImageCompletion completion) {
    auto* load = new ImageLoad(url, std::move(completion), this);
    QPointer<ImageLoad> handle(load);
    // An invalid or relative URL still gets a load, failed with BadURL on the next event-loop
    // turn, so the completion never runs before download() returns.
    if (!url.isValid() || url.isRelative()) {
        QMetaObject::invokeMethod(
            load,
            [load, url]() {
                load->deliver({}, NetError::make(NetError::BadURL, QStringLiteral("unsupported URL"), url),
                              false);
            },
            Qt::QueuedConnection);
        return handle;
    }
    const QString key = cacheKeyForURL(url);
    if (!options.testFlag(RefreshCached)) {
        const QImage cached = m_cache->imageFromDisk(key); // memory first, then disk
        if (!cached.isNull()) {
            // Also queued, with fromCache set to true.
            QMetaObject::invokeMethod(
                load, [load, cached]() { load->deliver(cached, std::nullopt, true); }, Qt::QueuedConnection);
            return handle;
        }
    }
    // An existing transfer for the key is joined rather than started again.
    std::shared_ptr<Transfer> transfer = m_transfers.value(key);
    const bool isNew = !transfer;
    if (isNew) {
        transfer = std::make_shared<Transfer>();
        transfer->key = key;
        transfer->url = url;
        transfer->lowPriority = options.testFlag(LowPriority);
        m_transfers.insert(key, transfer);
    }
    // One caller that wants a disk copy is enough to write one.
    transfer->toDisk = transfer->toDisk || !options.testFlag(CacheMemoryOnly);
    transfer->loads.append(load);
    // Every load, whether it started the transfer or joined one, detaches itself when cancelled.
    load->m_onCancel = [this](ImageLoad* cancelled) { detach(cancelled); };
    // Only the first caller starts the request; later callers just wait on the same transfer.
    if (isNew)
        startTransfer(transfer);
    return handle;
}

void ImageDownloader::startTransfer(const std::shared_ptr<Transfer>& transfer) {
    HttpRequestInfo info;
    info.method = "GET";
    info.url = transfer->url;
    info.timeoutMs = m_timeoutMs;
    info.lowPriority = transfer->lowPriority;
    info.headers.append(qMakePair(QByteArray("Accept"), QByteArray("image/*")));
    // If every load detached and the transfer was dropped, a late response does nothing.
    std::weak_ptr<Transfer> weak = transfer;
    transfer->request = HttpRequest::start(
        std::move(info),
        [this, weak](const HttpResponse& response, std::optional<KXError> error) {
            std::shared_ptr<Transfer> current = weak.lock();
            if (!current)
                return;
            if (error) {
                // A transport error fails every waiting load at once, without decoding.
                complete(current, {}, error);
                return;
            }
            // Decoding can be slow for big pictures: off the main thread, back behind a guard.
            const QByteArray body = response.body;
            // The background lambda keeps only copies and weak handles. Back on the main thread,
            // complete runs only if both the downloader and the transfer still exist.
            QPointer<ImageDownloader> self(this);
            Dispatch::global([self, weak, body]() {
                std::optional<KXError> decodeError;
                const QImage image = ImageCache::decode(body, &decodeError);
                Dispatch::main([self, weak, image, decodeError]() {
                    std::shared_ptr<Transfer> again = weak.lock();
                    if (self && again)
                        self->complete(again, image, decodeError);
                });
            });
        },
        this);
}

// Not entered in m_transfers, so it is not shared, not counted by transferCount() and not reached
// by detach(); the returned request is the caller's only handle.
QPointer<HttpRequest> ImageDownloader::fetchData(const QUrl& url, ImageDataCompletion completion) {
    HttpRequestInfo info;
    info.method = "GET";
    info.url = url;
    info.timeoutMs = m_timeoutMs;
    info.headers.append(qMakePair(QByteArray("Accept"), QByteArray("image/*")));
    QPointer<ImageDownloader> self(this);
    return HttpRequest::start(
        std::move(info),
        [self, completion = std::move(completion)](const HttpResponse& response,
                                                   std::optional<KXError> error) {
            if (error) {
                completion({}, {}, error);
                return;
            }
            const QByteArray body = response.body;
            Dispatch::global([self, body, completion]() {
                std::optional<KXError> decodeError;
                const QImage image = ImageCache::decode(body, &decodeError);
                Dispatch::main([self, image, body, decodeError, completion]() {
                    // When decoding fails the bytes passed on are empty, so the caller never
                    // receives data that did not decode.
                    if (self)
                        completion(image, decodeError ? QByteArray() : body, decodeError);
                });
            });
        },
        this);
}

void ImageDownloader::complete(const std::shared_ptr<Transfer>& transfer, const QImage& image,
                               std::optional<KXError> error) {
    // Removes the map entry only when it still points at this transfer, leaving any newer transfer
    // under the same key alone.
    if (m_transfers.value(transfer->key) == transfer)
        m_transfers.remove(transfer->key);
    // Stored before delivery, so completions that look the image up in the cache find it.
    if (!error && !image.isNull())
        m_cache->store(image, transfer->key, transfer->toDisk);
    if (error)
        KXLog("ImageDownloader failed %@ %@",
              transfer->url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery), error);
    // The list is copied and cleared before delivery, so completions that start downloads or
    // cancel loads do not change the list being walked. Loads already deleted are skipped.
    const QList<QPointer<ImageLoad>> loads = transfer->loads;
    transfer->loads.clear();
    for (const QPointer<ImageLoad>& load : loads) {
        if (load)
            load->deliver(image, error, false);
    }
}

void ImageDownloader::detach(ImageLoad* load) {
    const QString key = cacheKeyForURL(load->url());
    std::shared_ptr<Transfer> transfer = m_transfers.value(key);
    if (!transfer)
        return;
    // Also prunes entries whose loads were already deleted.
    transfer->loads.removeIf([load](const QPointer<ImageLoad>& entry) { return !entry || entry == load; });
    // Other loads still wait, so the transfer goes on.
    if (!transfer->loads.isEmpty())
        return;
    // Nobody waits any more: stop the transfer.
    m_transfers.remove(key);
    if (transfer->request)
        transfer->request->cancel();
}
