// Preference conventions, registered defaults, identity, locale and the plain flags.
#include "foundation/Settings.h"

#include "core/Device.h"
#include "core/KXLog.h"
#include "core/Preferences.h"
#include "core/SecretStore.h"
#include "foundation/KXLinks.h"
#include "foundation/KXNumber.h"
#include "foundation/SettingsStore.h"

namespace {

using SettingsStore::key;
using SettingsStore::prefs;

// The seven recent lists that carry registered defaults, in the order they are cleared.
const char* const kRecentKeys[] = {
    SettingsKey::RecentBGColors, SettingsKey::RecentBGPhotos, SettingsKey::RecentChars,
    SettingsKey::RecentProps,    SettingsKey::RecentFGs,      SettingsKey::RecentSpecials,
    SettingsKey::RecentDialogs,
};

} // namespace

// ---- Store conventions ----

void Settings::write(const QString& name, const QVariant& value) {
    prefs().setValue(name, value);
    prefs().synchronize();
}

void Settings::erase(const QString& name) {
    prefs().remove(name);
    prefs().synchronize();
}

// ---- Defaults ----

void Settings::registerDefaults() {
    const QVariantList empty;
    QVariantMap defaults;
    defaults.insert(key(SettingsKey::FirstTime), true);
    // The token itself lives in the secret store; the empty default answers until one is stored.
    defaults.insert(key(SettingsKey::UniqueIdentifier), QString(""));
    defaults.insert(key(SettingsKey::SettingsSFX), true);
    defaults.insert(
        key(SettingsKey::RecentBGColors),
        QVariantList{QStringLiteral("#ffffff"), QStringLiteral("#000000"), QStringLiteral("#fc6970")});
    defaults.insert(key(SettingsKey::RecentBGPhotos), empty);
    defaults.insert(key(SettingsKey::RecentChars), empty);
    defaults.insert(key(SettingsKey::RecentProps), empty);
    defaults.insert(key(SettingsKey::RecentFGs), empty);
    defaults.insert(key(SettingsKey::RecentSpecials), empty);
    defaults.insert(key(SettingsKey::RecentDialogs), empty);
    defaults.insert(key(SettingsKey::CreateIntro), empty);
    defaults.insert(key(SettingsKey::ImportState), qint64(0));
    defaults.insert(key(SettingsKey::DanMaKuStatus), true);
    prefs().registerDefaults(defaults);
}

void Settings::clearDefaults() {
    Preferences& store = prefs();
    store.remove(key(SettingsKey::SettingsSFX));
    for (const char* recent : kRecentKeys)
        store.remove(key(recent));
    store.remove(key(SettingsKey::ImportState));
    store.remove(key(SettingsKey::DanMaKuStatus));
    const auto& keysForRecentData = KXLinks::editor().keysForRecentData;
    if (keysForRecentData) {
        for (const QString& recent : keysForRecentData())
            store.remove(recent);
    }
}

void Settings::resetDefaults() {
    clearDefaults();
    registerDefaults();
}

// ---- Identity ----

void Settings::setUserId(qint64 userId) {
    // The user who leaves stops receiving pushes on this device.
    const qint64 previous = getUserId();
    if (previous != 0 && previous != userId)
        unbindPushAliasWithUserId(previous);
    write(key(SettingsKey::UserId), userId);
    updatePushAliasWithUserId(userId);
}

qint64 Settings::getUserId() {
    return prefs().integerValue(key(SettingsKey::UserId));
}

void Settings::removeUserId() {
    erase(key(SettingsKey::UserId));
}

QString Settings::pushAliasWithUserId(qint64 userId) {
    if (userId == 0)
        return {};
    const KXLinks::ServerLink& server = KXLinks::server();
    QString prefix = QStringLiteral("user");
    if (server.isStagingServer && server.isStagingServer())
        prefix = QStringLiteral("userStg");
    else if (server.isUATServer && server.isUATServer())
        prefix = QStringLiteral("userUat");
    return prefix + QString::number(userId);
}

