/*
 * Keeps the one home folder the other AppPaths functions build on. It is chosen from --home, then
 * $TESSEL_HOME, then the platform's app data location, and the standard subfolders are created
 * when it is set. When nothing has set it, home() sets it on first use from the environment alone.
 */
#include "core/AppPaths.h"

#include <QDir>
#include <QMutex>
#include <QStandardPaths>

namespace {
QMutex pathsMutex;
QString homePath;

void makeRoots(const QString& home) {
    QDir dir(home);
    for (const char* sub : {"Documents", "Library", "Library/Caches", "Library/Preferences", "tmp"})
        dir.mkpath(QString::fromLatin1(sub));
}
} // namespace

namespace AppPaths {

void initFromArguments(const QStringList& arguments) {
    QString chosen;
    // Only the first --home counts; a --home at the end with no value after it is ignored.
    const int i = arguments.indexOf(QStringLiteral("--home"));
    if (i >= 0 && i + 1 < arguments.size())
        chosen = arguments.at(i + 1);
    if (chosen.isEmpty())
        chosen = qEnvironmentVariable("TESSEL_HOME");
    if (chosen.isEmpty())
        chosen = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    setHome(chosen);
}

void setHome(const QString& home) {
    const QString absolute = QDir(home).absolutePath();
    makeRoots(absolute);
    QMutexLocker lock(&pathsMutex);
    homePath = absolute;
}

QString home() {
    QMutexLocker lock(&pathsMutex);
    // The lock is released around initFromArguments because setHome takes the same non-recursive
    // mutex. Two threads may then both initialise, and the last setHome wins.
    if (homePath.isEmpty()) {
        lock.unlock();
        initFromArguments({});
        lock.relock();
    }
    return homePath;
}

QString documents() {
    return home() + QStringLiteral("/Documents");
}
QString library() {
    return home() + QStringLiteral("/Library");
}
QString caches() {
    return home() + QStringLiteral("/Library/Caches");
}
QString tmp() {
    return home() + QStringLiteral("/tmp");
}

} // namespace AppPaths
