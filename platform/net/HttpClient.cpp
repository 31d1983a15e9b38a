/*
 * Runs each HTTP request as a self-deleting HttpRequest object on the main thread. start()
 * constructs it, records it in a process-wide live table and moves it to the application's thread;
 * begin() then checks the URL against the scheme policy, builds the QNetworkRequest, and wires the
 * reply signals and the idle and cancellation timers. Every way a request ends passes through
 * onFinished() or finish(): the reply finishing, abortWith(), or cancel(). An owner's destruction
 * goes through abandon() instead. finish() guards with m_finished, so the completion is queued at
 * most once, and the object then deletes itself. HttpClient only assembles HttpRequestInfo (base
 * URL resolution, query and form encoding, default headers and time-out) and hands it to
 * HttpRequest::start(). State shared across calls is the lazily made access manager, the
 * live-request table and the development-host override.
 */
#include "net/HttpClient.h"

#include "core/AppConfig.h"
#include "core/Dispatch.h"
#include "core/KXLog.h"
#include "net/NetError.h"

#include <QCoreApplication>
#include <QHash>
#include <QHostAddress>
#include <QHttpMultiPart>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>

namespace {

// Set only through setAllowsDevelopmentHostsOverride(); while empty, allowsDevelopmentHosts()
// reads the setting on every call.
std::optional<bool> g_allowDevelopmentHosts;

// Any Qt error not listed here becomes NetError::Unknown. onFinished() consults this only after
// its abort-code and HTTP-status checks.
int mapNetworkError(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return NetError::CannotConnectToHost;
    case QNetworkReply::HostNotFoundError:
        return NetError::CannotFindHost;
    case QNetworkReply::TimeoutError:
        return NetError::TimedOut;
    case QNetworkReply::RemoteHostClosedError:
        return NetError::NetworkConnectionLost;
    case QNetworkReply::OperationCanceledError:
        return NetError::Cancelled;
    case QNetworkReply::SslHandshakeFailedError:
        return NetError::SecureConnectionFailed;
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
        return NetError::NotConnectedToInternet;
    case QNetworkReply::ProtocolUnknownError:
        return NetError::UnsupportedURL;
    case QNetworkReply::InsecureRedirectError:
        return NetError::InsecureConnectionRefused;
    default:
        return NetError::Unknown;
    }
}

} // namespace

// ---- HttpResponse

