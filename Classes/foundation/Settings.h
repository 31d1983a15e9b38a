#pragma once
// The one gateway to the preference store and the folder layout. Static members only: every
// value lives in Preferences::standard() (the install token in the secret store) and survives
// restarts. Every write is followed by a synchronize, except clearDefaults() and removeMyTask().
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <memory>
#include <optional>

class JSUserProfile;

// Preference keys read or written through Settings.
namespace SettingsKey {
inline constexpr char FirstTime[] = "KeyFirstTime";
inline constexpr char UniqueIdentifier[] = "KeyUniqueIdentifier"; // install token (secret store)
inline constexpr char UserId[] = "KeyUserId";
inline constexpr char UserProfile[] = "KeyUserProfile";
inline constexpr char BaseAttributes[] = "KeyBaseAttributes";
inline constexpr char IsLogin[] = "keyIsLogin";
inline constexpr char SettingsSFX[] = "KeySettingsSFX";
inline constexpr char RecentBGColors[] = "KeyRecentBGColors";
inline constexpr char RecentBGPhotos[] = "KeyRecentBGPhotos";
inline constexpr char RecentChars[] = "KeyRecentChars";
inline constexpr char RecentProps[] = "KeyRecentProps";
inline constexpr char RecentFGs[] = "KeyRecentFGs";
inline constexpr char RecentSpecials[] = "KeyRecentSpecials";
inline constexpr char RecentDialogs[] = "KeyRecentDialogs";
inline constexpr char CreateIntro[] = "KeyCreateIntro";
inline constexpr char ImportState[] = "KeyImportState";
inline constexpr char PatchImportState[] = "KeyPatchImportState";
inline constexpr char DanMaKuStatus[] = "KeyDanMaKuStatus";
inline constexpr char DownloadAnyNetworkStatus[] = "KeyDownloadAnyNetworkStatus";
inline constexpr char DiyPackageMerge[] = "KeyDiyPackageMerge";
inline constexpr char DoNotBackup[] = "KeyDoNotBackup";
inline constexpr char CountryCode[] = "KeyCountryCode";
inline constexpr char ContentLocale[] = "KeyContentLocale";
inline constexpr char LastUsingTheme[] = "KeyLastUsingTheme";
inline constexpr char CurrentVersion[] = "KeyCurrentVersion";
inline constexpr char FacebookState[] = "facebook_state";
inline constexpr char LastPlayCardGameDate[] = "lastPlayCardGameDATE";
inline constexpr char UnreadNumber[] = "KeyUnreadNumber";
inline constexpr char CountOnlyInLocal[] = "KeyCountOnlyInLocal";
inline constexpr char TodayTaskDict[] = "todayTaskDict";
inline constexpr char TodayTaskNum[] = "todayTaskNum";
inline constexpr char TodayTaskDate[] = "todayTaskDate";
inline constexpr char TodayTopicTaskDate[] = "todayTopicTaskDate";
inline constexpr char TaskSignDays[] = "taskSignDays";
inline constexpr char TaskSignDate[] = "taskSignDate";
inline constexpr char SignDayCount[] = "KeySignDayCount";
inline constexpr char DaySign[] = "KeyDaySign";
inline constexpr char PackageSearchHistory[] = "KeyPackageSearchHistory";
// The material shop's search keywords, newest last; cleared when another user signs in.
inline constexpr char ShopUserHistory[] = "KXShopUserHistory";
inline constexpr char LocalNotificationSave[] = "localNotificationSave"; // push message kept through start-up
} // namespace SettingsKey

class Settings {
  public:
    Settings() = delete;

    // ---- Defaults ----
    static void registerDefaults();
    static void clearDefaults(); // no synchronize
    static void resetDefaults();

    // ---- Identity ----
    static void setUserId(qint64 userId);
    static qint64 getUserId();
    static void removeUserId();
    static void updatePushAliasWithUserId(qint64 userId);
    // The device stops receiving the pushes of that user (sign-out, another user signing in).
    static void unbindPushAliasWithUserId(qint64 userId);
    // "user<id>" ("userStg<id>", "userUat<id>" on the test servers); empty for id 0.
    static QString pushAliasWithUserId(qint64 userId);
    static void setInstallToken(const QString& token);
    static QString getInstallToken();
    static void removeInstallToken();
    static void setLogin(bool login);
    static bool isLogin();
    static std::shared_ptr<JSUserProfile> getUserProfile();
    static void removeUserProfile();

    // Sign-out and the clean-up at sign-in (carried out by the object store's side).
    static void logout();
    static void cleanWhenLogin();
    static void clearUserComics(const QVariant& userId);
    static void clearUserGroups(const QVariant& userId);
    static void clearCurrentUserComics();
    static void clearCurrentUserGroups();
    static bool comicsExist();
    static QString checkComicOnlyInLocal(); // empty when no comic exists only here
    static void setBaseAttributes(const QVariantMap& attributes);
    static QVariantMap getBaseAttributes();

    // ---- Locale and country ----
    static QString getFullLocale();
    static QString getCountryCode();
    static void saveCountryCode(const QString& code);
    static QString getContentLocale();
    static void saveContentLocale(const QString& locale);
    static void saveContentLocaleByCountryCodeOnce(const QString& countryCode);
    static QString getUserLanguage(const QString& language);

