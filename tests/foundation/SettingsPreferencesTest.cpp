// Preference conventions, defaults, identity, locale and flags of Settings.
#include "SettingsTest.h"

#include "core/KXLog.h"

#include <QFile>
#include <QStringList>
#include <thread>
#include <vector>

namespace {

const QStringList kExtraKeys = [] {
    QStringList keys{QStringLiteral("BrowseFirstEnter"), QStringLiteral("KXRecentKindA"),
                     QStringLiteral("KXRecentKindB")};
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 25; ++i)
            keys << QStringLiteral("SettingsThreadKey_%1_%2").arg(t).arg(i);
    return keys;
}();

class SettingsPreferences : public SettingsTest::Fixture {
  protected:
    SettingsPreferences() : Fixture(kExtraKeys) {}
};

QVariantList defaultColours() {
    return {QStringLiteral("#ffffff"), QStringLiteral("#000000"), QStringLiteral("#fc6970")};
}

} // namespace

TEST_F(SettingsPreferences, FreshInstallReadsTheRegisteredDefaults) {
    EXPECT_EQ(Settings::getRecentBGColors(), defaultColours());
    EXPECT_TRUE(Settings::getSettingsSFX());
    EXPECT_TRUE(Settings::getDanMaKuStatus());
    EXPECT_FALSE(Settings::getImportState());
    EXPECT_EQ(Settings::getInstallToken(), QString());
    EXPECT_TRUE(Settings::getRecentChars().isEmpty());
    EXPECT_TRUE(Settings::getRecentIntro().isEmpty());
    EXPECT_EQ(Settings::getUserId(), 0);
    EXPECT_FALSE(Settings::isLogin());
    EXPECT_FALSE(Settings::getDIYPatchState());
    // The thirteen registered defaults, with their types.
    const QVariantMap registered = prefs().registeredDefaults();
    const QVariantList empty;
    const std::pair<const char*, QVariant> expected[] = {
        {SettingsKey::FirstTime, true},       {SettingsKey::UniqueIdentifier, QString()},
        {SettingsKey::SettingsSFX, true},     {SettingsKey::RecentBGColors, defaultColours()},
        {SettingsKey::RecentBGPhotos, empty}, {SettingsKey::RecentChars, empty},
        {SettingsKey::RecentProps, empty},    {SettingsKey::RecentFGs, empty},
        {SettingsKey::RecentSpecials, empty}, {SettingsKey::RecentDialogs, empty},
        {SettingsKey::CreateIntro, empty},    {SettingsKey::ImportState, qint64(0)},
        {SettingsKey::DanMaKuStatus, true},
    };
    for (const auto& [key, value] : expected) {
        const QVariant actual = registered.value(QString::fromLatin1(key));
        EXPECT_EQ(actual.metaType(), value.metaType()) << key;
        EXPECT_EQ(actual, value) << key;
    }
    // Registration writes nothing to the file.
    Preferences reopened(prefs().filePath());
    EXPECT_FALSE(reopened.contains(QString::fromLatin1(SettingsKey::RecentBGColors)));
    EXPECT_FALSE(reopened.contains(QString::fromLatin1(SettingsKey::FirstTime)));
}

TEST_F(SettingsPreferences, RegisteredDefaultsNeverOverrideAStoredValue) {
    Settings::setSettingsSFX(false);
    Settings::saveRecentBGColors({QStringLiteral("#123456")});
    Settings::registerDefaults();
    EXPECT_FALSE(Settings::getSettingsSFX());
    EXPECT_EQ(Settings::getRecentBGColors(), QVariantList{QStringLiteral("#123456")});

    // A restart: a second store on the same file, then defaults registered on it.
    Preferences restarted(prefs().filePath());
    restarted.registerDefaults({{QString::fromLatin1(SettingsKey::SettingsSFX), true}});
    EXPECT_FALSE(restarted.boolValue(QString::fromLatin1(SettingsKey::SettingsSFX)));

    Settings::resetDefaults();
    EXPECT_TRUE(Settings::getSettingsSFX());
    EXPECT_EQ(Settings::getRecentBGColors(), defaultColours());
}

