/*
 * Tests ZipArchive's create, entries and extract against real files in a temporary folder.
 * Python's zipfile module and the zip command read our archives and build foreign, damaged and
 * hostile ones. Extraction into a fresh folder is expected to be all or nothing: on a refused or
 * damaged archive the target must not exist afterwards, and no file may appear outside it. Errors
 * come back as an optional KXError whose code names the failure, and isSafeEntryName is checked
 * directly against a table of names.
 */
#include "core/ZipArchive.h"
#include "Printers.h"

#include "support/TestHome.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using TestSupport::writeFile;

// A missing or unreadable file reads as an empty array, which then fails the content comparison
// rather than stopping the test.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs a short python3 script with zipfile imported and the archive path as `path`.
bool python(const QString& archive, const QString& body) {
    // The prefix binds the archive path from the first script argument, so bodies refer to it as
    // path.
    const QString script = QStringLiteral("import sys, zipfile\npath = sys.argv[1]\n") + body;
    // The system interpreter starts much faster than a shim in front of it.
    static const QString program = [] {
        const QString system =
            QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
        // Falls back to looking python3 up on PATH when it is not in /usr/bin. The lambda runs
        // once, and its result is kept for later calls.
        return system.isEmpty() ? QStringLiteral("python3") : system;
    }();
    QProcess process;
    process.start(program, {QStringLiteral("-c"), script, archive});
    // A run over 30 seconds returns false without a message. A nonzero exit adds a failure
    // carrying the script's stderr and also returns false.
    if (!process.waitForFinished(30000))
        return false;
    if (process.exitCode() != 0)
        ADD_FAILURE() << process.readAllStandardError().toStdString();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QStringList entryNames(const QList<ZipEntry>& entries) {
    QStringList names;
    for (const ZipEntry& entry : entries)
        names.append(entry.name);
    return names;
}

class ZipArchiveTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
};

TEST_F(ZipArchiveTest, CreateListExtractRoundTrip) {
    const QString source = path(QStringLiteral("source"));
    QByteArray binary;
    // 300000 bytes of a pattern that repeats every 251 bytes, so the archive holds a large binary
    // entry whose size and content can be checked exactly.
    for (int i = 0; i < 300000; ++i)
        binary.append(char((quint32(i) * 7919u) % 251u));
    writeFile(source + QStringLiteral("/index.json"), R"({"id":1})");
    writeFile(source + QStringLiteral("/images/big.bin"), binary);
    writeFile(source + QStringLiteral("/images/气泡.png"), "png bytes");
    writeFile(source + QStringLiteral("/.hidden"), "kept");
    QDir().mkpath(source + QStringLiteral("/empty"));

    const QString archive = path(QStringLiteral("out.zip"));
    // std::nullopt means success; create and extract report failures as a KXError.
    ASSERT_EQ(ZipArchive::create(source, archive), std::nullopt);

    std::optional<KXError> error;
    const QList<ZipEntry> entries = ZipArchive::entries(archive, &error);
    ASSERT_EQ(error, std::nullopt);
    // create is expected to add entries in name order, with each folder as its own entry ending in
    // a slash, the empty folder kept and the hidden file included.
    EXPECT_EQ(entryNames(entries), (QStringList{".hidden", "empty/", "images/", "images/big.bin",
                                                "images/气泡.png", "index.json"}));
    for (const ZipEntry& entry : entries) {
        EXPECT_FALSE(entry.isSymlink) << entry.name.toStdString();
        EXPECT_EQ(entry.isDirectory, entry.name.endsWith('/')) << entry.name.toStdString();
        if (entry.name == QStringLiteral("images/big.bin")) {
            EXPECT_EQ(entry.size, binary.size());
        }
    }

    // The target sits two levels down in folders that do not exist yet, so extract must create its
    // parents.
    const QString target = path(QStringLiteral("target/package"));
    ASSERT_EQ(ZipArchive::extract(archive, target), std::nullopt);
    EXPECT_EQ(readFile(target + QStringLiteral("/images/big.bin")), binary);
    EXPECT_EQ(readFile(target + QStringLiteral("/images/气泡.png")), QByteArray("png bytes"));
    EXPECT_EQ(readFile(target + QStringLiteral("/index.json")), QByteArray(R"({"id":1})"));
    EXPECT_EQ(readFile(target + QStringLiteral("/.hidden")), QByteArray("kept"));
    EXPECT_TRUE(QFileInfo(target + QStringLiteral("/empty")).isDir());
}

