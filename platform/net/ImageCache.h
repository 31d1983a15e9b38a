#pragma once
// The app's image cache: a memory cache (QCache weighed by bytes) in front of a disk cache under
// Library/Caches/images (file name = MD5 of the key, written atomically, stored as PNG so rounded copies
// keep their transparency). Thread-safe: rounded copies are stored from background queues.
//
// Decoding goes through decode(): a corrupt file or one whose header claims more than maxDimension()
// pixels on a side gives an error and no image, never a crash or a huge allocation.
#include "core/KXError.h"

#include <QCache>
#include <QImage>
#include <QMutex>
#include <QString>
#include <optional>

class ImageCache {
  public:
    static ImageCache& shared();
    // A cache with its own disk folder (tests); empty = <caches>/images of the current home.
    explicit ImageCache(QString diskFolder = {}, qint64 memoryLimitBytes = 64LL * 1024 * 1024);

    QImage imageFromMemory(const QString& key) const;
    // Memory first, then disk; a disk hit is kept in memory for the next lookup. Null when absent.
    QImage imageFromDisk(const QString& key);
    bool diskImageExists(const QString& key) const;
    void store(const QImage& image, const QString& key, bool toDisk = true);
    void remove(const QString& key, bool fromDisk = true);
    void clearMemory();
    void clearDisk();

    QString diskFolder() const;
    QString diskPathForKey(const QString& key) const;

    // Safe decoding of downloaded or stored bytes.
    static QImage decode(const QByteArray& data, std::optional<KXError>* error = nullptr);
    static int maxDimension();
    static void setMaxDimension(int pixels); // default 8192
    static inline const QString kErrorDomain = QStringLiteral("TesselImageErrorDomain");
    enum ErrorCode { CorruptImage = 1, ImageTooLarge = 2 };

  private:
    static qint64 costOf(const QImage& image);

    mutable QMutex m_mutex;
    QCache<QString, QImage> m_memory;
    QString m_diskFolder;
};
