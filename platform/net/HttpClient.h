#pragma once
// The HTTP client: a base URL, default headers, GET with the query in ascending key order, POST form
// bodies in the caller's key order, a per-request idle time-out, cancellation, and one completion per
// request on the main thread. Each call makes its own request object; nothing is shared between calls
// except the main thread's QNetworkAccessManager.
//
// A request may name an owner (a screen, a view model): once the owner is destroyed the transfer is
// aborted and its completion is never called. Without an owner the completion is called exactly once:
// with the reply, or with an error for a failure, a time-out (NetError::TimedOut) or a cancel
// (NetError::Cancelled).
//
// TLS certificates are always verified. Plain http is refused (NetError::InsecureConnectionRefused) unless
// the host is a loopback address or development hosts are allowed (setting "net/allowDevelopmentHosts").
#include "core/KXError.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <functional>
#include <optional>

class QHttpMultiPart;
class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

struct HttpResponse {
    int statusCode = 0; // 0 when no reply arrived
    HttpHeaders headers;
    QByteArray body;
    QUrl url; // the final URL, after redirects

    QByteArray header(const QByteArray& name) const; // case-insensitive; empty when absent
};

// Result first, error last. On an HTTP status of 400 or more both are set: the reply as received and
// an error NetError::BadServerResponse carrying the status.
using HttpCompletion = std::function<void(const HttpResponse& response, std::optional<KXError> error)>;

// Everything one request sends. HttpClient fills it from its base URL and defaults.
struct HttpRequestInfo {
    QByteArray method = "GET";
    QUrl url;
    HttpHeaders headers;
    QByteArray body;
    QHttpMultiPart* multiPart = nullptr; // taken over by the request when set (body is then ignored)
    int timeoutMs = -1; // idle time-out, restarted whenever bytes move; 0 = none; -1 = the client's (60 s)
    bool lowPriority = false;
    std::function<void(qint64 sent, qint64 total)> uploadProgress;
    std::function<void(qint64 received, qint64 total)> downloadProgress;
    std::function<bool()> cancellationSignal; // asked while the transfer runs; true cancels it
};

class HttpRequest : public QObject {
    Q_OBJECT
  public:
    // Starts the request (on the main thread; a call from another thread is handed over to it).
    static QPointer<HttpRequest> start(HttpRequestInfo info, HttpCompletion completion,
                                       const QObject* owner = nullptr);
    ~HttpRequest() override;

    // Stops the transfer; the completion gets NetError::Cancelled. Nothing happens once finished.
    void cancel();
    bool isFinished() const { return m_finished; }
    QUrl url() const { return m_info.url; }

    // How many requests (of the URLs that match, all without a test) are alive: started and not yet
    // done with, their completion run or dropped. Tests and tools wait on it to know the app took a reply.
    static int liveCount(const std::function<bool(const QUrl& url)>& matches = {});

  private:
    HttpRequest(HttpRequestInfo info, HttpCompletion completion, const QObject* owner);
    void forgetLive();
    void begin();
    void onFinished();
    void onProgress();
    void finish(HttpResponse response, std::optional<KXError> error);
    void abandon(); // the owner went away: abort, never call back
    void abortWith(int code);

    HttpRequestInfo m_info;
    HttpCompletion m_completion;
    QPointer<const QObject> m_owner;
    bool m_hasOwner = false;
    QPointer<QNetworkReply> m_reply;
    QTimer* m_idleTimer = nullptr;
    QTimer* m_pollTimer = nullptr;
    int m_abortCode = 0; // why we aborted: Cancelled, TimedOut, InsecureConnectionRefused
    bool m_finished = false;
    bool m_abandoned = false;
};

class HttpClient {
  public:
    using ValueEncoder = std::function<QByteArray(const QString&)>;

    explicit HttpClient(QUrl baseUrl = {});

    QUrl baseUrl() const { return m_baseUrl; }
    void setDefaultHeader(const QByteArray& name, const QByteArray& value); // empty value removes it
    const HttpHeaders& defaultHeaders() const { return m_headers; }
    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    int timeout() const { return m_timeoutMs; }

    // The path (which may be just a query, "?m=Api&c=App&a=sync") resolved against the base URL.
    QUrl urlFor(const QString& path) const;

    // GET: the parameters are appended to the URL's query ("&" after an existing query) in ascending
    // key order, keys and values form-encoded.
    QPointer<HttpRequest> get(const QString& path, const QVariantMap& parameters, HttpCompletion completion,
                              const QObject* owner = nullptr) const;
    // POST of an application/x-www-form-urlencoded body: the fields in the given order, values encoded
    // by the given encoder (the standard form encoding when none). Keys travel as given.
    QPointer<HttpRequest> post(const QString& path, const QList<QPair<QString, QVariant>>& fields,
                               HttpCompletion completion, const QObject* owner = nullptr,
                               const ValueEncoder& encoder = {}) const;
    // Any request: the client's default headers and time-out are added to the request's own.
    QPointer<HttpRequest> send(HttpRequestInfo info, HttpCompletion completion,
                               const QObject* owner = nullptr) const;

    // Encodings shared with the callers that sign what they send.
    static QByteArray formEncode(const QString& text); // percent-encoding of UTF-8, RFC 3986 unreserved kept
    static QString textOf(const QVariant& value);      // the "%@" text: numbers in decimal, bools 1/0
    static QByteArray queryString(const QVariantMap& parameters);
    static QByteArray formBody(const QList<QPair<QString, QVariant>>& fields,
                               const ValueEncoder& encoder = {});
    static const QByteArray kFormContentType; // "application/x-www-form-urlencoded; charset=utf-8"

    // Scheme policy shared by every client of this library.
    static bool isAllowedURL(const QUrl& url);
    static bool isLoopbackHost(const QString& host);
    static void setAllowsDevelopmentHostsOverride(std::optional<bool> allow); // tests
    static bool allowsDevelopmentHosts();

    // The main thread's access manager.
    static QNetworkAccessManager* networkAccessManager();

  private:
    QUrl m_baseUrl;
    HttpHeaders m_headers;
    int m_timeoutMs = 60000;
};