QByteArray HttpResponse::header(const QByteArray& name) const {
    // The first matching pair wins, compared case-insensitively, so asking for "content-type"
    // finds "Content-Type".
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// ---- HttpRequest

namespace {

// The URLs of the requests alive now (made, not yet done with), for waits that must see a reply taken.
QMutex& liveRequestsMutex() {
    // Function-local statics are built on first use. The mutex is needed because the constructor,
    // and so the insert, runs on whatever thread called start().
    static QMutex mutex;
    return mutex;
}
QHash<const HttpRequest*, QUrl>& liveRequests() {
    static QHash<const HttpRequest*, QUrl> live;
    return live;
}

} // namespace

HttpRequest::HttpRequest(HttpRequestInfo info, HttpCompletion completion, const QObject* owner)
    : m_info(std::move(info)), m_completion(std::move(completion)), m_owner(owner),
      m_hasOwner(owner != nullptr) {
    // The request is registered before any thread move, so liveCount() counts it from the moment
    // start() returns, even while begin() is still queued.
    QMutexLocker lock(&liveRequestsMutex());
    liveRequests().insert(this, m_info.url);
}

int HttpRequest::liveCount(const std::function<bool(const QUrl& url)>& matches) {
    QMutexLocker lock(&liveRequestsMutex());
    int count = 0;
    for (auto it = liveRequests().cbegin(); it != liveRequests().cend(); ++it)
        count += !matches || matches(it.value()) ? 1 : 0;
    return count;
}

void HttpRequest::forgetLive() {
    QMutexLocker lock(&liveRequestsMutex());
    liveRequests().remove(this);
}

// Removing from the table twice is harmless. begin() nulls multiPart once a reply owns it, so the
// delete below only frees a body that was never sent.
HttpRequest::~HttpRequest() {
    forgetLive();
    m_abandoned = true;
    if (m_reply) {
        // Disconnecting first keeps abort()'s finished signal from reaching onFinished() on an
        // object being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
    delete m_info.multiPart; // never sent
}

QPointer<HttpRequest> HttpRequest::start(HttpRequestInfo info, HttpCompletion completion,
                                         const QObject* owner) {
    // The constructor is private, so every request is made here. It is moved to the application's
    // thread so that its slots, timers and deferred deletion run in the main event loop. The
    // multipart moves too, because begin() parents it to a reply created on that thread.
    auto* request = new HttpRequest(std::move(info), std::move(completion), owner);
    QObject* app = QCoreApplication::instance();
    if (app && request->thread() != app->thread()) {
        if (request->m_info.multiPart)
            request->m_info.multiPart->moveToThread(app->thread());
        request->moveToThread(app->thread());
    }
    if (owner) {
        // The request is the connection's context, so the connection goes away if the request is
        // deleted first.
        QObject::connect(owner, &QObject::destroyed, request, [request]() { request->abandon(); });
    }
    QPointer<HttpRequest> handle(request);
    // On the main thread begin() runs at once; from any other thread it is queued to the request's
    // new thread.
    if (Dispatch::isMainThread())
        request->begin();
    else
        QMetaObject::invokeMethod(
            request, [request]() { request->begin(); }, Qt::QueuedConnection);
    return handle;
}

void HttpRequest::begin() {
    // A request deletes itself later, which never happens once the event loop has stopped: one still
    // open (or abandoned) when the application ends goes with it. Set here, on the main thread.
    if (!parent())
        setParent(QCoreApplication::instance());
    // This covers a request cancelled or abandoned before its queued begin() ran; nothing is sent.
    if (m_finished || m_abandoned)
        return;
    const QUrl& url = m_info.url;
    // A scheme-less text such as "host/path", or a relative path with an empty base URL, lacks
    // scheme or host and ends as BadURL.
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty()) {
        finish({}, NetError::make(NetError::BadURL, QStringLiteral("unsupported URL"), url));
        return;
    }
    if (!HttpClient::isAllowedURL(url)) {
        // The logged text leaves out the user info and the query.
        KXLog("HttpClient refused insecure URL %@", url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery));
        finish({},
               NetError::make(
                   NetError::InsecureConnectionRefused,
                   QStringLiteral(
                       "The resource could not be loaded because plain http is not allowed for this host."),
                   url));
        return;
    }

    QNetworkRequest request(url);
    for (const auto& [name, value] : m_info.headers)
        request.setRawHeader(name, value);
    // With this policy Qt follows a redirect only after redirectAllowed() is emitted. The
    // redirected handler below emits it only for targets that isAllowedURL() accepts.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    if (m_info.lowPriority)
        request.setPriority(QNetworkRequest::LowPriority);

    QNetworkAccessManager* manager = HttpClient::networkAccessManager();
    QNetworkReply* reply = nullptr;
    // The reply becomes the parent of the multipart so it lives as long as the transfer. Nulling
    // the field stops the destructor from deleting it a second time.
    if (m_info.multiPart) {
        reply = manager->sendCustomRequest(request, m_info.method, m_info.multiPart);
        m_info.multiPart->setParent(reply); // the reply owns it from now on
        m_info.multiPart = nullptr;
    } else if (m_info.method == "GET" || m_info.method == "HEAD") {
        reply = m_info.method == "GET" ? manager->get(request) : manager->head(request);
    } else {
        reply = manager->sendCustomRequest(request, m_info.method, m_info.body);
    }
    m_reply = reply;

    connect(reply, &QNetworkReply::finished, this, &HttpRequest::onFinished);
    connect(reply, &QNetworkReply::redirected, this, [this](const QUrl& target) {
        if (HttpClient::isAllowedURL(target)) {
            if (m_reply)
                emit m_reply->redirectAllowed();
        } else {
            // abortWith() records the reason first, so the finished signal that the abort causes
            // is reported as a refused redirect.
            abortWith(NetError::InsecureConnectionRefused);
        }
    });
    connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64 total) {
        // onProgress() runs first, so cancellation is checked and the idle timer restarted before
        // the callback. The callback is also suppressed once the request is finished.
        onProgress();
        if (m_info.uploadProgress && !m_finished && !m_abandoned)
            m_info.uploadProgress(sent, total);
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        onProgress();
        if (m_info.downloadProgress && !m_finished && !m_abandoned)
            m_info.downloadProgress(received, total);
    });

    // The value is still -1 when start() was called directly, or when the client's own time-out is
    // -1; both mean 60 s.
    if (m_info.timeoutMs < 0)
        m_info.timeoutMs = 60000;
    // The timer is single-shot and restarted by every progress signal, so it measures quiet time,
    // not total time. With 60000 a long download continues as long as some bytes move each minute.
    if (m_info.timeoutMs > 0) {
        m_idleTimer = new QTimer(this);
        m_idleTimer->setSingleShot(true);
        m_idleTimer->setInterval(m_info.timeoutMs);
        connect(m_idleTimer, &QTimer::timeout, this, [this]() { abortWith(NetError::TimedOut); });
        m_idleTimer->start();
    }
    if (m_info.cancellationSignal) {
        m_pollTimer = new QTimer(this);
        // Polling every 100 ms lets the signal take effect even when no bytes move and no progress
        // signal arrives.
        m_pollTimer->setInterval(100);
        // Asking is not progress: the idle time-out must still end a transfer that stalls.
        connect(m_pollTimer, &QTimer::timeout, this, [this]() {
            if (!m_finished && !m_abandoned && m_info.cancellationSignal())
                abortWith(NetError::Cancelled);
        });
        m_pollTimer->start();
    }
}