TEST_F(SettingsPreferences, ValuesSurviveAReopenWithTheirTypes) {
    const qint64 bigId = Q_INT64_C(9007199254740993); // beyond 32 bits
    const QDateTime drawn(QDate(2016, 5, 1), QTime(10, 0, 0));
    Settings::setUserId(bigId);
    Settings::setSettingsSFX(false);
    Settings::setImportState(true);
    Settings::setLastPlayCardGameDate(drawn);
    Settings::setBaseAttributes({{QStringLiteral("size"), qint64(42)}});
    Settings::saveRecentChars({QStringLiteral("a"), QStringLiteral("b")});

    Preferences reopened(prefs().filePath());
    const QVariant userId = reopened.value(QString::fromLatin1(SettingsKey::UserId));
    EXPECT_EQ(userId.metaType().id(), QMetaType::LongLong);
    EXPECT_EQ(userId.toLongLong(), bigId);
    const QVariant sfx = reopened.value(QString::fromLatin1(SettingsKey::SettingsSFX));
    EXPECT_EQ(sfx.metaType().id(), QMetaType::Bool);
    EXPECT_FALSE(sfx.toBool());
    const QVariant importState = reopened.value(QString::fromLatin1(SettingsKey::ImportState));
    EXPECT_EQ(importState.metaType().id(), QMetaType::LongLong);
    EXPECT_EQ(importState.toLongLong(), 1);
    EXPECT_EQ(reopened.value(QString::fromLatin1(SettingsKey::LastPlayCardGameDate)).toDateTime(), drawn);
    EXPECT_EQ(reopened.value(QString::fromLatin1(SettingsKey::BaseAttributes))
                  .toMap()
                  .value(QStringLiteral("size")),
              QVariant(qint64(42)));
    EXPECT_EQ(reopened.value(QString::fromLatin1(SettingsKey::RecentChars)).toList().size(), 2);

    prefs().reload();
    EXPECT_EQ(Settings::getUserId(), bigId);
    EXPECT_EQ(Settings::getLastPlayCardGameDate(), drawn);
}

TEST_F(SettingsPreferences, WritesFromSeveralThreadsLoseNothing) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 25; ++i) {
                const QString key = QStringLiteral("SettingsThreadKey_%1_%2").arg(t).arg(i);
                if (i % 2)
                    Settings::setUnreadNumberWith(t * 100 + i, key);
                else
                    Settings::saveRecentData({t, i}, key);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    Preferences reopened(prefs().filePath());
    for (int t = 0; t < 4; ++t) {
        for (int i = 0; i < 25; ++i) {
            const QString key = QStringLiteral("SettingsThreadKey_%1_%2").arg(t).arg(i);
            ASSERT_TRUE(reopened.contains(key)) << key.toStdString();
            if (i % 2)
                EXPECT_EQ(reopened.integerValue(key), t * 100 + i);
            else
                EXPECT_EQ(reopened.value(key).toList(), (QVariantList{qint64(t), qint64(i)}));
        }
    }
}

TEST_F(SettingsPreferences, ClearDefaultsKeepsFirstTimeTokenAndIntro) {
    KXLinks::editor().keysForRecentData = [] {
        return QStringList{QStringLiteral("KXRecentKindA"), QStringLiteral("KXRecentKindB")};
    };
    Settings::setSettingsSFX(false);
    Settings::saveRecentBGColors({QStringLiteral("#010101")});
    Settings::saveRecentBGPhotos({1});
    Settings::saveRecentChars({1});
    Settings::saveRecentProps({1});
    Settings::saveRecentFGs({1});
    Settings::saveRecentSpecials({1});
    Settings::saveRecentDialogs({1});
    Settings::setImportState(true);
    Settings::saveDanMaKuStatus(false);
    Settings::saveRecentData({1}, QStringLiteral("KXRecentKindA"));
    Settings::saveRecentData({2}, QStringLiteral("KXRecentKindB"));
    EXPECT_TRUE(Settings::handleFirstTime());
    Settings::setInstallToken(QStringLiteral("install-token-kept"));
    Settings::saveRecentIntro({QStringLiteral("intro")});

    Settings::clearDefaults();

    for (const char* cleared :
         {SettingsKey::SettingsSFX, SettingsKey::RecentBGColors, SettingsKey::RecentBGPhotos,
          SettingsKey::RecentChars, SettingsKey::RecentProps, SettingsKey::RecentFGs,
          SettingsKey::RecentSpecials, SettingsKey::RecentDialogs, SettingsKey::ImportState,
          SettingsKey::DanMaKuStatus, "KXRecentKindA", "KXRecentKindB"})
        EXPECT_FALSE(prefs().contains(QString::fromLatin1(cleared))) << cleared;
    EXPECT_TRUE(Settings::getSettingsSFX());
    EXPECT_TRUE(Settings::getDanMaKuStatus());
    EXPECT_EQ(Settings::getRecentBGColors(), defaultColours());
    EXPECT_FALSE(Settings::handleFirstTime());
    EXPECT_EQ(Settings::getInstallToken(), QStringLiteral("install-token-kept"));
    EXPECT_EQ(Settings::getRecentIntro(), QVariantList{QStringLiteral("intro")});
}