    // ---- Plain flags and values ----
    static bool getSettingsSFX();
    static void setSettingsSFX(bool on);
    static void removeSettingsSFX();
    static bool getDanMaKuStatus();
    static void saveDanMaKuStatus(bool on);
    static bool downloadAnyNetworkStatus();
    static void saveDownloadAnyNetworkStatus(bool on);
    static bool getDIYMergeStatus();
    static void setDIYMergeStatus(bool merged); // also marks the patch as imported
    static bool getDIYPatchState();
    static void setDIYPatchState(bool imported);
    static bool getImportState();
    static void setImportState(bool importing);
    static bool getDoNotBackupStatus();
    static void setDoNotBackupStatus(bool done);
    static bool getFacebookState();
    static void saveFacebookState(const QVariant& serverValue); // YES exactly when it reads as 1
    static bool handleFirstTime();
    static void setFirstTime();
    static bool getfirstEnterWith(const QString& key);
    static void savefirstEnterWithKey(const QString& key);
    static QString getCurrentVersion();
    static void setCurrentVersion(const QString& version);
    static QString getLastUsingTheme();
    static void setLastUsingTheme(const QString& themeId);
    static QDateTime getLastPlayCardGameDate();
    static void setLastPlayCardGameDate(const QDateTime& date);
    static void removeCardGameFreeFlag();

    // ---- Folder layout (paths only; nothing is created) ----
    static QString getDocumentDirectory();
    static QString getAppDirectory();
    static QString getComicsDirectory();
    static QString getComicJsonsDirectory();
    static QString getTitlesDirectory();
    static QString getUserBGDirectory();
    static QString getBookmarkDirectory();
    static QString getCharacterDirectory();
    static QString getCharacterJsonsDirectory();
    static QString getCharacterTitlesDirectory();
    static QString getResourcesDirectory();
    static QString getFontsDirectory();
    static QString getMobileDirectory();
    static QString getThemeDirectory();
    static QString getTempDirectory();
    static QString getTempAppDirectory();
    static QString getPackageDownloadDirectory();
    static QString getUserDirectory();
    static QString getAppConfigPath();
    static QString getUserDataDirectory();
    static QString getDocumentCacheDirectory();
    static QString getLibraryDiretory();
    static QString getLibraryCacheDirectory();
    static QString getResourcesCacheDirectory();
    static QString getNSCacheDirectory();

    // ---- Unread counters ----
    static qint64 getUnreadNumberWith(const QString& key);
    static void increaseUnreadNumberWith(const QString& key);
    static void unreadNumberZeroWith(const QString& key);
    static void setUnreadNumberWith(qint64 number, const QString& key);

    // ---- Local-draft counter ----
    static qint64 getOnlyInLocalDraftCount();
    static void OnlyInLocalDraftCountPlus();
    static void OnlyInLocalDraftCountMinus();
    static void OnlyInLocalDraftCountZero();

    // ---- Task and sign-in records ----
    static std::optional<QVariantMap> getMyTaskData();
    static void saveMyTaskDirectly(const QVariantMap& record);
    static void removeMyTask(); // no synchronize
    static void saveMyTaskBy(const QString& type, const QString& time);
    static qint64 getUndoTaskCount(); // -1 when no count can be given
    static std::optional<QVariantMap> getDaySign();
    static qint64 getTodayTaskNum();
    static void saveTodayTaskNum(qint64 number);
    static QString getTodayTaskDate();
    static void saveTodayTaskDate(const QString& date);
    static QString getDailyTaskDate();
    static void saveDailyTaskDate(const QString& date);
    static qint64 getTaskSignDays();
    static bool hasTaskSignDays(); // whether "taskSignDays" holds anything
    static void saveTaskSignDays(qint64 days);
    static void clearTaskSignDays();
    static QVariant getTaskSignDate();
    static void saveTaskSignDate(const QVariant& date);
    static QVariantMap getSignDayCount();
    static void saveSignDayCount(const QVariantMap& calendar);

    // ---- Recent materials and search history ----
    static QVariantList getRecentBGColors();
    static void saveRecentBGColors(const QVariantList& list);
    static QVariantList getRecentBGPhotos();
    static void saveRecentBGPhotos(const QVariantList& list);
    static QVariantList getRecentChars();
    static void saveRecentChars(const QVariantList& list);
    static QVariantList getRecentProps();
    static void saveRecentProps(const QVariantList& list);
    static QVariantList getRecentFGs();
    static void saveRecentFGs(const QVariantList& list);
    static QVariantList getRecentSpecials();
    static void saveRecentSpecials(const QVariantList& list);
    static QVariantList getRecentDialogs();
    static void saveRecentDialogs(const QVariantList& list);
    static QVariantList getRecentIntro();
    static void saveRecentIntro(const QVariantList& list);
    static QVariantList getRecentDataBy(const QString& key);
    static void saveRecentData(const QVariantList& list, const QString& key);
    static QVariantList getPackageSearchHistory();
    static void savePackageSearchHistory(const QVariantList& list);

  private:
    // Stores a value and synchronizes at once.
    static void write(const QString& key, const QVariant& value);
    // Removes a stored value and synchronizes at once.
    static void erase(const QString& key);
    // The content locale derived from the first preferred language and a country code.
    static QString derivedContentLocale(const QString& countryCode);
};
