// The table importer on unpacked folders: order and progress, rows and links, updates by
// db_id, the related item, and tables that are missing or malformed.
#include "MaterialsFixture.h"

#include "core/Clock.h"
#include "materials/KXResManager.h"
#include "materials/KXResOperation.h"
#include "store/KXBinding.h"
#include "store/KXCategory.h"
#include "store/KXPackage.h"
#include "store/KXPackageRes.h"
#include "store/KXRes.h"
#include "store/KXResatom.h"
#include "store/KXResatomTag.h"

using namespace MaterialsTest;

namespace {

// Tables go under "app/jsons" in a temporary folder; writeTable creates the folder on the first
// write.
class ResOperation : public Fixture {
  protected:
    void SetUp() override {
        Fixture::SetUp();
        jsons = tables.filePath(QStringLiteral("app/jsons"));
    }
    void TearDown() override {
        // Undoes Clock::setFixed from the related-item test before the store is torn down.
        Clock::setSource(nullptr);
        Fixture::TearDown();
    }
    // Runs one import of the folder into the main context; the progress values it reported.
    QList<qint32> import(const std::optional<QVariantMap>& item = std::nullopt, qint32 begin = 50,
                         qint32 end = 59) {
        // The log is locked because the block may be called from any thread. Values are read once
        // importData has returned, and `lastError` holds only the latest import's result.
        ProgressLog progress;
        lastError =
            KXResManager::sharedInstance()->importData(context, jsons, progress.block(), begin, end, item);
        return progress.taken();
    }
    // Keeps the list's order, so comparisons also check how members are ordered.
    template <typename T> QList<quint64> ids(const QList<std::shared_ptr<T>>& list) {
        QList<quint64> out;
        for (const auto& o : list)
            out.append(o->db_idValue());
        return out;
    }

