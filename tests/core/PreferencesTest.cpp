/*
 * Exercises the preference store against real files in a temporary folder. Most tests write
 * through one Preferences instance and then open a second on the same path, so only what reached
 * the file is seen. sampleValues supplies nested maps, lists, 64-bit integers, bytes and UTC
 * date-times, and expectSame compares them recursively by type as well as by value. Other cases
 * cover integer reads of stored doubles, in-memory defaults, writes from several threads and from
 * a child process, damaged and leftover files, and a failed write that is retried.
 */
#include "core/Preferences.h"
#include "Printers.h"
#include "core/AppPaths.h"
#include "core/FileUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSize>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <thread>
#include <vector>

namespace {

// Each test gets its own temporary folder, and the file sits in a Preferences subfolder the test
// never creates, so opening and writing must create it.
class PreferencesTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("Preferences/test.prefs")); }
};

// Nested two levels deep so maps inside maps and lists round-trip; 9007199254740993 is 2^53 + 1,
// the first integer a double cannot hold exactly, so it changes if it is stored through a double.
QVariantMap sampleValues() {
    QVariantMap nested;
    nested.insert(QStringLiteral("flag"), true);
    nested.insert(QStringLiteral("list"), QVariantList{qint64(1), QStringLiteral("two"), 3.5});
    nested.insert(QStringLiteral("when"), QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 123), Qt::UTC));
    return {
        {QStringLiteral("bool"), true},
        {QStringLiteral("falseBool"), false},
        {QStringLiteral("big"), qint64(9007199254740993LL)}, // not representable as a double
        {QStringLiteral("negative"), qint64(-42)},
        {QStringLiteral("double"), 0.1},
        {QStringLiteral("string"), QStringLiteral("汉字 and text")},
        {QStringLiteral("emptyString"), QString()},
        {QStringLiteral("bytes"), QByteArray("\x00\x01\xff", 3)},
        {QStringLiteral("date"), QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5), Qt::UTC)},
        {QStringLiteral("nested"), nested},
        {QStringLiteral("list"), QVariantList{QVariantMap{{QStringLiteral("k"), qint64(7)}}, false}},
    };
}

// Compares type ids before values, so a qint64 that comes back as a double fails here even where
// QVariant equality would match them by value. Maps and lists recurse with a path such as
// nested/list[1] for the failure message. An ASSERT inside this void helper ends only the current
// call, not the calling test.
void expectSame(const QVariant& expected, const QVariant& actual, const QString& where) {
    ASSERT_EQ(expected.metaType().id(), actual.metaType().id()) << where.toStdString();
    if (expected.metaType().id() == QMetaType::QVariantMap) {
        const QVariantMap e = expected.toMap(), a = actual.toMap();
        ASSERT_EQ(e.keys(), a.keys()) << where.toStdString();
        for (auto it = e.begin(); it != e.end(); ++it)
            expectSame(it.value(), a.value(it.key()), where + QLatin1Char('/') + it.key());
    } else if (expected.metaType().id() == QMetaType::QVariantList) {
        const QVariantList e = expected.toList(), a = actual.toList();
        ASSERT_EQ(e.size(), a.size()) << where.toStdString();
        for (int i = 0; i < e.size(); ++i)
            expectSame(e.at(i), a.at(i), where + QLatin1Char('[') + QString::number(i) + QLatin1Char(']'));
    } else {
        EXPECT_EQ(expected, actual) << where.toStdString();
    }
}

void expectValues(const Preferences& prefs, const QVariantMap& values) {
    for (auto it = values.begin(); it != values.end(); ++it) {
        EXPECT_TRUE(prefs.contains(it.key())) << it.key().toStdString();
        expectSame(it.value(), prefs.value(it.key()), it.key());
    }
}

} // namespace

TEST_F(PreferencesTest, TypesSurviveReopen) {
    const QVariantMap values = sampleValues();
    {
        Preferences prefs(path());
        for (auto it = values.begin(); it != values.end(); ++it)
            prefs.setValue(it.key(), it.value());
    }
    Preferences reopened(path());
    expectValues(reopened, values);
    EXPECT_EQ(reopened.integerValue(QStringLiteral("big")), 9007199254740993LL);
    EXPECT_TRUE(reopened.boolValue(QStringLiteral("bool")));
    EXPECT_EQ(reopened.stringValue(QStringLiteral("string")), QStringLiteral("汉字 and text"));
}

