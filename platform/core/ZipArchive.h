#pragma once
// Zip archives over minizip: list the entries, extract everything into a fresh folder, and make
// an archive of a folder. Archives come from outside (downloads, packages), so extraction refuses
// anything that could leave the target folder and caps the sizes it will write.
#include "core/KXError.h"

#include <QList>
#include <QString>
#include <optional>

struct ZipEntry {
    QString name;    // as stored, "/" separated
    qint64 size = 0; // uncompressed size as declared by the archive
    qint64 compressedSize = 0;
    bool isDirectory = false;
    bool isSymlink = false; // Unix mode S_IFLNK in the external attributes
    bool isEncrypted = false;
};

struct ZipLimits {
    qint64 maxEntrySize = qint64(256) * 1024 * 1024;  // one uncompressed entry
    qint64 maxTotalSize = qint64(1024) * 1024 * 1024; // all entries together
    int maxEntries = 100000;
};

class ZipArchive {
  public:
    static inline const QString kErrorDomain = QStringLiteral("ZipArchive");
    enum ErrorCode {
        OpenFailed = 1,       // missing file or not a zip archive
        Corrupt = 2,          // damaged directory or data (CRC, truncated)
        UnsafeEntry = 3,      // absolute name, "..", backslash, link, encrypted entry
        TooLarge = 4,         // an entry, the total or the entry count beyond the limits
        DestinationInUse = 5, // the target folder exists and is not empty
        WriteFailed = 6,      // a file or folder could not be written
        SourceMissing = 7,    // create(): the folder to pack is missing
    };

    // The entries in archive order; an error for a file that is not a readable zip archive.
    static QList<ZipEntry> entries(const QString& archivePath, std::optional<KXError>* error = nullptr);

    // Extracts every entry into destination, which must not exist or be an empty folder.
    // All entries are checked before anything is written; on any failure the destination
    // is removed again, so a caller never sees half an archive.
    static std::optional<KXError> extract(const QString& archivePath, const QString& destination,
                                          const ZipLimits& limits = {});

    // Packs the folder's files and sub-folders (not links) under names relative to it, in sorted
    // order, deflated, with UTF-8 names. Replaces archivePath atomically.
    static std::optional<KXError> create(const QString& folder, const QString& archivePath);

    // True for a relative name whose components stay inside the folder it is extracted to.
    static bool isSafeEntryName(const QString& name);
};
