/*
 * Exercises StoreMigration against stores made with older and newer model versions. Each test
 * builds a store at one version, then runs migrate with a list of SQL steps toward a target
 * version. It checks the resulting version, the backup folder, the files left beside the store,
 * and what a StoreCoordinator then opens. Files that cannot be brought to the model's version are
 * expected to be set aside with their companion files so that a fresh store opens in their place.
 * This covers newer files, files with no chain of steps to the target and files that are not
 * stores at all.
 */
#include "StoreFixture.h"

#include <QDir>
#include <QFile>

using namespace StoreTest;

namespace {
using StoreTest::kRes;

class MigrationTest : public StoreFixture {
  protected:
    void SetUp() override {
        StoreFixture::SetUp();
        // filesIn lists files only, so this subfolder never shows up when the store's own folder
        // is listed.
        backups = dir.filePath(QStringLiteral("tmp"));
    }
    // A store of the given version holding two resources.
    void makeStore(int version) {
        // Creating the store with a model of the requested version is what gives the file that
        // version, so a later model can find it older or newer.
        auto coordinator = StoreCoordinator::create(makeModel(version));
        ASSERT_TRUE(coordinator->addStore(path));
        auto context = coordinator->mainContext();
        for (const char* name : {"one", "two"})
            context->insertNewObject(kRes)->setString(QStringLiteral("name"), QString::fromLatin1(name));
        ASSERT_TRUE(context->save());
    }
    // The step's result is whatever exec returns, so a failing statement fails the step. The label
    // is "v" plus the target version; the failure test checks that no file with "v3" in its name
    // is left in the store's folder.
    static MigrationStep sqlStep(int from, int to, const QString& sql) {
        return {from, to, QStringLiteral("v%1").arg(to),
                [sql](MigrationDatabase& db, KXError* error) { return db.exec(sql, {}, error); }};
    }
    QStringList filesIn(const QString& folder) const {
        // The listing is sorted by name and leaves out directories and the special entries.
        return QDir(folder).entryList(QDir::Files, QDir::Name);
    }

    QString backups;
    // The caller's own error; the unreachable test expects migrate to return it unchanged, with
    // the same domain, code and text.
    const KXError unreachable{QStringLiteral("KXMigrationErrorDomain"), 8001,
                              QStringLiteral("No mapping model found in bundle")};
};

TEST_F(MigrationTest, ChainRunsEveryStepAndOpensInWal) {
    makeStore(1);
    auto model = makeModel(3);
    // A version 1 file under a version 3 model needs migrating.
    EXPECT_TRUE(StoreMigration::isMigrationNeeded(path, *model));
    MigrationOptions options;
    options.backupFolder = backups;
    options.unreachableError = unreachable;
    // The steps are listed 2 to 3 first, yet both run in version order. The final rows having
    // category_id 7 from step 1 to 2 and a trailing "!" from step 2 to 3 confirms this.
    options.steps = {sqlStep(2, 3, QStringLiteral("UPDATE \"Res\" SET \"name\" = \"name\" || '!'")),
                     sqlStep(1, 2, QStringLiteral("UPDATE \"Res\" SET \"category_id\" = 7"))};
    QList<float> progress;
    // Records every progress value reported; the test only requires that there is at least one and
    // that the last is exactly 1.0.
    options.progress = [&progress](float p) { progress.append(p); };
    KXError error;
    ASSERT_TRUE(StoreMigration::migrate(path, 3, options, &error)) << error.description().toStdString();
    EXPECT_EQ(StoreMigration::versionOfStore(path), 3);
    EXPECT_FALSE(StoreMigration::isMigrationNeeded(path, *model));
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last(), 1.0f);
    EXPECT_TRUE(filesIn(backups).isEmpty()); // removed once the result opened
    // Only the store itself remains in its folder: no journal, log or backup file is beside it.
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("Test.sqlite")});

    auto coordinator = StoreCoordinator::create(model);
    ASSERT_TRUE(coordinator->addStore(path));
    EXPECT_FALSE(coordinator->setAsideReport());
    // The store opens in WAL journal mode after a successful migration.
    EXPECT_EQ(coordinator->journalMode(), JournalMode::WAL);
    // Both rows match category_id 7 and are sorted by name ascending, so "one!" comes before
    // "two!".
    auto rows = coordinator->mainContext()->fetch(FetchRequest(
        kRes, Predicate::equal(QStringLiteral("category_id"), 7), {{QStringLiteral("name"), true}}));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->stringValue(QStringLiteral("name")), QStringLiteral("one!"));
    // A file already at the target version is left alone.
    EXPECT_TRUE(StoreMigration::migrate(path, 3, options, &error));
}

