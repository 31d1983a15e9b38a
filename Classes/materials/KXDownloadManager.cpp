/*
 * Downloads material packages one at a time from a queue. Each head is either restored from a
 * hidden local copy or fetched as identifier.zip, then imported into the resource library on the
 * archive worker, reported to the server and recorded as downloaded. The same client also carries
 * one-shot file downloads (comic and character JSONs, backgrounds, any URL), which are shared by
 * every request for the same local file. Observers hear through both the delegate and
 * notifications. m_round, raised by cancelAllDownloads, and m_currentIdentifier let late callbacks
 * tell that they are stale. startWaitingHead runs after every end so the queue moves on.
 */
#include "materials/KXDownloadManager.h"

#include "api/JSResponse.h"
#include "api/KXAPI.h"
#include "api/KXServerManager.h"
#include "core/ClockTimer.h"
#include "core/Dispatch.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "document/KXDocumentValues.h"
#include "foundation/KXUtil.h"
#include "foundation/Settings.h"
#include "materials/KXMaterialsNotifications.h"
#include "materials/KXResArchive.h"
#include "materials/KXResManager.h"
#include "net/DownloadClient.h"
#include "net/NetError.h"
#include "net/Reachability.h"
#include "store/JSServerBases.h"
#include "store/JSUserProfile.h"
#include "store/KXCoreDataController.h"
#include "store/KXPackage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

// One file transfer shared by every request for the same local path, holding each requester's
// progress and completion callbacks. A new request joins it only while task is still non-null.
struct KXDownloadManager::OneShot {
    QString localPath;
    QPointer<DownloadTask> task;
    bool document = false;
    QList<FileProgress> progresses;
    QList<FileCompletion> completions;
};

namespace {

// A download identifier names the archive file, so it must be a plain name.
bool isPlainIdentifier(const QString& identifier) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    return plain.match(identifier).hasMatch();
}

QVariantMap errorInfo(const KXError& error) {
    // The payload of DownloadError notifications carries the error under "error".
    return {{QStringLiteral("error"), QVariant::fromValue(error)}};
}

} // namespace

KXDownloadManager& KXDownloadManager::sharedInstance() {
    // The manager is parented to the application; because it is held through a QPointer, a new one
    // is made if it has been deleted.
    static QPointer<KXDownloadManager> manager;
    if (!manager)
        manager = new KXDownloadManager(QCoreApplication::instance());
    return *manager;
}

KXDownloadManager::KXDownloadManager(QObject* parent) : QObject(parent) {
    // This limit is set on the shared client that every transfer here goes through, one-shot
    // downloads included.
    client().setMaxConcurrentDownloads(2);
}

DownloadClient& KXDownloadManager::client() const {
    return DownloadClient::shared();
}

KXDownloadManagerDelegate* KXDownloadManager::delegate() const {
    return dynamic_cast<KXDownloadManagerDelegate*>(m_delegate.data());
}

QString KXDownloadManager::defaultDownloadPath() const {
    // An empty folder means the settings' temp directory.
    return m_defaultDownloadPath.isEmpty() ? Settings::getTempDirectory() : m_defaultDownloadPath;
}

void KXDownloadManager::setDefaultDownloadPath(const QString& folder) {
    m_defaultDownloadPath = folder;
    // The client's default folder is also used by downloadFileWithUrl when it is given no
    // destination.
    client().setDefaultFolder(folder);
}

// ---- the queue ---------------------------------------------------------------------------------

void KXDownloadManager::addToDownloadList(const Item& item) {
    if (!item)
        return;
    // Duplicates are found by download identifier, so the same package queued twice is dropped
    // with a log line.
    if (m_downloadIdentifiers.contains(item->downloadIdentifier())) {
        KXLog("already in the download list %@", item->downloadIdentifier());
        return;
    }
    m_downloadList.append(item);
    m_downloadIdentifiers.insert(item->downloadIdentifier());
    KXLog("add to download list count %lu", qulonglong(m_downloadList.size()));
    startWaitingHead();
}

