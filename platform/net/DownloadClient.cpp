/*
 * Queues download tasks and admits them into a limited number of running slots. start() works out
 * the destination and a partial-file path, refuses bad URLs, bad names and a second transfer to
 * the same destination, then enqueue() appends the task and pump() moves waiting tasks into
 * m_running until the limit is reached. Each admitted task is marked Running at once, and its
 * begin() is posted to the event loop. Tasks call release() and pump() themselves when they end,
 * which frees their slot and starts the next waiting one.
 */
#include "net/DownloadClient.h"

#include "core/AppPaths.h"
#include "core/Digest.h"
#include "core/FileUtil.h"
#include "core/KXLog.h"
#include "net/NetError.h"

#include <QCoreApplication>
#include <QDir>

// The client is parented to the application object, and the QPointer turns null once it is
// deleted, so a later call builds a fresh client instead of returning a dangling one.
DownloadClient& DownloadClient::shared() {
    static QPointer<DownloadClient> client;
    if (!client)
        client = new DownloadClient(QCoreApplication::instance());
    return *client;
}

DownloadClient::DownloadClient(QObject* parent) : QObject(parent) {}

void DownloadClient::setMaxConcurrentDownloads(int count) {
    // Counts below 1 become 1. pump() runs at once so that a raised limit starts waiting tasks
    // without waiting for another event.
    m_maxConcurrent = std::max(1, count);
    pump();
}

QString DownloadClient::defaultFolder() const {
    return m_defaultFolder.isEmpty() ? AppPaths::tmp() : m_defaultFolder;
}

QString DownloadClient::partialFolder() {
    return AppPaths::tmp() + QStringLiteral("/downloads");
}

QPointer<DownloadTask> DownloadClient::start(const QUrl& url, const QString& folder,
                                             DownloadCallbacks callbacks, const QString& fileName) {
    const QString targetFolder =
        QDir::cleanPath(QDir(folder.isEmpty() ? defaultFolder() : folder).absolutePath());
    const QString name =
        FileUtil::safeFileName(fileName.isEmpty() ? url.fileName(QUrl::FullyDecoded) : fileName);
    // An empty name leaves the destination empty, and the check below refuses it.
    const QString destination = name.isEmpty() ? QString() : targetFolder + QLatin1Char('/') + name;
    // One partial file per destination; the URL it came from is kept beside it (DownloadTask).
    const QString partial =
        partialFolder() + QLatin1Char('/') + Digest::md5Hex(destination.toUtf8()) + QStringLiteral(".part");
    auto* task = new DownloadTask(this, url, destination, partial, std::move(callbacks), m_timeoutMs);
    QPointer<DownloadTask> handle(task);

    std::optional<KXError> refusal;
    // Checked in order: the URL, then the name, then a duplicate partial file. The first problem
    // found is the one reported.
    if (!url.isValid() || url.isRelative()) {
        refusal = NetError::make(NetError::BadURL, QStringLiteral("unsupported URL"), url);
    } else if (destination.isEmpty() || !FileUtil::isInside(targetFolder, destination)) {
        KXLog("DownloadClient refused file name %@",
              fileName.isEmpty() ? url.fileName(QUrl::FullyDecoded) : fileName);
        refusal = NetError::make(NetError::BadFileName, QStringLiteral("The file name is not allowed."), url);
    } else {
        // Only tasks still in a list count here. A paused task has already released itself, so it
        // does not block a new start.
        for (const auto& other : std::as_const(m_running) + m_waiting) {
            if (other && other->partialPath() == partial)
                refusal = NetError::make(NetError::CannotWriteToFile,
                                         QStringLiteral("The file is already being downloaded."), url);
        }
    }
    // A refused task is still returned and fails with deletePartial false, so the partial file of
    // the transfer it collided with is left alone.
    if (refusal) {
        // Reported from the event loop, like every other outcome.
        QMetaObject::invokeMethod(
            task, [task, error = *refusal]() { task->fail(error, false); }, Qt::QueuedConnection);
        return handle;
    }
    enqueue(task);
    return handle;
}

void DownloadClient::enqueue(DownloadTask* task) {
    m_waiting.append(task);
    pump();
}

void DownloadClient::release(DownloadTask* task) {
    m_running.removeAll(task);
    m_waiting.removeAll(task);
}

void DownloadClient::pump() {
    // Entries whose task was deleted read as null and are dropped before slots are counted.
    m_running.removeAll(nullptr);
    m_waiting.removeAll(nullptr);
    while (m_running.size() < m_maxConcurrent && !m_waiting.isEmpty()) {
        QPointer<DownloadTask> next = m_waiting.takeFirst();
        // A queued entry whose task is no longer Waiting is skipped without taking a slot.
        if (!next || next->state() != DownloadTask::State::Waiting)
            continue;
        m_running.append(next);
        // Marked running at once (the slot is taken); the transfer itself starts from the event loop,
        // so that no callback runs inside the caller's start().
        next->m_state = DownloadTask::State::Running;
        DownloadTask* task = next;
        QMetaObject::invokeMethod(
            task, [task]() { task->begin(); }, Qt::QueuedConnection);
    }
}

void DownloadClient::cancelAll() {
    // Iterates over a copy, because cancel() calls release(), which removes the task from both
    // lists.
    const auto all = m_running + m_waiting;
    for (const auto& task : all) {
        if (task)
            task->cancel();
    }
}
