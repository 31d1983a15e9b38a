// Version 1 files (relationships only as id columns) made with plain SQL, migrated to version 2.
#include "StoreFixture.h"

#include "store/KXCategory.h"
#include "store/KXMigrationManager.h"
#include "store/KXPackage.h"
#include "store/KXRes.h"
#include "store/KXResatom.h"

#include <QDir>
#include <QFile>
#include <sqlite3.h>

namespace {

// Writes a store file of the given version with the version 1 layout.
bool writeVersion1File(const QString& path, int version, const QStringList& rows) {
    // The file is built with the sqlite3 C API. It gets the five version 1 tables, each with an
    // autoincrement _pk and plain id columns, and user_version is set to the given version. The
    // tests read that number back through StoreMigration::versionOfStore: writing 7 reads back as
    // 7.
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    QStringList sql{
        R"(CREATE TABLE "Package" ("_pk" INTEGER PRIMARY KEY AUTOINCREMENT, "db_id" INTEGER, "name" TEXT, "type" INTEGER))",
        R"(CREATE TABLE "PackageRes" ("_pk" INTEGER PRIMARY KEY AUTOINCREMENT, "db_id" INTEGER, "package_id" INTEGER, "res_id" INTEGER))",
        R"(CREATE TABLE "Res" ("_pk" INTEGER PRIMARY KEY AUTOINCREMENT, "db_id" INTEGER, "category_id" INTEGER, "name" TEXT))",
        R"(CREATE TABLE "Resatom" ("_pk" INTEGER PRIMARY KEY AUTOINCREMENT, "db_id" INTEGER, "res_id" INTEGER, "filename" TEXT))",
        R"(CREATE TABLE "Category" ("_pk" INTEGER PRIMARY KEY AUTOINCREMENT, "db_id" INTEGER, "name" TEXT))",
        QStringLiteral("PRAGMA user_version = %1").arg(version),
    };
    sql += rows;
    bool ok = true;
    // Once a statement fails, the short-circuit skips the rest, but the handle is still closed
    // before returning false.
    for (const QString& s : sql)
        ok = ok && sqlite3_exec(db, s.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Besides the links listed below, res 11 has no atoms, and res 12, the only item of category 6,
// sits in no package.
const QStringList kLibrary{
    R"(INSERT INTO "Package" ("db_id", "name") VALUES (7, 'hats'), (8, 'empty'), (9, 'faces'))",
    R"(INSERT INTO "Res" ("db_id", "category_id", "name") VALUES (10, 5, 'r10'), (11, 5, 'r11'), (12, 6, 'r12'))",
    // Links: package 7 holds 10 and 11, package 9 holds 10, package 8 points at a missing item.
    R"(INSERT INTO "PackageRes" ("db_id", "package_id", "res_id") VALUES (1, 7, 10), (2, 7, 11), (3, 9, 10), (4, 8, 99))",
    R"(INSERT INTO "Resatom" ("db_id", "res_id", "filename") VALUES (100, 10, 'a.png'), (101, 10, 'b.png'), (102, 12, 'c.png'))",
    R"(INSERT INTO "Category" ("db_id", "name") VALUES (5, 'Hats'), (6, 'Other'))",
};

// SetUp does not call StoreFixture::SetUp. Each test writes its file first and then opens it
// through openStore or a controller.
class Migration : public StoreFixture {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Every log line is collected into logLines for the message checks below.
        sink = KXLogging::addSink([this](const QString& line) { logLines.append(line); });
        backups = dir.filePath(QStringLiteral("backups"));
    }
    // The first row of the entity whose db_id is the value, on a fresh stack of the file.
    template <typename T> std::shared_ptr<T> row(qint64 dbId) {
        // The row is matched on db_id alone; the first match is cast to the entity type, or
        // nullptr is returned when nothing matches.
        auto rows =
            context->fetch(FetchRequest(T::entityName(), Predicate::equal(QStringLiteral("db_id"), dbId)));
        return rows.isEmpty() ? nullptr : managed_cast<T>(rows.first());
    }
    // The db_ids are kept in list order, so the order assertions compare relationship order
    // directly.
    template <typename List> QList<quint64> ids(const List& list) {
        QList<quint64> out;
        for (const auto& o : list)
            out.append(o->db_idValue());
        return out;
    }
    QString backups;
};

// After migrating to version 2, relationships are built from the old id columns with the higher
// db_id first. Package 7's links 1 (res 10) and 2 (res 11) give 11 then 10, and res 10's atoms 100
// and 101 give 101 then 100. A link to the missing res 99 adds nothing.
TEST_F(Migration, Version1IsRelinkedInPolicyOrder) {
    ASSERT_TRUE(writeVersion1File(storePath(), 1, kLibrary));
    KXMigrationManager manager;
    KXError error;
    ASSERT_TRUE(manager.progressivelyMigrateURL(storePath(), KXModelSchema::kCurrentVersion, &error))
        << error.description().toStdString();
    EXPECT_EQ(StoreMigration::versionOfStore(storePath()), std::optional<int>(2));
    // The migration leaves no intermediate destination file next to the store.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("KXModel.KXModel 2.sqlite"))));

    openStore();
    EXPECT_FALSE(coordinator->setAsideReport());
    auto hats = row<KXPackage>(7);
    ASSERT_TRUE(hats);
    EXPECT_EQ(hats->name(), QStringLiteral("hats"));
    EXPECT_EQ(ids(hats->reses()), (QList<quint64>{11, 10}));
    EXPECT_TRUE(row<KXPackage>(8)->reses().isEmpty()); // its only link points nowhere
    EXPECT_EQ(ids(row<KXPackage>(9)->reses()), (QList<quint64>{10}));
    EXPECT_EQ(ids(row<KXRes>(10)->resatoms()), (QList<quint64>{101, 100}));
    EXPECT_TRUE(row<KXRes>(11)->resatoms().isEmpty());
    // Sorted because only membership, not order, is checked for this list.
    auto packagesOf10 = ids(row<KXRes>(10)->packages());
    std::sort(packagesOf10.begin(), packagesOf10.end());
    EXPECT_EQ(packagesOf10, (QList<quint64>{7, 9}));
    // Items of category 5 from the highest db_id: 11 (package 7), then 10 (links 3, 1: 9, 7).
    EXPECT_EQ(ids(row<KXCategory>(5)->packages()), (QList<quint64>{7, 9}));
    EXPECT_TRUE(row<KXCategory>(6)->packages().isEmpty());
    // Both items of package 7 are in category 5, so the category appears once.
    EXPECT_EQ(ids(hats->categories()), (QList<quint64>{5}));

    // The relinked rows behave as version 2 rows.
    hats->insertObject(row<KXRes>(12), 0);
    ASSERT_TRUE(context->save());
    EXPECT_EQ(ids(hats->reses()), (QList<quint64>{12, 11, 10}));
}

// The controller reads version 1 from the file, reports and logs that a migration is needed,
// migrates with at least one progress line and a completion line, and then opens the store in WAL
// journal mode with no open failure.
TEST_F(Migration, ControllerMigratesAtLaunchAndOpensInWal) {
    ASSERT_TRUE(writeVersion1File(storePath(), 1, kLibrary));
    KXCoreDataController controller(storePath());
    EXPECT_EQ(controller.sourceMetadata(), std::optional<int>(1));
    EXPECT_TRUE(controller.isMigrationNeeded());
    EXPECT_TRUE(logLines.contains(QStringLiteral("isMigrationNeeded: 1")));
    EXPECT_TRUE(controller.migrate());
    EXPECT_TRUE(logLines.contains(QStringLiteral("migration complete")));
    EXPECT_GE(linesContaining(QStringLiteral("migration progress: ")), 1);
    auto stack = controller.persistentStoreCoordinator();
    ASSERT_TRUE(stack->hasStore());
    EXPECT_EQ(stack->journalMode(), JournalMode::WAL);
    EXPECT_FALSE(controller.openFailure());
    // The fixture context is switched to the controller's main context so row<T> reads the
    // migrated store.
    context = stack->mainContext();
    EXPECT_EQ(ids(row<KXPackage>(7)->reses()), (QList<quint64>{11, 10}));
    EXPECT_EQ(controller.managedObjectContext()->coordinator(), stack);
}

// With no step path from version 7, migration fails in KXMigrationErrorDomain with code 8001 and
// leaves the file's version at 7.
TEST_F(Migration, UnreachableVersionFailsWith8001AndKeepsTheFile) {
    ASSERT_TRUE(writeVersion1File(storePath(), 7, kLibrary));
    KXMigrationManager manager;
    KXError error;
    EXPECT_FALSE(manager.progressivelyMigrateURL(storePath(), KXModelSchema::kCurrentVersion, &error));
    EXPECT_EQ(error.domain, QStringLiteral("KXMigrationErrorDomain"));
    EXPECT_EQ(error.code, 8001);
    EXPECT_EQ(error.localizedDescription, QStringLiteral("No mapping model found in bundle"));
    EXPECT_EQ(StoreMigration::versionOfStore(storePath()), std::optional<int>(7));

    // With an empty step list the code is still 8001. Only the message tells "no steps at all"
    // apart from "no path from this version".
    manager.setSteps({});
    EXPECT_FALSE(manager.progressivelyMigrateURL(storePath(), KXModelSchema::kCurrentVersion, &error));
    EXPECT_EQ(error.code, 8001);
    EXPECT_EQ(error.localizedDescription, QStringLiteral("No models found!"));
}

// When the file cannot be migrated, migrate returns false but the stack still opens a store, in
// Delete rather than WAL journal mode. The handler receives the error, exactly one "error: " line
// is logged, the set-aside file stays on disk, and the opened store holds no packages.
TEST_F(Migration, AFileThatCannotBeOpenedIsSetAsideAndReported) {
    ASSERT_TRUE(writeVersion1File(storePath(), 7, kLibrary));
    std::optional<KXError> shown;
    // The handler is set on the class rather than on one controller. It is cleared only after
    // persistentStoreCoordinator(), so any report raised up to that point still reaches shown.
    KXCoreDataController::setOpenFailureHandler([&shown](const KXError& e) { shown = e; });
    KXCoreDataController controller(storePath());
    EXPECT_FALSE(controller.migrate());
    auto stack = controller.persistentStoreCoordinator();
    KXCoreDataController::setOpenFailureHandler(nullptr);
    EXPECT_TRUE(stack->hasStore());
    EXPECT_EQ(stack->journalMode(), JournalMode::Delete);
    ASSERT_TRUE(shown);
    ASSERT_TRUE(controller.openFailure());
    EXPECT_EQ(linesContaining(QStringLiteral("error: ")), 1);
    ASSERT_TRUE(stack->setAsideReport());
    EXPECT_TRUE(QFile::exists(stack->setAsideReport()->setAsidePath)); // kept, not deleted
    context = stack->mainContext();
    EXPECT_TRUE(context->fetch(FetchRequest(KXPackage::entityName())).isEmpty());
}

TEST_F(Migration, AChainOfTwoStepsEndsAtTheLastVersion) {
    ASSERT_TRUE(writeVersion1File(storePath(), 1, kLibrary));
    // The extra step takes version 2 to 3 by upper-casing every package name in SQL. It runs after
    // modelSteps brings the file from 1 to 2.
    MigrationStep third;
    third.fromVersion = 2;
    third.toVersion = 3;
    third.name = QStringLiteral("KXModel 3");
    // The step's result is the result of its exec call, and a failure is reported through error.
    third.apply = [](MigrationDatabase& db, KXError* error) {
        return db.exec(QStringLiteral("UPDATE \"Package\" SET \"name\" = upper(\"name\")"), {}, error);
    };
    KXMigrationManager manager;
    manager.setSteps(KXMigrationManager::modelSteps() + QList<MigrationStep>{third});
    KXError error;
    ASSERT_TRUE(manager.progressivelyMigrateURL(storePath(), 3, &error)) << error.description().toStdString();
    EXPECT_EQ(StoreMigration::versionOfStore(storePath()), std::optional<int>(3));
    // Three progress lines are expected for this two-step chain.
    EXPECT_EQ(linesContaining(QStringLiteral("progress: ")), 3);
    // Only .sqlite files are listed, so the check is that the store named KXModel.sqlite is the
    // single one left.
    const QStringList left = QDir(dir.path()).entryList({QStringLiteral("*.sqlite")}, QDir::Files);
    EXPECT_EQ(left, QStringList{QStringLiteral("KXModel.sqlite")}); // no destination file stays behind
}

// With no file there is nothing to migrate: the log shows 0, no source version is read, and the
// store opens in WAL mode.
TEST_F(Migration, CurrentOrMissingFileNeedsNothing) {
    KXCoreDataController controller(storePath());
    EXPECT_FALSE(controller.isMigrationNeeded());
    EXPECT_TRUE(logLines.contains(QStringLiteral("isMigrationNeeded: 0")));
    EXPECT_FALSE(controller.sourceMetadata());
    auto stack = controller.persistentStoreCoordinator();
    EXPECT_EQ(stack->journalMode(), JournalMode::WAL);
    EXPECT_FALSE(controller.openFailure());

    KXMigrationManager manager;
    // The error starts out holding stale values. A successful call on a current file must reset
    // its code to 0, and afterwards the file reads as version 2.
    KXError error(QStringLiteral("x"), 1, QStringLiteral("stale"));
    EXPECT_TRUE(manager.progressivelyMigrateURL(storePath(), KXModelSchema::kCurrentVersion, &error));
    EXPECT_EQ(error.code, 0);
    EXPECT_EQ(StoreMigration::versionOfStore(storePath()), std::optional<int>(2));
}

} // namespace