void KXDownloadManager::autoDownloadWithList(const QList<Item>& items) {
    if (items.isEmpty())
        return;
    // Direct mode makes hidden local copies unhide at once, without the simulated progress. It
    // lasts until the queue runs empty or is cancelled.
    m_downloadDirectly = true;
    for (const Item& item : items) {
        if (!item || m_downloadIdentifiers.contains(item->downloadIdentifier()))
            continue;
        m_downloadList.append(item);
        m_downloadIdentifiers.insert(item->downloadIdentifier());
    }
    startWaitingHead();
}

bool KXDownloadManager::isInDownloadList(const QString& identifier) const {
    return m_downloadIdentifiers.contains(identifier);
}

bool KXDownloadManager::allowDownloading() {
    // Downloads run on WiFi only, unless the setting allows any network.
    return Settings::downloadAnyNetworkStatus() ||
           Reachability::shared().status() == Reachability::ReachableViaWiFi;
}

bool KXDownloadManager::hasOperations() const {
    // This counts every transfer on the client, one-shot downloads included.
    return client().transferCount() > 0;
}

void KXDownloadManager::startWaitingHead() {
    // Examined whenever an item is added or anything ends, so a package never waits for a later add.
    if (!m_currentIdentifier.isEmpty())
        return;
    // No head is started while any client transfer, such as a one-shot file, is running. Each
    // one-shot end calls back here, so the queue resumes then.
    if (m_downloadList.isEmpty() || client().transferCount() == 0)
        startDownload(); // an empty queue is found empty: direct mode off, "KeyImportState" 0
}

QUrl KXDownloadManager::archiveURL(const Item& item) {
    const QString location = item ? item->downloadUrl() : QString();
    if (location.isEmpty())
        return {};
    // An address containing "://" is taken as absolute; any other is joined to the public file
    // base. An empty address gives an invalid URL, which startDownload then refuses.
    if (location.contains(QLatin1String("://")))
        return QUrl(location);
    return QUrl(KXUtil::makeURL(location, JSServerBases::qiniuPubilc()));
}

bool KXDownloadManager::startDownload() {
    for (;;) {
        KXLog("start to download list count %lu", qulonglong(m_downloadList.size()));
        if (m_downloadList.isEmpty()) {
            m_downloadDirectly = false;
            Settings::setImportState(false);
            return false;
        }
        // The import state stays true for as long as a head is being handled.
        Settings::setImportState(true);
        m_downloadItem = m_downloadList.first();
        m_currentIdentifier = m_downloadItem->downloadIdentifier();
        // A hidden local copy finishes the head without any transfer, either at once or through
        // the simulated progress.
        if (packageAlreadyDownloadedWith(m_currentIdentifier))
            return true;
        if (!allowDownloading()) {
            failHead(KXError(KXUtil::baseAPIURL(), kNetworkNotAllowed, QString()));
            continue; // every queued item is refused in turn while the network is not allowed
        }
        const QUrl url = archiveURL(m_downloadItem);
        const bool web = url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http");
        // The identifier becomes the archive's file name, so it must match the 1 to 64 letters,
        // digits, "_" or "-" checked above. Only http and https addresses are fetched.
        if (!isPlainIdentifier(m_currentIdentifier) || !url.isValid() || !web) {
            KXLog("download refused %@", m_currentIdentifier);
            failHead(
                KXError(kErrorDomain, ItemRefused, KXLocalizedString("This package cannot be downloaded.")));
            continue;
        }
        beginTransfer(m_downloadItem);
        return true;
    }
}

