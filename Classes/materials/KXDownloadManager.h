#pragma once
// KXDownloadManager: the material library's download service, on the main thread.
//
// The package queue: material package archives are taken one at a time, transferred by the shared
// file-download client into the temporary folder (named after the item's download identifier, resumed
// from a partial file of the same address), imported through KXResArchive (tables into the store,
// pictures into the resources folder), reported to the server and recorded in the signed-in user's
// downloaded list. A package whose rows are still in the store but hidden is restored without a
// transfer. Progress runs 0…0.5 over the transfer, 0.5…0.9 over the import and ends at 1.0; screens
// follow the four notifications of KXMaterialsNotification (object: the download identifier).
//
// A failure of any step (refused network, transfer, import) posts "DownloadErrorNotification", drops
// the item and takes the next one; a failed import is reported to nobody and recorded nowhere. HTTP 416
// restarts an item once from its beginning, then fails it. The queue lives in memory only.
//
// One-shot downloads: comic and character documents and photo backgrounds from the user file base,
// answered from the disk when the file is there already. Paths from server data and documents must be
// relative paths of safe components; another path fails the request without any transfer.
#include "core/KXError.h"
#include "net/DownloadTask.h"
#include "store/KXDownloadItem.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class ClockTimer;
class DownloadClient;
class KXPackage;

// Optional observer of the queue; screens use the notifications.
class KXDownloadManagerDelegate {
  public:
    virtual ~KXDownloadManagerDelegate() = default;
    virtual void willBeginDownload(const QString& /*identifier*/) {}
    virtual void downloadWithProgress(const QString& /*identifier*/, float /*progress*/) {}
    virtual void downloadDidFinishWithSuccess(const QString& /*identifier*/, bool /*success*/) {}
    virtual void downloadDidStopWithError(const QString& /*identifier*/, const KXError& /*error*/) {}
};

class KXDownloadManager : public QObject {
    Q_OBJECT
  public:
    using Item = std::shared_ptr<KXDownloadItem>;
    // (path, error): the file's full local path, or an error.
    using FileCompletion = std::function<void(const QString& path, std::optional<KXError> error)>;
    using FileProgress =
        std::function<void(quint64 received, quint64 expected, qint64 remainingSeconds, float fraction)>;

    static inline const QString kErrorDomain = QStringLiteral("KXDownloadManager");
    enum ErrorCode { PathRefused = 1, ItemRefused = 2 };
    static constexpr int kNetworkNotAllowed = 901; // domain: the API base
    static constexpr int kMissingPath = 404;       // domain: the built-in user file base
    static constexpr int kRestoreTickMs = 150;     // the simulated transfer of a hidden copy

    static KXDownloadManager& sharedInstance();

    // ---- the package queue ----
    // Queues the item; it starts at once when nothing is in progress and the client is idle.
    void addToDownloadList(const Item& item);
    // Queues every item in direct mode (a hidden copy is restored at once); an empty list does nothing.
    void autoDownloadWithList(const QList<Item>& items);
    // Queued or in progress.
    bool isInDownloadList(const QString& identifier) const;
    // Downloads on any network when the user allows it, else only over Wi-Fi.
    static bool allowDownloading();
    // Takes the head of the queue; true when it went into a transfer or a restore.
    bool startDownload();
    bool hasOperations() const;
    // Stops every transfer of the client, fails every queued item (the one in progress too) with a
    // cancel error, and leaves the queue idle ("KeyImportState" 0). An import that already runs
    // completes in the store, but the queue no longer reports or records it.
    void cancelAllDownloads();
    // The hidden-copy check of the head: restores a hidden row of the identifier (simulated, or at
    // once in direct mode) and answers true; false when there is none.
    bool packageAlreadyDownloadedWith(const QString& identifier);
    // Whether a package row of the main context has the identifier as its item id.
    static bool packageAlreadyInLocalListWith(const QString& identifier);

