/*
 * Lists, extracts and creates zip archives through minizip's unzip and zip interfaces. Extraction
 * first reads the whole central directory, and refuses the archive before writing anything if any
 * entry has an unsafe name, is a link, is encrypted or breaks the declared size limits. It then
 * walks the entries again in the same order, inflating each into a new or empty destination and
 * checking sizes again against the bytes actually produced. Any failure while writing removes the
 * destination folder. Creation collects regular files and folders, sorts their relative names,
 * writes a temporary .part archive and renames it over the target.
 */
#include "core/ZipArchive.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>

namespace {

// Host values compared with the high byte of an entry's version-made-by field.
constexpr unsigned long kUnixHost = 3;
constexpr unsigned long kMacHost = 19;
// File-type bits of a Unix st_mode, which archives keep in the high 16 bits of the external
// attributes.
constexpr unsigned kTypeMask = 0170000;
constexpr unsigned kTypeLink = 0120000;
constexpr unsigned kTypeDir = 0040000;
// Bits of the general-purpose flag read from each entry and set when writing.
constexpr unsigned long kFlagEncrypted = 0x1;
constexpr unsigned long kFlagUtf8 = 0x800;
// Copy buffer size used both for inflating and for deflating.
constexpr int kChunk = 64 * 1024;

KXError zipError(ZipArchive::ErrorCode code, const QString& text) {
    return KXError(ZipArchive::kErrorDomain, code, text);
}

// Lets a unique_ptr own an unzip handle and close it on every return path.
struct UnzCloser {
    void operator()(void* handle) const {
        if (handle)
            unzClose(handle);
    }
};
using UnzHandle = std::unique_ptr<void, UnzCloser>;

// With the flag set, the name is taken as UTF-8 without checks. Otherwise UTF-8 is tried, and
// Latin-1 is used when decoding produced a replacement character.
QString decodeName(const QByteArray& raw, unsigned long flag) {
    if (flag & kFlagUtf8)
        return QString::fromUtf8(raw);
    // Without the UTF-8 flag most tools still write UTF-8; take it when it decodes cleanly.
    const QString utf8 = QString::fromUtf8(raw);
    if (!utf8.contains(QChar::ReplacementCharacter))
        return utf8;
    return QString::fromLatin1(raw);
}

// Reads the current entry's header; false on a damaged directory.
bool readCurrent(void* zip, ZipEntry* entry, bool* nameHasNul) {
    // Called twice: first to learn the name length, then to fill a buffer of exactly that size.
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    // The buffer holds exactly size_filename bytes with no terminator, so any NUL found inside is
    // part of the stored name and is reported to the caller.
    QByteArray raw(int(info.size_filename), '\0');
    if (unzGetCurrentFileInfo64(zip, &info, raw.data(), uLong(raw.size()), nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    *nameHasNul = raw.contains('\0');
    entry->name = decodeName(raw, info.flag);
    // Sizes above the qint64 maximum are clamped to it.
    entry->size =
        qint64(std::min<ZPOS64_T>(info.uncompressed_size, ZPOS64_T(std::numeric_limits<qint64>::max())));
    entry->compressedSize =
        qint64(std::min<ZPOS64_T>(info.compressed_size, ZPOS64_T(std::numeric_limits<qint64>::max())));
    entry->isEncrypted = (info.flag & kFlagEncrypted) != 0;
    const unsigned long host = (info.version >> 8) & 0xff;
    // The Unix mode is the high 16 bits of the external attributes, whatever the host.
    const unsigned mode = unsigned(info.external_fa >> 16) & 0xffff;
    // Unix-made archives keep st_mode in the high half; others rarely set it, but a link mode
    // there is refused whatever the host claims.
    entry->isSymlink = (mode & kTypeMask) == kTypeLink;
    // An entry counts as a folder when any one of three signs holds: a trailing slash, a Unix or
    // Mac host with a directory mode, or the low directory attribute bit under any host.
    entry->isDirectory = entry->name.endsWith(QLatin1Char('/')) ||
                         ((host == kUnixHost || host == kMacHost) && (mode & kTypeMask) == kTypeDir) ||
                         (info.external_fa & 0x10); // MS-DOS directory attribute
    return true;
}

// Walks the central directory in archive order, and fills nulNames index by index alongside the
// list when nulNames is given. On any error it sets *error and returns an empty list, so callers
// never get a partial directory. A maxEntries of 0 means no limit. Otherwise the declared count is
// checked first, and the real count is checked again while walking, so an archive that declares
// fewer entries than it holds is still stopped.
QList<ZipEntry> readEntries(void* zip, std::optional<KXError>* error, QList<bool>* nulNames, int maxEntries) {
    QList<ZipEntry> list;
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(zip, &global) != UNZ_OK) {
        *error = zipError(ZipArchive::Corrupt, QStringLiteral("The archive's directory cannot be read."));
        return {};
    }
    if (maxEntries > 0 && global.number_entry > ZPOS64_T(maxEntries)) {
        *error = zipError(ZipArchive::TooLarge, QStringLiteral("The archive holds too many entries."));
        return {};
    }
    // An empty archive returns before unzGoToFirstFile is called.
    if (global.number_entry == 0)
        return list;
    int status = unzGoToFirstFile(zip);
    while (status == UNZ_OK) {
        ZipEntry entry;
        bool hasNul = false;
        if (!readCurrent(zip, &entry, &hasNul)) {
            *error = zipError(ZipArchive::Corrupt, QStringLiteral("The archive's directory is damaged."));
            return {};
        }
        list.append(entry);
        if (nulNames)
            nulNames->append(hasNul);
        if (maxEntries > 0 && list.size() > maxEntries) {
            *error = zipError(ZipArchive::TooLarge, QStringLiteral("The archive holds too many entries."));
            return {};
        }
        status = unzGoToNextFile(zip);
    }
    // The walk must end on end-of-list; any other status means the directory is damaged.
    if (status != UNZ_END_OF_LIST_OF_FILE) {
        *error = zipError(ZipArchive::Corrupt, QStringLiteral("The archive's directory is damaged."));
        return {};
    }
    return list;
}

// Refuses anything that is not a regular file before minizip sees it; the path is passed in the
// local 8-bit file name encoding.
UnzHandle openArchive(const QString& path, std::optional<KXError>* error) {
    if (!QFileInfo(path).isFile()) {
        *error = zipError(ZipArchive::OpenFailed, QStringLiteral("The archive does not exist."));
        return {};
    }
    const QByteArray encoded = QFile::encodeName(path);
    UnzHandle zip(unzOpen64(encoded.constData()));
    if (!zip)
        *error = zipError(ZipArchive::OpenFailed, QStringLiteral("The file is not a zip archive."));
    return zip;
}

// The entry's components below the destination; empty components and "." are dropped.
QStringList cleanComponents(const QString& name) {
    // For example, "a//./b/" gives [a, b].
    QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    parts.removeAll(QStringLiteral("."));
    return parts;
}

bool removeFolder(const QString& path) {
    return QDir(path).removeRecursively();
}

} // namespace

// Rejects names that could reach outside the destination or be read differently by the file
// system: absolute paths, backslashes, a drive-letter form, control characters, any ".."
// component, and names with no real component. For example, "a/../b" and "./" are refused, while
// "a/./b" passes and extracts as a/b.
bool ZipArchive::isSafeEntryName(const QString& name) {
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return false;
    // "C:foo" or "C:/foo" would be a drive on some systems; a colon never belongs in our names' first part.
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':'))
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c == QChar(0x7f))
            return false;
    }
    // Split without skipping empty parts, so every component is examined.
    const QStringList parts = name.split(QLatin1Char('/'));
    for (const QString& part : parts) {
        if (part == QStringLiteral(".."))
            return false;
    }
    return !cleanComponents(name).isEmpty();
}

