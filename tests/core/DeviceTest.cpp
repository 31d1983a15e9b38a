/*
 * Checks the facts Device reports: a per-install UUID kept under the library folder, phone-style
 * language tags, overridable languages and locale, and the app and system versions. The UUID test
 * switches the AppPaths home between two temporary folders. This shows the id is read back from
 * disk for each home and regenerated when the file is damaged. The original home is restored at
 * the end.
 */
#include "core/Device.h"
#include "Printers.h"
#include "core/AppPaths.h"
#include "core/FileUtil.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

TEST(Device, InstallUUIDIsMadeOnceAndKept) {
    const QString home = AppPaths::home();
    QTemporaryDir dir;
    AppPaths::setHome(dir.path());
    const QString uuid = Device::installUUID();
    EXPECT_FALSE(QUuid::fromString(uuid).isNull());
    EXPECT_EQ(Device::installUUID(), uuid);
    bool ok = false;
    // The id is stored as plain UTF-8 text in device.uuid under the library folder.
    EXPECT_EQ(QString::fromUtf8(FileUtil::readAll(AppPaths::library() + "/device.uuid", &ok)), uuid);

    // Another install (home) has its own; coming back finds the first one on disk.
    QTemporaryDir other;
    AppPaths::setHome(other.path());
    const QString second = Device::installUUID();
    EXPECT_NE(second, uuid);
    AppPaths::setHome(dir.path());
    EXPECT_EQ(Device::installUUID(), uuid);

    // A damaged file is replaced by a fresh id.
    AppPaths::setHome(other.path());
    // Overwrites the second home's id file with text that is not a UUID.
    ASSERT_TRUE(FileUtil::writeAtomically(AppPaths::library() + "/device.uuid", "garbage"));
    AppPaths::setHome(dir.path());
    // Reading the first home's id replaces whatever is cached, so the next call under the second
    // home must go to the damaged file on disk.
    Device::installUUID(); // drop the cached one
    AppPaths::setHome(other.path());
    const QString fresh = Device::installUUID();
    EXPECT_FALSE(QUuid::fromString(fresh).isNull());
    AppPaths::setHome(home);
}

TEST(Device, PhoneLanguageTags) {
    // Each pair maps a device language list to the app's tags: Chinese tags collapse to zh-Hans or
    // zh-Hant by script or region, Hong Kong keeps zh-HK, underscores become hyphens, and the C
    // locale or an empty list gives en-US.
    const std::vector<std::pair<QStringList, QStringList>> cases = {
        {{"zh-Hans-CN", "zh-CN", "zh"}, {"zh-Hans"}},
        {{"zh_CN"}, {"zh-Hans"}},
        {{"zh-Hant-TW", "zh-TW"}, {"zh-Hant"}},
        {{"zh-HK"}, {"zh-HK"}},
        {{"zh-Hant-HK"}, {"zh-HK"}},
        {{"en-US", "en"}, {"en-US", "en"}},
        {{"en_GB", "fr-FR"}, {"en-GB", "fr-FR"}},
        {{"C"}, {"en-US"}},
        {{}, {"en-US"}},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(Device::phoneLanguages(input), expected) << input.join(",").toStdString();
}

TEST(Device, OverridesAndLocale) {
    Device::setPreferredLanguages({"zh-Hans", "en-US"});
    EXPECT_EQ(Device::preferredLanguages(), (QStringList{"zh-Hans", "en-US"}));
    // An empty override falls back to the system's list, which is expected never to be empty.
    Device::setPreferredLanguages({});
    EXPECT_FALSE(Device::preferredLanguages().isEmpty());

    const std::vector<std::pair<QString, QString>> locales = {
        {"en_US", "US"}, {"zh_CN", "CN"}, {"zh_HK", "HK"}, {"de_DE", "DE"}, {"fr", "FR"}};
    for (const auto& [identifier, country] : locales) {
        // The country code is the region part of the identifier, upper-cased; a bare language such
        // as fr still yields FR.
        Device::setLocaleIdentifier(identifier);
        EXPECT_EQ(Device::localeIdentifier(), identifier);
        EXPECT_EQ(Device::localeCountryCode(), country) << identifier.toStdString();
    }
    // Clearing the override returns to the system locale, whose country code still has two
    // letters.
    Device::setLocaleIdentifier({});
    EXPECT_EQ(Device::localeCountryCode().size(), 2);
}

TEST(Device, VersionsAndName) {
    const QString saved = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion({});
    // With no application version set, appVersion falls back to 2.6.0.
    EXPECT_EQ(Device::appVersion(), "2.6.0");
    QCoreApplication::setApplicationVersion("3.1.4");
    EXPECT_EQ(Device::appVersion(), "3.1.4");
    QCoreApplication::setApplicationVersion(saved);
    EXPECT_FALSE(Device::systemVersion().isEmpty());
    EXPECT_EQ(Device::name(), QSysInfo::machineHostName());
}