void KXDownloadManager::beginTransfer(const Item& item) {
    const QString identifier = m_currentIdentifier;
    const quint64 round = m_round;
    DownloadCallbacks callbacks;
    // Each callback holds the round and identifier it was made for and ignores itself after a
    // cancel or a change of head.
    callbacks.progress = [this, round, identifier](const DownloadProgress& progress) {
        if (round != m_round || identifier != m_currentIdentifier)
            return;
        // The transfer fills the first half of the bar: 60% received is reported as 0.3.
        m_progress = progress.fraction * 0.5f;
        report(identifier, m_progress);
    };
    callbacks.failed = [this, round, identifier](const KXError& error) {
        if (round == m_round && identifier == m_currentIdentifier)
            onTransferFailed(error);
    };
    callbacks.finished = [this, round, identifier](const QString& path) {
        if (round == m_round && identifier == m_currentIdentifier)
            onTransferFinished(path);
    };
    m_progress = 0;
    // Named after the identifier: two packages never share a file, whatever their addresses call it.
    m_transfer = client().start(archiveURL(item), defaultDownloadPath(), std::move(callbacks),
                                identifier + QStringLiteral(".zip"));
    if (auto* observer = delegate())
        observer->willBeginDownload(identifier);
    NotificationCenter::defaultCenter().post(KXMaterialsNotification::StartDownload, identifier);
}

void KXDownloadManager::report(const QString& identifier, float progress) {
    if (auto* observer = delegate())
        observer->downloadWithProgress(identifier, progress);
    NotificationCenter::defaultCenter().post(KXMaterialsNotification::Downloading, identifier,
                                             {{QStringLiteral("progress"), progress}});
}

void KXDownloadManager::removeHead() {
    if (m_downloadItem) {
        // The item is removed by pointer, and both its own identifier and the current one are
        // dropped. They differ after a hidden-copy restore: an identifier of "007" becomes the
        // current "7".
        m_downloadList.removeOne(m_downloadItem);
        m_downloadIdentifiers.remove(m_downloadItem->downloadIdentifier());
    }
    m_downloadIdentifiers.remove(m_currentIdentifier);
    // A removed item loses its one-time 416 retry marker.
    if (m_restartedAfter416 == m_downloadItem)
        m_restartedAfter416.reset();
    m_downloadItem.reset();
    m_transfer = nullptr;
    m_currentIdentifier.clear();
}

void KXDownloadManager::failHead(const KXError& error) {
    const QString identifier = m_currentIdentifier;
    if (auto* observer = delegate())
        observer->downloadDidStopWithError(identifier, error);
    NotificationCenter::defaultCenter().post(KXMaterialsNotification::DownloadError, identifier,
                                             errorInfo(error));
    removeHead();
}

void KXDownloadManager::onTransferFailed(const KXError& error) {
    KXLog("Download error : %@", error);
    m_transfer = nullptr;
    const int status = NetError::statusCode(error);
    // HTTP 416 (range not satisfiable) is retried once per item, because the head stays first in
    // the list; a second 416 for the same item fails it.
    if (status == 416 && m_restartedAfter416 != m_downloadItem) {
        // The client dropped the partial file: the same item once more, from its beginning.
        m_restartedAfter416 = m_downloadItem;
        m_currentIdentifier.clear();
        startDownload();
        return;
    }
    if (status != 404 && error.code == NetError::TimedOut)
        KXLog("download timeout.");
    failHead(error);
    startWaitingHead();
}

void KXDownloadManager::onTransferFinished(const QString& path) {
    KXLog("download file path: %@", path);
    m_transfer = nullptr;
    importArchive(path);
}

