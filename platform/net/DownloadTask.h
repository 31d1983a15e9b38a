#pragma once
// One file transfer of DownloadClient. The bytes go straight into a partial file in the temporary
// folder (<tmp>/downloads), one per destination, with the URL it holds bytes of kept beside it
// ("<name>.url"); a later start of the same URL to the same destination resumes from it with a Range
// header, a start from another URL discards it. On success the partial file is moved into place in
// one rename.
#include "core/KXError.h"
#include "net/HttpClient.h"

#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>

class DownloadClient;
class QNetworkReply;
class QTimer;

struct DownloadProgress {
    quint64 received = 0;         // bytes in the file so far (resumed bytes included)
    quint64 expected = 0;         // the whole file's size, 0 when the server does not say
    qint64 remainingSeconds = -1; // estimate, -1 when unknown
    float fraction = 0;           // 0..1

    // The seconds left at this run's pace (thisRun bytes in elapsedMs); -1 when that is unknown. The
    // sizes come from the server's headers: an estimate beyond 64 bits saturates.
    static qint64 remainingSecondsAt(quint64 expected, quint64 received, qint64 elapsedMs, quint64 thisRun);
};

// Every callback runs on the main thread. A cancelled task calls none of them any more; a failed one
// calls failed once, a finished one finished once with the file's path.
struct DownloadCallbacks {
    std::function<void(const HttpResponse& head)> firstResponse; // status and headers, body empty
    std::function<void(const DownloadProgress& progress)> progress;
    std::function<void(const KXError& error)> failed; // userInfo "statusCode" carries an HTTP status
    std::function<void(const QString& path)> finished;
};

class DownloadTask : public QObject {
    Q_OBJECT
  public:
    enum class State { Waiting, Running, Paused, Finished, Failed, Cancelled };

    ~DownloadTask() override;

    QUrl url() const { return m_url; }
    QString destinationPath() const { return m_destination; }
    QString partialPath() const { return m_partialPath; }
    State state() const { return m_state; }
    quint64 bytesReceived() const { return m_received; }

    // Stops the transfer and keeps the partial file; resume() queues it again and continues from it.
    void pause();
    void resume();
    // Stops the transfer, deletes the partial file; no callback is called any more.
    void cancel();

  private:
    friend class DownloadClient;
    DownloadTask(DownloadClient* client, QUrl url, QString destination, QString partialPath,
                 DownloadCallbacks callbacks, int timeoutMs);
    void begin();
    void onMetaData();
    void onReadyRead();
    void onFinished();
    void stopReply();
    void fail(const KXError& error, bool deletePartial);
    void finishWithFile();
    bool writeChunk();
    void endRun(State state);
    QString urlPath() const; // the URL the partial file holds bytes of
    void removePartial();

    DownloadClient* m_client;
    QUrl m_url;
    QString m_destination;
    QString m_partialPath;
    DownloadCallbacks m_callbacks;
    int m_timeoutMs;
    State m_state = State::Waiting;
    QPointer<QNetworkReply> m_reply;
    QFile m_file;
    QTimer* m_idleTimer = nullptr;
    QElapsedTimer m_clock;
    quint64 m_offset = 0; // bytes in the partial file when this run started
    quint64 m_received = 0;
    quint64 m_expected = 0;
    int m_status = 0;
    bool m_accepting = false; // this run's reply is being written to the file
    int m_abortReason = 0;    // 0, or NetError::Cancelled / TimedOut for our own aborts; 1 = pause
    std::optional<KXError> m_writeError;
};
