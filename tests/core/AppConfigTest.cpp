/*
 * Tests how AppConfig settles a key's value: an override set in code beats an environment
 * variable, which beats the conf file in the library directory, which beats the caller's default.
 * The file is read only by reload(), so each test writes it, reloads, then reads. TearDown removes
 * the file, the variables and the overrides and reloads, so no test sees another's settings.
 */
#include "core/AppConfig.h"
#include "Printers.h"
#include "core/AppPaths.h"
#include "core/FileUtil.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class AppConfigTest : public ::testing::Test {
  protected:
    QString confPath() const { return AppPaths::library() + "/tessel.conf"; }
    void TearDown() override {
        QFile::remove(confPath());
        qunsetenv("TESSEL_API_APPKEY");
        qunsetenv("TESSEL_SERVER_BASE_URL");
        AppConfig::clearOverrides();
        AppConfig::reload();
    }
};

} // namespace

TEST_F(AppConfigTest, OverrideThenEnvironmentThenFileThenDefault) {
    ASSERT_TRUE(FileUtil::writeAtomically(confPath(), "appKey = top-level\n"
                                                      "[api]\n"
                                                      "appKey = from-file\n"
                                                      "salt = \"a, b\"\n"
                                                      "hosts = one,two\n"
                                                      "[server]\n"
                                                      "base.url = http://file.example\n"));
    AppConfig::reload();
    // A key "section/name" reads from that section of the file, and a bare name reads from the top
    // level above the first section.
    EXPECT_EQ(AppConfig::value("api/appKey", "dev"), "from-file");
    EXPECT_EQ(AppConfig::value("appKey", "dev"), "top-level");
    // Quotes around a value are removed and the comma inside kept; an unquoted comma list comes
    // back as one string.
    EXPECT_EQ(AppConfig::value("api/salt"), "a, b");
    EXPECT_EQ(AppConfig::value("api/hosts"), "one,two");
    EXPECT_EQ(AppConfig::value("api/missing", "dev-default"), "dev-default");
    // A missing key with no default gives an empty string.
    EXPECT_EQ(AppConfig::value("api/missing"), "");

    qputenv("TESSEL_API_APPKEY", "from-env");
    // The variable name is TESSEL_ plus the key in upper case, with "/" and "." turned into "_":
    // server/base.url is read from TESSEL_SERVER_BASE_URL.
    qputenv("TESSEL_SERVER_BASE_URL", "http://env.example");
    EXPECT_EQ(AppConfig::value("api/appKey", "dev"), "from-env");
    EXPECT_EQ(AppConfig::value("server/base.url"), "http://env.example");

    AppConfig::setOverride("api/appKey", "from-override");
    EXPECT_EQ(AppConfig::value("api/appKey", "dev"), "from-override");
    AppConfig::clearOverrides();
    // Clearing the overrides uncovers the environment value again, since it is still set.
    EXPECT_EQ(AppConfig::value("api/appKey", "dev"), "from-env");
}

TEST_F(AppConfigTest, FileIsReadOnceUntilReload) {
    ASSERT_TRUE(FileUtil::writeAtomically(confPath(), "[api]\nappKey = first\n"));
    AppConfig::reload();
    EXPECT_EQ(AppConfig::value("api/appKey"), "first");
    ASSERT_TRUE(FileUtil::writeAtomically(confPath(), "[api]\nappKey = second\n"));
    // The rewritten file has no effect until the next reload.
    EXPECT_EQ(AppConfig::value("api/appKey"), "first");
    AppConfig::reload();
    EXPECT_EQ(AppConfig::value("api/appKey"), "second");
}

TEST_F(AppConfigTest, MissingOrDamagedFileGivesDefaults) {
    QFile::remove(confPath());
    AppConfig::reload();
    EXPECT_EQ(AppConfig::value("api/appKey", "dev"), "dev");
    // A damaged file is treated like a missing one: reload does not fail, and callers get their
    // defaults.
    ASSERT_TRUE(FileUtil::writeAtomically(confPath(), QByteArray("\x00\xff[[[=\n==", 9)));
    AppConfig::reload();
    EXPECT_EQ(AppConfig::value("api/appKey", "dev"), "dev");
}