void KXDownloadManager::importArchive(const QString& path) {
    const quint64 round = m_round;
    const QString identifier = m_currentIdentifier;
    // The related item is generated on the main thread before the work is queued. The worker gets
    // the store coordinator, not the main context.
    const QVariantMap related = m_downloadItem->generateRelatedItem();
    const ManagedObjectContextPtr context = KXResManager::managedObjectContext();
    const StoreCoordinatorPtr coordinator = context ? context->coordinator() : nullptr;
    QPointer<KXDownloadManager> self(this);
    KXResArchive::enqueue([self, round, identifier, path, related, coordinator]() {
        // Each report carries the identifier and the fraction of the moment it was made.
        const auto progress = [self, round, identifier](qint32 percent) {
            // Import percentages replace the transfer's half-scale progress directly: 40% is
            // reported as 0.4.
            const float fraction = float(percent) * 0.01f;
            Dispatch::main([self, round, identifier, fraction]() {
                if (!self || self->m_round != round || self->m_currentIdentifier != identifier)
                    return;
                self->m_progress = fraction;
                self->report(identifier, fraction);
            });
        };
        const auto error =
            KXResArchive::importArchive(path, coordinator, KXResArchive::Plan{}, progress, related);
        Dispatch::main([self, round, identifier, path, error]() {
            if (!self)
                return;
            if (self->m_round != round || self->m_currentIdentifier != identifier) {
                removeFileAtPath(path); // given up meanwhile (all downloads cancelled)
                return;
            }
            if (error) {
                // Not in the library: nothing is reported to the server or recorded as downloaded.
                KXLog("download import failed %@", *error);
                removeFileAtPath(path);
                self->failHead(*error);
                self->startWaitingHead();
                return;
            }
            // The server is told, and the package recorded, only after a successful import.
            self->updatePackageDownloadStatus();
            self->finishDownloadWithPath(path);
        });
    });
}

void KXDownloadManager::updatePackageDownloadStatus() {
    if (m_downloadItem)
        KXAPI::cloudPackageDownloadsWith(
            {{QStringLiteral("package_id"), m_downloadItem->packageIdentifier()}},
            [](std::shared_ptr<JSResponse>, std::optional<KXError>) {}, this);
    recordDownloaded(m_currentIdentifier);
}

void KXDownloadManager::recordDownloaded(const QString& identifier) {
    // The set is read, extended and saved again, so recording the same identifier twice changes
    // nothing.
    QSet<QString> downloaded = JSUserProfile::getPackagesDownloadedList();
    downloaded.insert(identifier);
    if (!JSUserProfile::savePackagesDownloadedList(downloaded))
        KXLog("could not save the downloaded list");
}

void KXDownloadManager::removeFileAtPath(const QString& path) {
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    if (!QFile::remove(path))
        KXLog("file remove failed %@", path);
}

void KXDownloadManager::finishHead(const QString& identifier) {
    // The head is removed before observers hear of the finish, so the list they see no longer
    // holds it.
    removeHead();
    KXLog("finish download list count %lu", qulonglong(m_downloadList.size()));
    if (auto* observer = delegate())
        observer->downloadDidFinishWithSuccess(identifier, true);
    NotificationCenter::defaultCenter().post(KXMaterialsNotification::DownloadFinish, identifier);
    startWaitingHead();
}

void KXDownloadManager::finishDownloadWithPath(const QString& path) {
    const QString identifier = m_currentIdentifier;
    m_progress = 1.0f;
    report(identifier, 1.0f);
    const QString staging = Settings::getTempAppDirectory();
    // The staging folder of the app is wiped whenever a package finishes.
    if (QFileInfo::exists(staging))
        QDir(staging).removeRecursively();
    removeFileAtPath(path);
    finishHead(identifier);
}