// Plain int and unsigned values must come back as LongLong. The second instance is opened while
// prefs is still alive, which also shows each setValue has reached the file by the time it
// returns.
TEST_F(PreferencesTest, SmallIntegersAreStoredAs64Bit) {
    Preferences prefs(path());
    prefs.setValue(QStringLiteral("int"), 5);
    prefs.setValue(QStringLiteral("uint"), 7u);
    Preferences reopened(path());
    EXPECT_EQ(reopened.value(QStringLiteral("int")).metaType().id(), QMetaType::LongLong);
    EXPECT_EQ(reopened.integerValue(QStringLiteral("int")), 5);
    EXPECT_EQ(reopened.integerValue(QStringLiteral("uint")), 7);
}

// Numbers copied from server replies are stored as doubles; their integer value saturates.
TEST_F(PreferencesTest, StoredDoublesReadAsSaturatedIntegers) {
    const struct {
        const char* key;
        double stored;
        qint64 integer;
    } cases[] = {
        {"fraction", -2.7, -2},
        {"below32", -5e9, -5000000000LL},
        {"huge", 1e300, std::numeric_limits<qint64>::max()},
        {"hugeNegative", -1e300, std::numeric_limits<qint64>::min()},
        {"infinite", std::numeric_limits<double>::infinity(), std::numeric_limits<qint64>::max()},
        {"notANumber", std::nan(""), 0},
    };
    // The writing instance and a fresh one must clamp the same way: 1e300 and infinity read as the
    // qint64 maximum, NaN as 0, and -2.7 truncates toward zero to -2.
    Preferences prefs(path());
    for (const auto& c : cases)
        prefs.setValue(QLatin1String(c.key), c.stored);
    Preferences reopened(path());
    for (const auto& c : cases) {
        EXPECT_EQ(prefs.integerValue(QLatin1String(c.key)), c.integer) << c.key;
        EXPECT_EQ(reopened.integerValue(QLatin1String(c.key)), c.integer) << c.key << " reopened";
    }
}

// Removing a key and setting an invalid QVariant must both delete it from the file rather than
// store an empty entry.
TEST_F(PreferencesTest, RemoveAndInvalidValueDeleteTheKey) {
    Preferences prefs(path());
    prefs.setValue(QStringLiteral("a"), QStringLiteral("x"));
    prefs.setValue(QStringLiteral("b"), QStringLiteral("y"));
    prefs.remove(QStringLiteral("a"));
    prefs.setValue(QStringLiteral("b"), QVariant());
    Preferences reopened(path());
    EXPECT_FALSE(reopened.contains(QStringLiteral("a")));
    EXPECT_FALSE(reopened.contains(QStringLiteral("b")));
    EXPECT_FALSE(reopened.value(QStringLiteral("a")).isValid());
}

// Defaults only fill in where no value is stored: the stored false wins over the default true,
// volume reads 8 without being stored, and removing sound lets its default show.
TEST_F(PreferencesTest, RegisteredDefaultsNeverOverrideStoredValues) {
    Preferences prefs(path());
    prefs.setBool(QStringLiteral("sound"), false);
    prefs.registerDefaults({{QStringLiteral("sound"), true}, {QStringLiteral("volume"), qint64(8)}});
    EXPECT_FALSE(prefs.boolValue(QStringLiteral("sound")));
    EXPECT_EQ(prefs.integerValue(QStringLiteral("volume")), 8);
    EXPECT_FALSE(prefs.contains(QStringLiteral("volume"))); // defaults are not stored
    prefs.remove(QStringLiteral("sound"));
    EXPECT_TRUE(prefs.boolValue(QStringLiteral("sound"))); // the default shows once the value is gone

    Preferences reopened(path());
    EXPECT_FALSE(reopened.value(QStringLiteral("volume")).isValid()); // memory only
}