void Settings::updatePushAliasWithUserId(qint64 userId) {
    const QString alias = pushAliasWithUserId(userId);
    if (alias.isEmpty())
        return;
    KXLog("Settings updatePushAliasWithUserId %@", alias);
    const auto& bindAlias = KXLinks::push().bindAlias;
    if (bindAlias)
        bindAlias(alias);
}

void Settings::unbindPushAliasWithUserId(qint64 userId) {
    const QString alias = pushAliasWithUserId(userId);
    if (alias.isEmpty())
        return;
    KXLog("Settings unbindPushAliasWithUserId %@", alias);
    const auto& unbindAlias = KXLinks::push().unbindAlias;
    if (unbindAlias)
        unbindAlias(alias);
}

void Settings::setInstallToken(const QString& token) {
    // Kept in the secret store, never in the preference file; the line never shows the token.
    if (!SecretStore::setValue(key(SettingsKey::UniqueIdentifier), token))
        KXLog("Settings setInstallToken: the secret store refused the install token");
}

QString Settings::getInstallToken() {
    const QString name = key(SettingsKey::UniqueIdentifier);
    if (SecretStore::contains(name))
        return SecretStore::value(name);
    // Nothing stored: the registered default (the empty text).
    return prefs().stringValue(name);
}

void Settings::removeInstallToken() {
    SecretStore::remove(key(SettingsKey::UniqueIdentifier));
}

void Settings::setLogin(bool login) {
    write(key(SettingsKey::IsLogin), login);
}

bool Settings::isLogin() {
    const auto& isLogin = KXLinks::account().isLogin;
    return isLogin ? isLogin() : prefs().boolValue(key(SettingsKey::IsLogin));
}

std::shared_ptr<JSUserProfile> Settings::getUserProfile() {
    const auto& currentProfile = KXLinks::account().currentProfile;
    return currentProfile ? currentProfile() : nullptr;
}

void Settings::removeUserProfile() {
    erase(key(SettingsKey::UserProfile));
}

void Settings::setBaseAttributes(const QVariantMap& attributes) {
    write(key(SettingsKey::BaseAttributes), attributes);
}

QVariantMap Settings::getBaseAttributes() {
    return prefs().value(key(SettingsKey::BaseAttributes)).toMap();
}

// ---- Locale and country ----

QString Settings::getFullLocale() {
    return Device::localeIdentifier().replace(QLatin1Char('_'), QLatin1Char('-')).toLower();
}

QString Settings::getCountryCode() {
    const QString name = key(SettingsKey::CountryCode);
    return prefs().contains(name) ? prefs().stringValue(name) : Device::localeCountryCode();
}

void Settings::saveCountryCode(const QString& code) {
    // The first stored code stays.
    if (!prefs().contains(key(SettingsKey::CountryCode)))
        write(key(SettingsKey::CountryCode), code);
}

QString Settings::derivedContentLocale(const QString& countryCode) {
    const QString language = Device::preferredLanguages().value(0);
    if (language == QLatin1String("zh-Hans") || countryCode == QLatin1String("CN"))
        return QStringLiteral("zh-cn");
    return QStringLiteral("en-us");
}

QString Settings::getContentLocale() {
    const QString name = key(SettingsKey::ContentLocale);
    return prefs().contains(name) ? prefs().stringValue(name) : derivedContentLocale(getCountryCode());
}

void Settings::saveContentLocale(const QString& locale) {
    write(key(SettingsKey::ContentLocale), locale);
}

void Settings::saveContentLocaleByCountryCodeOnce(const QString& countryCode) {
    if (!prefs().contains(key(SettingsKey::ContentLocale)))
        saveContentLocale(derivedContentLocale(countryCode));
}

