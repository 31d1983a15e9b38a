#pragma once
// The resumable file-download client: transfers files into folders, at most maxConcurrentDownloads()
// at a time (2 by default; the rest wait in order), with progress, pause, cancel and resumption from a
// partial file. A server that ignores the Range header (answers 200) is taken from the start again.
// The file name comes from the URL's last path component (or the caller) and never leaves the folder:
// names that are empty, hidden or "..", after reduction to their last component, are refused.
#include "net/DownloadTask.h"

#include <QList>
#include <QObject>
#include <QPointer>

class DownloadClient : public QObject {
    Q_OBJECT
  public:
    static DownloadClient& shared();
    explicit DownloadClient(QObject* parent = nullptr);

    void setMaxConcurrentDownloads(int count);
    int maxConcurrentDownloads() const { return m_maxConcurrent; }
    void setDefaultFolder(const QString& folder) { m_defaultFolder = folder; }
    QString defaultFolder() const;                                    // <tmp> when not set
    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; } // idle time-out, 30 s by default
    static QString partialFolder();                                   // <tmp>/downloads

    // Starts (or queues) a transfer of the URL into the folder (the default folder when empty). The
    // file name is fileName when given, else the URL's last path component. Call on the main thread.
    QPointer<DownloadTask> start(const QUrl& url, const QString& folder, DownloadCallbacks callbacks,
                                 const QString& fileName = {});

    int runningCount() const { return int(m_running.size()); }
    int transferCount() const { return int(m_running.size() + m_waiting.size()); }
    // Cancels every running and waiting transfer and deletes their partial files.
    void cancelAll();

  private:
    friend class DownloadTask;
    void enqueue(DownloadTask* task);
    void release(DownloadTask* task);
    void pump();

    int m_maxConcurrent = 2;
    int m_timeoutMs = 30000;
    QString m_defaultFolder;
    QList<QPointer<DownloadTask>> m_waiting;
    QList<QPointer<DownloadTask>> m_running;
};