// Lists entries with no limits. On error it returns an empty list and stores the error when error
// is non-null.
QList<ZipEntry> ZipArchive::entries(const QString& archivePath, std::optional<KXError>* error) {
    std::optional<KXError> failure;
    QList<ZipEntry> list;
    if (UnzHandle zip = openArchive(archivePath, &failure))
        list = readEntries(zip.get(), &failure, nullptr, 0);
    if (error)
        *error = failure;
    return failure ? QList<ZipEntry>() : list;
}

std::optional<KXError> ZipArchive::extract(const QString& archivePath, const QString& destination,
                                           const ZipLimits& limits) {
    std::optional<KXError> failure;
    UnzHandle zip = openArchive(archivePath, &failure);
    if (!zip)
        return failure;
    QList<bool> nulNames;
    const QList<ZipEntry> list = readEntries(zip.get(), &failure, &nulNames, limits.maxEntries);
    if (failure)
        return failure;

    // Check everything first: nothing is written for an archive that would be refused anyway.
    qint64 total = 0;
    for (int i = 0; i < list.size(); ++i) {
        const ZipEntry& entry = list.at(i);
        // nulNames has one flag per entry of list, in the same order.
        if (nulNames.at(i) || !isSafeEntryName(entry.name))
            return zipError(UnsafeEntry,
                            QStringLiteral("The archive holds an unsafe entry name: %1").arg(entry.name));
        if (entry.isSymlink)
            return zipError(UnsafeEntry, QStringLiteral("The archive holds a link: %1").arg(entry.name));
        if (entry.isEncrypted)
            return zipError(UnsafeEntry,
                            QStringLiteral("The archive holds an encrypted entry: %1").arg(entry.name));
        if (entry.size > limits.maxEntrySize)
            return zipError(TooLarge,
                            QStringLiteral("An entry of the archive is too large: %1").arg(entry.name));
        // total sums the declared sizes. For example, two entries of 600 against a maxTotalSize of
        // 1000 fail at the second entry.
        total += entry.size;
        if (total > limits.maxTotalSize)
            return zipError(TooLarge, QStringLiteral("The archive is too large."));
    }

    QDir destDir(destination);
    if (destDir.exists()) {
        // An existing destination must be empty, hidden and system entries included, and must not
        // be a link.
        if (!destDir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
            return zipError(DestinationInUse, QStringLiteral("The target folder is not empty."));
        if (QFileInfo(destination).isSymLink())
            return zipError(DestinationInUse, QStringLiteral("The target folder is a link."));
    } else if (!QDir().mkpath(destination)) {
        return zipError(WriteFailed, QStringLiteral("The target folder cannot be made."));
    }
    const QString root = QFileInfo(destination).canonicalFilePath();
    // From here on, each failure removes the destination folder together with everything written
    // into it.
    auto fail = [&destination](KXError error) -> std::optional<KXError> {
        removeFolder(destination);
        return error;
    };

    QByteArray buffer(kChunk, Qt::Uninitialized);
    qint64 written = 0;
    // The second walk assumes the same directory order as readEntries, so list.at(i) describes the
    // entry the handle is on.
    int status = unzGoToFirstFile(zip.get());
    for (int i = 0; i < list.size(); ++i) {
        const ZipEntry& entry = list.at(i);
        if (status != UNZ_OK)
            return fail(zipError(Corrupt, QStringLiteral("The archive's directory is damaged.")));
        const QStringList parts = cleanComponents(entry.name);
        const QString target = root + QLatin1Char('/') + parts.join(QLatin1Char('/'));
        if (entry.isDirectory) {
            if (!QDir().mkpath(target))
                return fail(
                    zipError(WriteFailed, QStringLiteral("A folder cannot be made: %1").arg(entry.name)));
        } else {
            const QString parent = QFileInfo(target).absolutePath();
            // A file whose target is already a folder is refused. For example, a folder entry "a/"
            // followed by a file entry "a" is refused, because both clean to root/a.
            if (!QDir().mkpath(parent) || QFileInfo(target).isDir())
                return fail(
                    zipError(WriteFailed, QStringLiteral("A file cannot be written: %1").arg(entry.name)));
            QFile out(target);
            // Truncate means a name repeated later in the archive overwrites the earlier file's
            // contents.
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return fail(
                    zipError(WriteFailed, QStringLiteral("A file cannot be written: %1").arg(entry.name)));
            if (unzOpenCurrentFile(zip.get()) != UNZ_OK)
                return fail(zipError(Corrupt, QStringLiteral("An entry cannot be read: %1").arg(entry.name)));
            qint64 entryBytes = 0;
            int n = 0;
            // The declared sizes may lie: the caps hold for the bytes actually inflated.
            while ((n = unzReadCurrentFile(zip.get(), buffer.data(), unsigned(buffer.size()))) > 0) {
                entryBytes += n;
                written += n;
                // Three caps are checked on each chunk: more bytes than this entry declared, more
                // than the per-entry limit, or a running total above the archive limit.
                if (entryBytes > entry.size || entryBytes > limits.maxEntrySize ||
                    written > limits.maxTotalSize) {
                    unzCloseCurrentFile(zip.get());
                    return fail(
                        zipError(TooLarge,
                                 QStringLiteral("An entry of the archive is too large: %1").arg(entry.name)));
                }
                if (out.write(buffer.constData(), n) != n) {
                    unzCloseCurrentFile(zip.get());
                    return fail(zipError(WriteFailed,
                                         QStringLiteral("A file cannot be written: %1").arg(entry.name)));
                }
            }
            const int closed = unzCloseCurrentFile(zip.get());
            // A read error (n < 0), a failed close or fewer bytes than declared all count as
            // damage; minizip reports a CRC mismatch through unzCloseCurrentFile.
            if (n < 0 || closed != UNZ_OK || entryBytes != entry.size)
                return fail(zipError(
                    Corrupt, QStringLiteral("An entry of the archive is damaged: %1").arg(entry.name)));
            // The QFile closes when it goes out of scope; flush surfaces a write error first.
            if (!out.flush())
                return fail(
                    zipError(WriteFailed, QStringLiteral("A file cannot be written: %1").arg(entry.name)));
        }
        // Advances after both folder and file entries, keeping the handle in step with i.
        status = unzGoToNextFile(zip.get());
    }
    return std::nullopt;
}

// Packs a folder into archivePath. Links and special files are skipped, folder names get a
// trailing '/', and the names are sorted so the archive order does not depend on the directory
// listing order.
std::optional<KXError> ZipArchive::create(const QString& folder, const QString& archivePath) {
    const QFileInfo source(folder);
    if (!source.isDir())
        return zipError(SourceMissing, QStringLiteral("The folder to pack does not exist."));
    const QDir base(source.absoluteFilePath());

    QStringList names;
    QDirIterator it(base.absolutePath(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink() || !(info.isFile() || info.isDir()))
            continue;
        // A folder reached through a link is skipped along with everything below it.
        const QString relative = base.relativeFilePath(info.absoluteFilePath());
        if (relative.startsWith(QStringLiteral("..")))
            continue;
        names.append(info.isDir() ? relative + QLatin1Char('/') : relative);
    }
    std::sort(names.begin(), names.end());

    // Writes go to archivePath plus .part, removed first. A failure at any later step removes the
    // temporary and leaves an existing archive untouched.
    const QString temporary = archivePath + QStringLiteral(".part");
    QFile::remove(temporary);
    const QByteArray encoded = QFile::encodeName(temporary);
    zipFile zip = zipOpen64(encoded.constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return zipError(WriteFailed, QStringLiteral("The archive cannot be written."));
    // Closes the zip handle, removes the temporary and reports WriteFailed with the given text.
    auto fail = [&zip, &temporary](const QString& text) -> std::optional<KXError> {
        zipClose(zip, nullptr);
        QFile::remove(temporary);
        return zipError(WriteFailed, text);
    };

    QByteArray buffer(kChunk, Qt::Uninitialized);
    for (const QString& name : names) {
        const bool isDir = name.endsWith(QLatin1Char('/'));
        const QFileInfo info(base.absoluteFilePath(name));
        const QDateTime modified = info.lastModified();
        zip_fileinfo zi{};
        const QDate date = modified.date();
        const QTime time = modified.time();
        // Years before 1980 are raised to 1980, the earliest the zip date field holds; the month
        // is made 0-based as tm_mon expects.
        zi.tmz_date.tm_year = uInt(std::max(date.year(), 1980));
        zi.tmz_date.tm_mon = uInt(date.month() - 1);
        zi.tmz_date.tm_mday = uInt(date.day());
        zi.tmz_date.tm_hour = uInt(time.hour());
        zi.tmz_date.tm_min = uInt(time.minute());
        zi.tmz_date.tm_sec = uInt(time.second());
        // Folders get the directory type with 0755 plus the directory attribute bit, and files get
        // the regular type with 0644; the source permissions are not kept.
        const unsigned mode = isDir ? (kTypeDir | 0755) : (0100000 | 0644);
        zi.external_fa = (uLong(mode) << 16) | (isDir ? 0x10 : 0);
        const QByteArray entryName = name.toUtf8();
        // ZIP64 is requested only when the file reaches 0xffffffff bytes, where the 32-bit size
        // fields no longer suffice.
        const int zip64 = info.size() >= 0xffffffffLL ? 1 : 0;
        // Folders are stored uncompressed, and files are deflated at the default level with raw
        // windows (-MAX_WBITS). The Unix host byte lets readCurrent read the mode back, and the
        // UTF-8 flag marks the names as UTF-8.
        if (zipOpenNewFileInZip4_64(zip, entryName.constData(), &zi, nullptr, 0, nullptr, 0, nullptr,
                                    isDir ? 0 : Z_DEFLATED, isDir ? 0 : Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS,
                                    DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, (kUnixHost << 8) | 20,
                                    kFlagUtf8, zip64) != ZIP_OK)
            return fail(QStringLiteral("An entry cannot be added: %1").arg(name));
        if (!isDir) {
            QFile in(info.absoluteFilePath());
            if (!in.open(QIODevice::ReadOnly)) {
                zipCloseFileInZip(zip);
                return fail(QStringLiteral("A file cannot be read: %1").arg(name));
            }
            qint64 n = 0;
            while ((n = in.read(buffer.data(), buffer.size())) > 0) {
                if (zipWriteInFileInZip(zip, buffer.constData(), unsigned(n)) != ZIP_OK) {
                    zipCloseFileInZip(zip);
                    return fail(QStringLiteral("An entry cannot be written: %1").arg(name));
                }
            }
            // A negative read count is a read error, not the end of the file.
            if (n < 0) {
                zipCloseFileInZip(zip);
                return fail(QStringLiteral("A file cannot be read: %1").arg(name));
            }
        }
        if (zipCloseFileInZip(zip) != ZIP_OK)
            return fail(QStringLiteral("An entry cannot be written: %1").arg(name));
    }
    // The central directory is written here, so a failed close leaves no usable archive.
    if (zipClose(zip, nullptr) != ZIP_OK) {
        QFile::remove(temporary);
        return zipError(WriteFailed, QStringLiteral("The archive cannot be written."));
    }
    // rename(2) replaces an existing archive in one step.
    if (std::rename(encoded.constData(), QFile::encodeName(archivePath).constData()) != 0) {
        QFile::remove(temporary);
        return zipError(WriteFailed, QStringLiteral("The archive cannot be written."));
    }
    return std::nullopt;
}
