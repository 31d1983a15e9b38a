#pragma once
// The user's own folders for a test or benchmark process: its home and what the platform resolves from
// it ($HOME, the XDG configuration, data and state folders, and through them QStandardPaths' documents,
// pictures, desktop and application data) move to a temporary folder of the process's own, removed
// with it at the end, so a run never writes into the desktop user's folders. The picture album
// (ImagePickerController::libraryFolder) is <home>/Pictures here unless a test points it elsewhere.
// The platform's own caches (fontconfig, the web engine) stay in the caller's cache folder, where they
// are already warm.
//
// Made in main before the application object and destroyed after it; child processes inherit it.
// No GoogleTest here: the benchmarks use it too.
//
//     int main(int argc, char** argv) {
//         TestSupport::PrivateUserFolders folders;
//         QApplication app(argc, argv);
#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

namespace TestSupport {

class PrivateUserFolders {
  public:
    PrivateUserFolders() : m_root(QDir::temp().filePath(QStringLiteral("tessel-user-XXXXXX"))) {
        if (!m_root.isValid())
            return;
        // Read before $HOME moves.
        const QByteArray cache = qEnvironmentVariableIsEmpty("XDG_CACHE_HOME")
                                     ? QDir::home().filePath(QStringLiteral(".cache")).toUtf8()
                                     : qgetenv("XDG_CACHE_HOME");
        const QString home = m_root.filePath(QStringLiteral("home"));
        QDir().mkpath(home);
        qputenv("HOME", home.toUtf8());
        qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
        qputenv("XDG_DATA_HOME", (home + QStringLiteral("/.local/share")).toUtf8());
        qputenv("XDG_STATE_HOME", (home + QStringLiteral("/.local/state")).toUtf8());
        qputenv("XDG_CACHE_HOME", cache);
        m_home = home;
    }
    PrivateUserFolders(const PrivateUserFolders&) = delete;
    PrivateUserFolders& operator=(const PrivateUserFolders&) = delete;

    bool isValid() const { return !m_home.isEmpty(); }
    QString home() const { return m_home; }

  private:
    QTemporaryDir m_root;
    QString m_home;
};

} // namespace TestSupport