TEST_F(MigrationTest, FailedStepLeavesTheFileAsBefore) {
    makeStore(1);
    MigrationOptions options;
    options.backupFolder = backups;
    // Step 1 to 2 succeeds, then step 2 to 3 deletes every row and fails on a table that does not
    // exist.
    options.steps = {sqlStep(1, 2, QStringLiteral("UPDATE \"Res\" SET \"category_id\" = 7")),
                     {2, 3, QStringLiteral("v3"), [](MigrationDatabase& db, KXError* error) {
                          // Changes something, then fails: nothing of it may remain.
                          db.exec(QStringLiteral("DELETE FROM \"Res\""));
                          return db.exec(QStringLiteral("UPDATE \"NoSuchTable\" SET x = 1"), {}, error);
                      }}};
    KXError error;
    // The failure is reported with the code StoreErrorMigration, not with the failing statement's
    // own error.
    EXPECT_FALSE(StoreMigration::migrate(path, 3, options, &error));
    EXPECT_EQ(error.code, StoreErrorMigration);
    EXPECT_EQ(StoreMigration::versionOfStore(path), 2);                         // the last completed step
    EXPECT_EQ(filesIn(dir.path()).filter(QStringLiteral("v3")), QStringList()); // no half-made copy
    EXPECT_EQ(filesIn(backups).size(), 1);                                      // version 1 kept
    auto coordinator = StoreCoordinator::create(makeModel(2));
    ASSERT_TRUE(coordinator->addStore(path));
    // Both rows survive with category_id 7, so the failed step's DELETE is gone and the completed
    // 1 to 2 step is kept.
    EXPECT_EQ(coordinator->mainContext()->count(
                  FetchRequest(kRes, Predicate::equal(QStringLiteral("category_id"), 7))),
              2);
}

