/*
 * Looks up material pictures by relative path, trying the resources folder, then the resources
 * cache, and fetching from the public file base only when neither gives a picture. Each path
 * becomes a candidate file under each folder, and a path that fails the checks gives an empty
 * candidate, which counts as refused. Fetched bytes are written into the cache candidate before
 * the completion sees success. The batch form shares one reference-counted gathering record among
 * its fetch callbacks; the last callback to end, or a main-thread call when nothing was fetched,
 * delivers the result.
 */
#include "materials/KXResDownloadManager.h"

#include "core/Dispatch.h"
#include "core/FileUtil.h"
#include "core/KXLog.h"
#include "document/KXDocumentValues.h"
#include "foundation/KXUtil.h"
#include "foundation/Settings.h"
#include "net/ImageCache.h"
#include "net/ImageDownloader.h"
#include "store/JSServerBases.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <memory>

namespace {

// Empty when the path fails the safe-path check or when joining it to the folder lands outside the
// folder.
QString candidateIn(const QString& folder, const QString& path) {
    if (!KXDocumentValues::isSafeRelativePath(path))
        return QString();
    const QString candidate = QDir(folder).filePath(path);
    return FileUtil::isInside(folder, candidate) ? candidate : QString();
}

// A picture read from a local file; null when there is no file or it is not a picture.
QImage localPicture(const QString& file) {
    // The isFile check also turns a folder at that path into a null picture.
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return {};
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    // Bytes that do not decode give a null image, so a damaged installed file lets the caller fall
    // through to the cache.
    return ImageCache::decode(in.readAll());
}

// Keeps fetched bytes in the cache unchanged; false when they cannot be written.
bool keepInResourceCache(const QString& target, const QByteArray& bytes) {
    // Creates the parent folder first, then writes atomically; an empty target is false without
    // touching the disk.
    return !target.isEmpty() && FileUtil::makePath(QFileInfo(target).absolutePath()) &&
           FileUtil::writeAtomically(target, bytes);
}

KXError resourceWriteError(const QString& path) {
    return KXError(KXResDownloadManager::kErrorDomain, KXResDownloadManager::WriteFailed,
                   QStringLiteral("The picture %1 could not be kept.").arg(path));
}

} // namespace

QString KXResDownloadManager::resourcesCandidate(const QString& path) {
    return candidateIn(Settings::getResourcesDirectory(), path);
}

QString KXResDownloadManager::cacheCandidate(const QString& path) {
    return candidateIn(Settings::getResourcesCacheDirectory(), path);
}

QUrl KXResDownloadManager::remoteURL(const QString& path) {
    return QUrl(KXUtil::makeURL(KXDocumentValues::addressPath(path), JSServerBases::qiniuPubilc()));
}

KXError KXResDownloadManager::refusedPath(const QString& path) {
    KXLog("KXResDownloadManager refused the path %@", path);
    return KXError(kErrorDomain, PathRefused, QStringLiteral("The picture's path is not allowed."));
}

QImage KXResDownloadManager::getImageByPath(const QString& path) {
    // The installed file wins when both exist; a refused path yields empty candidates and so a
    // null picture.
    const QImage installed = localPicture(resourcesCandidate(path));
    return installed.isNull() ? localPicture(cacheCandidate(path)) : installed;
}

// Checks only that a file exists, without decoding, so it can name a file that getImageByPath
// would reject.
QString KXResDownloadManager::getExsitImageFullPathBy(const QString& path) {
    for (const QString& candidate : {resourcesCandidate(path), cacheCandidate(path)})
        if (!candidate.isEmpty() && QFileInfo(candidate).isFile())
            return candidate;
    return QString();
}

void KXResDownloadManager::getImageByPath(const QString& path, const ImageCompletion& completion) {
    // An empty cache candidate is taken as a refused path, before any local lookup.
    const QString cached = cacheCandidate(path);
    if (cached.isEmpty()) {
        if (completion)
            completion({}, refusedPath(path));
        return;
    }
    const QImage local = getImageByPath(path);
    if (!local.isNull()) {
        if (completion)
            completion(local, std::nullopt);
        return;
    }
    // The result is ignored here because keepInResourceCache creates the folder again and reports
    // the failure.
    FileUtil::makePath(QFileInfo(cached).absolutePath()); // a failure shows when the file is written
    ImageDownloader::shared().fetchData(
        remoteURL(path), [completion, cached, path](const QImage& image, const QByteArray& bytes,
                                                    std::optional<KXError> error) {
            // A download counts only when its bytes were kept, so a failed write yields a null
            // image with the write error.
            if (!error && !keepInResourceCache(cached, bytes))
                error = resourceWriteError(path);
            if (completion)
                completion(error ? QImage() : image, error);
        });
}

void KXResDownloadManager::getImagesByPathArray(const QStringList& paths,
                                                const ImagesCompletion& completion) {
    // wanted counts distinct non-empty paths; pending counts fetches not yet ended.
    struct Gathering {
        QHash<QString, QImage> images;
        QList<KXError> errors;
        int wanted = 0;
        int pending = 0;
        ImagesCompletion completion;
        void finish() {
            // Every fetch has ended: whole, or the first error.
            if (!completion)
                return;
            // Success needs a picture for every distinct path: with three paths and one refused,
            // two images are not three, so no images and the first recorded error are returned.
            if (images.size() == wanted)
                completion(images, std::nullopt);
            else
                completion(std::nullopt, errors.isEmpty() ? std::optional<KXError>() : errors.first());
        }
    };
    auto gathering = std::make_shared<Gathering>();
    gathering->completion = completion;
    QSet<QString> seen;
    for (const QString& path : paths) {
        if (path.isEmpty() || seen.contains(path))
            continue;
        seen.insert(path);
        ++gathering->wanted;
        const QString cached = cacheCandidate(path);
        if (cached.isEmpty()) {
            gathering->errors.append(refusedPath(path));
            continue;
        }
        const QImage local = getImageByPath(path);
        if (!local.isNull()) {
            gathering->images.insert(path, local);
            continue;
        }
        // Unlike the single lookup, a folder that cannot be made is recorded as an error and no
        // fetch starts.
        if (!FileUtil::makePath(QFileInfo(cached).absolutePath())) {
            gathering->errors.append(resourceWriteError(path));
            continue;
        }
        // Counted before the fetch starts, as the check after the loop depends on it.
        ++gathering->pending;
        ImageDownloader::shared().fetchData(
            remoteURL(path), [gathering, cached, path](const QImage& image, const QByteArray& bytes,
                                                       std::optional<KXError> error) {
                if (!error && !keepInResourceCache(cached, bytes))
                    error = resourceWriteError(path);
                if (error)
                    gathering->errors.append(*error);
                else
                    gathering->images.insert(path, image);
                if (--gathering->pending == 0)
                    gathering->finish();
            });
    }
    // When no fetch was started (all local, refused or skipped, or an empty list), finish is
    // posted to the main thread so the completion still runs exactly once; an empty list gives an
    // empty hash and no error.
    if (gathering->pending == 0)
        Dispatch::main([gathering]() { gathering->finish(); });
}
