#pragma once
// Shared fixture of the Settings tests: the tests of one binary share the process and the
// preference file, so every key Settings touches is removed before and after each test.
#include "core/Clock.h"
#include "core/Device.h"
#include "core/Preferences.h"
#include "core/SecretStore.h"
#include "foundation/KXLinks.h"
#include "foundation/Settings.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace SettingsTest {

inline QStringList settingsKeys() {
    using namespace SettingsKey;
    const char* const names[] = {
        FirstTime,
        UniqueIdentifier,
        UserId,
        UserProfile,
        BaseAttributes,
        IsLogin,
        SettingsSFX,
        RecentBGColors,
        RecentBGPhotos,
        RecentChars,
        RecentProps,
        RecentFGs,
        RecentSpecials,
        RecentDialogs,
        CreateIntro,
        ImportState,
        PatchImportState,
        DanMaKuStatus,
        DownloadAnyNetworkStatus,
        DiyPackageMerge,
        DoNotBackup,
        CountryCode,
        ContentLocale,
        LastUsingTheme,
        CurrentVersion,
        FacebookState,
        LastPlayCardGameDate,
        UnreadNumber,
        CountOnlyInLocal,
        TodayTaskDict,
        TodayTaskNum,
        TodayTaskDate,
        TodayTopicTaskDate,
        TaskSignDays,
        TaskSignDate,
        SignDayCount,
        DaySign,
        PackageSearchHistory,
    };
    QStringList keys;
    for (const char* name : names)
        keys << QString::fromLatin1(name);
    return keys;
}

inline void resetAll(const QStringList& extraKeys) {
    Preferences& prefs = Preferences::standard();
    for (const QString& key : settingsKeys() + extraKeys)
        prefs.remove(key);
    prefs.synchronize();
    SecretStore::remove(QString::fromLatin1(SettingsKey::UniqueIdentifier));
    KXLinks::reset();
    Device::setPreferredLanguages({});
    Device::setLocaleIdentifier({});
    Clock::setSource(nullptr);
}

// Derive per file; list the extra keys a file writes (per-type counters, first-visit keys…).
class Fixture : public ::testing::Test {
  protected:
    explicit Fixture(QStringList extraKeys = {}) : extraKeys_(std::move(extraKeys)) {}
    void SetUp() override {
        resetAll(extraKeys_);
        Settings::registerDefaults();
    }
    void TearDown() override { resetAll(extraKeys_); }

    Preferences& prefs() { return Preferences::standard(); }

  private:
    QStringList extraKeys_;
};

} // namespace SettingsTest
