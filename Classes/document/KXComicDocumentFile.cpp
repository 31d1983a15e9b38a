/*
 * Maps a draft's data_json to a file in the comic documents folder and back. open finds the file
 * by its last path component, and write stores the file and answers the relative path to keep.
 * fileName and newUniqueString give each opening a fresh name.
 */
#include "document/KXComicDocumentFile.h"

#include "core/Digest.h"
#include "core/FileUtil.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "foundation/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace KXComicDocumentFile {

namespace {

// An empty folder means the folder Settings gives.
QString documentsFolder(const QString& folder) {
    return folder.isEmpty() ? Settings::getComicJsonsDirectory() : folder;
}

KXError unreadable() {
    return KXError(QString::fromLatin1(kErrorDomain), Unreadable,
                   KXLocalizedString("This comic cannot be opened: its document is damaged."));
}

} // namespace

QString newUniqueString() {
    // The UUID text is upper-cased before hashing, so the digest depends on that casing.
    return Digest::md5Hex(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toUtf8());
}

QString fileName(qint64 userId, qint64 comicId, const QString& uniqueString) {
    // The two ids are joined with no separator: user 12 and comic 345 give
    // "json_12345_<unique>.json".
    return QStringLiteral("json_%1%2_%3.json").arg(userId).arg(comicId).arg(uniqueString);
}

QString relativePath(const QString& fileName) {
    return QString::fromLatin1(kFolderKey) + QLatin1Char('/') + fileName;
}

Opened open(const QString& dataJson, const QString& folder) {
    Opened result;
    // Only the last component is used, so a stored path with folders still resolves inside the
    // documents folder.
    const QString name = KXDocumentValues::lastComponent(dataJson);
    const QString path = QDir(documentsFolder(folder)).filePath(name);
    // Each of these cases leaves the status at StartedNew, with no error.
    if (dataJson.isEmpty() || !KXDocumentValues::isSafeName(name) || !QFileInfo(path).isFile()) {
        result.document = KXComicDocument::newComic();
        return result;
    }
    QFile file(path);
    QString reason;
    std::optional<KXComicDocument> document;
    // The size is checked before reading, so an oversized file is never loaded.
    if (file.size() > KXComicDocument::kMaxBytes)
        reason = QStringLiteral("the file is too large");
    else if (!file.open(QIODevice::ReadOnly))
        reason = file.errorString();
    else
        document = KXComicDocument::fromJson(file.readAll(), &reason);
    // The log keeps the real reason; the user sees only the localised damaged-document text.
    if (!document) {
        KXLog("The comic document %@ cannot be read: %@", name, reason);
        result.status = Opened::Status::Unreadable;
        result.error = unreadable();
        return result;
    }
    result.status = Opened::Status::Opened;
    result.document = std::move(*document);
    return result;
}

std::optional<QString> write(const KXComicDocument& document, const QString& fileName, const QString& folder,
                             KXError* error) {
    if (!KXDocumentValues::isSafeName(fileName)) {
        if (error)
            *error = KXError(QString::fromLatin1(kErrorDomain), BadName,
                             QStringLiteral("Not a document file name: %1").arg(fileName));
        return std::nullopt;
    }
    const QString dir = documentsFolder(folder);
    // The folder is created first, and either step failing gives WriteFailed.
    if (!FileUtil::makePath(dir) ||
        !FileUtil::writeAtomically(QDir(dir).filePath(fileName), document.serialize())) {
        KXLog("The comic document %@ could not be written", fileName);
        if (error)
            *error = KXError(QString::fromLatin1(kErrorDomain), WriteFailed,
                             KXLocalizedString("The comic could not be saved."));
        return std::nullopt;
    }
    return relativePath(fileName);
}

} // namespace KXComicDocumentFile
