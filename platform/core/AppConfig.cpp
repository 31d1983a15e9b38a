/*
 * Answers a setting by key from, in order, an override set in code, a TESSEL_ environment
 * variable, the Library/tessel.conf file, and then the caller's default. All state sits in one
 * function-local ConfigState guarded by its mutex. The file is read lazily, on the first lookup
 * that gets past the overrides and the environment, and reload() reads it again. Overrides stay
 * until clearOverrides() is called.
 */
#include "core/AppConfig.h"

#include "core/AppPaths.h"

#include <QHash>
#include <QMutex>
#include <QSettings>

namespace {

struct ConfigState {
    QMutex mutex;
    bool loaded = false;
    QHash<QString, QString> file;
    QHash<QString, QString> overrides;
};

ConfigState& configState() {
    static ConfigState s;
    return s;
}

// The map is cleared before reading, so a key removed from the file is gone after reload(). loaded
// is set even when the file is missing, so a missing file is not opened again on every lookup.
void loadLocked(ConfigState& s) {
    s.file.clear();
    s.loaded = true;
    QSettings settings(AppPaths::library() + QStringLiteral("/tessel.conf"), QSettings::IniFormat);
    for (const QString& key : settings.allKeys()) {
        const QVariant v = settings.value(key);
        // QSettings reads an unquoted value with commas as a list; give it back as text.
        s.file.insert(key, v.metaType().id() == QMetaType::QStringList
                               ? v.toStringList().join(QLatin1Char(','))
                               : v.toString());
    }
}

// Example: the key "server/api.host" becomes TESSEL_SERVER_API_HOST.
QString environmentName(const QString& key) {
    QString name = key.toUpper();
    name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("TESSEL_") + name;
}

} // namespace

namespace AppConfig {

QString value(const QString& key, const QString& developmentDefault) {
    ConfigState& s = configState();
    QMutexLocker lock(&s.mutex);
    auto o = s.overrides.constFind(key);
    if (o != s.overrides.constEnd())
        return o.value();
    const QString fromEnvironment = qEnvironmentVariable(environmentName(key).toLocal8Bit().constData());
    // An environment variable that is set but empty counts as unset and falls through to the file.
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    if (!s.loaded)
        loadLocked(s);
    auto f = s.file.constFind(key);
    if (f != s.file.constEnd())
        return f.value();
    return developmentDefault;
}

void setOverride(const QString& key, const QString& value) {
    ConfigState& s = configState();
    QMutexLocker lock(&s.mutex);
    s.overrides.insert(key, value);
}

void clearOverrides() {
    ConfigState& s = configState();
    QMutexLocker lock(&s.mutex);
    s.overrides.clear();
}

void reload() {
    ConfigState& s = configState();
    QMutexLocker lock(&s.mutex);
    loadLocked(s);
}

} // namespace AppConfig