TEST_F(ZipArchiveTest, OtherToolsReadOurArchivesAndWeReadTheirs) {
    const QString source = path(QStringLiteral("source"));
    writeFile(source + QStringLiteral("/a/b.txt"), "bee");
    const QString ours = path(QStringLiteral("ours.zip"));
    ASSERT_EQ(ZipArchive::create(source, ours), std::nullopt);
    // testzip() returns None only when every entry's CRC checks out, so another tool can read the
    // archive whole.
    ASSERT_TRUE(python(ours, QStringLiteral("z = zipfile.ZipFile(path)\nassert z.testzip() is None\n"
                                            "assert z.read('a/b.txt') == b'bee'\n")));

    const QString theirs = path(QStringLiteral("theirs.zip"));
    // '{}' repeated 1000 times is 2000 bytes, deflated here, while the second entry is stored
    // uncompressed, so both compression methods are read.
    ASSERT_TRUE(python(
        theirs, QStringLiteral("with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:\n"
                               "    z.writestr('doc/page.json', '{}' * 1000)\n"
                               "    z.writestr('stored.txt', 'plain', compress_type=zipfile.ZIP_STORED)\n")));
    const QString target = path(QStringLiteral("t"));
    ASSERT_EQ(ZipArchive::extract(theirs, target), std::nullopt);
    EXPECT_EQ(readFile(target + QStringLiteral("/doc/page.json")).size(), 2000);
    EXPECT_EQ(readFile(target + QStringLiteral("/stored.txt")), QByteArray("plain"));
}

TEST_F(ZipArchiveTest, CreateSkipsLinksAndReplacesAnOldArchive) {
    const QString source = path(QStringLiteral("source"));
    writeFile(source + QStringLiteral("/real.txt"), "real");
    writeFile(path(QStringLiteral("outside/secret.txt")), "secret");
    // Links to a file and to a folder outside the source point at real data. create must leave
    // both out and also replace the older file at the archive path.
    ASSERT_TRUE(
        QFile::link(path(QStringLiteral("outside/secret.txt")), source + QStringLiteral("/link.txt")));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("outside")), source + QStringLiteral("/linkdir")));
    const QString archive = path(QStringLiteral("out.zip"));
    writeFile(archive, "an older archive");

    ASSERT_EQ(ZipArchive::create(source, archive), std::nullopt);
    EXPECT_EQ(entryNames(ZipArchive::entries(archive)), QStringList{"real.txt"});
    // No archive.part may remain next to the result once create succeeds.
    EXPECT_FALSE(QFile::exists(archive + QStringLiteral(".part")));

    const auto missing = ZipArchive::create(path(QStringLiteral("nope")), path(QStringLiteral("x.zip")));
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(missing->code, ZipArchive::SourceMissing);
}

TEST_F(ZipArchiveTest, ExtractNeedsAFreshFolder) {
    const QString source = path(QStringLiteral("source"));
    writeFile(source + QStringLiteral("/new.txt"), "new");
    const QString archive = path(QStringLiteral("a.zip"));
    ASSERT_EQ(ZipArchive::create(source, archive), std::nullopt);

    const QString used = path(QStringLiteral("used"));
    writeFile(used + QStringLiteral("/keep.txt"), "mine");
    // A folder with content is refused with DestinationInUse before anything is written, so the
    // existing file is untouched and the new one is absent.
    const auto error = ZipArchive::extract(archive, used);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code, ZipArchive::DestinationInUse);
    EXPECT_EQ(readFile(used + QStringLiteral("/keep.txt")), QByteArray("mine"));
    EXPECT_FALSE(QFile::exists(used + QStringLiteral("/new.txt")));

    // An existing empty folder is fine.
    const QString empty = path(QStringLiteral("empty"));
    QDir().mkpath(empty);
    EXPECT_EQ(ZipArchive::extract(archive, empty), std::nullopt);
    EXPECT_EQ(readFile(empty + QStringLiteral("/new.txt")), QByteArray("new"));
}

