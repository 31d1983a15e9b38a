#pragma once
// A home folder for a `tessel` process started against this server, as `scripts/run` prepares one:
// Library/tessel.conf pointing every host setting at the server (and the file secret store, so
// nothing waits on a keyring), and for a returning user a session the server knows with the same
// install token, user id, sign-in flag and version on the device's side.
//
//     TestServer server;  server.start();
//     TestServerAppHome::signIn(server, home, 1001);   // optional: a returning signed-in user
//     TestServerAppHome::writeConfig(server, home);
//     QProcess::start(tessel, {"--home", home, ...});
//
// Used by bench/startup and the tests that spawn the app; the caller owns the folder.
#include <QList>
#include <QPair>
#include <QString>

class TestServer;

namespace TestServerAppHome {

// The app's host settings that point at the server ("api/config_host" = base URL, ...).
QList<QPair<QString, QString>> hostSettings(const TestServer& server);
// Writes <home>/Library/tessel.conf; false when it could not be written.
bool writeConfig(const TestServer& server, const QString& home);
// A new session of `userId` on the server and the device's side of it in the home's preferences
// and secret store, on the running version, the intro already seen. The process's own home
// (AppPaths) is lent to the folder for the writes and given back; the secret store must be the file
// store ($TESSEL_SECRETS=file, as in tests and benches), which the spawned app reads.
void signIn(TestServer& server, const QString& home, qint64 userId);

} // namespace TestServerAppHome
