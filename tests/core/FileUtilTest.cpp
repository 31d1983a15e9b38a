/*
 * Checks FileUtil's helpers. writeAtomically creates missing folders, replaces an existing file,
 * and leaves the old file untouched when a write fails. readAll reports missing files through its
 * ok flag. safeFileName reduces a path to a usable last component, and isInside decides whether a
 * path stays within a folder. The failed-write test lowers the process file-size limit and
 * restores both the limit and the SIGXFSZ handler right after the write.
 */
#include "core/FileUtil.h"
#include "Printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

TEST(FileUtil, WriteAtomicallyCreatesFolderAndReplaces) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a/b/c.json"));
    ASSERT_TRUE(FileUtil::writeAtomically(path, "first"));
    ASSERT_TRUE(FileUtil::writeAtomically(path, "second"));
    bool ok = false;
    EXPECT_EQ(FileUtil::readAll(path, &ok), QByteArray("second"));
    EXPECT_TRUE(ok);
    // Only c.json is listed, hidden files included, so neither write leaves a temporary file
    // behind in the folder.
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("a/b"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{"c.json"});
}

TEST(FileUtil, FailedWriteLeavesTheOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.json"));
    ASSERT_TRUE(FileUtil::writeAtomically(path, "old contents"));

    // A file size limit makes the write fail part way, even for root.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    // Exceeding the limit raises SIGXFSZ, which ends the process by default; ignoring it turns the
    // overflow into a failed write instead.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // 64 KiB against a 4096-byte limit, so the data cannot be written in full.
    const bool written = FileUtil::writeAtomically(path, QByteArray(64 * 1024, 'x'));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(written);
    bool ok = false;
    EXPECT_EQ(FileUtil::readAll(path, &ok), QByteArray("old contents"));
    EXPECT_TRUE(ok);
    // No temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"doc.json"});
}

TEST(FileUtil, WriteFailsWhereNoFolderCanBe) {
    QTemporaryDir dir;
    const QString blocker = dir.filePath(QStringLiteral("plain"));
    ASSERT_TRUE(FileUtil::writeAtomically(blocker, "a regular file"));
    // A regular file stands where the parent folder would have to be, so both the write and
    // makePath fail.
    EXPECT_FALSE(FileUtil::writeAtomically(blocker + QStringLiteral("/child.txt"), "x"));
    EXPECT_FALSE(FileUtil::makePath(blocker));
    // An empty path is refused.
    EXPECT_FALSE(FileUtil::writeAtomically(QString(), "x"));
    EXPECT_FALSE(FileUtil::writeAtomically(dir.path(), "x")); // a folder is not replaced by a file
    EXPECT_TRUE(QFileInfo(dir.path()).isDir());
    bool ok = false;
    EXPECT_EQ(FileUtil::readAll(blocker, &ok), QByteArray("a regular file"));
}

TEST(FileUtil, ReadAllReportsMissingFiles) {
    QTemporaryDir dir;
    bool ok = true;
    // A missing file gives a null array and clears ok. An empty file gives a non-null empty array
    // with ok set, so callers can tell the two apart.
    EXPECT_TRUE(FileUtil::readAll(dir.filePath(QStringLiteral("nothing")), &ok).isNull());
    EXPECT_FALSE(ok);
    ASSERT_TRUE(FileUtil::writeAtomically(dir.filePath(QStringLiteral("empty")), QByteArray()));
    const QByteArray empty = FileUtil::readAll(dir.filePath(QStringLiteral("empty")), &ok);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(empty.isNull());
    EXPECT_TRUE(empty.isEmpty());
}

TEST(FileUtil, SafeFileName) {
    // Only the part after the last slash or backslash is kept. Results that are empty, "." or
    // "..", that start with a dot, or that contain a NUL character become empty.
    const std::vector<std::pair<QString, QString>> cases = {
        {"picture.png", "picture.png"},
        {"a/b/picture.png", "picture.png"},
        {"../../etc/passwd", "passwd"},
        {"/absolute/name.json", "name.json"},
        {"windows\\style\\name.txt", "name.txt"},
        {"名字.png", "名字.png"},
        {"", ""},
        {".", ""},
        {"..", ""},
        {"a/..", ""},
        {"folder/", ""},
        {".hidden", ""},
        {"dir/.hidden", ""},
        {QStringLiteral("bad") + QChar(0) + QStringLiteral("name"), ""},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(FileUtil::safeFileName(input), expected) << input.toStdString();
}

TEST(FileUtil, IsInside) {
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("root"));
    ASSERT_TRUE(FileUtil::makePath(root + QStringLiteral("/sub")));
    ASSERT_TRUE(FileUtil::makePath(dir.filePath(QStringLiteral("rootsibling"))));
    // A symbolic link inside root that points to root's parent, used to check that links are
    // resolved.
    ASSERT_TRUE(QFile::link(dir.path(), root + QStringLiteral("/escape")));
    struct Case {
        QString candidate;
        bool inside;
    };
    // Relative candidates are taken against root. "..". is allowed while the path stays within
    // root, and folders that do not exist yet do not matter.
    const std::vector<Case> cases = {
        {"file.txt", true},
        {"sub/file.txt", true},
        {"sub/../file.txt", true},
        {"not/yet/made.txt", true},
        {root + "/sub/x", true},
        {root, true},
        {"a/../../x", false},
        {"../x", false},
        {"..", false},
        {root + "/../rootsibling/x", false},
        {dir.filePath("rootsibling"), false}, // a shared prefix is not a parent
        {"/etc/passwd", false},
        {"escape/other", false}, // a link that points out of the folder
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileUtil::isInside(root, c.candidate), c.inside) << c.candidate.toStdString();
    // The folder itself given with "..": still the same folder.
    EXPECT_TRUE(FileUtil::isInside(root + QStringLiteral("/sub/.."), QStringLiteral("file")));
}
