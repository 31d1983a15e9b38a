/*
 * Runs a single transfer from request to file. begin() checks the kept URL, opens the partial file
 * at its end and sends a GET with a Range header. readyRead and finished both pass through
 * onMetaData(), which records the final status once and decides whether to append the body (206
 * with the requested start) or to restart from zero (200). onFinished() ranks the possible
 * outcomes. Then fail(), finishWithFile(), pause() or cancel() ends the run, releases the client
 * slot and pumps the queue. Callbacks are moved out before they are called, so one that pauses or
 * cancels the task finds it already settled.
 */
#include "net/DownloadTask.h"

#include "core/FileUtil.h"
#include "core/KXLog.h"
#include "core/NumberCast.h"
#include "net/DownloadClient.h"
#include "net/NetError.h"

#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>

namespace {

// Stored in m_abortReason for an abort caused by pause(), so that onFinished keeps the partial
// file and reports no error.
constexpr int kPauseReason = 1;

// "bytes 100-199/1000" → start 100, total 1000 (-1 when "*").
bool parseContentRange(const QByteArray& value, qint64* start, qint64* total) {
    static const QRegularExpression pattern(QStringLiteral("^bytes\\s+(\\d+)-(\\d+)/(\\d+|\\*)$"));
    const auto match = pattern.match(QString::fromLatin1(value.trimmed()));
    if (!match.hasMatch())
        return false;
    *start = match.captured(1).toLongLong();
    *total = match.captured(3) == QLatin1String("*") ? -1 : match.captured(3).toLongLong();
    return true;
}

} // namespace

// For example, expected 1000, received 600, elapsedMs 2000 and thisRun 200 gives 400 × 2000 / 200
// / 1000 = 4 seconds. Resumed bytes are excluded from the pace. A complete file gives 0 even when
// no time has passed.
qint64 DownloadProgress::remainingSecondsAt(quint64 expected, quint64 received, qint64 elapsedMs,
                                            quint64 thisRun) {
    if (expected > 0 && expected <= received)
        return 0;
    if (expected == 0 || elapsedMs <= 0 || thisRun == 0)
        return -1;
    return NumberCast::saturated<qint64>(double(expected - received) * double(elapsedMs) / double(thisRun) /
                                         1000.0);
}

DownloadTask::DownloadTask(DownloadClient* client, QUrl url, QString destination, QString partialPath,
                           DownloadCallbacks callbacks, int timeoutMs)
    : QObject(client), m_client(client), m_url(std::move(url)), m_destination(std::move(destination)),
      m_partialPath(std::move(partialPath)), m_callbacks(std::move(callbacks)), m_timeoutMs(timeoutMs) {}

DownloadTask::~DownloadTask() {
    // A client that goes away stops its transfers; their partial files stay for a later resume.
    stopReply();
}

