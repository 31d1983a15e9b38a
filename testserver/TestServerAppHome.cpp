/*
 * Prepares a home folder for a spawned app that talks to a TestServer. hostSettings maps each of
 * the app's host setting keys to an address taken from the server. writeConfig writes those pairs,
 * after a line choosing the file secret backend, as "key = value" lines into Library/tessel.conf.
 * signIn points the process-wide AppPaths home at the folder, writes the device's side of a new
 * server session through Settings and Preferences, then points the home back.
 */
#include "testserver/TestServerAppHome.h"

#include "core/AppPaths.h"
#include "core/Device.h"
#include "core/Preferences.h"
#include "foundation/Settings.h"
#include "testserver/TestServer.h"

#include <QDir>
#include <QSaveFile>

QList<QPair<QString, QString>> TestServerAppHome::hostSettings(const TestServer& server) {
    return {
        {QStringLiteral("api/config_host"), server.configHost()},
        {QStringLiteral("api/production_api"), server.apiBase()},
        {QStringLiteral("api/production_queue"), server.baseUrl().chopped(1)},
        {QStringLiteral("api/production_user_files"), server.userFilesBase()},
        {QStringLiteral("api/domestic_base"), server.apiBase()},
        {QStringLiteral("api/overseas_base"), server.apiBase()},
        {QStringLiteral("api/upload_url"), server.uploadUrl()},
        {QStringLiteral("api/export_base"), server.baseUrl() + QStringLiteral("export/")},
    };
}

bool TestServerAppHome::writeConfig(const TestServer& server, const QString& home) {
    const QString library = QDir(home).filePath(QStringLiteral("Library"));
    // mkpath succeeds when the folder already exists, so an existing Library folder is reused.
    if (!QDir().mkpath(library))
        return false;
    QByteArray text = "secrets/backend = file\n";
    for (const auto& [key, value] : hostSettings(server))
        text += key.toUtf8() + " = " + value.toUtf8() + '\n';
    QSaveFile file(QDir(library).filePath(QStringLiteral("tessel.conf")));
    // QSaveFile writes to a temporary file and replaces tessel.conf only on commit. The && chain
    // stops at the first failed step, so a failed open or a short write leaves any earlier file as
    // it was.
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
}

void TestServerAppHome::signIn(TestServer& server, const QString& home, qint64 userId) {
    const QString own = AppPaths::home();
    // Settings and Preferences resolve their files from AppPaths, so every write between here and
    // the restore below lands in the given folder rather than the process's own home.
    AppPaths::setHome(home);
    Settings::registerDefaults();
    // The token the server issues for the new session is stored as the install token, so the
    // spawned app's signed requests map to userId.
    Settings::setInstallToken(server.signIn(userId));
    Settings::setUserId(userId);
    Settings::setLogin(true);
    Settings::setCurrentVersion(Device::appVersion());
    Preferences::standard().setBool(QString::fromLatin1(SettingsKey::FirstTime), false);
    Preferences::standard().synchronize();
    AppPaths::setHome(own);
}