// Six threads write 40 distinct keys each, so the reopened file must hold exactly 240 keys. The
// value for thread 3, step 7 is 3007, which catches a value landing under the wrong key.
TEST_F(PreferencesTest, ConcurrentWritesAllSurvive) {
    Preferences prefs(path());
    constexpr int kThreads = 6;
    constexpr int kPerThread = 40;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&prefs, t]() {
            for (int i = 0; i < kPerThread; ++i)
                prefs.setInteger(QStringLiteral("t%1-%2").arg(t).arg(i), qint64(t) * 1000 + i);
        });
    }
    for (auto& thread : threads)
        thread.join();
    Preferences reopened(path());
    EXPECT_EQ(reopened.keys().size(), kThreads * kPerThread);
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kPerThread; ++i)
            EXPECT_EQ(reopened.integerValue(QStringLiteral("t%1-%2").arg(t).arg(i)), qint64(t) * 1000 + i);
}

// Each instance keeps its own in-memory copy: second does not see the write by first until
// reload() reads the file again.
TEST_F(PreferencesTest, ReloadSeesAnotherWriter) {
    Preferences first(path());
    Preferences second(path());
    first.setValue(QStringLiteral("token"), QStringLiteral("abc"));
    EXPECT_FALSE(second.contains(QStringLiteral("token")));
    second.reload();
    EXPECT_EQ(second.stringValue(QStringLiteral("token")), QStringLiteral("abc"));
}

// Run by SecondProcessSeesValues in a child process of this same binary.
TEST(PreferencesChild, WritesAndChecks) {
    // The parent sets this variable to its own preference path. Without it the test skips, so a
    // normal run of the suite does nothing here.
    const QString file = qEnvironmentVariable("TESSEL_PREFS_CHILD_FILE");
    if (file.isEmpty())
        GTEST_SKIP() << "only runs as the child of SecondProcessSeesValues";
    Preferences prefs(file);
    expectValues(prefs, sampleValues());
    prefs.setValue(QStringLiteral("fromChild"), qint64(1) << 40);
}

TEST_F(PreferencesTest, SecondProcessSeesValues) {
    Preferences prefs(path());
    const QVariantMap values = sampleValues();
    for (auto it = values.begin(); it != values.end(); ++it)
        prefs.setValue(it.key(), it.value());

    // Runs this same test binary filtered to the child test, with stderr merged into the output so
    // a failure shows everything the child printed.
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TESSEL_PREFS_CHILD_FILE"), path());
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=PreferencesChild.*")});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QByteArray output = child.readAll();
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    ASSERT_EQ(child.exitCode(), 0) << output.toStdString();
    // A skipped child still exits with 0, so this summary line proves the child test actually ran
    // and passed.
    ASSERT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();

    // The parent's copy is stale until reload(), after which both the child's 2^40 and the
    // parent's own values must be present.
    EXPECT_FALSE(prefs.contains(QStringLiteral("fromChild")));
    prefs.reload();
    EXPECT_EQ(prefs.integerValue(QStringLiteral("fromChild")), qint64(1) << 40);
    expectValues(prefs, values);
}

TEST_F(PreferencesTest, CorruptFileIsSetAsideNotDeleted) {
    const QList<QByteArray> damaged = {
        QByteArray("not a preference file at all"),
        QByteArray(), // empty
    };
    // The .corrupt copy from the previous round is removed first, so each round reads back its own
    // bytes; an empty file counts as damaged too.
    for (const QByteArray& bytes : damaged) {
        QFile::remove(path() + QStringLiteral(".corrupt"));
        ASSERT_TRUE(FileUtil::writeAtomically(path(), bytes));
        Preferences prefs(path());
        EXPECT_TRUE(prefs.keys().isEmpty());
        bool ok = false;
        EXPECT_EQ(FileUtil::readAll(path() + QStringLiteral(".corrupt"), &ok), bytes);
        EXPECT_TRUE(ok);
        prefs.setValue(QStringLiteral("fresh"), true); // the store works again
        Preferences reopened(path());
        EXPECT_TRUE(reopened.boolValue(QStringLiteral("fresh")));
    }
}

TEST_F(PreferencesTest, TruncatedFileIsSetAside) {
    {
        Preferences prefs(path());
        prefs.setValue(QStringLiteral("nested"), sampleValues());
    }
    bool ok = false;
    const QByteArray whole = FileUtil::readAll(path(), &ok);
    ASSERT_TRUE(ok);
    // Dropping the last five bytes leaves a file that begins correctly but cannot be read whole,
    // and it must be set aside rather than partly loaded.
    ASSERT_TRUE(FileUtil::writeAtomically(path(), whole.left(whole.size() - 5)));
    Preferences prefs(path());
    EXPECT_FALSE(prefs.contains(QStringLiteral("nested")));
    EXPECT_TRUE(QFile::exists(path() + QStringLiteral(".corrupt")));
}

