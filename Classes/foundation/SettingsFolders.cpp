// The folder layout under Documents and Library. These builders only compute paths; the
// folders are created at start by KXUtil.
#include "foundation/Settings.h"

#include "core/AppPaths.h"
#include "foundation/KXLinks.h"

namespace {
QString join(const QString& parent, const char* component) {
    return parent + QLatin1Char('/') + QLatin1String(component);
}
} // namespace

QString Settings::getDocumentDirectory() {
    return AppPaths::documents();
}
QString Settings::getAppDirectory() {
    return join(getDocumentDirectory(), "app");
}
QString Settings::getComicsDirectory() {
    return join(getAppDirectory(), "comics");
}
QString Settings::getComicJsonsDirectory() {
    return join(getComicsDirectory(), "jsons");
}
QString Settings::getTitlesDirectory() {
    return join(getComicsDirectory(), "titles");
}
QString Settings::getUserBGDirectory() {
    return join(getComicsDirectory(), "bgs");
}
QString Settings::getBookmarkDirectory() {
    return join(getComicsDirectory(), "bookmark");
}
QString Settings::getCharacterDirectory() {
    return join(getAppDirectory(), "characters");
}
QString Settings::getCharacterJsonsDirectory() {
    return join(getCharacterDirectory(), "jsons");
}
QString Settings::getCharacterTitlesDirectory() {
    return join(getCharacterDirectory(), "titles");
}
QString Settings::getResourcesDirectory() {
    return join(getAppDirectory(), "resources");
}
QString Settings::getFontsDirectory() {
    return join(getAppDirectory(), "fonts");
}
QString Settings::getMobileDirectory() {
    return join(getDocumentDirectory(), "mobile");
}
QString Settings::getThemeDirectory() {
    return join(getDocumentDirectory(), "theme");
}
QString Settings::getTempDirectory() {
    return join(getDocumentDirectory(), "temp");
}
QString Settings::getTempAppDirectory() {
    return join(getTempDirectory(), "app");
}
QString Settings::getPackageDownloadDirectory() {
    return join(getTempDirectory(), "download");
}
QString Settings::getUserDirectory() {
    return join(getDocumentDirectory(), "user");
}
QString Settings::getAppConfigPath() {
    return join(getUserDirectory(), "appConfig");
}

QString Settings::getUserDataDirectory() {
    // The whole 64-bit id: a truncated id could name another user's folder.
    const auto& currentUserId = KXLinks::account().currentUserId;
    const qint64 userId = currentUserId ? currentUserId() : 0;
    return getUserDirectory() + QStringLiteral("/data_") + QString::number(userId);
}

QString Settings::getDocumentCacheDirectory() {
    return join(getDocumentDirectory(), "cache");
}
QString Settings::getLibraryDiretory() {
    return AppPaths::library();
}
QString Settings::getLibraryCacheDirectory() {
    return join(getLibraryDiretory(), "cache");
}
QString Settings::getResourcesCacheDirectory() {
    return join(getLibraryCacheDirectory(), "resources");
}
QString Settings::getNSCacheDirectory() {
    return AppPaths::caches();
}
