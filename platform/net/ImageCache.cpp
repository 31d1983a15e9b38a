/*
 * Keeps decoded images in a memory cache weighed in kilobytes and, when asked, as PNG files on
 * disk named by the MD5 of the key. Every memory-cache access goes through one mutex, while disk
 * reads, encoding and writes run outside it. imageFromDisk checks memory, then reads and decodes
 * the file and copies a hit into memory. store fills memory first and only then encodes and writes
 * the disk copy. decode is the path from bytes to an image here, and it rejects data whose header
 * exceeds the process-wide side limit before any pixels are read.
 */
#include "net/ImageCache.h"

#include "core/AppPaths.h"
#include "core/Digest.h"
#include "core/FileUtil.h"
#include "core/ImageRead.h"
#include "core/KXLog.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QMutexLocker>
#include <atomic>

namespace {
// Process-wide, shared by every cache instance and by the static decode(). It is atomic because
// decode() runs on background threads while the setter may run on another thread.
std::atomic<int> g_maxDimension{8192};
}

// Function-local static, built on first call with the default folder and memory limit.
ImageCache& ImageCache::shared() {
    static ImageCache cache;
    return cache;
}

ImageCache::ImageCache(QString diskFolder, qint64 memoryLimitBytes) : m_diskFolder(std::move(diskFolder)) {
    // QCache counts cost in an int-sized unit: kilobytes.
    m_memory.setMaxCost(std::max<qint64>(1, memoryLimitBytes / 1024));
}

// Kilobytes, rounded down, at least 1. A 100 × 100 image at 4 bytes a pixel is 40,000 bytes and
// costs 39; an image under 1 KB still costs 1.
qint64 ImageCache::costOf(const QImage& image) {
    return std::max<qint64>(1, image.sizeInBytes() / 1024);
}

QString ImageCache::diskFolder() const {
    // Follows the current home, so that tests which switch homes get their own folder.
    return m_diskFolder.isEmpty() ? AppPaths::caches() + QStringLiteral("/images") : m_diskFolder;
}

// The MD5 hex digest of the UTF-8 key gives a file name of fixed length, whatever characters or
// length the key has.
QString ImageCache::diskPathForKey(const QString& key) const {
    return diskFolder() + QLatin1Char('/') + Digest::md5Hex(key.toUtf8());
}

// Returns a copy of the cached image; QCache::object also marks the entry as recently used.
QImage ImageCache::imageFromMemory(const QString& key) const {
    QMutexLocker lock(&m_mutex);
    const QImage* image = m_memory.object(key);
    return image ? *image : QImage();
}

QImage ImageCache::imageFromDisk(const QString& key) {
    QImage image = imageFromMemory(key);
    if (!image.isNull())
        return image;
    // A missing file, an unreadable file and an empty file are all plain misses.
    bool ok = false;
    const QByteArray data = FileUtil::readAll(diskPathForKey(key), &ok);
    if (!ok || data.isEmpty())
        return {};
    std::optional<KXError> error;
    image = decode(data, &error);
    if (image.isNull()) {
        // A damaged cache file is only a miss; remove it so that the next download replaces it.
        QFile::remove(diskPathForKey(key));
        return {};
    }
    // The lock covers only the insert. Two threads missing the same key may both decode it, and
    // the later insert replaces the earlier one.
    QMutexLocker lock(&m_mutex);
    // QCache owns the new copy; an image whose cost alone exceeds the whole limit is not kept.
    m_memory.insert(key, new QImage(image), costOf(image));
    return image;
}

bool ImageCache::diskImageExists(const QString& key) const {
    return QFile::exists(diskPathForKey(key));
}

void ImageCache::store(const QImage& image, const QString& key, bool toDisk) {
    // A null image or an empty key stores nothing in either tier.
    if (image.isNull() || key.isEmpty())
        return;
    {
        QMutexLocker lock(&m_mutex);
        m_memory.insert(key, new QImage(image), costOf(image));
    }
    if (!toDisk)
        return;
    // Encoding happens after the lock is released, so other threads' lookups do not wait on a PNG
    // encode. A failure is only logged, and the memory copy stays.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        KXLog("ImageCache cannot encode %@", key);
        return;
    }
    // The folder is created on demand, so writes keep working after clearDisk() has removed it.
    if (!FileUtil::makePath(diskFolder()) || !FileUtil::writeAtomically(diskPathForKey(key), png))
        KXLog("ImageCache cannot write %@", key);
}

void ImageCache::remove(const QString& key, bool fromDisk) {
    {
        QMutexLocker lock(&m_mutex);
        m_memory.remove(key);
    }
    if (fromDisk)
        QFile::remove(diskPathForKey(key));
}

void ImageCache::clearMemory() {
    QMutexLocker lock(&m_mutex);
    m_memory.clear();
}

void ImageCache::clearDisk() {
    // Removes the whole folder; memory entries stay until clearMemory().
    QDir(diskFolder()).removeRecursively();
}

int ImageCache::maxDimension() {
    return g_maxDimension.load();
}

void ImageCache::setMaxDimension(int pixels) {
    // Zero or negative values are clamped to 1.
    g_maxDimension.store(std::max(1, pixels));
}

QImage ImageCache::decode(const QByteArray& data, std::optional<KXError>* error) {
    // Sets the error only when the caller passed somewhere to put it; every failure returns a null
    // image.
    auto fail = [error](int code, const QString& text) {
        if (error)
            *error = KXError(kErrorDomain, code, text);
        return QImage();
    };
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // By its first bytes: the downloaded name says nothing, and probing loads every image plugin.
    reader.setDecideFormatFromContent(true);
    ImageRead::chooseFormat(reader);
    if (!reader.canRead())
        return fail(CorruptImage, QStringLiteral("The data is not an image."));
    const QSize size = reader.size(); // from the header only
    const int limit = maxDimension();
    // An unreadable or zero-sized header counts as corrupt. A header over the limit on either side
    // gives ImageTooLarge; for example, 8193 × 10 fails with the default 8192.
    if (!size.isValid() || size.isEmpty())
        return fail(CorruptImage, QStringLiteral("The image header cannot be read."));
    if (size.width() > limit || size.height() > limit)
        return fail(ImageTooLarge, QStringLiteral("The image is too large."));
    // Also bounds what the decoder may allocate (4 bytes a pixel), whatever the header said.
    reader.setAllocationLimit(int(std::min<qint64>(INT_MAX, qint64(limit) * limit * 4 / (1024 * 1024) + 1)));
    QImage image = reader.read();
    if (image.isNull())
        return fail(CorruptImage, reader.errorString());
    // On success, any error left in the same optional by an earlier call is cleared.
    if (error)
        error->reset();
    return image;
}
