// The test process's own user folders (support/PrivateUserFolders.h, made by the test main): the home
// and every folder the platform resolves from it lie in a temporary folder of the process, so the album
// a test saves to without pointing it elsewhere never is the desktop user's Pictures.
#include "ui/ImagePickerController.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

bool inside(const QString& path, const QString& folder) {
    return QDir::cleanPath(path).startsWith(QDir::cleanPath(folder) + QLatin1Char('/'));
}

TEST(UserFolders, TheHomeAndWhatIsResolvedFromItAreTheProcessOwn) {
    // <temp>/tessel-user-XXXXXX/home, whatever $HOME the run was started with.
    const QString home = QDir::homePath();
    EXPECT_TRUE(inside(home, QDir::tempPath())) << home.toStdString();
    EXPECT_TRUE(QFileInfo(home).dir().dirName().startsWith(QLatin1String("tessel-user-")))
        << home.toStdString();
    EXPECT_EQ(qEnvironmentVariable("HOME"), home);
    const QStandardPaths::StandardLocation locations[] = {
        QStandardPaths::DocumentsLocation,     QStandardPaths::PicturesLocation,
        QStandardPaths::DesktopLocation,       QStandardPaths::DownloadLocation,
        QStandardPaths::MusicLocation,         QStandardPaths::MoviesLocation,
        QStandardPaths::AppDataLocation,       QStandardPaths::AppLocalDataLocation,
        QStandardPaths::AppConfigLocation,     QStandardPaths::GenericDataLocation,
        QStandardPaths::GenericConfigLocation, QStandardPaths::ConfigLocation,
    };
    for (const auto location : locations) {
        const QString path = QStandardPaths::writableLocation(location);
        EXPECT_TRUE(inside(path, home)) << int(location) << ": " << path.toStdString();
    }
    ImagePickerController::setLibraryFolder({});
    EXPECT_TRUE(inside(ImagePickerController::libraryFolder(), home))
        << ImagePickerController::libraryFolder().toStdString();
}

} // namespace