void DownloadTask::begin() {
    // begin() arrives through the event loop, so pause or cancel may already have happened. The
    // per-run fields are reset because a resumed task reuses this object.
    if (m_state != State::Running || m_reply)
        return; // paused or cancelled before it started
    m_status = 0;
    m_accepting = false;
    m_abortReason = 0;
    m_writeError.reset();
    m_expected = 0;

    if (!HttpClient::isAllowedURL(m_url)) {
        fail(NetError::make(
                 NetError::InsecureConnectionRefused,
                 QStringLiteral(
                     "The file could not be loaded because plain http is not allowed for this host."),
                 m_url),
             false);
        return;
    }
    FileUtil::makePath(QFileInfo(m_partialPath).absolutePath());
    FileUtil::makePath(QFileInfo(m_destination).absolutePath());
    // The partial file holds bytes of the URL written beside it; bytes of another URL (a package
    // that moved, a file replaced under a new name) must not be continued.
    const QByteArray urlText = m_url.toString(QUrl::FullyEncoded).toUtf8();
    QFile urlFile(urlPath());
    const QByteArray keptUrl = urlFile.open(QIODevice::ReadOnly) ? urlFile.readAll() : QByteArray();
    urlFile.close();
    // A missing or different .url file counts as a different URL: the partial file is removed and
    // the new URL is recorded before any byte is written.
    if (keptUrl != urlText) {
        if (QFileInfo::exists(m_partialPath))
            KXLog("DownloadClient discards a partial file of another URL");
        QFile::remove(m_partialPath);
        if (!FileUtil::writeAtomically(urlPath(), urlText)) {
            fail(NetError::make(NetError::CannotWriteToFile, QStringLiteral("The file could not be written."),
                                m_url),
                 false);
            return;
        }
    }
    m_file.setFileName(m_partialPath);
    // ReadWrite keeps existing bytes. A 5000-byte partial file gives offset 5000 and sends "Range:
    // bytes=5000-".
    if (!m_file.open(QIODevice::ReadWrite)) {
        fail(NetError::make(NetError::CannotWriteToFile, QStringLiteral("The file could not be written."),
                            m_url),
             false);
        return;
    }
    m_offset = quint64(m_file.size());
    m_file.seek(qint64(m_offset));
    m_received = m_offset;

    QNetworkRequest request(m_url);
    // Every redirect waits for the lambda below. A target that isAllowedURL accepts is followed,
    // and any other aborts with InsecureConnectionRefused.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    // Byte ranges count stored bytes: no transparent compression.
    request.setRawHeader("Accept-Encoding", "identity");
    if (m_offset > 0)
        request.setRawHeader("Range", "bytes=" + QByteArray::number(m_offset) + '-');

    QNetworkReply* reply = HttpClient::networkAccessManager()->get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::readyRead, this, &DownloadTask::onReadyRead);
    connect(reply, &QNetworkReply::finished, this, &DownloadTask::onFinished);
    connect(reply, &QNetworkReply::redirected, this, [this](const QUrl& target) {
        if (!m_reply)
            return;
        if (HttpClient::isAllowedURL(target)) {
            emit m_reply->redirectAllowed();
        } else {
            m_abortReason = NetError::InsecureConnectionRefused;
            m_reply->abort();
        }
    });
    // Each progress signal restarts the single-shot timer, so the time-out measures silence rather
    // than total transfer time.
    connect(reply, &QNetworkReply::downloadProgress, this, [this]() {
        if (m_idleTimer)
            m_idleTimer->start();
    });
    if (m_timeoutMs > 0) {
        // The timer is created once and reused on later resumes; only its interval is refreshed.
        if (!m_idleTimer) {
            m_idleTimer = new QTimer(this);
            m_idleTimer->setSingleShot(true);
            connect(m_idleTimer, &QTimer::timeout, this, [this]() {
                if (!m_reply)
                    return;
                m_abortReason = NetError::TimedOut;
                m_reply->abort();
            });
        }
        m_idleTimer->setInterval(m_timeoutMs);
        m_idleTimer->start();
    }
    // The clock measures only this run, matching the thisRun bytes (m_received - m_offset) used
    // for the estimate.
    m_clock.start();
}

void DownloadTask::onMetaData() {
    // m_status is set only once per run, so repeated calls from readyRead and finished return
    // here.
    if (m_status != 0 || !m_reply)
        return;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 0 || (status >= 300 && status < 400))
        return; // no head yet, or a redirect on its way
    m_status = status;
    if (auto firstResponse = m_callbacks.firstResponse) { // a copy: the callback may cancel this task
        HttpResponse head;
        head.statusCode = status;
        head.url = m_reply->url();
        for (const auto& pair : m_reply->rawHeaderPairs())
            head.headers.append(pair);
        firstResponse(head);
        if (!m_reply || m_state != State::Running)
            return; // paused or cancelled from the callback
    }
    // Any status other than 206 or 200 leaves m_accepting false, so the body is not written and
    // onFinished reports the status.
    const qint64 length = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    if (status == 206) {
        qint64 start = 0;
        qint64 total = -1;
        if (!parseContentRange(m_reply->rawHeader("Content-Range"), &start, &total) ||
            quint64(start) != m_offset) {
            // A range we did not ask for: the bytes cannot be appended.
            m_writeError = NetError::make(NetError::BadServerResponse,
                                          QStringLiteral("The server sent the wrong range."), m_url, status);
            m_reply->abort();
            return;
        }
        // With offset 5000: a total of 12000 gives 12000; a "*" total with Content-Length 7000
        // gives 12000; with neither, the value is 0, meaning unknown.
        m_expected = total > 0 ? quint64(total) : (length > 0 ? m_offset + quint64(length) : 0);
        m_accepting = true;
    } else if (status == 200) {
        // The whole file: the server ignored our range (or we sent none). Start from zero.
        if (m_offset > 0)
            KXLog("DownloadClient range ignored, restarting %@",
                  m_url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery));
        // The partial bytes are discarded and the whole body is written from position 0.
        m_file.resize(0);
        m_file.seek(0);
        m_offset = 0;
        m_received = 0;
        m_expected = length > 0 ? quint64(length) : 0;
        m_accepting = true;
    }
}

