#pragma once
// The cloud-storage upload client: puts bytes (or a local file) under a key with a token.
//
// Wire protocol (ours, served by the test server's cloud file store): one multipart/form-data POST to
// the upload URL with the fields "token" (text), "key" (text) and "file" (the bytes, with a file name and
// a content type). The store answers 200 with a JSON object {"key": <key>, "hash": <hex digest>} on
// success; any other status, a body that is not a JSON object, or one without a non-empty text "key"
// is a failure (the reply's "error" text, when it has one, is the description), so a completion
// without an error always has the stored key.
//
// Each upload is independent: cancelling one never touches another. Progress and the completion run on
// the main thread; the completion is called exactly once (cancel: NetError::Cancelled) unless the owner
// given at the start is destroyed first.
#include "net/HttpClient.h"

#include <QJsonObject>

struct UploadOptions {
    QString mimeType; // "application/octet-stream" when empty
    QString fileName; // the key's last path component when empty
    std::function<void(const QString& key, double fraction)> progress;
    std::function<bool()> cancellationSignal; // asked while the upload runs; true cancels it
    int timeoutMs = 0;                        // idle time-out; 0 = none
};

using UploadCompletion = std::function<void(const QJsonObject& reply, std::optional<KXError> error)>;

class UploadClient {
  public:
    explicit UploadClient(QUrl uploadUrl);
    QUrl uploadUrl() const { return m_uploadUrl; }

    QPointer<HttpRequest> putData(const QByteArray& data, const QString& key, const QString& token,
                                  UploadOptions options, UploadCompletion completion,
                                  const QObject* owner = nullptr) const;
    // Reads the file first; a missing or unreadable file fails at once (completion still queued).
    QPointer<HttpRequest> putFile(const QString& filePath, const QString& key, const QString& token,
                                  UploadOptions options, UploadCompletion completion,
                                  const QObject* owner = nullptr) const;

    static inline const QString kErrorDomain = QStringLiteral("TesselUploadErrorDomain");
    enum ErrorCode { FileUnreadable = 1, BadReply = 2 };

  private:
    QUrl m_uploadUrl;
};