void HttpRequest::onProgress() {
    if (m_finished || m_abandoned)
        return;
    if (m_info.cancellationSignal && m_info.cancellationSignal()) {
        abortWith(NetError::Cancelled);
        return;
    }
    if (m_idleTimer)
        m_idleTimer->start();
}

void HttpRequest::abortWith(int code) {
    if (m_finished || m_abandoned)
        return;
    // The first reason wins: a time-out arriving after a cancel still reports Cancelled.
    if (!m_abortCode)
        m_abortCode = code;
    if (m_reply)
        m_reply->abort(); // emits finished, which reports m_abortCode
    else
        onFinished();
}

void HttpRequest::cancel() {
    if (m_finished || m_abandoned)
        return;
    abortWith(NetError::Cancelled);
}

void HttpRequest::abandon() {
    // Clearing the completion means that even a finish() already queued cannot call it; that
    // queued lambda also checks m_abandoned.
    m_abandoned = true;
    m_completion = nullptr;
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    // Done with now: it never calls back, whenever its deferred deletion runs.
    forgetLive();
    deleteLater();
}

void HttpRequest::onFinished() {
    if (m_finished)
        return;
    HttpResponse response;
    std::optional<KXError> error;
    const QUrl url = m_info.url;
    QNetworkReply* reply = m_reply;
    if (reply) {
        // Disconnecting means no further redirect or progress signal reaches this request once it
        // is finishing.
        reply->disconnect(this);
        response.statusCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        response.url = reply->url();
        for (const auto& pair : reply->rawHeaderPairs())
            response.headers.append(pair);
        // The body is read only while the reply is open; a reply closed by abort() leaves it
        // empty.
        if (reply->isOpen())
            response.body = reply->readAll();
    }
    // An abort reason of our own beats the status, and an HTTP status of 400 or more beats Qt's
    // error code. Status 0 with no error means nothing came back. A 404 ends as BadServerResponse
    // with the reason phrase and 404 in its text, the response still filled.
    if (m_abortCode == NetError::Cancelled) {
        error = NetError::make(NetError::Cancelled, QStringLiteral("cancelled"), url);
    } else if (m_abortCode == NetError::TimedOut) {
        error = NetError::make(NetError::TimedOut, QStringLiteral("The request timed out."), url);
    } else if (m_abortCode == NetError::InsecureConnectionRefused) {
        error = NetError::make(NetError::InsecureConnectionRefused,
                               QStringLiteral("A redirect to a plain http host was refused."), url);
    } else if (response.statusCode >= 400) {
        error = NetError::make(
            NetError::BadServerResponse,
            QStringLiteral("Request failed: %1 (%2)")
                .arg(reply ? reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString()
                           : QString())
                .arg(response.statusCode),
            url, response.statusCode);
    } else if (reply && reply->error() != QNetworkReply::NoError) {
        error =
            NetError::make(mapNetworkError(reply->error()), reply->errorString(), url, response.statusCode);
    } else if (response.statusCode == 0) {
        error = NetError::make(NetError::BadServerResponse, QStringLiteral("no reply"), url);
    }
    // Deferred because this may be running inside the reply's own finished signal.
    if (reply)
        reply->deleteLater();
    m_reply = nullptr;
    finish(std::move(response), std::move(error));
}