void KXDownloadManager::cancelAllDownloads() {
    KXLog("cancel all downloads, list count %lu", qulonglong(m_downloadList.size()));
    if (client().transferCount() > 0)
        client().cancelAll();
    // The one-shot transfers went with them. The client calls nothing for a cancelled transfer, so their
    // callers are told here (below), or a preload waiting for its files would wait for ever.
    const QList<std::shared_ptr<OneShot>> oneShots = m_oneShots;
    m_oneShots.clear();
    m_currentJsonDownloader = nullptr;
    // Raising the round turns every pending transfer, import or progress callback stale.
    ++m_round;
    if (m_timer)
        m_timer->stop();
    m_restoringRow.reset();
    const QList<Item> items = m_downloadList;
    m_downloadList.clear();
    m_downloadIdentifiers.clear();
    m_downloadItem.reset();
    m_restartedAfter416.reset();
    m_transfer = nullptr;
    m_currentIdentifier.clear();
    m_downloadDirectly = false;
    Settings::setImportState(false);
    const KXError cancelled =
        NetError::make(NetError::Cancelled, KXLocalizedString("The download was cancelled."));
    // Every queued item, the current head included, is reported as cancelled.
    for (const Item& item : items) {
        if (auto* observer = delegate())
            observer->downloadDidStopWithError(item->downloadIdentifier(), cancelled);
        NotificationCenter::defaultCenter().post(KXMaterialsNotification::DownloadError,
                                                 item->downloadIdentifier(), errorInfo(cancelled));
    }
    for (const auto& shot : oneShots)
        for (const FileCompletion& completion : std::as_const(shot->completions))
            if (completion)
                completion(QString(), cancelled);
}

// ---- hidden copies -----------------------------------------------------------------------------

bool KXDownloadManager::packageAlreadyDownloadedWith(const QString& identifier) {
    auto context = KXCoreDataController::mainContext();
    bool numeric = false;
    const qint64 itemId = identifier.toLongLong(&numeric);
    if (!context || !numeric)
        return false;
    KXError error;
    // A hidden copy is a package row with this numeric item id, hidden, and with package id 0. A
    // non-numeric identifier never matches.
    const auto rows = context->fetch(
        FetchRequest(KXPackage::entityName(), Predicate::equal(QStringLiteral("item_id"), itemId) &&
                                                  Predicate::equal(QStringLiteral("hide"), 1) &&
                                                  Predicate::equal(QStringLiteral("package_id"), 0)),
        &error);
    if (error.code != 0) {
        KXLog("check package hide fail %@", error);
        return false;
    }
    const auto row = rows.isEmpty() ? nullptr : managed_cast<KXPackage>(rows.first());
    if (!row)
        return false;
    // The current identifier becomes the row's item id written as a number.
    if (m_downloadDirectly) {
        m_currentIdentifier = QString::number(row->item_idValue());
        downloadDirectlyWith(row);
    } else {
        pretendRestartDownloadWith(row);
    }
    return true;
}

bool KXDownloadManager::packageAlreadyInLocalListWith(const QString& identifier) {
    auto context = KXCoreDataController::mainContext();
    bool numeric = false;
    const qint64 itemId = identifier.toLongLong(&numeric);
    if (!context || !numeric)
        return false;
    // This counts rows with the item id whether they are hidden or not.
    return context->count(FetchRequest(KXPackage::entityName(),
                                       Predicate::equal(QStringLiteral("item_id"), itemId))) > 0;
}

void KXDownloadManager::pretendRestartDownloadWith(const std::shared_ptr<KXPackage>& row) {
    m_currentIdentifier = QString::number(row->item_idValue());
    m_progress = 0;
    if (auto* observer = delegate())
        observer->willBeginDownload(m_currentIdentifier);
    NotificationCenter::defaultCenter().post(KXMaterialsNotification::StartDownload, m_currentIdentifier);
    m_restoringRow = row;
    m_restoreTicks = 0;
    if (!m_timer) {
        m_timer = new ClockTimer(this);
        connect(m_timer, &ClockTimer::timeout, this, &KXDownloadManager::onFakeDownloading);
    }
    // The simulated progress then runs for ten ticks before the copy is unhidden.
    m_timer->start(kRestoreTickMs, true);
}

void KXDownloadManager::onFakeDownloading() {
    // A cancel clears the row, which stops the ticks.
    if (!m_restoringRow) {
        m_timer->stop();
        return;
    }
    ++m_restoreTicks;
    // Each tick adds a tenth: tick 3 reports 0.3, and tick 10 reports 1.0 and restores the copy.
    m_progress = float(m_restoreTicks) / 10.0f;
    report(m_currentIdentifier, m_progress);
    if (m_restoreTicks >= 10) {
        m_timer->stop();
        const auto row = m_restoringRow;
        m_restoringRow.reset();
        downloadDirectlyWith(row);
    }
}