bool DownloadTask::writeChunk() {
    // The reply is always drained, so bodies that are not accepted are thrown away. A short write
    // stores m_writeError for onFinished and returns false.
    const QByteArray data = m_reply->readAll();
    if (!m_accepting || data.isEmpty())
        return true;
    if (m_file.write(data) != data.size()) {
        m_writeError = NetError::make(NetError::CannotWriteToFile,
                                      QStringLiteral("The file could not be written."), m_url);
        return false;
    }
    m_received += quint64(data.size());
    return true;
}

void DownloadTask::onReadyRead() {
    if (!m_reply || m_state != State::Running)
        return;
    onMetaData();
    if (!m_reply || m_state != State::Running)
        return;
    if (!writeChunk()) {
        m_reply->abort();
        return;
    }
    // The callback is copied, so a callback that clears m_callbacks (cancel) does not destroy the
    // function while it is running.
    if (auto report = m_callbacks.progress; m_accepting && report) {
        DownloadProgress progress;
        progress.received = m_received;
        progress.expected = m_expected;
        progress.fraction = m_expected > 0 ? float(double(m_received) / double(m_expected)) : 0.0f;
        progress.remainingSeconds = DownloadProgress::remainingSecondsAt(
            m_expected, m_received, m_clock.elapsed(), m_received - m_offset);
        report(progress); // may pause or cancel this task; nothing follows
    }
}

