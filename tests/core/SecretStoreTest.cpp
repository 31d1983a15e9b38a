/*
 * Tests the secret store through its static functions on the file backend, whose file has a fixed
 * name under the library folder. SetUp and TearDown delete that file, so every test starts and
 * ends without it, and mode() reads its permission bits for the owner-only checks. The cases cover
 * a round trip, narrowing the permissions of an older file, moving a damaged file aside, writes
 * from several threads and falling back from an unreachable keyring.
 */
#include "core/SecretStore.h"
#include "Printers.h"
#include "core/AppPaths.h"
#include "core/FileUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

class SecretStoreTest : public ::testing::Test {
  protected:
    QString path() const { return AppPaths::library() + "/secrets.json"; }
    void SetUp() override { QFile::remove(path()); }
    void TearDown() override { QFile::remove(path()); }
    // Returns only the permission bits masked with 0777, or 0 when stat fails, so a missing file
    // never passes a 0600 check.
    static unsigned mode(const QString& file) {
        struct stat info {};
        if (::stat(QFile::encodeName(file).constData(), &info) != 0)
            return 0;
        return info.st_mode & 0777;
    }
};

} // namespace

TEST_F(SecretStoreTest, FileBackendRoundTripOwnerOnly) {
    EXPECT_EQ(SecretStore::backendName(), "file"); // the tests choose the file store
    EXPECT_FALSE(SecretStore::contains("installToken"));
    // An absent key reads as an empty string.
    EXPECT_EQ(SecretStore::value("installToken"), "");
    ASSERT_TRUE(SecretStore::setValue("installToken", "tok-123"));
    ASSERT_TRUE(SecretStore::setValue("weiboToken", "秘密 \"quoted\""));
    EXPECT_TRUE(SecretStore::contains("installToken"));
    EXPECT_EQ(SecretStore::value("installToken"), "tok-123");
    EXPECT_EQ(SecretStore::value("weiboToken"), "秘密 \"quoted\"");
    // 0600 is read and write for the owner alone.
    EXPECT_EQ(mode(path()), 0600u);

    ASSERT_TRUE(SecretStore::remove("installToken"));
    EXPECT_FALSE(SecretStore::contains("installToken"));
    EXPECT_EQ(SecretStore::value("weiboToken"), "秘密 \"quoted\"");
    // Removing a key that was never stored still reports success.
    EXPECT_TRUE(SecretStore::remove("never-stored"));
}

TEST_F(SecretStoreTest, WiderPermissionsOfAnOldFileAreNarrowed) {
    ASSERT_TRUE(FileUtil::writeAtomically(path(), "{\"old\":\"value\"}"));
    ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // 0644 lets group and others read. The next write must bring the file back to 0600 and keep
    // the old entry.
    ASSERT_EQ(mode(path()), 0644u);
    ASSERT_TRUE(SecretStore::setValue("new", "secret"));
    EXPECT_EQ(mode(path()), 0600u);
    EXPECT_EQ(SecretStore::value("old"), "value");
}

TEST_F(SecretStoreTest, DamagedFileIsSetAside) {
    ASSERT_TRUE(FileUtil::writeAtomically(path(), "{not json"));
    EXPECT_EQ(SecretStore::value("x"), "");
    ASSERT_TRUE(SecretStore::setValue("x", "y"));
    EXPECT_EQ(SecretStore::value("x"), "y");
    // Exactly one file named secrets.json.corrupt- plus a suffix must hold the damaged bytes. It
    // is removed at the end because TearDown only deletes secrets.json itself.
    const QStringList aside = QDir(AppPaths::library()).entryList({"secrets.json.corrupt-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    bool ok = false;
    EXPECT_EQ(FileUtil::readAll(AppPaths::library() + "/" + aside.first(), &ok), QByteArray("{not json"));
    QFile::remove(AppPaths::library() + "/" + aside.first());
}

TEST_F(SecretStoreTest, ConcurrentWritesAllSurvive) {
    std::vector<std::thread> threads;
    // Four threads write ten keys each, and all 40 must read back, which fails if one write
    // replaces the file without another thread's keys.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t]() {
            for (int i = 0; i < 10; ++i)
                SecretStore::setValue(QStringLiteral("k%1-%2").arg(t).arg(i), QStringLiteral("v%1").arg(i));
        });
    for (auto& thread : threads)
        thread.join();
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(SecretStore::value(QStringLiteral("k%1-%2").arg(t).arg(i)),
                      QStringLiteral("v%1").arg(i));
}

// A session bus address that answers nothing: the keyring is tried (when compiled in), fails fast,
// and the secret still lands in the file store.
TEST_F(SecretStoreTest, UnreachableKeyringFallsBackToTheFile) {
    const QByteArray savedChoice = qgetenv("TESSEL_SECRETS");
    const QByteArray savedBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qunsetenv("TESSEL_SECRETS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tessel-bus");
    EXPECT_EQ(SecretStore::backendName(), "file"); // no socket: the keyring is not even tried

    // A plain file now exists at the bus path, so the keyring attempt goes ahead and fails against
    // it. The secret must still be readable and written into secrets.json.
    const QString fakeBus = AppPaths::tmp() + "/not-a-bus";
    ASSERT_TRUE(FileUtil::writeAtomically(fakeBus, "plain file"));
    qputenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + fakeBus).toUtf8());
    EXPECT_TRUE(SecretStore::setValue("socialToken", "abc"));
    EXPECT_EQ(SecretStore::value("socialToken"), "abc");
    EXPECT_EQ(SecretStore::backendName(), "file"); // stays on the file after the failure
    bool ok = false;
    EXPECT_TRUE(FileUtil::readAll(path(), &ok).contains("socialToken"));

    // The saved environment is put back so later tests keep the file store chosen for the run.
    qputenv("TESSEL_SECRETS", savedChoice);
    if (savedBus.isNull())
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    else
        qputenv("DBUS_SESSION_BUS_ADDRESS", savedBus);
}
