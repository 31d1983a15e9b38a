// A package import on a worker: its own context loads Package, Res and PackageRes rows from
// tables, links them and saves; the main context sees the rows once the save is merged.
#include "StoreFixture.h"

#include "store/KXPackage.h"
#include "store/KXPackageRes.h"
#include "store/KXRes.h"
#include "support/TestHome.h"

#include <QJsonDocument>
#include <thread>

namespace {

class BackgroundImport : public StoreFixture {};

TEST_F(BackgroundImport, MainContextSeesTheImportAfterTheMerge) {
    int merges = 0;
    // The observer counts only notifications flagged as merged that carry inserted rows, so the
    // main context's own edits never raise the count; the worker's save is the single event that
    // should reach one.
    const int token = context->addObserver([&merges](const ChangeSet& changes, bool merged) {
        if (merged && !changes.inserted.isEmpty())
            ++merges;
    });
    // The worker lambda captures this copy by value instead of reaching the fixture's member, so
    // the thread keeps its own handle to the coordinator.
    auto coordinatorCopy = coordinator;
    std::atomic<bool> saved{false};
    std::thread worker([coordinatorCopy, &saved]() {
        // The background context is created inside the thread, so every insert, link and the save
        // happen on the worker and none on the main context.
        auto bg = coordinatorCopy->newContext(ContextKind::Background);
        auto package = KXPackage::insertInManagedObjectContext(bg);
        package->loadFromDictionary(
            QJsonDocument::fromJson(R"({"db_id":"7","name":"hats","created":null})").object());
        for (const char* row :
             {R"({"db_id":"10","name":"cap","publish_type":1})", R"({"db_id":"11","name":"hood"})"}) {
            auto res = KXRes::insertInManagedObjectContext(bg);
            res->loadFromDictionary(QJsonDocument::fromJson(row).object());
            package->addResesObject(res);
        }
        // The PackageRes rows only carry ids as text ("7", "10", "11") and are not linked through
        // any relationship call.
        for (const char* row : {R"({"db_id":"1","package_id":"7","res_id":"10"})",
                                R"({"db_id":"2","package_id":"7","res_id":"11"})"})
            KXPackageRes::insertInManagedObjectContext(bg)->loadFromDictionary(
                QJsonDocument::fromJson(row).object());
        saved = bg->save();
    });
    // Joining before the asserts makes the value of saved final and keeps the worker from
    // outliving the test body.
    worker.join();
    ASSERT_TRUE(saved);
    // The merge into the main context arrives asynchronously after the save, so the test polls
    // until exactly one merged insert notification has come in.
    ASSERT_TRUE(TestSupport::waitUntil([&merges]() { return merges == 1; }));
    context->removeObserver(token);
    auto rows = context->fetch(FetchRequest(KXPackage::entityName()));
    auto package = managed_cast<KXPackage>(rows.first());
    ASSERT_TRUE(package);
    EXPECT_EQ(package->name(), QStringLiteral("hats"));
    // The record has no usage count, so the expected 0 is the value the Package gets without any
    // input.
    EXPECT_EQ(package->usage_countValue(), 0);
    ASSERT_EQ(package->reses().size(), 2);
    EXPECT_EQ(package->reses()[0]->name(), QStringLiteral("cap"));
    EXPECT_EQ(package->reses()[1]->name(), QStringLiteral("hood"));
    // The rows gave package_id as the text "7", while the predicate compares with the integer 7;
    // the expected count of 2 relies on the two matching.
    EXPECT_EQ(context->count(FetchRequest(KXPackageRes::entityName(),
                                          Predicate::equal(QStringLiteral("package_id"), 7))),
              2);
    // The main context finds Res 11 by its id, and its packages side of the link holds the one
    // imported package.
    EXPECT_EQ(KXRes::resFor(11, context)->packages().size(), 1);
}

} // namespace