void KXDownloadManager::downloadDirectlyWith(const std::shared_ptr<KXPackage>& row) {
    row->setHideValue(0);
    KXError error;
    auto context = row->managedObjectContext();
    // The copy counts as downloaded only if the unhide is saved; otherwise the head fails with the
    // save error.
    if (!context || !context->save(&error)) {
        KXLog("pretend download fail %@", error);
        failHead(error);
        startWaitingHead();
        return;
    }
    const QString identifier = m_currentIdentifier;
    recordDownloaded(identifier);
    finishHead(identifier);
}

// ---- one-shot downloads ------------------------------------------------------------------------

void KXDownloadManager::downloadJsonWithJsonPath(const QString& path, const QString& destination,
                                                 const FileProgress& progress,
                                                 const FileCompletion& complete) {
    downloadDocument(DocumentKind::Comic, path, destination, progress, complete);
}

void KXDownloadManager::downloadCharacterJsonWithJsonPath(const QString& path, const QString& destination,
                                                          const FileProgress& progress,
                                                          const FileCompletion& complete) {
    downloadDocument(DocumentKind::Character, path, destination, progress, complete);
}

void KXDownloadManager::downloadBGImageWithBGImagePath(const QString& path, const QString& destination,
                                                       const FileProgress& progress,
                                                       const FileCompletion& complete) {
    downloadDocument(DocumentKind::Background, path, destination, progress, complete);
}

void KXDownloadManager::downloadDocument(DocumentKind kind, const QString& path, const QString& destination,
                                         const FileProgress& progress, const FileCompletion& complete) {
    // An empty path is answered with a kind-specific "not found" error and nothing is fetched.
    if (path.isEmpty()) {
        const char* text = kind == DocumentKind::Comic       ? "Comic not found."
                           : kind == DocumentKind::Character ? "Character not found."
                                                             : "bg not found.";
        if (complete)
            complete(QString(),
                     KXError(KXServerDefaults::productionUserFiles(), kMissingPath, KXLocalizedString(text)));
        return;
    }
    // A document's path names the file below the user file base; a background is named by its last
    // component alone (documents keep its whole address).
    const QString name = KXDocumentValues::lastComponent(path);
    // A background needs only a safe last component, while comic and character paths must be safe
    // relative paths throughout.
    const bool acceptable = kind == DocumentKind::Background ? KXDocumentValues::isSafeName(name)
                                                             : KXDocumentValues::isSafeRelativePath(path);
    if (!acceptable) {
        KXLog("KXDownloadManager refused the path %@", path);
        if (complete)
            complete(QString(), KXError(kErrorDomain, PathRefused,
                                        KXLocalizedString("The file's path is not allowed.")));
        return;
    }
    const QString base = JSServerBases::qiniuServer();
    QString url;
    QString folder = destination;
    if (kind == DocumentKind::Background) {
        // For example, the document path "a/b/c.json" is fetched from the user file base plus
        // "a/b/c.json" and saved as c.json in the comic or character folder. A background is
        // fetched from "app/comics/bgs/" plus its name and saved in the user background folder
        // unless a destination is given.
        url = base + QStringLiteral("app/comics/bgs/") + KXDocumentValues::addressPath(name);
        KXLog("KXDownloadManager downloadBGImageWithBGImagePath %@", url);
        if (folder.isEmpty())
            folder = Settings::getUserBGDirectory();
    } else {
        url = base + KXDocumentValues::addressPath(path);
        KXLog("KXDownloadManager downloadJsonWithJsonPath %@", url);
        if (folder.isEmpty())
            folder = kind == DocumentKind::Comic ? Settings::getComicJsonsDirectory()
                                                 : Settings::getCharacterJsonsDirectory();
    }
    const QString local = QDir(folder).filePath(name);
    if (QFileInfo(local).isFile()) {
        // Downloaded once, never fetched again by this request.
        if (complete)
            complete(local, std::nullopt);
        return;
    }
    // Comics and characters are tracked as documents, so cancelCurrentJsonDownload can reach them;
    // backgrounds are not.
    startOneShot(QUrl(url), folder, local, kind != DocumentKind::Background, progress, complete);
}

