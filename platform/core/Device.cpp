/*
 * Answers device and install facts from Qt's system info and locale, with test overrides for
 * languages and locale held under one mutex. The install UUID is read from Library/device.uuid, or
 * made and written there atomically, and it is cached per path so that a changed home folder reads
 * its own file. System language tags go through phoneTag, which maps Chinese tags to one of three
 * phone-style tags and passes the others through with dashes.
 */
#include "core/Device.h"

#include "core/AppPaths.h"
#include "core/FileUtil.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMutex>
#include <QSysInfo>
#include <QUuid>

namespace {

QMutex deviceMutex;
QStringList languagesOverride;
QString localeOverride;
QString cachedUUIDPath;
QString cachedUUID;

// Example: "zh_TW" becomes "zh-TW", whose language is Chinese; its parts contain TW, so it is
// traditional and gives "zh-Hant". "zh-Hans-HK" has simplified set and falls through to "zh-Hans".
// "C" or an empty tag gives "en-US".
QString phoneTag(const QString& tag) {
    QString t = tag;
    t.replace(QLatin1Char('_'), QLatin1Char('-'));
    if (t.isEmpty() || t == QLatin1String("C") || t == QLatin1String("POSIX"))
        return QStringLiteral("en-US");
    const QLocale locale(t);
    if (locale.language() != QLocale::Chinese)
        return t;
    const QStringList parts = t.split(QLatin1Char('-'));
    const bool hongKong =
        locale.territory() == QLocale::HongKong || parts.contains(QStringLiteral("HK"), Qt::CaseInsensitive);
    const bool traditional = parts.contains(QStringLiteral("Hant"), Qt::CaseInsensitive) ||
                             parts.contains(QStringLiteral("TW"), Qt::CaseInsensitive) ||
                             parts.contains(QStringLiteral("MO"), Qt::CaseInsensitive);
    const bool simplified = parts.contains(QStringLiteral("Hans"), Qt::CaseInsensitive);
    if (hongKong && !simplified)
        return QStringLiteral("zh-HK");
    if (traditional && !simplified)
        return QStringLiteral("zh-Hant");
    return QStringLiteral("zh-Hans");
}

} // namespace

namespace Device {

QString name() {
    return QSysInfo::machineHostName();
}

QString installUUID() {
    const QString path = AppPaths::library() + QStringLiteral("/device.uuid");
    QMutexLocker lock(&deviceMutex);
    // The cache counts only when it was made for the current Library path.
    if (cachedUUIDPath == path && !cachedUUID.isEmpty())
        return cachedUUID;
    bool ok = false;
    const QString stored = QString::fromUtf8(FileUtil::readAll(path, &ok)).trimmed();
    QString uuid;
    // A missing file, or one without valid UUID text, leads to a new upper-case UUID without
    // braces.
    if (ok && !QUuid::fromString(stored).isNull()) {
        uuid = stored;
    } else {
        uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        if (!FileUtil::writeAtomically(path, uuid.toUtf8()))
            return uuid; // not kept: the next call tries again
    }
    cachedUUIDPath = path;
    cachedUUID = uuid;
    return uuid;
}

QString appVersion() {
    const QString version = QCoreApplication::applicationVersion();
    // An empty application version gives this built-in string instead.
    return version.isEmpty() ? QStringLiteral("2.6.0") : version;
}

QString systemVersion() {
    const QString product = QSysInfo::productVersion();
    // When the product version is empty or "unknown", the kernel version is returned.
    if (!product.isEmpty() && product != QLatin1String("unknown"))
        return product;
    return QSysInfo::kernelVersion();
}

QStringList phoneLanguages(const QStringList& uiLanguages) {
    QStringList result;
    for (const QString& tag : uiLanguages) {
        const QString mapped = phoneTag(tag);
        // Duplicates after mapping are dropped, and the first position is kept: "zh-TW" followed
        // by "zh-Hant" gives a single "zh-Hant".
        if (!result.contains(mapped))
            result.append(mapped);
    }
    if (result.isEmpty())
        result.append(QStringLiteral("en-US"));
    return result;
}

QStringList preferredLanguages() {
    {
        QMutexLocker lock(&deviceMutex);
        // An override is used only when it is non-empty, so setting an empty list returns to the
        // system languages.
        if (!languagesOverride.isEmpty())
            return languagesOverride;
    }
    return phoneLanguages(QLocale::system().uiLanguages());
}

void setPreferredLanguages(const QStringList& languages) {
    QMutexLocker lock(&deviceMutex);
    languagesOverride = languages;
}

QString localeIdentifier() {
    {
        QMutexLocker lock(&deviceMutex);
        if (!localeOverride.isEmpty())
            return localeOverride;
    }
    const QString system = QLocale::system().name();
    if (system.isEmpty() || system == QLatin1String("C") || system == QLatin1String("POSIX"))
        return QStringLiteral("en_US");
    return system;
}

QString localeCountryCode() {
    const QString identifier = localeIdentifier();
    // Example: "en_US" gives "US" directly from its last section. An identifier without an
    // underscore is parsed by QLocale instead, and AnyTerritory gives an empty string.
    const QString last = identifier.section(QLatin1Char('_'), -1);
    if (identifier.contains(QLatin1Char('_')) && last.size() == 2 && last.at(0).isLetter())
        return last.toUpper();
    const QLocale locale(identifier);
    if (locale.territory() == QLocale::AnyTerritory)
        return {};
    return QLocale::territoryToCode(locale.territory());
}

void setLocaleIdentifier(const QString& identifier) {
    QMutexLocker lock(&deviceMutex);
    localeOverride = identifier;
}

} // namespace Device