    QTemporaryDir tables;
    QString jsons;
    std::optional<KXError> lastError;
};

// A delegate that records what it was told.
struct RecordingDelegate : KXResOperationProtocol {
    int calls = 0;
    bool success = false;
    void resOperation(KXResOperation*, bool importSuccess, const std::optional<KXError>&) override {
        ++calls;
        success = importSuccess;
    }
};

// Each import reports begin + k * ((end - begin) / 6) for k from 0 to 5, then end. For example 20
// to 80 gives a step of 10: 20, 30 … 70, then 80. A range of 0 to 5 gives a step of 0, so six
// zeros.
TEST_F(ResOperation, ReportsProgressAfterEachTableWithTheIntegerStep) {
    writeSmallPackage(jsons);
    struct Case {
        qint32 begin, end;
        QList<qint32> expected;
    };
    const QList<Case> cases{
        {50, 59, {50, 51, 52, 53, 54, 55, 59}},
        {5, 15, {5, 6, 7, 8, 9, 10, 15}},
        {0, 5, {0, 0, 0, 0, 0, 0, 5}},
        {20, 80, {20, 30, 40, 50, 60, 70, 80}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(import(std::nullopt, c.begin, c.end), c.expected) << c.begin << "…" << c.end;
    // No operation is left running after the imports.
    EXPECT_EQ(KXResManager::sharedInstance()->runningOperations(), 0);
}

TEST_F(ResOperation, WritesTheSevenTablesAndLinksThemToThisPackage) {
    writeSmallPackage(jsons);
    import();
    ASSERT_FALSE(lastError.has_value());

    auto package = row<KXPackage>(500);
    ASSERT_TRUE(package);
    EXPECT_EQ(package->name(), "Hats");
    EXPECT_EQ(package->version(), "1.2");
    EXPECT_EQ(package->typeValue(), 3);
    EXPECT_EQ(package->usage_countValue(), 0);
    // The created string is read as local date and time.
    EXPECT_EQ(package->created(), QDateTime(QDate(2016, 5, 1), QTime(10, 0)));
    // Both resources of res.json join the package, although packageres lists only 501.
    EXPECT_EQ(ids(package->reses()), (QList<quint64>{501, 502}));

    auto cap = row<KXRes>(501);
    ASSERT_TRUE(cap);
    EXPECT_EQ(cap->publish_typeValue(), 2);
    EXPECT_EQ(row<KXRes>(502)->publish_typeValue(), 1); // null keeps the default
    EXPECT_EQ(ids(cap->resatoms()), (QList<quint64>{601}));
    EXPECT_EQ(ids(row<KXRes>(502)->resatoms()), (QList<quint64>{602}));
    // The atom of a resource from another archive is stored but linked to nothing.
    ASSERT_TRUE(row<KXResatom>(603));
    for (const auto& res : rows<KXRes>())
        EXPECT_FALSE(ids(res->resatoms()).contains(603u)) << res->db_idValue();
    EXPECT_EQ(row<KXResatom>(601)->bound_xValue(), 40);

    for (quint64 id : {701, 702}) {
        auto category = row<KXCategory>(id);
        ASSERT_TRUE(category) << id;
        // Both categories link to the package, including 702, which only names 701 as its parent.
        EXPECT_EQ(ids(category->packages()), (QList<quint64>{500})) << id;
    }
    EXPECT_EQ(row<KXPackageRes>(801)->res_idValue(), 501);
    EXPECT_EQ(row<KXResatomTag>(901)->tag(), "summer");
    EXPECT_EQ(row<KXBinding>(951)->subject_res_idValue(), 501);
    // Everything is saved: another connection reads the same rows.
    EXPECT_EQ(rowsOnDisk<KXResatom>(), 3);
    EXPECT_EQ(rowsOnDisk<KXCategory>(), 2);
}

TEST_F(ResOperation, ImportingTwiceUpdatesRowsWithoutDuplicatesAndResetsTheUsageCount) {
    writeSmallPackage(jsons);
    import(QVariantMap{{"name", "Hats"}, {"item_id", 42}, {"hide", 0}, {"downloaded", 1}, {
                           "package_id",
                           7
                       }});
    auto package = row<KXPackage>(500);
    ASSERT_TRUE(package);
    package->setUsage_countValue(3);
    package->setHideValue(1);
    // The usage count and hide flag are saved so the second import starts from them.
    ASSERT_TRUE(context->save());

    // The second archive renames a resource and brings a new one.
    writeTable(jsons, "res.json",
               {QJsonObject{{"db_id", "502"}, {"name", "top hat"}},
                QJsonObject{{"db_id", "503"}, {"name", "beret"}}});
    import();
    EXPECT_EQ(rows<KXPackage>().size(), 1);
    EXPECT_EQ(rows<KXRes>().size(), 3);
    EXPECT_EQ(rows<KXResatom>().size(), 3);
    EXPECT_EQ(rows<KXCategory>().size(), 2);
    EXPECT_EQ(rows<KXBinding>().size(), 1);
    // The same object is updated in place: the second import resets its usage count to 0.
    EXPECT_EQ(package->usage_countValue(), 0);
    // Without a related item the second import leaves what the first one set.
    EXPECT_EQ(package->item_idValue(), 42);
    EXPECT_EQ(package->hideValue(), 1);
    EXPECT_EQ(package->package_idValue(), 7);
    EXPECT_EQ(row<KXRes>(502)->name(), "top hat");
    // Existing members stay where they were; the new resource comes after them.
    EXPECT_EQ(ids(package->reses()), (QList<quint64>{501, 502, 503}));
    EXPECT_EQ(ids(row<KXCategory>(701)->packages()), (QList<quint64>{500}));
}

TEST_F(ResOperation, TheRelatedItemMarksTheFirstPackageRowOnly) {
    const QDateTime importTime(QDate(2026, 3, 4), QTime(5, 6, 7));
    Clock::setFixed(importTime);
    writeTable(jsons, "package.json",
               {QJsonObject{{"db_id", "500"}, {"name", "First"}, {"created", "2016-05-01 10:00:00"}},
                QJsonObject{{"db_id", "510"}, {"name", "Second"}}});
    // The item has no detail_image or package_id keys, so the first package row gets those
    // cleared.
    const QVariantMap item{{"name", "Shop name"}, {"package_location", "pkgs/500.zip"},
                           {"thumb", "t.png"},    {"item_id", 42},
                           {"hide", 0},           {"downloaded", 1},
                           {"count", 3}};
    import(item);
    auto first = row<KXPackage>(500);
    auto second = row<KXPackage>(510);
    ASSERT_TRUE(first && second);
    // The item's name replaces the name from the table.
    EXPECT_EQ(first->name(), "Shop name");
    EXPECT_EQ(first->package_location(), "pkgs/500.zip");
    EXPECT_EQ(first->item_idValue(), 42);
    EXPECT_EQ(first->downloadedValue(), 1);
    EXPECT_EQ(first->countValue(), 3);
    EXPECT_TRUE(first->detail_image().isNull()); // a key the item lacks clears the attribute
    EXPECT_FALSE(first->package_id().isValid());
    // The table's created value is ignored for a new row written with an item.
    EXPECT_EQ(first->created(), importTime); // a new row with an item: the time of the import
    EXPECT_EQ(second->name(), "Second");
    EXPECT_FALSE(second->item_id().isValid());
    // The current package is the last row written: the resources go to the second.
    writeTable(jsons, "res.json", {QJsonObject{{"db_id", "501"}}});
    import();
    EXPECT_EQ(ids(second->reses()), (QList<quint64>{501}));
    EXPECT_TRUE(first->reses().isEmpty());
}

// With a db_id repeated in one table, the first row is kept and the later one ignored, leaving a
// single link.
TEST_F(ResOperation, RepeatedIdsKeepTheFirstNewRow) {
    writeTable(jsons, "package.json", {QJsonObject{{"db_id", "500"}, {"name", "P"}}});
    writeTable(jsons, "res.json",
               {QJsonObject{{"db_id", "501"}, {"name", "first"}},
                QJsonObject{{"db_id", "501"}, {"name", "second"}}});
    import();
    const auto reses = rows<KXRes>();
    ASSERT_EQ(reses.size(), 1);
    EXPECT_EQ(reses.first()->name(), "first");
    EXPECT_EQ(ids(row<KXPackage>(500)->reses()), (QList<quint64>{501}));
}

TEST_F(ResOperation, BadTablesAreSkippedAndTheOtherStepsStillRun) {
    writeSmallPackage(jsons);
    // Not JSON, not an array, rows that are not objects or have no readable id.
    writeFile(QDir(jsons).filePath("res.json"), "[{\"db_id\": \"501\",");
    writeFile(QDir(jsons).filePath("category.json"), "{\"db_id\": \"701\"}");
    writeTable(jsons, "packageres.json",
               {QJsonValue(12), QJsonObject{{"db_id", "x1"}}, QJsonObject{{"db_id", "801"}}});
    QFile::remove(QDir(jsons).filePath("binding.json"));

    auto delegate = std::make_shared<RecordingDelegate>();
    // Driven directly with a delegate; the import has finished by the time the next lines check
    // progress and results.
    auto operation = KXResOperation::initWithPath(jsons, context);
    operation->setDelegate(delegate);
    ProgressLog progress;
    operation->importDataProgressBegin(50, 59, progress.block());

    EXPECT_EQ(progress.taken(), (QList<qint32>{50, 51, 52, 53, 54, 55, 59}));
    // A skipped table does not fail the import: the delegate hears once, with success.
    EXPECT_EQ(delegate->calls, 1);
    EXPECT_TRUE(delegate->success);
    EXPECT_TRUE(row<KXPackage>(500));
    EXPECT_TRUE(rows<KXRes>().isEmpty());
    EXPECT_TRUE(rows<KXCategory>().isEmpty());
    // Only the packageres row with a readable id, 801, is stored.
    EXPECT_EQ(rows<KXPackageRes>().size(), 1);
    EXPECT_EQ(rows<KXResatom>().size(), 3); // atoms in, unlinked: their resources never came
    // Each bad table is logged exactly once.
    EXPECT_EQ(linesContaining("KXResOperation importRes() json mapping reses error"), 1);
    EXPECT_EQ(linesContaining("KXResOperation importCategory() json mapping categories error"), 1);
    EXPECT_EQ(linesContaining("KXResOperation importBinding() file not found"), 1);
}

TEST_F(ResOperation, AFolderWithOnlyThePackageTableStillReportsEveryStep) {
    writeTable(jsons, "package.json", {QJsonObject{{"db_id", "500"}, {"name", "Only"}}});
    // Missing tables still report all seven progress steps, with no error.
    EXPECT_EQ(import(), (QList<qint32>{50, 51, 52, 53, 54, 55, 59}));
    EXPECT_FALSE(lastError.has_value());
    EXPECT_EQ(rows<KXPackage>().size(), 1);
}

TEST_F(ResOperation, ManyNewAtomsAllArriveLinked) {
    writeTable(jsons, "package.json", {QJsonObject{{"db_id", "500"}}});
    writeTable(jsons, "res.json", {QJsonObject{{"db_id", "501"}}});
    QJsonArray atoms;
    for (int i = 0; i < 1203; ++i)
        atoms.append(QJsonObject{{"db_id", QString::number(10000 + i)}, {"res_id", "501"}});
    writeTable(jsons, "resatom.json", atoms);
    import();
    // All 1203 atoms are saved and linked to resource 501.
    EXPECT_EQ(rowsOnDisk<KXResatom>(), 1203);
    EXPECT_EQ(row<KXRes>(501)->resatoms().size(), 1203);
}

} // namespace