void KXDownloadManager::downloadFileWithUrl(const QString& url, const QString& destinationPath,
                                            const FileProgress& progress, const FileCompletion& complete) {
    // An existing file is returned at once. Any other destination is treated as a folder, and the
    // file takes the URL's decoded last segment, so ".../x%20y.png" is saved as "x y.png".
    if (!destinationPath.isEmpty() && QFileInfo(destinationPath).isFile()) {
        if (complete)
            complete(destinationPath, std::nullopt);
        return;
    }
    const QString folder = destinationPath.isEmpty() ? client().defaultFolder() : destinationPath;
    const QUrl address(url);
    startOneShot(address, folder, QDir(folder).filePath(address.fileName(QUrl::FullyDecoded)), false,
                 progress, complete);
}

void KXDownloadManager::startOneShot(const QUrl& url, const QString& folder, const QString& localPath,
                                     bool isDocument, const FileProgress& progress,
                                     const FileCompletion& complete) {
    // A second request for the same file waits for the transfer already under way.
    for (const auto& running : std::as_const(m_oneShots)) {
        // Requests are matched by local path while the task object is alive; the joining request's
        // callbacks are added to the running transfer.
        if (running->localPath == localPath && running->task) {
            running->progresses.append(progress);
            running->completions.append(complete);
            if (isDocument)
                m_currentJsonDownloader = running->task;
            return;
        }
    }
    auto shot = std::make_shared<OneShot>();
    shot->localPath = localPath;
    shot->document = isDocument;
    shot->progresses.append(progress);
    shot->completions.append(complete);
    std::weak_ptr<OneShot> weak = shot;
    const auto end = [this, weak](const QString& path, std::optional<KXError> error) {
        // The entry is looked up through the weak pointer, so an entry already dropped by a cancel
        // calls nobody.
        const auto ended = weak.lock();
        if (!ended)
            return;
        m_oneShots.removeAll(ended);
        if (ended->document)
            m_currentJsonDownloader = nullptr;
        for (const FileCompletion& completion : std::as_const(ended->completions))
            if (completion)
                completion(path, error);
        // The queue may have been waiting for this transfer to end, since startWaitingHead holds
        // back while the client is busy.
        startWaitingHead();
    };
    DownloadCallbacks callbacks;
    callbacks.progress = [weak](const DownloadProgress& p) {
        if (const auto running = weak.lock())
            for (const FileProgress& report : std::as_const(running->progresses))
                if (report)
                    report(p.received, p.expected, p.remainingSeconds, p.fraction);
    };
    callbacks.failed = [end](const KXError& error) { end(QString(), error); };
    callbacks.finished = [end](const QString& path) { end(path, std::nullopt); };
    // The entry is listed before the transfer starts, so that whatever callback arrives can find
    // it.
    m_oneShots.append(shot);
    shot->task = client().start(url, folder, std::move(callbacks), QFileInfo(localPath).fileName());
    if (isDocument)
        m_currentJsonDownloader = shot->task;
}

void KXDownloadManager::cancelCurrentJsonDownload() {
    DownloadTask* task = m_currentJsonDownloader;
    if (!task)
        return;
    // The entry is dropped before its task is cancelled; its waiting completions are not called
    // here.
    m_oneShots.removeIf([task](const std::shared_ptr<OneShot>& shot) { return shot->task == task; });
    m_currentJsonDownloader = nullptr;
    task->cancel();
    startWaitingHead();
}