// One hostile archive recipe: a label used as the test name, and a python snippet that adds
// entries to an open zipfile z.
struct HostileCase {
    const char* label;
    const char* script; // python writing `path`
};

class ZipHostileTest : public ZipArchiveTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(ZipHostileTest, IsRefusedAndNothingIsWritten) {
    const QString archive = path(QStringLiteral("hostile.zip"));
    // A harmless first entry: it must not be left behind either.
    const QString script = QStringLiteral("z = zipfile.ZipFile(path, 'w')\nz.writestr('first.txt', 'ok')\n") +
                           QString::fromUtf8(GetParam().script) + QStringLiteral("z.close()\n");
    ASSERT_TRUE(python(archive, script));

    // With the target at root/a/b/target, the name a/../../../../evil.txt resolves to target/a,
    // back to target, then root/a/b, root/a and finally root. That is why root is scanned below as
    // well as the temporary folder.
    const QString root = path(QStringLiteral("root"));
    const QString target = root + QStringLiteral("/a/b/target");
    const auto error = ZipArchive::extract(archive, target);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->domain, ZipArchive::kErrorDomain);
    EXPECT_EQ(error->code, ZipArchive::UnsafeEntry) << error->localizedDescription.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/first.txt")));
    // Nothing escaped anywhere above the target either.
    QStringList found;
    // Only files directly inside the temporary folder and root are listed, hidden and system ones
    // included, and the archive itself must be the single file found.
    for (const QString& base : {dir.path(), root}) {
        for (const QString& name : QDir(base).entryList(QDir::Files | QDir::Hidden | QDir::System))
            found.append(name);
    }
    EXPECT_EQ(found, QStringList{"hostile.zip"});
}

// Symlink cases put a Unix mode with the symlink file type 0o120000 in the upper 16 bits of
// external_attr, once with the Unix host value 3 and once with the MS-DOS value 0, so link bits
// must be refused whatever host is named. The encrypted case sets bit 0 of the general purpose
// flag, at offset 6 of the last local header and offset 8 of the last central directory header. It
// then reopens in append mode so the wrapper's z.close() has an archive to close. The final lambda
// names each test after its label.
INSTANTIATE_TEST_SUITE_P(
    Names, ZipHostileTest,
    ::testing::Values(
        HostileCase{"dotdot", "z.writestr('../evil.txt', 'x')\n"},
        HostileCase{"dotdotDeep", "z.writestr('a/../../../../evil.txt', 'x')\n"},
        HostileCase{"absolute",
                    "zi = zipfile.ZipInfo('x'); zi.filename = '/tmp/evil.txt'\nz.writestr(zi, 'x')\n"},
        HostileCase{"backslashDotdot",
                    "zi = zipfile.ZipInfo('x'); zi.filename = '..\\\\evil.txt'\nz.writestr(zi, 'x')\n"},
        HostileCase{
            "backslashInside",
            "zi = zipfile.ZipInfo('x'); zi.filename = 'a\\\\..\\\\..\\\\evil.txt'\nz.writestr(zi, 'x')\n"},
        HostileCase{"drive", "zi = zipfile.ZipInfo('x'); zi.filename = 'C:/evil.txt'\nz.writestr(zi, 'x')\n"},
        HostileCase{"dotdotOnly", "zi = zipfile.ZipInfo('x'); zi.filename = '..'\nz.writestr(zi, 'x')\n"},
        HostileCase{"symlink", "zi = zipfile.ZipInfo('link')\nzi.create_system = 3\n"
                               "zi.external_attr = (0o120777 << 16)\nz.writestr(zi, '/etc/passwd')\n"},
        HostileCase{"symlinkFromDosHost",
                    "zi = zipfile.ZipInfo('link')\nzi.create_system = 0\n"
                    "zi.external_attr = (0o120777 << 16)\nz.writestr(zi, '../../..')\n"},
        // zipfile never writes the encryption flag itself: set it in both headers afterwards.
        HostileCase{"encrypted", "z.writestr('secret.txt', 'x')\nz.close()\nimport struct\n"
                                 "d = bytearray(open(path, 'rb').read())\n"
                                 "lo = d.rfind(b'PK\\x03\\x04'); d[lo + 6] |= 1\n"
                                 "cd = d.rfind(b'PK\\x01\\x02'); d[cd + 8] |= 1\n"
                                 "open(path, 'wb').write(d)\nz = zipfile.ZipFile(path, 'a')\n"}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.label); });

