// The main settings page's cache measure: the text a byte count shows and the size of a folder tree.
#include "profile/SettingMainController.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(SettingMainController, CacheTextByByteCount) {
    // Below one MiB the text is empty. From 1048576 bytes it shows whole MiB with the rest
    // dropped: 35 MiB plus 5 bytes shows 35MB, and one byte under a GiB shows 1023MB. From
    // 1073741824 it switches to whole GiB, so 2 GiB plus 1 MiB shows 2GB.
    const struct {
        qint64 bytes;
        const char* text;
    } cases[] = {{0, ""},
                 {1048575, ""},
                 {1048576, "1MB"},
                 {35LL * 1048576 + 5, "35MB"},
                 {1073741823, "1023MB"},
                 {1073741824, "1GB"},
                 {2LL * 1073741824 + 1048576, "2GB"}};
    for (const auto& c : cases)
        EXPECT_EQ(SettingMainController::formmatStringWithCacheSize(c.bytes), QString::fromLatin1(c.text))
            << c.bytes;
}

TEST(SettingMainController, FolderSizeCountsSubFoldersAndMissingFoldersAreEmpty) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QDir root(home.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("resources")) && root.mkpath(QStringLiteral("comics/bgs")));
    const auto write = [&root](const QString& name, int bytes) {
        QFile file(root.filePath(name));
        // An ASSERT in the lambda only returns from the lambda, so a failed open is reported but
        // the test goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(bytes, 'x'));
    };
    write(QStringLiteral("top.png"), 100);
    write(QStringLiteral("resources/a.png"), 2000);
    write(QStringLiteral("comics/bgs/b.jpg"), 30000);
    // 100 + 2000 + 30000 bytes, spread over the top folder and two levels of subfolders.
    EXPECT_EQ(SettingMainController::fileSizeForDir(home.path()), 32100);
    // A path that does not exist measures 0 rather than failing.
    EXPECT_EQ(SettingMainController::fileSizeForDir(root.filePath(QStringLiteral("missing"))), 0);
}

} // namespace