void HttpRequest::finish(HttpResponse response, std::optional<KXError> error) {
    if (m_finished)
        return;
    m_finished = true;
    if (m_idleTimer)
        m_idleTimer->stop();
    if (m_pollTimer)
        m_pollTimer->stop();
    // Always delivered from the event loop, never inside the caller's cancel().
    QMetaObject::invokeMethod(
        this,
        [this, response = std::move(response), error = std::move(error)]() {
            HttpCompletion completion = std::move(m_completion);
            m_completion = nullptr;
            // The flag tells "no owner given" apart from "owner destroyed", since the QPointer is
            // null in both cases.
            const bool ownerGone = m_hasOwner && !m_owner;
            if (completion && !m_abandoned && !ownerGone)
                completion(response, error);
            // The live entry is removed only after the completion ran, so waiters on liveCount()
            // know the reply was taken.
            forgetLive();
            deleteLater();
        },
        Qt::QueuedConnection);
}

// ---- HttpClient

const QByteArray HttpClient::kFormContentType = "application/x-www-form-urlencoded; charset=utf-8";

HttpClient::HttpClient(QUrl baseUrl) : m_baseUrl(std::move(baseUrl)) {}

void HttpClient::setDefaultHeader(const QByteArray& name, const QByteArray& value) {
    // Every entry of that name is removed, whatever its case, walking backwards so removeAt()
    // skips none. Setting "accept" replaces "Accept", and an empty value leaves no entry.
    for (int i = m_headers.size() - 1; i >= 0; --i) {
        if (m_headers.at(i).first.compare(name, Qt::CaseInsensitive) == 0)
            m_headers.removeAt(i);
    }
    if (!value.isEmpty())
        m_headers.append({name, value});
}

QUrl HttpClient::urlFor(const QString& path) const {
    const QUrl relative(path);
    if (m_baseUrl.isEmpty())
        return relative;
    return m_baseUrl.resolved(relative);
}

QByteArray HttpClient::formEncode(const QString& text) {
    return QUrl::toPercentEncoding(text);
}

QString HttpClient::textOf(const QVariant& value) {
    return KXLogging::describe(value);
}

QByteArray HttpClient::queryString(const QVariantMap& parameters) {
    QByteArray out;
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it) { // QMap: ascending key order
        if (!out.isEmpty())
            out += '&';
        // {"b": "2", "a": "x y"} gives "a=x%20y&b=2", with keys sorted and both keys and values
        // percent-encoded.
        out += formEncode(it.key()) + '=' + formEncode(textOf(it.value()));
    }
    return out;
}

QByteArray HttpClient::formBody(const QList<QPair<QString, QVariant>>& fields, const ValueEncoder& encoder) {
    QByteArray out;
    for (const auto& [key, value] : fields) {
        if (!out.isEmpty())
            out += '&';
        const QString text = textOf(value);
        // Keys are sent as UTF-8 without encoding; a given encoder replaces formEncode for values
        // only.
        out += key.toUtf8() + '=' + (encoder ? encoder(text) : formEncode(text));
    }
    return out;
}

