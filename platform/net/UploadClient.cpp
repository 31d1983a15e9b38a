/*
 * Uploads bytes or a file to a storage endpoint as a multipart form with "token", "key" and "file"
 * parts, posted through HttpRequest::start. The completion parses the reply as JSON and succeeds
 * only when it is an object holding a non-empty string "key"; a transport error, a non-object
 * reply or a missing key each reports an error instead. putFile reads the whole file and hands it
 * to putData, or reports an unreadable file through Dispatch::main without starting a request.
 */
#include "net/UploadClient.h"

#include "core/Dispatch.h"
#include "core/KXLog.h"
#include "net/NetError.h"

#include <QFile>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QNetworkRequest>

namespace {

// A file name fit for a Content-Disposition parameter: last component, no quotes or line breaks.
QByteArray dispositionName(const QString& name) {
    // Only '/' separates components: "dir/my\"pic.jpg" becomes "my_pic.jpg", and a name that ends
    // in '/' cleans to empty and becomes "file".
    QString last = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    QString clean;
    for (const QChar c : last) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f)
            clean += QLatin1Char('_');
        else
            clean += c;
    }
    if (clean.isEmpty())
        clean = QStringLiteral("file");
    return clean.toUtf8();
}

// The name goes into the header as given; the callers in this file pass fixed names only.
QHttpPart textPart(const QByteArray& name, const QByteArray& value) {
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader, QByteArray("form-data; name=\"" + name + "\""));
    part.setBody(value);
    return part;
}

} // namespace

UploadClient::UploadClient(QUrl uploadUrl) : m_uploadUrl(std::move(uploadUrl)) {}

QPointer<HttpRequest> UploadClient::putData(const QByteArray& data, const QString& key, const QString& token,
                                            UploadOptions options, UploadCompletion completion,
                                            const QObject* owner) const {
    auto* multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    multiPart->append(textPart("token", token.toUtf8()));
    multiPart->append(textPart("key", key.toUtf8()));
    QHttpPart file;
    // The part's file name comes from options.fileName, or from the key when none is given, and is
    // cleaned by dispositionName.
    const QByteArray fileName = dispositionName(options.fileName.isEmpty() ? key : options.fileName);
    file.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QByteArray("form-data; name=\"file\"; filename=\"" + fileName + "\""));
    file.setHeader(QNetworkRequest::ContentTypeHeader, options.mimeType.isEmpty()
                                                           ? QByteArray("application/octet-stream")
                                                           : options.mimeType.toUtf8());
    file.setBody(data);
    multiPart->append(file);

    HttpRequestInfo info;
    info.method = "POST";
    info.url = m_uploadUrl;
    // The form is handed to the request through the info.
    info.multiPart = multiPart;
    info.timeoutMs = options.timeoutMs;
    info.cancellationSignal = options.cancellationSignal;
    if (options.progress) {
        info.uploadProgress = [progress = options.progress, key](qint64 sent, qint64 total) {
            // Progress is reported only once a total is known, which also avoids dividing by zero;
            // 512 of 2048 bytes gives 0.25 for that key.
            if (total > 0)
                progress(key, double(sent) / double(total));
        };
    }
    const QUrl url = m_uploadUrl;
    return HttpRequest::start(
        std::move(info),
        [completion = std::move(completion), url](const HttpResponse& response,
                                                  std::optional<KXError> error) {
            if (!completion)
                return;
            // The body is parsed before the error check so that an error reply can still supply
            // its message.
            const QJsonDocument document = QJsonDocument::fromJson(response.body);
            const QJsonObject reply = document.isObject() ? document.object() : QJsonObject();
            if (error) {
                // The store's own reason, when it gave one, is more useful than the status line.
                if (reply.value(QStringLiteral("error")).isString())
                    error->localizedDescription = reply.value(QStringLiteral("error")).toString();
                completion({}, error);
                return;
            }
            if (!document.isObject()) {
                // A body that is not a JSON object fails with BadReply and records the HTTP
                // status.
                completion({}, KXError(kErrorDomain, BadReply,
                                       QStringLiteral("The upload reply is not a JSON object."),
                                       {{NetError::kStatusCodeKey, response.statusCode}}));
                return;
            }
            // Without the key the file is stored under, nothing can refer to it: no upload.
            const QJsonValue storedKey = reply.value(QStringLiteral("key"));
            if (!storedKey.isString() || storedKey.toString().isEmpty()) {
                completion({}, KXError(kErrorDomain, BadReply,
                                       QStringLiteral("The upload reply names no stored key."),
                                       {{NetError::kStatusCodeKey, response.statusCode}}));
                return;
            }
            // On success the whole reply object is passed on, not only the stored key.
            completion(reply, std::nullopt);
        },
        owner);
}

QPointer<HttpRequest> UploadClient::putFile(const QString& filePath, const QString& key, const QString& token,
                                            UploadOptions options, UploadCompletion completion,
                                            const QObject* owner) const {
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        KXLog("UploadClient cannot read %@", filePath);
        // With an owner, the guard skips the completion if the owner is destroyed first; hasOwner
        // keeps a null owner from looking destroyed.
        QPointer<const QObject> guard(owner);
        const bool hasOwner = owner != nullptr;
        // The error is passed through Dispatch::main instead of calling the completion directly,
        // and the null return means no request was started.
        Dispatch::main([completion = std::move(completion), guard, hasOwner, filePath]() {
            if (completion && (!hasOwner || guard))
                completion({}, KXError(kErrorDomain, FileUnreadable,
                                       QStringLiteral("The file could not be read."),
                                       {{QStringLiteral("path"), filePath}}));
        });
        return {};
    }
    if (options.fileName.isEmpty())
        options.fileName = key;
    // The whole file is read into memory before the form is built.
    return putData(file.readAll(), key, token, std::move(options), std::move(completion), owner);
}