void DownloadTask::stopReply() {
    if (m_idleTimer)
        m_idleTimer->stop();
    if (m_reply) {
        // m_reply is cleared and the reply disconnected before abort(), so onFinished and the
        // lambdas never handle this reply again.
        QNetworkReply* reply = m_reply;
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void DownloadTask::onFinished() {
    if (!m_reply || m_state != State::Running)
        return;
    // Called again for a reply that finishes without a readyRead, such as an empty body.
    onMetaData();
    QNetworkReply* reply = m_reply;
    if (!reply || m_state != State::Running)
        return;
    // The last bytes are written only for a run that is neither being aborted nor already failed.
    if (m_accepting && !m_abortReason && !m_writeError)
        writeChunk();
    const QNetworkReply::NetworkError networkError = reply->error();
    const QString errorText = reply->errorString();
    m_reply = nullptr;
    reply->disconnect(this);
    reply->deleteLater();
    if (m_idleTimer)
        m_idleTimer->stop();
    m_file.close();

    // A paused task gives up its slot and stays alive, with the partial and .url files kept for
    // resume().
    if (m_abortReason == kPauseReason) {
        endRun(State::Paused);
        m_client->pump();
        return;
    }
    // The order matters: our own aborts and write errors also surface as network errors, so they
    // are tested before the reply's error code.
    if (m_writeError) {
        fail(*m_writeError, true);
    } else if (m_abortReason == NetError::TimedOut) {
        KXLog("DownloadClient timed out %@", m_url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery));
        fail(NetError::make(NetError::TimedOut, QStringLiteral("The request timed out."), m_url), false);
    } else if (m_abortReason == NetError::InsecureConnectionRefused) {
        fail(NetError::make(NetError::InsecureConnectionRefused,
                            QStringLiteral("A redirect to a plain http host was refused."), m_url),
             false);
    } else if (m_status >= 400) {
        // The partial bytes may no longer match what the server has (416 above all): start afresh next time.
        fail(NetError::make(NetError::BadServerResponse, QStringLiteral("Request failed: (%1)").arg(m_status),
                            m_url, m_status),
             true);
    } else if (networkError != QNetworkReply::NoError) {
        const int code = networkError == QNetworkReply::ConnectionRefusedError ? NetError::CannotConnectToHost
                         : networkError == QNetworkReply::HostNotFoundError    ? NetError::CannotFindHost
                         : networkError == QNetworkReply::RemoteHostClosedError
                             ? NetError::NetworkConnectionLost
                             : NetError::Unknown;
        fail(NetError::make(code, errorText, m_url, m_status), false);
    } else if (m_status != 200 && m_status != 206) {
        fail(NetError::make(NetError::BadServerResponse,
                            QStringLiteral("Unexpected reply (%1)").arg(m_status), m_url, m_status),
             true);
    } else if (m_expected > 0 && m_received != m_expected) {
        fail(NetError::make(NetError::NetworkConnectionLost, QStringLiteral("The transfer ended early."),
                            m_url),
             false);
    } else {
        finishWithFile();
    }
}

// A destination that is a folder is never replaced, and the task fails. An existing file, or a
// link even when dangling, is removed first so that the rename can take its place.
void DownloadTask::finishWithFile() {
    QFileInfo target(m_destination);
    bool moved = false;
    if (!target.isDir()) {
        if (target.exists() || target.isSymLink())
            QFile::remove(m_destination);
        moved = QFile::rename(m_partialPath, m_destination);
        if (!moved) {
            // Another file system: copy beside the target, then rename within its folder.
            const QString staging = m_destination + QStringLiteral(".partial");
            QFile::remove(staging);
            moved = QFile::copy(m_partialPath, staging) && QFile::rename(staging, m_destination);
            // The staging copy is removed whether or not the steps succeeded.
            QFile::remove(staging);
        }
    }
    if (!moved) {
        fail(NetError::make(NetError::CannotWriteToFile,
                            QStringLiteral("The file could not be moved into place."), m_url),
             false);
        return;
    }
    // The .part file is already gone after a rename; this also removes the .url file beside it, as
    // well as the .part left behind when it was copied.
    removePartial();
    endRun(State::Finished);
    // The callbacks are cleared before finished runs, so a re-entrant cancel() sees Finished and
    // returns, and no callback fires twice.
    auto finished = std::move(m_callbacks.finished);
    m_callbacks = {};
    if (finished)
        finished(m_destination);
    m_client->pump();
    deleteLater();
}

// The partial file is kept unless deletePartial is set, as for write errors and HTTP failures
// whose bytes may not match. pump() runs after the callback, and the task deletes itself later.
void DownloadTask::fail(const KXError& error, bool deletePartial) {
    stopReply();
    if (m_file.isOpen())
        m_file.close();
    if (deletePartial)
        removePartial();
    endRun(State::Failed);
    auto failed = std::move(m_callbacks.failed);
    m_callbacks = {};
    if (failed)
        failed(error);
    m_client->pump();
    deleteLater();
}

QString DownloadTask::urlPath() const {
    // For example, ".../abc.part" becomes ".../abc.url".
    QString path = m_partialPath;
    if (path.endsWith(QLatin1String(".part")))
        path.chop(5);
    return path + QStringLiteral(".url");
}

void DownloadTask::removePartial() {
    QFile::remove(m_partialPath);
    QFile::remove(urlPath());
}

// Only records the state and leaves both client lists. Callers that free a running slot call
// pump() themselves.
void DownloadTask::endRun(State state) {
    m_state = state;
    m_client->release(this);
}

void DownloadTask::pause() {
    // A waiting task frees no running slot, so no pump() is needed.
    if (m_state == State::Waiting) {
        endRun(State::Paused);
    } else if (m_state == State::Running && m_reply) {
        m_abortReason = kPauseReason;
        m_reply->abort(); // onFinished keeps the partial file
    } else if (m_state == State::Running) {
        // begin() is still queued and will return because the state is no longer Running.
        endRun(State::Paused); // its transfer had not begun yet
        m_client->pump();
    }
}

void DownloadTask::resume() {
    if (m_state != State::Paused)
        return;
    m_state = State::Waiting;
    // The task joins the end of the queue. Its next begin() checks the kept URL again and
    // continues from the partial file's size.
    m_client->enqueue(this);
}

void DownloadTask::cancel() {
    if (m_state == State::Finished || m_state == State::Failed || m_state == State::Cancelled)
        return;
    // Callbacks are cleared first, and stopReply() disconnects the reply, so onFinished never runs
    // and no callback fires.
    m_callbacks = {};
    stopReply();
    if (m_file.isOpen())
        m_file.close();
    removePartial();
    endRun(State::Cancelled);
    m_client->pump();
    deleteLater();
}