TEST_F(MigrationTest, UnreachableVersionFailsWithTheCallersError) {
    makeStore(1);
    // A byte snapshot of the file, compared with its bytes after the failed migrate.
    const QByteArray before = [this]() {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    MigrationOptions options;
    options.backupFolder = backups;
    options.unreachableError = unreachable;
    // Only a 2 to 3 step is given, so nothing leads away from version 1 and the target cannot be
    // reached.
    options.steps = {sqlStep(2, 3, QStringLiteral("SELECT 1"))};
    KXError error;
    EXPECT_FALSE(StoreMigration::migrate(path, 3, options, &error));
    EXPECT_EQ(error, unreachable);
    EXPECT_EQ(StoreMigration::versionOfStore(path), 1);
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    // The failed attempt leaves the file unchanged byte for byte.
    EXPECT_EQ(after.readAll(), before);

    // The launch goes on: the file that does not fit is set aside, in DELETE journal mode.
    auto coordinator = StoreCoordinator::create(makeModel(3));
    ASSERT_TRUE(coordinator->addStore(path));
    ASSERT_TRUE(coordinator->setAsideReport());
    // The fresh store is expected in DELETE journal mode here, and the set-aside copy still reads
    // as version 1.
    EXPECT_EQ(coordinator->journalMode(), JournalMode::Delete);
    EXPECT_EQ(StoreMigration::versionOfStore(coordinator->setAsideReport()->setAsidePath), 1);
}

TEST_F(MigrationTest, NewerFileIsSetAsideWithItsCompanions) {
    // A version 5 store is written and kept open, so its -wal and -shm files are still beside it
    // during the next open.
    auto newer = StoreCoordinator::create(makeModel(5));
    ASSERT_TRUE(newer->addStore(path));
    auto writer = newer->mainContext();
    writer->insertNewObject(kRes)->setString(QStringLiteral("name"), QStringLiteral("future"));
    ASSERT_TRUE(writer->save());
    ASSERT_TRUE(QFile::exists(path + QStringLiteral("-wal"))); // still open: the log is beside it

    // A version 1 model meets the newer file, and addStore still succeeds; the problem is reported
    // through setAsideReport instead.
    auto coordinator = StoreCoordinator::create(makeModel(1));
    KXError error;
    ASSERT_TRUE(coordinator->addStore(path, {}, &error));
    const auto& report = coordinator->setAsideReport();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->reason.code, StoreErrorSetAside);
    EXPECT_FALSE(report->reason.localizedDescription.isEmpty());
    EXPECT_TRUE(QFile::exists(report->setAsidePath));
    EXPECT_TRUE(QFile::exists(report->setAsidePath + QStringLiteral("-wal")));
    EXPECT_TRUE(QFile::exists(report->setAsidePath + QStringLiteral("-shm")));
    // The set-aside name contains "-setaside-", and the companions keep their -wal and -shm
    // suffixes after that new name.
    EXPECT_TRUE(report->setAsidePath.contains(QStringLiteral("-setaside-")));
    writer.reset();
    newer.reset();
    // Nothing is lost: the set-aside file with its log still holds the row.
    auto reopened = StoreCoordinator::create(makeModel(5));
    // The copy is reopened with a version 5 model, which matches its version, and the single row
    // written before it was moved is still read back.
    ASSERT_TRUE(reopened->addStore(report->setAsidePath));
    EXPECT_EQ(reopened->mainContext()->count(FetchRequest(kRes)), 1);
    // The fresh store works.
    auto context = coordinator->mainContext();
    EXPECT_EQ(context->count(FetchRequest(kRes)), 0);
    context->insertNewObject(kRes);
    EXPECT_TRUE(context->save());
    // The fresh file carries version 1, the version of the model it was created with.
    EXPECT_EQ(StoreMigration::versionOfStore(path), 1);
}

TEST_F(MigrationTest, GarbageFileIsSetAsideAndAFreshStoreOpens) {
    // 61 is the length of the literal, so the array holds exactly the text and no terminator.
    const QByteArray garbage("this is not a store at all, just some bytes that arrived here", 61);
    // The main file, a -journal and a -wal each get the text with their own suffix appended, so
    // each set-aside companion can be matched to its source.
    for (const QString& suffix : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal")}) {
        QFile f(path + suffix);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(garbage + suffix.toUtf8());
    }
    // A file that is not a store does not count as needing migration.
    EXPECT_FALSE(StoreMigration::isMigrationNeeded(path, *makeModel(1)));
    auto coordinator = StoreCoordinator::create(makeModel(1));
    ASSERT_TRUE(coordinator->addStore(path));
    const auto& report = coordinator->setAsideReport();
    ASSERT_TRUE(report);
    for (const QString& suffix : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal")}) {
        QFile f(report->setAsidePath + suffix);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << suffix.toStdString();
        EXPECT_EQ(f.readAll(), garbage + suffix.toUtf8());
    }
    // The old -journal was moved with the rest, not left beside the fresh store.
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal")));
    auto context = coordinator->mainContext();
    context->insertNewObject(kRes)->setString(QStringLiteral("name"), QStringLiteral("fresh"));
    EXPECT_TRUE(context->save());
    // The fresh store that replaces the garbage file opens in WAL journal mode.
    EXPECT_EQ(coordinator->journalMode(), JournalMode::WAL);
}

} // namespace