QString Settings::getUserLanguage(const QString& language) {
    if (language == QLatin1String("zh-Hans") || language == QLatin1String("zh-Hant") ||
        language == QLatin1String("zh-HK"))
        return QStringLiteral("zh-cn");
    return QStringLiteral("en-us");
}

// ---- Plain flags and values ----

bool Settings::getSettingsSFX() {
    return prefs().boolValue(key(SettingsKey::SettingsSFX));
}
void Settings::setSettingsSFX(bool on) {
    write(key(SettingsKey::SettingsSFX), on);
}
void Settings::removeSettingsSFX() {
    erase(key(SettingsKey::SettingsSFX));
}

bool Settings::getDanMaKuStatus() {
    return prefs().boolValue(key(SettingsKey::DanMaKuStatus));
}
void Settings::saveDanMaKuStatus(bool on) {
    write(key(SettingsKey::DanMaKuStatus), on);
}

bool Settings::downloadAnyNetworkStatus() {
    return prefs().boolValue(key(SettingsKey::DownloadAnyNetworkStatus));
}
void Settings::saveDownloadAnyNetworkStatus(bool on) {
    write(key(SettingsKey::DownloadAnyNetworkStatus), on);
}

bool Settings::getDIYMergeStatus() {
    return prefs().boolValue(key(SettingsKey::DiyPackageMerge));
}
void Settings::setDIYMergeStatus(bool merged) {
    write(key(SettingsKey::DiyPackageMerge), merged);
    setDIYPatchState(true);
}

bool Settings::getDIYPatchState() {
    return prefs().integerValue(key(SettingsKey::PatchImportState)) > 0;
}
void Settings::setDIYPatchState(bool imported) {
    write(key(SettingsKey::PatchImportState), qint64(imported ? 1 : 0));
}

bool Settings::getImportState() {
    return prefs().integerValue(key(SettingsKey::ImportState)) > 0;
}
void Settings::setImportState(bool importing) {
    write(key(SettingsKey::ImportState), qint64(importing ? 1 : 0));
}

bool Settings::getDoNotBackupStatus() {
    return prefs().boolValue(key(SettingsKey::DoNotBackup));
}
void Settings::setDoNotBackupStatus(bool done) {
    write(key(SettingsKey::DoNotBackup), done);
}

bool Settings::getFacebookState() {
    return prefs().boolValue(key(SettingsKey::FacebookState));
}
void Settings::saveFacebookState(const QVariant& serverValue) {
    write(key(SettingsKey::FacebookState), KXNumber::integerValue(serverValue) == 1);
}

bool Settings::handleFirstTime() {
    const QString name = key(SettingsKey::FirstTime);
    if (!prefs().boolValue(name))
        return false;
    write(name, false);
    return true;
}

void Settings::setFirstTime() {
    write(key(SettingsKey::FirstTime), true);
}

bool Settings::getfirstEnterWith(const QString& firstVisitKey) {
    return prefs().boolValue(firstVisitKey);
}
void Settings::savefirstEnterWithKey(const QString& firstVisitKey) {
    write(firstVisitKey, true);
}

QString Settings::getCurrentVersion() {
    return prefs().stringValue(key(SettingsKey::CurrentVersion));
}
void Settings::setCurrentVersion(const QString& version) {
    write(key(SettingsKey::CurrentVersion), version);
}

QString Settings::getLastUsingTheme() {
    return prefs().stringValue(key(SettingsKey::LastUsingTheme));
}
void Settings::setLastUsingTheme(const QString& themeId) {
    write(key(SettingsKey::LastUsingTheme), themeId);
}

QDateTime Settings::getLastPlayCardGameDate() {
    return prefs().value(key(SettingsKey::LastPlayCardGameDate)).toDateTime();
}
void Settings::setLastPlayCardGameDate(const QDateTime& date) {
    write(key(SettingsKey::LastPlayCardGameDate), date);
}
void Settings::removeCardGameFreeFlag() {
    erase(key(SettingsKey::LastPlayCardGameDate));
}