    float progress() const { return m_progress; }
    QString currentDownloadIdentifier() const { return m_currentIdentifier; }
    bool downloadDirectly() const { return m_downloadDirectly; }
    QList<Item> downloadList() const { return m_downloadList; }
    // The folder archives are transferred into (the temporary folder unless set).
    QString defaultDownloadPath() const;
    void setDefaultDownloadPath(const QString& folder);
    // A QObject implementing KXDownloadManagerDelegate, held weakly.
    void setDelegate(QObject* delegate) { m_delegate = delegate; }

    // ---- one-shot downloads (documents and photo backgrounds) ----
    // The path is relative to the user file base; the file lands in the destination folder (the
    // default one when empty) under the path's last component. A file already there answers at once.
    void downloadJsonWithJsonPath(const QString& path, const QString& destination,
                                  const FileProgress& progress, const FileCompletion& complete);
    void downloadCharacterJsonWithJsonPath(const QString& path, const QString& destination,
                                           const FileProgress& progress, const FileCompletion& complete);
    void downloadBGImageWithBGImagePath(const QString& path, const QString& destination,
                                        const FileProgress& progress, const FileCompletion& complete);
    // Any address into the destination folder; a destination that is an existing file answers at once.
    void downloadFileWithUrl(const QString& url, const QString& destinationPath, const FileProgress& progress,
                             const FileCompletion& complete);
    // Cancels the latest document transfer and deletes its partial file; its completion is not called.
    void cancelCurrentJsonDownload();
    DownloadTask* currentJsonDownloader() const { return m_currentJsonDownloader; }

    // The archive's address: an item's relative location is taken below the public file base.
    static QUrl archiveURL(const Item& item);

  private:
    explicit KXDownloadManager(QObject* parent = nullptr);
    struct OneShot;
    enum class DocumentKind { Comic, Character, Background };

    DownloadClient& client() const;
    KXDownloadManagerDelegate* delegate() const;
    void report(const QString& identifier, float progress);
    // Drops the head with the error (delegate, notification) and clears the item in progress.
    void failHead(const KXError& error);
    void removeHead();
    // The head is done: it leaves the queue, the delegate and "DownloadFinish" hear of it, the next starts.
    void finishHead(const QString& identifier);
    void beginTransfer(const Item& item);
    void onTransferFailed(const KXError& error);
    void onTransferFinished(const QString& path);
    void importArchive(const QString& path);
    void finishDownloadWithPath(const QString& path);
    void updatePackageDownloadStatus();
    void pretendRestartDownloadWith(const std::shared_ptr<KXPackage>& row);
    void onFakeDownloading();
    void downloadDirectlyWith(const std::shared_ptr<KXPackage>& row);
    void recordDownloaded(const QString& identifier);
    static void removeFileAtPath(const QString& path);
    void downloadDocument(DocumentKind kind, const QString& path, const QString& destination,
                          const FileProgress& progress, const FileCompletion& complete);
    void startOneShot(const QUrl& url, const QString& folder, const QString& localPath, bool isDocument,
                      const FileProgress& progress, const FileCompletion& complete);
    void startWaitingHead();

    bool m_downloadDirectly = false;
    float m_progress = 0;
    QString m_defaultDownloadPath;
    QPointer<QObject> m_delegate;
    QString m_currentIdentifier;
    QPointer<DownloadTask> m_currentJsonDownloader;
    QList<Item> m_downloadList;
    QSet<QString> m_downloadIdentifiers;
    Item m_downloadItem;
    QPointer<DownloadTask> m_transfer;         // the head's transfer
    Item m_restartedAfter416;                  // the head already restarted once after a 416
    quint64 m_round = 0;                       // bumped whenever the item in progress is given up
    ClockTimer* m_timer = nullptr;             // the simulated transfer of a hidden copy
    std::shared_ptr<KXPackage> m_restoringRow; // its row
    int m_restoreTicks = 0;
    QList<std::shared_ptr<OneShot>> m_oneShots;
};