TEST_F(PreferencesTest, StaleTemporariesOfTheFileAreRemovedWhenItOpens) {
    {
        Preferences prefs(path());
        prefs.setValue(QStringLiteral("account"), QStringLiteral("secret record"));
    }
    bool ok = false;
    const QByteArray whole = FileUtil::readAll(path(), &ok);
    ASSERT_TRUE(ok);
    // What writes killed between the temporary and the rename leave behind, and names that are not
    // temporaries of this file.
    const QDir folder = QFileInfo(path()).absoluteDir();
    // Only names made of this file's name, a dot and exactly six letters are expected to go. Seven
    // letters, a dash, the .corrupt copy and another file's name stay. Every copy holds valid
    // content, so the choice cannot rest on content.
    const QStringList stale{QStringLiteral("test.prefs.AbCdEf"), QStringLiteral("test.prefs.zzzzzz")};
    const QStringList kept{QStringLiteral("test.prefs.corrupt"), QStringLiteral("test.prefs.AbCdEfG"),
                           QStringLiteral("other.prefs.AbCdEf"), QStringLiteral("test.prefs.Ab-dEf")};
    for (const QString& name : stale + kept)
        ASSERT_TRUE(FileUtil::writeAtomically(folder.filePath(name), whole)) << name.toStdString();

    Preferences reopened(path());
    EXPECT_EQ(reopened.stringValue(QStringLiteral("account")), QStringLiteral("secret record"));
    for (const QString& name : stale)
        EXPECT_FALSE(QFile::exists(folder.filePath(name))) << name.toStdString();
    for (const QString& name : kept)
        EXPECT_TRUE(QFile::exists(folder.filePath(name))) << name.toStdString();
}

TEST_F(PreferencesTest, FailedWriteIsReportedAndRetried) {
    // The folder for the file cannot be made: a regular file stands in its place.
    ASSERT_TRUE(FileUtil::writeAtomically(dir.filePath(QStringLiteral("blocker")), "x"));
    // A regular file named blocker stops the store from creating blocker/sub, so writing fails
    // while the value stays readable in memory.
    Preferences prefs(dir.filePath(QStringLiteral("blocker/sub/test.prefs")));
    prefs.setValue(QStringLiteral("k"), true);
    EXPECT_TRUE(prefs.boolValue(QStringLiteral("k"))); // kept in memory
    // synchronize() reports the failure. Once the blocker is gone, a second call writes the held
    // value and creates the missing folders.
    EXPECT_FALSE(prefs.synchronize());
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("blocker"))));
    EXPECT_TRUE(prefs.synchronize());
    Preferences reopened(dir.filePath(QStringLiteral("blocker/sub/test.prefs")));
    EXPECT_TRUE(reopened.boolValue(QStringLiteral("k")));
}

// standard() is expected to give one shared instance per home folder: a different object after
// setHome, and the very same first object once home is restored. Only EXPECTs run before the
// restore, so home is put back even when a check fails.
TEST(PreferencesStandard, LivesUnderLibraryAndFollowsHome) {
    const QString home = AppPaths::home();
    Preferences& standard = Preferences::standard();
    EXPECT_EQ(standard.filePath(), AppPaths::library() + QStringLiteral("/Preferences/tessel.prefs"));
    EXPECT_EQ(&standard, &Preferences::standard());

    QTemporaryDir other;
    AppPaths::setHome(other.path());
    Preferences& moved = Preferences::standard();
    EXPECT_EQ(moved.filePath(), AppPaths::library() + QStringLiteral("/Preferences/tessel.prefs"));
    EXPECT_NE(&moved, &standard);
    AppPaths::setHome(home);
    EXPECT_EQ(&Preferences::standard(), &standard);
}

// A QSize is not one of the storable types, so setValue must leave the key absent rather than
// store it.
TEST_F(PreferencesTest, UnsupportedTypeIsRefused) {
    Preferences prefs(path());
    prefs.setValue(QStringLiteral("size"), QVariant::fromValue(QSize(1, 2)));
    EXPECT_FALSE(prefs.contains(QStringLiteral("size")));
}
