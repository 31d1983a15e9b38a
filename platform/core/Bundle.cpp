/*
 * Finds resource files. The root is a path given to setResourcesPath, else $TESSEL_RESOURCES, else
 * resources/ beside the executable. pathForResource resolves a name against that root only when
 * the result stays inside it and the file exists.
 */
#include "core/Bundle.h"

#include "core/FileUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>

namespace {
QMutex bundleMutex;
QString overridePath;
} // namespace

namespace Bundle {

QString resourcesPath() {
    {
        QMutexLocker lock(&bundleMutex);
        if (!overridePath.isEmpty())
            return overridePath;
    }
    const QString fromEnvironment = qEnvironmentVariable("TESSEL_RESOURCES");
    if (!fromEnvironment.isEmpty())
        return QDir(fromEnvironment).absolutePath();
    return QCoreApplication::applicationDirPath() + QStringLiteral("/resources");
}

void setResourcesPath(const QString& path) {
    QMutexLocker lock(&bundleMutex);
    overridePath = path.isEmpty() ? QString() : QDir(path).absolutePath();
}

QString pathForResource(const QString& name, const QString& ext) {
    // Absolute names and names starting with a backslash are refused before any joining, because
    // filePath would return an absolute name unchanged.
    if (name.isEmpty() || QDir::isAbsolutePath(name) || name.startsWith(QLatin1Char('\\')))
        return {};
    const QString relative = ext.isEmpty() ? name : name + QLatin1Char('.') + ext;
    // Names come from tables and documents: none may leave the resources folder.
    const QStringList parts = relative.split(QRegularExpression(QStringLiteral("[/\\\\]")));
    if (parts.contains(QStringLiteral("..")))
        return {};
    const QString root = resourcesPath();
    const QString path = QDir(root).filePath(relative);
    // isInside also resolves symbolic links, which catches a link that points out of the root. The
    // returned path is cleaned: "icons/./a.png" comes back as ".../icons/a.png".
    if (!FileUtil::isInside(root, path) || !QFileInfo::exists(path))
        return {};
    return QDir::cleanPath(path);
}

} // namespace Bundle
