#include "core/FileUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// An absolute, clean path with symbolic links of its existing part resolved, so that
// "a/../../x" and a link pointing out of the folder are both seen for what they are.
QString resolve(const QString& path) {
    QString clean = QDir::cleanPath(QDir(path).absolutePath());
    QString existing = clean;
    QString rest;
    while (!existing.isEmpty() && !QFileInfo::exists(existing)) {
        const int slash = existing.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0) {
            existing.clear();
            break;
        }
        rest = existing.mid(slash) + rest;
        existing.truncate(slash);
    }
    if (existing.isEmpty())
        return clean;
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    return QDir::cleanPath((canonical.isEmpty() ? existing : canonical) + rest);
}

} // namespace

namespace FileUtil {

bool writeAtomically(const QString& path, const QByteArray& data) {
    if (path.isEmpty())
        return false;
    if (!makePath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    // Never fall back to writing the target in place: a failure must leave the old file whole.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QByteArray readAll(const QString& path, bool* ok) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (ok)
            *ok = false;
        return {};
    }
    QByteArray data = file.readAll();
    if (ok)
        *ok = file.error() == QFileDevice::NoError;
    if (data.isNull())
        data = QByteArray(""); // an empty file reads as empty, not null
    return data;
}

bool makePath(const QString& path) {
    if (path.isEmpty())
        return false;
    QFileInfo info(path);
    if (info.isDir())
        return true;
    if (info.exists())
        return false; // a file stands where the folder should be
    return QDir().mkpath(path) && QFileInfo(path).isDir();
}

QString safeFileName(const QString& name) {
    QString last = name;
    const int slash = std::max(last.lastIndexOf(QLatin1Char('/')), last.lastIndexOf(QLatin1Char('\\')));
    if (slash >= 0)
        last = last.mid(slash + 1);
    if (last.isEmpty() || last.startsWith(QLatin1Char('.')) || last.contains(QChar(0)))
        return {};
    return last;
}

bool isInside(const QString& folder, const QString& candidate) {
    if (folder.isEmpty() || candidate.isEmpty())
        return false;
    const QString base = resolve(folder);
    const QString target = resolve(QDir(base).absoluteFilePath(candidate));
    if (target == base)
        return true;
    const QString prefix = base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
    return target.startsWith(prefix);
}

} // namespace FileUtil
