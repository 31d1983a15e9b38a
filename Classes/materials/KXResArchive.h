#pragma once
// The road of one resource package archive into the library: the one import queue, the
// unpacking into a fresh folder of its own, the table import and the copy of the images.
//
// Archives come from outside (downloads) as well as from the app resources, so unpacking
// refuses absolute names, ".." and links, and writes nothing when it refuses. Every import
// unpacks into a new empty folder under Documents/temp and removes it afterwards, so no import
// ever reads what an earlier one left behind.
//
// An import is all or nothing: the images are checked (each must decode as a picture) and copied
// into a staging folder beside the library first, moved into place just before the tables are
// saved, and taken out again when the save fails, so a failure leaves the store and the resource
// folder as they were.
#include "core/KXError.h"
#include "store/StoreCoordinator.h"

#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

class KXResArchive {
  public:
    using ProgressBlock = std::function<void(qint32)>;
    static inline const QString kErrorDomain = QStringLiteral("KXResArchive");
    enum ErrorCode { ArchiveMissing = 1, ImportFailed = 2, CopyFailed = 3, NotAPicture = 4 };

    KXResArchive() = delete;

    // Runs imports one at a time in the order they were queued, on a worker thread of their own.
    static void enqueue(std::function<void()> task);
    // Blocks until every queued import has run (tests; the app before it quits).
    static void waitForQueue();

    // A new empty folder under Documents/temp for one archive.
    static QString makeStagingFolder();
    // Unpacks the archive into the folder, which must be missing or empty. Nothing is written
    // when an entry is unsafe or the archive is damaged; the error says why.
    static std::optional<KXError> unzip(const QString& archivePath, const QString& folder);
    // Copies the "png" and "jpg" files below source to the same relative paths below destination;
    // a file already there stays as it is; every other entry becomes a folder. With a block, reports
    // 60 + (30 × i) / n before entry i of n. Nothing changes below destination when it fails: an
    // image that does not decode, a place taken by something that is not an image file, or a copy
    // that fails (a full disk) is an error.
    static std::optional<KXError> mergeResources(const QString& source, const QString& destination,
                                                 const ProgressBlock& block);

    // The progress values of one archive's road.
    struct Plan {
        qint32 unpacked = 50;    // reported after unpacking
        qint32 tablesBegin = 50; // the table import's begin and end
        qint32 tablesEnd = 59;
        std::optional<qint32> tablesDone = 60; // reported after the tables, if given
        bool imageProgress = true;             // 60 + (30 × i) / n while the images are copied
        qint32 done = 90;                      // the last value, reported only on success
    };
    // Imports one archive synchronously on the calling thread (the import queue): unpack into a
    // fresh folder, read its tables in a new background context of the coordinator, stage its
    // images, move them into Documents/app/resources, save the tables, remove the folders. On any
    // failure neither the store nor the resource folder changes, `done` is never reported, and the
    // error says why.
    static std::optional<KXError> importArchive(const QString& archivePath,
                                                const StoreCoordinatorPtr& coordinator, const Plan& plan,
                                                const ProgressBlock& block,
                                                const std::optional<QVariantMap>& relatedItem);
};
