/*
 * Fetches an avatar image over HTTP and hands it on as JPEG bytes or as an error. fetch first
 * checks the address; a refusal is posted through Dispatch::main, so the completion never runs
 * inside the call. It then starts a request whose progress and cancellation callbacks share a
 * Progress record holding a clock and a too-large flag. When the response arrives, the result is
 * chosen in a fixed order: size, total time, network error, the final address after redirects, and
 * finally decoding and re-encoding to JPEG.
 */
#include "account/KXAvatarFetch.h"

#include "core/Dispatch.h"
#include "net/HttpClient.h"
#include "net/ImageCache.h"
#include "net/NetError.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <memory>

namespace KXAvatarFetch {

namespace {

KXError avatarFetchError(int code, const QString& text) {
    return KXError(kErrorDomain, code, text);
}

// The bytes as JPEG: a decoded picture is written again, so nothing else of the download travels on.
std::optional<QByteArray> avatarAsJpeg(const QByteArray& bytes) {
    std::optional<KXError> error;
    QImage image = ImageCache::decode(bytes, &error);
    if (image.isNull() || error)
        return std::nullopt;
    // JPEG has no alpha, so a transparent picture is first drawn over white at the same size and
    // pixel ratio; it is then saved at quality 90.
    if (image.hasAlphaChannel()) {
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        flat.setDevicePixelRatio(image.devicePixelRatio());
        {
            QPainter painter(&flat);
            painter.drawImage(0, 0, image);
        }
        image = flat;
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "JPEG", 90))
        return std::nullopt;
    return jpeg;
}

} // namespace

// An invalid address, one without a host, or one with user info is refused before the scheme is
// checked. Any https address is accepted, and http only when the HTTP client counts the host as
// loopback.
bool isAcceptableURL(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    return scheme == QLatin1String("http") && HttpClient::isLoopbackHost(url.host());
}

void fetch(const QUrl& url, Completion completion, const Limits& limits) {
    // Without a completion nothing is fetched, since no one would receive the result.
    if (!completion)
        return;
    if (!isAcceptableURL(url)) {
        Dispatch::main([completion] {
            completion(
                {}, avatarFetchError(RefusedAddress, QStringLiteral("The avatar address is not allowed.")));
        });
        return;
    }
    struct Progress {
        QElapsedTimer clock;
        bool tooLarge = false;
    };
    auto progress = std::make_shared<Progress>();
    progress->clock.start();
    HttpRequestInfo info;
    info.url = url;
    info.timeoutMs = limits.idleTimeoutMs;
    const qint64 maxBytes = limits.maxBytes;
    // Sets the flag as soon as either the bytes received or the announced total passes the limit
    // (5 << 20, which is 5,242,880 bytes); the cancellation signal then ends the request.
    info.downloadProgress = [progress, maxBytes](qint64 received, qint64 total) {
        if (received > maxBytes || total > maxBytes)
            progress->tooLarge = true;
    };
    const int totalTimeoutMs = limits.totalTimeoutMs;
    info.cancellationSignal = [progress, totalTimeoutMs] {
        return progress->tooLarge || progress->clock.elapsed() > totalTimeoutMs;
    };
    HttpRequest::start(info, [completion, progress, maxBytes, totalTimeoutMs,
                              url](const HttpResponse& response, std::optional<KXError> error) {
        // Size is checked first, so a request cancelled for being too large reports TooLarge
        // rather than a cancellation. A cancellation after the total time has passed is reported
        // as a timeout.
        if (progress->tooLarge || response.body.size() > maxBytes)
            return completion({}, avatarFetchError(TooLarge, QStringLiteral("The avatar is too large.")));
        if (error && error->code == NetError::Cancelled && progress->clock.elapsed() > totalTimeoutMs)
            return completion(
                {}, NetError::make(NetError::TimedOut, QStringLiteral("The avatar took too long."), url));
        if (error)
            return completion({}, error);
        // The response address is checked again, so a redirect cannot lead to an address the first
        // check would refuse.
        if (!isAcceptableURL(response.url)) // where a redirect led
            return completion(
                {}, avatarFetchError(RefusedAddress, QStringLiteral("The avatar address is not allowed.")));
        const std::optional<QByteArray> jpeg = avatarAsJpeg(response.body);
        if (!jpeg)
            return completion({},
                              avatarFetchError(NotAnImage, QStringLiteral("The avatar is not a picture.")));
        completion(*jpeg, std::nullopt);
    });
}

} // namespace KXAvatarFetch