TEST_F(SettingsPreferences, HandleFirstTimeAnswersYesOnceUntilSetFirstTime) {
    EXPECT_TRUE(Settings::handleFirstTime());
    EXPECT_FALSE(Settings::handleFirstTime());
    EXPECT_FALSE(Settings::handleFirstTime());
    Settings::setFirstTime();
    EXPECT_TRUE(Settings::handleFirstTime());
    EXPECT_FALSE(Settings::handleFirstTime());
    // The answer is stored, not held in memory.
    Preferences reopened(prefs().filePath());
    EXPECT_FALSE(reopened.boolValue(QString::fromLatin1(SettingsKey::FirstTime)));
}

TEST_F(SettingsPreferences, InstallTokenLivesInTheSecretStoreOnly) {
    const QString token = QStringLiteral("tok-7f3a9c1e-secret-install-value");
    QStringList logLines;
    const int sink = KXLogging::addSink([&logLines](const QString& line) { logLines << line; });

    Settings::setInstallToken(token);
    Settings::setUserId(77);
    Settings::setSettingsSFX(false); // the file is written again after the token was set

    EXPECT_EQ(Settings::getInstallToken(), token);
    EXPECT_EQ(SecretStore::value(QString::fromLatin1(SettingsKey::UniqueIdentifier)), token);
    EXPECT_FALSE(prefs().contains(QString::fromLatin1(SettingsKey::UniqueIdentifier)));

    QFile file(prefs().filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_FALSE(bytes.isEmpty());
    const QByteArray utf8 = token.toUtf8();
    QByteArray utf16be, utf16le;
    for (QChar c : token) {
        utf16be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
        utf16le.append(char(c.unicode() & 0xff)).append(char(c.unicode() >> 8));
    }
    EXPECT_FALSE(bytes.contains(utf8));
    EXPECT_FALSE(bytes.contains(utf16be));
    EXPECT_FALSE(bytes.contains(utf16le));

    // A restart still finds it.
    prefs().reload();
    EXPECT_EQ(Settings::getInstallToken(), token);

    Settings::removeInstallToken();
    EXPECT_FALSE(SecretStore::contains(QString::fromLatin1(SettingsKey::UniqueIdentifier)));
    EXPECT_EQ(Settings::getInstallToken(), QString());

    KXLogging::removeSink(sink);
    for (const QString& line : logLines)
        EXPECT_FALSE(line.contains(token)) << line.toStdString();
}

struct ContentLocaleCase {
    const char* name;
    QStringList languages;
    QString localeIdentifier;
    QString storedCountry; // empty: none stored
    QString expected;
};

TEST_F(SettingsPreferences, ContentLocaleIsDerivedFromLanguageAndCountry) {
    const ContentLocaleCase cases[] = {
        {"simplified Chinese anywhere", {"zh-Hans", "en"}, "en_US", "", "zh-cn"},
        {"English in China", {"en"}, "zh_CN", "", "zh-cn"},
        {"traditional Chinese in Taiwan", {"zh-Hant"}, "zh_TW", "", "en-us"},
        {"only a prefix of zh-Hans", {"zh-Hans-CN"}, "en_US", "", "en-us"},
        {"second language does not count", {"en", "zh-Hans"}, "en_US", "", "en-us"},
        {"stored country wins over the locale", {"en"}, "en_US", "CN", "zh-cn"},
        {"stored country other than CN", {"en"}, "zh_CN", "US", "en-us"},
    };
    for (const ContentLocaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        prefs().remove(QString::fromLatin1(SettingsKey::CountryCode));
        Device::setPreferredLanguages(c.languages);
        Device::setLocaleIdentifier(c.localeIdentifier);
        if (!c.storedCountry.isEmpty())
            Settings::saveCountryCode(c.storedCountry);
        EXPECT_EQ(Settings::getContentLocale(), c.expected);
        // Reading derives; it stores nothing.
        EXPECT_FALSE(prefs().contains(QString::fromLatin1(SettingsKey::ContentLocale)));
    }

    // A stored content locale is answered as stored.
    Device::setPreferredLanguages({QStringLiteral("zh-Hans")});
    Settings::saveContentLocale(QStringLiteral("en-us"));
    EXPECT_EQ(Settings::getContentLocale(), QStringLiteral("en-us"));
}

TEST_F(SettingsPreferences, ContentLocaleAndCountryAreStoredOnce) {
    Device::setPreferredLanguages({QStringLiteral("en")});
    Device::setLocaleIdentifier(QStringLiteral("de_DE"));
    EXPECT_EQ(Settings::getCountryCode(), QStringLiteral("DE"));
    EXPECT_FALSE(prefs().contains(QString::fromLatin1(SettingsKey::CountryCode)));

    Settings::saveCountryCode(QStringLiteral("CN"));
    Settings::saveContentLocaleByCountryCodeOnce(QStringLiteral("CN"));
    Settings::saveCountryCode(QStringLiteral("US"));
    Settings::saveContentLocaleByCountryCodeOnce(QStringLiteral("US"));
    EXPECT_EQ(Settings::getCountryCode(), QStringLiteral("CN"));
    EXPECT_EQ(prefs().stringValue(QString::fromLatin1(SettingsKey::ContentLocale)), QStringLiteral("zh-cn"));

    // The settings page may still change it.
    Settings::saveContentLocale(QStringLiteral("en-us"));
    EXPECT_EQ(Settings::getContentLocale(), QStringLiteral("en-us"));
}

TEST_F(SettingsPreferences, UserLanguageAndFullLocale) {
    const std::pair<const char*, const char*> languages[] = {
        {"zh-Hans", "zh-cn"},    {"zh-Hant", "zh-cn"}, {"zh-HK", "zh-cn"},
        {"zh-Hans-CN", "en-us"}, {"en", "en-us"},      {"", "en-us"},
    };
    for (const auto& [language, expected] : languages)
        EXPECT_EQ(Settings::getUserLanguage(QString::fromLatin1(language)), QString::fromLatin1(expected))
            << language;

    Device::setLocaleIdentifier(QStringLiteral("zh_Hans_CN"));
    EXPECT_EQ(Settings::getFullLocale(), QStringLiteral("zh-hans-cn"));
    Device::setLocaleIdentifier(QStringLiteral("en_US"));
    EXPECT_EQ(Settings::getFullLocale(), QStringLiteral("en-us"));
}

struct AliasCase {
    const char* name;
    bool staging;
    bool uat;
    qint64 userId;
    QStringList expectedAliases;
};

TEST_F(SettingsPreferences, SetUserIdBindsThePushAliasOfTheEnvironment) {
    const AliasCase cases[] = {
        {"production", false, false, 1234, {"user1234"}},
        {"staging", true, false, 1234, {"userStg1234"}},
        {"uat", false, true, 1234, {"userUat1234"}},
        {"staging is tested first", true, true, 1234, {"userStg1234"}},
        {"no user, no alias", true, false, 0, {}},
        {"64-bit id", false, false, Q_INT64_C(9007199254740993), {"user9007199254740993"}},
    };
    for (const AliasCase& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList bound;
        KXLinks::server().isStagingServer = [&c] { return c.staging; };
        KXLinks::server().isUATServer = [&c] { return c.uat; };
        KXLinks::push().bindAlias = [&bound](const QString& alias) { bound << alias; };
        Settings::setUserId(c.userId);
        EXPECT_EQ(bound, c.expectedAliases);
        EXPECT_EQ(Settings::getUserId(), c.userId);
        EXPECT_TRUE(prefs().contains(QString::fromLatin1(SettingsKey::UserId)));
    }
    KXLinks::reset();
}

TEST_F(SettingsPreferences, ANewUserIdUnbindsTheAliasOfTheUserWhoLeaves) {
    struct Case {
        const char* name;
        qint64 before;
        qint64 after;
        QStringList unbound;
    } cases[] = {
        {"first user", 0, 5, {}},
        {"same user again", 5, 5, {}},
        {"another user", 5, 6, {"user5"}},
        {"nobody", 5, 0, {"user5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings::removeUserId();
        if (c.before != 0)
            Settings::setUserId(c.before);
        QStringList unbound;
        QStringList bound;
        KXLinks::push().unbindAlias = [&unbound](const QString& alias) { unbound << alias; };
        KXLinks::push().bindAlias = [&bound](const QString& alias) { bound << alias; };
        Settings::setUserId(c.after);
        EXPECT_EQ(unbound, c.unbound);
        EXPECT_EQ(bound, c.after ? QStringList{QStringLiteral("user%1").arg(c.after)} : QStringList());
        KXLinks::reset();
    }
    Settings::removeUserId();
}

TEST_F(SettingsPreferences, SignInGateAndProfileGoThroughTheAccountManager) {
    Settings::setLogin(true);
    EXPECT_TRUE(Settings::isLogin()); // the default link reads the stored flag
    KXLinks::account().isLogin = [] { return false; };
    EXPECT_FALSE(Settings::isLogin());
    EXPECT_EQ(Settings::getUserProfile(), nullptr);

    Settings::setLogin(false);
    KXLinks::reset();
    EXPECT_FALSE(Settings::isLogin());
    EXPECT_EQ(prefs().value(QString::fromLatin1(SettingsKey::IsLogin)).metaType().id(), QMetaType::Bool);
}

TEST_F(SettingsPreferences, FlagsStoredAsIntegersReadAsFlags) {
    const QString importState = QString::fromLatin1(SettingsKey::ImportState);
    prefs().setInteger(importState, 5);
    EXPECT_TRUE(Settings::getImportState());
    prefs().setInteger(importState, -1);
    EXPECT_FALSE(Settings::getImportState());

    Settings::setDIYMergeStatus(false);
    EXPECT_FALSE(Settings::getDIYMergeStatus());
    EXPECT_TRUE(Settings::getDIYPatchState());
    EXPECT_EQ(prefs().value(QString::fromLatin1(SettingsKey::PatchImportState)), QVariant(qint64(1)));
    Settings::setDIYPatchState(false);
    EXPECT_EQ(prefs().value(QString::fromLatin1(SettingsKey::PatchImportState)), QVariant(qint64(0)));
    EXPECT_FALSE(Settings::getDIYPatchState());
}

TEST_F(SettingsPreferences, FacebookStateIsYesExactlyForOne) {
    const std::pair<QVariant, bool> cases[] = {
        {QVariant(QStringLiteral("1")), true},
        {QVariant(1), true},
        {QVariant(qint64(1)), true},
        {QVariant(1.0), true},
        {QVariant(2), false},
        {QVariant(), false},
        {QVariant(QStringLiteral("0")), false},
        {QVariant(QStringLiteral("abc")), false},
        {QVariant(QStringLiteral("11")), false},
    };
    for (const auto& [value, expected] : cases) {
        Settings::saveFacebookState(value);
        EXPECT_EQ(Settings::getFacebookState(), expected) << value.toString().toStdString();
        EXPECT_EQ(prefs().value(QString::fromLatin1(SettingsKey::FacebookState)).metaType().id(),
                  QMetaType::Bool);
    }
}

TEST_F(SettingsPreferences, FirstVisitKeysAreSetOnceAndKept) {
    const QString key = QStringLiteral("BrowseFirstEnter");
    EXPECT_FALSE(Settings::getfirstEnterWith(key));
    Settings::savefirstEnterWithKey(key);
    EXPECT_TRUE(Settings::getfirstEnterWith(key));
    Settings::resetDefaults();
    EXPECT_TRUE(Settings::getfirstEnterWith(key));
}
