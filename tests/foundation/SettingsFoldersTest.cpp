// The folder layout under the temporary home.
#include "SettingsTest.h"

#include "core/AppPaths.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Runs on the SettingsTest fixture, so every getter resolves against its temporary home.
class SettingsFolders : public SettingsTest::Fixture {};

// One getter: its name for failure messages, a pointer to the static getter, and its expected path
// relative to the home folder.
struct FolderCase {
    const char* operation;
    QString (*path)();
    const char* relative; // below the home folder
};

} // namespace

// Each getter must return exactly the home, a "/" and its relative path, absolute and already
// clean, with no doubled slash, "." or trailing slash. The user data folder ends in "data_0" for
// the user id the fixture starts with.
TEST_F(SettingsFolders, EveryFolderHasItsPlaceUnderTheHome) {
    const FolderCase cases[] = {
        {"getDocumentDirectory", &Settings::getDocumentDirectory, "Documents"},
        {"getAppDirectory", &Settings::getAppDirectory, "Documents/app"},
        {"getComicsDirectory", &Settings::getComicsDirectory, "Documents/app/comics"},
        {"getComicJsonsDirectory", &Settings::getComicJsonsDirectory, "Documents/app/comics/jsons"},
        {"getTitlesDirectory", &Settings::getTitlesDirectory, "Documents/app/comics/titles"},
        {"getUserBGDirectory", &Settings::getUserBGDirectory, "Documents/app/comics/bgs"},
        {"getBookmarkDirectory", &Settings::getBookmarkDirectory, "Documents/app/comics/bookmark"},
        {"getCharacterDirectory", &Settings::getCharacterDirectory, "Documents/app/characters"},
        {"getCharacterJsonsDirectory", &Settings::getCharacterJsonsDirectory,
         "Documents/app/characters/jsons"},
        {"getCharacterTitlesDirectory", &Settings::getCharacterTitlesDirectory,
         "Documents/app/characters/titles"},
        {"getResourcesDirectory", &Settings::getResourcesDirectory, "Documents/app/resources"},
        {"getFontsDirectory", &Settings::getFontsDirectory, "Documents/app/fonts"},
        {"getMobileDirectory", &Settings::getMobileDirectory, "Documents/mobile"},
        {"getThemeDirectory", &Settings::getThemeDirectory, "Documents/theme"},
        {"getTempDirectory", &Settings::getTempDirectory, "Documents/temp"},
        {"getTempAppDirectory", &Settings::getTempAppDirectory, "Documents/temp/app"},
        {"getPackageDownloadDirectory", &Settings::getPackageDownloadDirectory, "Documents/temp/download"},
        {"getUserDirectory", &Settings::getUserDirectory, "Documents/user"},
        {"getAppConfigPath", &Settings::getAppConfigPath, "Documents/user/appConfig"},
        {"getUserDataDirectory", &Settings::getUserDataDirectory, "Documents/user/data_0"},
        {"getDocumentCacheDirectory", &Settings::getDocumentCacheDirectory, "Documents/cache"},
        {"getLibraryDiretory", &Settings::getLibraryDiretory, "Library"},
        {"getLibraryCacheDirectory", &Settings::getLibraryCacheDirectory, "Library/cache"},
        {"getResourcesCacheDirectory", &Settings::getResourcesCacheDirectory, "Library/cache/resources"},
        {"getNSCacheDirectory", &Settings::getNSCacheDirectory, "Library/Caches"},
    };
    const QString home = AppPaths::home();
    // ASSERT stops here, because an empty home would make every expected path start with "/" and
    // every row fail for the same reason.
    ASSERT_FALSE(home.isEmpty());
    for (const FolderCase& c : cases) {
        const QString path = c.path();
        EXPECT_EQ(path, home + QLatin1Char('/') + QLatin1String(c.relative)) << c.operation;
        EXPECT_TRUE(QFileInfo(path).isAbsolute()) << c.operation;
        EXPECT_EQ(QDir::cleanPath(path), path) << c.operation;
    }
}

// The folder name must carry the user id in full: 2^32 + 1 and the largest qint64 both appear as
// their exact decimal digits.
TEST_F(SettingsFolders, UserDataFolderCarriesTheWhole64BitId) {
    const std::pair<qint64, const char*> cases[] = {
        {1234, "data_1234"},
        {Q_INT64_C(4294967297), "data_4294967297"}, // 2^32 + 1 would read as 1 in 32 bits
        {Q_INT64_C(9223372036854775807), "data_9223372036854775807"},
    };
    for (const auto& [userId, folder] : cases) {
        // The init-capture copies the structured binding into the lambda, since structured
        // bindings cannot be captured directly before C++20.
        KXLinks::account().currentUserId = [userId = userId] { return userId; };
        EXPECT_EQ(Settings::getUserDataDirectory(),
                  Settings::getUserDirectory() + QLatin1Char('/') + QLatin1String(folder));
    }
}
