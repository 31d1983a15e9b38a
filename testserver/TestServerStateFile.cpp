/*
 * Reads, writes and sets aside the test server's state file. read() checks existence, file type,
 * size, JSON syntax, object shape and version in that order and stops at the first failure, whose
 * reason goes in the result. write() stamps the version, creates the directory and writes through
 * a QSaveFile, which replaces the file only on commit. setAside() renames a damaged file to a free
 * "damaged" name, or removes it when the rename fails.
 */
#include "testserver/TestServerStateFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

namespace TestServerStateFile {

namespace {
// Larger than any state the demo data and a long session make; a bigger file is not ours.
constexpr qint64 kMaxStateBytes = 256LL * 1024 * 1024;
} // namespace

ReadResult read(const QString& path) {
    ReadResult result;
    const QFileInfo info(path);
    if (!info.exists())
        return result;
    // Set before the checks so every early return below reports Damaged; only the path that passes
    // every check reaches Read.
    result.outcome = ReadResult::Outcome::Damaged;
    if (!info.isFile()) {
        result.error = QStringLiteral("not a file");
        return result;
    }
    if (info.size() > kMaxStateBytes) {
        result.error = QStringLiteral("too large");
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString();
        return result;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        result.error =
            QStringLiteral("not JSON (%1 at byte %2)").arg(parseError.errorString()).arg(parseError.offset);
        return result;
    }
    if (!document.isObject()) {
        result.error = QStringLiteral("not a JSON object");
        return result;
    }
    // The default of -1 makes a missing or non-integer version count as a mismatch, the same as a
    // wrong number.
    if (document.object().value(QStringLiteral("version")).toInteger(-1) != kVersion) {
        result.error = QStringLiteral("not a state of version %1").arg(kVersion);
        return result;
    }
    result.outcome = ReadResult::Outcome::Read;
    result.contents = document.object();
    return result;
}

bool write(const QString& path, QJsonObject contents, const std::function<void()>& beforeRename) {
    contents.insert(QStringLiteral("version"), kVersion);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = QJsonDocument(contents).toJson(QJsonDocument::Indented);
    if (file.write(bytes) != bytes.size()) {
        // cancelWriting drops the temporary file, so the existing state file is left untouched.
        file.cancelWriting();
        return false;
    }
    if (!file.flush()) {
        file.cancelWriting();
        return false;
    }
    // The bytes are flushed to the temporary file by now, while the state file still holds the old
    // contents until commit() renames over it.
    if (beforeRename)
        beforeRename();
    return file.commit();
}

QString setAside(const QString& path) {
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = QStringLiteral("%1.damaged-%2").arg(path, stamp);
    // The first clash with an existing name tries the suffix -2, then -3, and so on until the name
    // is free, so an earlier damaged copy is never overwritten.
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = QStringLiteral("%1.damaged-%2-%3").arg(path, stamp).arg(n);
    if (QFile::rename(path, aside))
        return aside;
    QFile::remove(path);
    return {};
}

} // namespace TestServerStateFile
