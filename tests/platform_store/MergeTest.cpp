/*
 * Checks how a save made in one context reaches the coordinator's main context. A background
 * context saved on a worker thread must be merged into the main context on the main thread and
 * reported once to a merged observer, without discarding the main context's own unsaved edit. A
 * save made on the main thread from a second context must show up in the main context at once,
 * with no event loop.
 */
#include "StoreFixture.h"
#include "core/Dispatch.h"
#include "support/TestHome.h"

#include <atomic>

using namespace StoreTest;

namespace {
using StoreTest::kAtoms;
using StoreTest::kName;
using StoreTest::kRes;

using MergeTest = StoreFixture;

TEST_F(MergeTest, BackgroundSaveIsMergedIntoTheMainContextOnTheMainThread) {
    auto coordinator = open();
    auto main = coordinator->mainContext();
    for (int i = 1; i <= 2; ++i) {
        auto res = main->insertNewObject(kRes);
        res->setUInt64(QStringLiteral("db_id"), quint64(i));
        res->setString(kName, QStringLiteral("old"));
    }
    ASSERT_TRUE(main->save());
    auto rows = main->fetch(FetchRequest(kRes, {}, {{QStringLiteral("db_id"), true}}));
    ASSERT_EQ(rows.size(), 2);
    // Rows are sorted by db_id ascending, so rows[0] is db_id 1, which the worker renames, and
    // rows[1] is db_id 2, which the worker deletes.
    auto kept = rows[0], doomed = rows[1];
    EXPECT_TRUE(kept->toMany(kAtoms).isEmpty()); // loaded before the import
    kept->setInt16(QStringLiteral("state"), 9);  // the main context's own pending change

    // These are atomics because the worker thread writes workerDone and workerOk while the main
    // thread polls them.
    std::atomic<bool> workerDone{false}, workerOk{false}, mergedOnMain{false};
    int merges = 0;
    ChangeSet seen;
    main->addObserver([&merges, &seen, &mergedOnMain](const ChangeSet& changes, bool merged) {
        // Notifications with merged false are ignored, so only changes merged in from another
        // context are counted.
        if (!merged)
            return;
        ++merges;
        seen = changes;
        mergedOnMain = Dispatch::isMainThread();
    });
    Dispatch::global([coordinator, &workerDone, &workerOk]() {
        auto bg = coordinator->newContext(ContextKind::Background);
        auto found = bg->fetch(FetchRequest(kRes, Predicate::equal(QStringLiteral("db_id"), 1)));
        auto gone = bg->fetch(FetchRequest(kRes, Predicate::equal(QStringLiteral("db_id"), 2)));
        // Both lookups must find exactly one row; otherwise nothing is changed and workerOk stays
        // false.
        bool ok = found.size() == 1 && gone.size() == 1;
        if (ok) {
            found[0]->setString(kName, QStringLiteral("new"));
            auto atom = bg->insertNewObject(QStringLiteral("Resatom"));
            atom->setString(kName, QStringLiteral("atom"));
            ok = found[0]->addMember(kAtoms, atom);
            bg->deleteObject(gone[0]);
            for (int i = 0; i < 50; ++i)
                bg->insertNewObject(kRes)->setUInt64(QStringLiteral("db_id"), quint64(100 + i));
            // ok carries over from addMember, so a failed addMember still reports failure even if
            // the save succeeds.
            ok = ok && bg->save();
        }
        workerOk = ok;
        workerDone = true;
    });
    ASSERT_TRUE(TestSupport::waitUntil([&workerDone, &merges]() { return workerDone && merges == 1; }));
    ASSERT_TRUE(workerOk);
    EXPECT_TRUE(mergedOnMain);
    // 51 inserts are the one Resatom plus 50 Res rows with db_id 100 to 149; the one deletion is
    // the db_id 2 row.
    EXPECT_EQ(seen.inserted.size(), 51);
    EXPECT_EQ(seen.deleted.size(), 1);

    EXPECT_EQ(kept->stringValue(kName), QStringLiteral("new"));
    EXPECT_EQ(kept->int16Value(QStringLiteral("state")), 9);
    EXPECT_TRUE(kept->isUpdated());
    ASSERT_EQ(kept->toMany(kAtoms).size(), 1);
    EXPECT_EQ(kept->toMany(kAtoms)[0]->stringValue(kName), QStringLiteral("atom"));
    EXPECT_TRUE(doomed->isDeleted());
    // There were 2 saved rows; 1 is deleted and 50 are inserted, giving 51. The Resatom is not
    // counted because the fetch is for Res only.
    EXPECT_EQ(main->count(FetchRequest(kRes)), 51);

    // The main context's own change is saved without undoing the merged one.
    ASSERT_TRUE(main->save());
    // A new main context reads from the file, not from main's objects, so this proves that both
    // the merged name and the main context's own state change were stored.
    auto fresh = coordinator->newContext(ContextKind::Main)->existingObject(kept->objectID());
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->stringValue(kName), QStringLiteral("new"));
    EXPECT_EQ(fresh->int16Value(QStringLiteral("state")), 9);
}

TEST_F(MergeTest, SaveOnTheMainThreadIsMergedAtOnce) {
    auto coordinator = open();
    auto main = coordinator->mainContext();
    auto res = main->insertNewObject(kRes);
    res->setString(kName, QStringLiteral("a"));
    ASSERT_TRUE(main->save());
    auto editor = coordinator->newContext(ContextKind::Background); // used on the main thread here
    auto copy = editor->existingObject(res->objectID());
    ASSERT_TRUE(copy);
    copy->setString(kName, QStringLiteral("b"));
    ASSERT_TRUE(editor->save());
    EXPECT_EQ(res->stringValue(kName), QStringLiteral("b")); // no event loop needed
    // The merge does not replace the coordinator's main context object.
    EXPECT_EQ(coordinator->mainContext(), main);
}

} // namespace
