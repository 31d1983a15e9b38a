#pragma once
// Finds a material picture by its resource path (a path relative to the resources folder, such as an
// atom's file name): in the resources folder (installed by a package import), then in the resources
// cache (fetched before), else on the public file base, whose bytes it keeps in the cache unchanged
// so the next lookup finds them locally.
//
// Paths come from server replies and documents: only a relative path of safe components is looked up
// (no "..", no absolute path, no address), and the file must stay inside its folder. A refused path
// and a fetched file that cannot be written count as failed fetches.
#include "core/KXError.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

class KXResDownloadManager {
  public:
    using ImageCompletion = std::function<void(const QImage& image, std::optional<KXError> error)>;
    using ImagesCompletion =
        std::function<void(std::optional<QHash<QString, QImage>> images, std::optional<KXError> error)>;

    static inline const QString kErrorDomain = QStringLiteral("KXResDownloadManager");
    enum ErrorCode { PathRefused = 1, WriteFailed = 2 };

    KXResDownloadManager() = delete;

    // The picture from the resources folder, else from the cache; null otherwise. Never fetches.
    static QImage getImageByPath(const QString& path);
    // The full path of the resources-folder file, else of the cache file (files only, not folders);
    // empty when neither exists.
    static QString getExsitImageFullPathBy(const QString& path);
    // The picture, fetched when it is not local. The completion runs once: at once (on the calling
    // thread) for a local picture or a refused path, else on the main thread after the fetch.
    static void getImageByPath(const QString& path, const ImageCompletion& completion);
    // Several pictures, fetched in parallel where needed; the completion runs once, on the main thread:
    // every picture by its path, or no pictures and the first error. Empty paths are skipped and a
    // repeated path is looked up once.
    static void getImagesByPathArray(const QStringList& paths, const ImagesCompletion& completion);

    // Where a path's picture is looked for; empty for a refused path.
    static QString resourcesCandidate(const QString& path);
    static QString cacheCandidate(const QString& path);
    // The public file base followed directly by the path (each segment percent-encoded).
    static QUrl remoteURL(const QString& path);
    static KXError refusedPath(const QString& path);
};
