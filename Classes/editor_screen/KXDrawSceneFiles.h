#pragma once
// The editor scene's file helpers, shared by its roads and its page thumbnails: a stored path's file in one
// of the app's folders, and removing a plain file (never a folder) when it is there.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace KXDrawSceneFiles {

inline QString fileIn(const QString& folder, const QString& storePath) {
    return QDir(folder).filePath(QFileInfo(storePath).fileName());
}

inline bool removePlainFile(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && !info.isDir() && QFile::remove(path);
}

} // namespace KXDrawSceneFiles