TEST_F(ZipArchiveTest, SymlinkMadeByZipCommandIsRefused) {
    // Skips where the zip command is missing; -y makes zip store the etc link as a link instead of
    // following it into /etc.
    if (QStandardPaths::findExecutable(QStringLiteral("zip")).isEmpty())
        GTEST_SKIP() << "zip command not installed";
    const QString source = path(QStringLiteral("src"));
    writeFile(source + QStringLiteral("/file.txt"), "file");
    ASSERT_TRUE(QFile::link(QStringLiteral("/etc"), source + QStringLiteral("/etc")));
    const QString archive = path(QStringLiteral("links.zip"));
    QProcess zip;
    zip.setWorkingDirectory(source);
    zip.start(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("-y"), archive,
                                      QStringLiteral("file.txt"), QStringLiteral("etc")});
    ASSERT_TRUE(zip.waitForFinished(30000));
    ASSERT_EQ(zip.exitCode(), 0);

    const QList<ZipEntry> entries = ZipArchive::entries(archive);
    ASSERT_EQ(entries.size(), 2);
    // entries() follows the order zip wrote, file.txt then etc, so the link is the second entry.
    // extract must refuse it before even creating the target.
    EXPECT_TRUE(entries.at(1).isSymlink);
    const QString target = path(QStringLiteral("t"));
    const auto error = ZipArchive::extract(archive, target);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code, ZipArchive::UnsafeEntry);
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(ZipArchiveTest, SizeLimitsFailCleanly) {
    const QString archive = path(QStringLiteral("big.zip"));
    // Four entries of 4000 zero bytes each, 16000 bytes in total, checked against limits given as
    // size per entry, total size and entry count.
    ASSERT_TRUE(python(archive, QStringLiteral("with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:\n"
                                               "    for i in range(4):\n"
                                               "        z.writestr('part%d.bin' % i, b'\\0' * 4000)\n")));
    struct Case {
        ZipLimits limits;
        bool ok;
    } cases[] = {
        {{4000, 16000, 10}, true},
        {{3999, 1 << 30, 10}, false}, // one entry too large
        {{4000, 15999, 10}, false},   // the total too large
        {{4000, 16000, 3}, false},    // too many entries
    };
    // The first case sits exactly on every limit and must pass, so the limits are inclusive. Each
    // other case lowers one limit by one and must fail with TooLarge and no target. index is
    // incremented before use, so messages show 1-based case numbers.
    int index = 0;
    for (const Case& c : cases) {
        const QString target = path(QStringLiteral("t%1").arg(index++));
        const auto error = ZipArchive::extract(archive, target, c.limits);
        EXPECT_EQ(!error.has_value(), c.ok) << index;
        if (error) {
            EXPECT_EQ(error->code, ZipArchive::TooLarge) << index;
            EXPECT_FALSE(QFileInfo::exists(target)) << index;
        }
    }
}