QPointer<HttpRequest> HttpClient::get(const QString& path, const QVariantMap& parameters,
                                      HttpCompletion completion, const QObject* owner) const {
    HttpRequestInfo info;
    info.method = "GET";
    QUrl url = urlFor(path);
    if (!parameters.isEmpty()) {
        // The existing query is kept in encoded form before the parameters are appended, so
        // "?m=Api" plus {"id": "7"} becomes "m=Api&id=7".
        QByteArray query = url.query(QUrl::FullyEncoded).toUtf8();
        if (!query.isEmpty())
            query += '&';
        query += queryString(parameters);
        url.setQuery(QString::fromUtf8(query), QUrl::StrictMode);
    }
    info.url = url;
    return send(std::move(info), std::move(completion), owner);
}

QPointer<HttpRequest> HttpClient::post(const QString& path, const QList<QPair<QString, QVariant>>& fields,
                                       HttpCompletion completion, const QObject* owner,
                                       const ValueEncoder& encoder) const {
    HttpRequestInfo info;
    info.method = "POST";
    info.url = urlFor(path);
    info.body = formBody(fields, encoder);
    // send() lets this header replace a default Content-Type of the same name.
    info.headers.append({"Content-Type", kFormContentType});
    return send(std::move(info), std::move(completion), owner);
}

QPointer<HttpRequest> HttpClient::send(HttpRequestInfo info, HttpCompletion completion,
                                       const QObject* owner) const {
    // The defaults come first. Each header of the request removes any earlier one of the same
    // name, case-insensitively, and is appended after them.
    HttpHeaders headers = m_headers;
    for (const auto& header : info.headers) {
        for (int i = headers.size() - 1; i >= 0; --i) {
            if (headers.at(i).first.compare(header.first, Qt::CaseInsensitive) == 0)
                headers.removeAt(i);
        }
        headers.append(header);
    }
    info.headers = headers;
    // Only -1 takes the client's time-out; 0 is kept and means none.
    if (info.timeoutMs < 0)
        info.timeoutMs = m_timeoutMs;
    return HttpRequest::start(std::move(info), std::move(completion), owner);
}

bool HttpClient::isLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress address;
    return address.setAddress(host) && address.isLoopback();
}

void HttpClient::setAllowsDevelopmentHostsOverride(std::optional<bool> allow) {
    g_allowDevelopmentHosts = allow;
}

bool HttpClient::allowsDevelopmentHosts() {
    if (g_allowDevelopmentHosts)
        return *g_allowDevelopmentHosts;
    // The value is trimmed and lower-cased first, so " TRUE " counts; anything else, empty
    // included, means no.
    const QString value = AppConfig::value(QStringLiteral("net/allowDevelopmentHosts")).trimmed().toLower();
    return value == QLatin1String("1") || value == QLatin1String("true") || value == QLatin1String("yes");
}

// https always passes, and any scheme other than http (file, ftp) is refused. Plain http passes
// only for a loopback host or when development hosts are allowed.
bool HttpClient::isAllowedURL(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    return isLoopbackHost(url.host()) || allowsDevelopmentHosts();
}

QNetworkAccessManager* HttpClient::networkAccessManager() {
    // The manager is parented to the application; the QPointer makes a later call build a new one
    // if it has been destroyed.
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        QObject* app = QCoreApplication::instance();
        manager = new QNetworkAccessManager(app);
        if (app && manager->thread() != app->thread())
            manager->moveToThread(app->thread());
        if (app) {
            // Replies still open at quit are aborted while exec() can still run their deferred deletion.
            QObject::connect(
                QCoreApplication::instance(), &QCoreApplication::aboutToQuit, manager.data(), [] {
                    // Pointers are copied under the lock and cancelled after it is released. The
                    // QPointer skips any request already deleted by then.
                    QList<QPointer<HttpRequest>> open;
                    {
                        QMutexLocker lock(&liveRequestsMutex());
                        for (auto it = liveRequests().cbegin(); it != liveRequests().cend(); ++it)
                            open.append(const_cast<HttpRequest*>(it.key()));
                    }
                    for (const QPointer<HttpRequest>& request : open) {
                        if (request)
                            request->cancel();
                    }
                });
        }
        // This manager-wide policy matches the per-request attribute set in begin().
        manager->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    }
    return manager;
}