TEST_F(ZipArchiveTest, LyingSizesNeverWriteMoreThanDeclared) {
    // A bomb that declares 10 bytes but inflates to a megabyte: the sizes in both headers are patched.
    const QString archive = path(QStringLiteral("liar.zip"));
    // Offset 22 in the local header and offset 24 in the central directory header hold the
    // uncompressed size, so both now claim 10 bytes while the data inflates to 1 MiB.
    ASSERT_TRUE(python(
        archive, QStringLiteral("import struct\n"
                                "with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:\n"
                                "    z.writestr('bomb.bin', b'\\0' * (1 << 20))\n"
                                "data = bytearray(open(path, 'rb').read())\n"
                                "lo = data.find(b'PK\\x03\\x04'); struct.pack_into('<I', data, lo + 22, 10)\n"
                                "cd = data.find(b'PK\\x01\\x02'); struct.pack_into('<I', data, cd + 24, 10)\n"
                                "open(path, 'wb').write(data)\n")));
    const QString target = path(QStringLiteral("t"));
    const auto error = ZipArchive::extract(archive, target);
    ASSERT_TRUE(error.has_value());
    // Either code is accepted, but the target must not exist, so nothing past the declared 10
    // bytes is left behind.
    EXPECT_TRUE(error->code == ZipArchive::Corrupt || error->code == ZipArchive::TooLarge) << error->code;
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(ZipArchiveTest, CorruptArchivesGiveErrors) {
    const QString source = path(QStringLiteral("source"));
    QByteArray text;
    for (int i = 0; i < 2000; ++i)
        text.append(QByteArray::number(i * 31) + ' ');
    writeFile(source + QStringLiteral("/data.txt"), text);
    const QString good = path(QStringLiteral("good.zip"));
    ASSERT_EQ(ZipArchive::create(source, good), std::nullopt);
    const QByteArray bytes = readFile(good);

    QByteArray flipped = bytes;
    flipped[60] = char(flipped[60] ^ 0x5a); // inside the deflated data: CRC or inflate error
    struct Case {
        const char* label;
        QByteArray data;
        bool listable;
    } cases[] = {
        {"empty", QByteArray(), false},
        {"garbage", QByteArray(5000, 'G'), false},
        {"truncatedHalf", bytes.left(bytes.size() / 2), false},
        {"missingTail", bytes.left(bytes.size() - 10), false},
        {"flippedData", flipped, true},
    };
    // Only the flipped archive keeps the end of the file intact and may list. A failed listing
    // must return no entries, and every case must still fail extraction with OpenFailed or Corrupt
    // and leave no target.
    for (const Case& c : cases) {
        const QString archive = path(QStringLiteral("%1.zip").arg(c.label));
        writeFile(archive, c.data);
        std::optional<KXError> listError;
        const QList<ZipEntry> listed = ZipArchive::entries(archive, &listError);
        EXPECT_EQ(!listError.has_value(), c.listable) << c.label;
        if (listError) {
            EXPECT_TRUE(listed.isEmpty()) << c.label;
        }
        const QString target = path(QStringLiteral("t-%1").arg(c.label));
        const auto error = ZipArchive::extract(archive, target);
        ASSERT_TRUE(error.has_value()) << c.label;
        EXPECT_TRUE(error->code == ZipArchive::OpenFailed || error->code == ZipArchive::Corrupt) << c.label;
        EXPECT_FALSE(QFileInfo::exists(target)) << c.label;
    }
    // An archive that does not exist gives OpenFailed rather than Corrupt.
    const auto missing = ZipArchive::extract(path(QStringLiteral("absent.zip")), path(QStringLiteral("t")));
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(missing->code, ZipArchive::OpenFailed);
}

// Names are refused when empty, absolute, a lone dot, holding a .. component, a backslash, a drive
// prefix such as C: or c:, or a newline. A .. inside a longer component and a leading ./ are
// allowed.
TEST(ZipArchiveNames, SafeNames) {
    const struct {
        const char* name;
        bool safe;
    } cases[] = {
        {"a.txt", true},        {"dir/sub/a.txt", true}, {"dir/", true},    {"./a.txt", true},
        {"a..b/c", true},       {"..a", true},           {"", false},       {"/", false},
        {"/etc/passwd", false}, {"../a", false},         {"a/../b", false}, {"a/..", false},
        {"a\\b", false},        {"C:/a", false},         {"c:a", false},    {".", false},
        {"a/\nb", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZipArchive::isSafeEntryName(QString::fromUtf8(c.name)), c.safe) << c.name;
}

} // namespace
