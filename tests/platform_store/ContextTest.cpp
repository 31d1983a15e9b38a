/*
 * These tests exercise the object store's contexts on an SQLite file set up by StoreFixture. They
 * cover typed setters, saving, fetching and counting with predicates, sort order, limit and
 * offset. Each test opens a coordinator with open() and works mostly in its main context. Results
 * are checked through a second context or a second coordinator on the same path, which sees only
 * what was saved. The cases cover unsigned values above the signed 64-bit range, absent versus
 * zero, rejection of unknown names and unfit values, pending changes merged into fetches, failed
 * saves that keep their changes, and saves blocked by another connection's write lock.
 */
#include "StoreFixture.h"
#include "store/SqliteConnection.h"

using namespace StoreTest;

namespace {
using StoreTest::kPackage;
using StoreTest::kRes;

using ContextTest = StoreFixture;

TEST_F(ContextTest, InsertSaveFetchRoundTripsEveryKind) {
    auto coordinator = open();
    auto context = coordinator->mainContext();
    const QDateTime created =
        QDateTime::fromString(QStringLiteral("2024-03-05 06:07:08"), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    auto res = context->insertNewObject(QStringLiteral("Res"));
    ASSERT_TRUE(res);
    // A new object has a temporary ID until it is saved. A successful save makes the ID permanent
    // and clears hasChanges.
    EXPECT_TRUE(res->objectID().isTemporary());
    EXPECT_TRUE(res->setUInt64(QStringLiteral("db_id"), 7));
    EXPECT_TRUE(res->setString(QStringLiteral("name"), QStringLiteral("hat")));
    EXPECT_TRUE(res->setInt16(QStringLiteral("state"), -3));
    EXPECT_TRUE(res->setBool(QStringLiteral("is_group"), true));
    EXPECT_TRUE(res->setDate(QStringLiteral("created"), created));
    KXError error;
    ASSERT_TRUE(context->save(&error)) << error.localizedDescription.toStdString();
    EXPECT_FALSE(res->objectID().isTemporary());
    EXPECT_FALSE(context->hasChanges());

    // A second coordinator reads the file afresh.
    auto other = StoreCoordinator::create(makeModel());
    // A separate coordinator on the same file must see the same row ID and every typed value.
    // category_id was never set, so it reads as absent.
    ASSERT_TRUE(other->addStore(path));
    auto rows = other->mainContext()->fetch(FetchRequest(QStringLiteral("Res")), &error);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]->objectID().rowId(), res->objectID().rowId());
    EXPECT_EQ(rows[0]->uint64Value(QStringLiteral("db_id")), 7u);
    EXPECT_EQ(rows[0]->stringValue(QStringLiteral("name")), QStringLiteral("hat"));
    EXPECT_EQ(rows[0]->int16Value(QStringLiteral("state")), -3);
    EXPECT_TRUE(rows[0]->boolValue(QStringLiteral("is_group")));
    EXPECT_EQ(rows[0]->dateValue(QStringLiteral("created")), created);
    EXPECT_FALSE(rows[0]->hasValue(QStringLiteral("category_id")));
}

} // namespace

namespace {

TEST_F(ContextTest, UnsignedAboveSignedRangeRoundTripsAndMatchesByEquality) {
    auto coordinator = open();
    auto context = coordinator->mainContext();
    // 2^63 + 12345 and the unsigned maximum do not fit a signed 64-bit integer, yet both must be
    // stored, read back and matched by equality.
    const quint64 big = (quint64(1) << 63) + 12345;
    const quint64 max = std::numeric_limits<quint64>::max();
    for (quint64 v : {big, max, quint64(5)}) {
        auto res = context->insertNewObject(kRes);
        ASSERT_TRUE(res->setUInt64(QStringLiteral("db_id"), v));
    }
    ASSERT_TRUE(context->save());
    // Reads go through a new context rather than the one that inserted the objects.
    auto fresh = coordinator->newContext(ContextKind::Main);
    for (quint64 v : {big, max, quint64(5)}) {
        KXError error;
        auto rows = fresh->fetch(
            FetchRequest(kRes, Predicate::equal(QStringLiteral("db_id"), QVariant::fromValue<qulonglong>(v))),
            &error);
        ASSERT_EQ(rows.size(), 1) << v;
        EXPECT_EQ(rows[0]->uint64Value(QStringLiteral("db_id")), v);
    }
    // The same value given as decimal text (as package tables carry it) matches too.
    EXPECT_EQ(
        fresh->count(FetchRequest(kRes, Predicate::equal(QStringLiteral("db_id"), QString::number(big)))), 1);
    // A negative number is no unsigned value.
    auto res = context->insertNewObject(kRes);
    // Setting -1 on an unsigned attribute fails and leaves the attribute unset instead of storing
    // a wrapped value.
    EXPECT_FALSE(res->setInt64(QStringLiteral("db_id"), -1));
    EXPECT_FALSE(res->hasValue(QStringLiteral("db_id")));
}

// Zero, false and the empty string are stored values. A row that sets nothing has every attribute
// absent.
TEST_F(ContextTest, AbsentValuesStayDistinctFromZero) {
    auto coordinator = open();
    auto context = coordinator->mainContext();
    auto zero = context->insertNewObject(kRes);
    zero->setInt64(QStringLiteral("category_id"), 0);
    zero->setInt16(QStringLiteral("state"), 0);
    zero->setBool(QStringLiteral("is_group"), false);
    zero->setString(QStringLiteral("name"), QString(""));
    auto absent = context->insertNewObject(kRes);
    ASSERT_TRUE(context->save());

    auto fresh = coordinator->newContext(ContextKind::Main);
    // equal 0 matches only the explicit zero row, and isNull matches only the row that set
    // nothing.
    const auto zeros = fresh->fetch(FetchRequest(kRes, Predicate::equal(QStringLiteral("category_id"), 0)));
    ASSERT_EQ(zeros.size(), 1);
    EXPECT_EQ(zeros[0]->objectID(), zero->objectID());
    for (const char* name : {"category_id", "state", "is_group"})
        EXPECT_TRUE(zeros[0]->hasValue(QString::fromLatin1(name))) << name;
    const auto nulls = fresh->fetch(FetchRequest(kRes, Predicate::isNull(QStringLiteral("category_id"))));
    ASSERT_EQ(nulls.size(), 1);
    EXPECT_EQ(nulls[0]->objectID(), absent->objectID());
    EXPECT_FALSE(nulls[0]->hasValue(QStringLiteral("state")));
    EXPECT_EQ(nulls[0]->int64Value(QStringLiteral("category_id")), 0); // scalar read of absent gives 0
    // Clearing a value makes it absent again.
    ASSERT_TRUE(zeros[0]->setValue(QStringLiteral("category_id"), QVariant()));
    ASSERT_TRUE(fresh->save());
    EXPECT_EQ(fresh->count(FetchRequest(kRes, Predicate::isNull(QStringLiteral("category_id")))), 2);
}

TEST_F(ContextTest, UnknownNamesAndUnfitValuesAreRejected) {
    auto coordinator = open();
    auto context = coordinator->mainContext();
    auto res = context->insertNewObject(kRes);
    // A misspelled attribute name is refused on write and reads as an invalid QVariant.
    EXPECT_FALSE(res->setValue(QStringLiteral("nmae"), QStringLiteral("x")));
    EXPECT_FALSE(res->value(QStringLiteral("nmae")).isValid());
    EXPECT_FALSE(res->setValue(QStringLiteral("state"), 70000)); // beyond 16 bits
    // Text is accepted for an integer attribute only if it is a whole number: "12abc" is refused,
    // while "12" is stored as 12.
    EXPECT_FALSE(res->setValue(QStringLiteral("category_id"), QStringLiteral("12abc")));
    EXPECT_TRUE(res->setValue(QStringLiteral("category_id"), QStringLiteral("12")));
    EXPECT_EQ(res->int64Value(QStringLiteral("category_id")), 12);
    EXPECT_FALSE(context->insertNewObject(QStringLiteral("Nope")));

    struct Case {
        const char* what;
        FetchRequest request;
    };
    // Each malformed request uses an unknown entity, an unknown attribute or sort key (including
    // text written like SQL or a quoted column), a bad name nested in an or, a value of the wrong
    // kind, or contains on a number. Fetch returns empty with StoreErrorInvalidRequest, and count
    // returns -1 rather than 0, so a failure can be told apart from no match.
    const Case cases[] = {
        {"unknown entity", FetchRequest(QStringLiteral("Nope"))},
        {"unknown attribute",
         FetchRequest(kRes, Predicate::equal(QStringLiteral("name; DROP TABLE Res"), 1))},
        {"unknown attribute inside or",
         FetchRequest(kRes, Predicate::equal(QStringLiteral("name"), QStringLiteral("a")) ||
                                Predicate::less(QStringLiteral("\"_pk\""), 3))},
        {"unknown sort key", FetchRequest(kRes, {}, {{QStringLiteral("name DESC"), true}})},
        {"value of wrong kind",
         FetchRequest(kRes, Predicate::equal(QStringLiteral("category_id"), QStringLiteral("abc")))},
        {"like on a number",
         FetchRequest(kRes, Predicate::contains(QStringLiteral("category_id"), QStringLiteral("1")))},
    };
    for (const auto& c : cases) {
        KXError error;
        EXPECT_TRUE(context->fetch(c.request, &error).isEmpty()) << c.what;
        EXPECT_EQ(error.code, StoreErrorInvalidRequest) << c.what;
        KXError countError;
        EXPECT_EQ(context->count(c.request, &countError), -1) << c.what;
    }
    // The table survives every request above, and the one Res inserted earlier saves normally.
    ASSERT_TRUE(context->save());
    EXPECT_EQ(context->count(FetchRequest(kRes)), 1); // the table is still there
}

TEST_F(ContextTest, FetchIncludesPendingChanges) {
    auto coordinator = open();
    auto context = coordinator->mainContext();
    for (int i = 1; i <= 4; ++i) {
        auto res = context->insertNewObject(kRes);
        res->setInt64(QStringLiteral("category_id"), i);
        res->setString(QStringLiteral("name"), QStringLiteral("saved%1").arg(i));
    }
    ASSERT_TRUE(context->save());
    auto rows = context->fetch(FetchRequest(kRes, {}, {{QStringLiteral("category_id"), true}}));
    ASSERT_EQ(rows.size(), 4);
    // Three kinds of pending change: the row with 1 is deleted, the row with 2 becomes 40, and an
    // unsaved row with 3 is inserted.
    context->deleteObject(rows[0]);                       // 1 deleted
    rows[1]->setInt64(QStringLiteral("category_id"), 40); // 2 -> 40
    auto pending = context->insertNewObject(kRes);        // new 3 (unsaved)
    pending->setInt64(QStringLiteral("category_id"), 3);

    // Fetch and count merge the pending changes. For category_id >= 2 in descending order, the
    // result is 40, 4, then both the saved and the pending 3.
    const FetchRequest request(kRes, Predicate::greaterOrEqual(QStringLiteral("category_id"), 2),
                               {{QStringLiteral("category_id"), false}});
    rows = context->fetch(request);
    QList<qint64> ids;
    for (const auto& r : rows)
        ids.append(r->int64Value(QStringLiteral("category_id")));
    EXPECT_EQ(ids, (QList<qint64>{40, 4, 3, 3}));
    EXPECT_EQ(context->count(request), 4);
    // Offset 1 and limit 2 on that order give 4 and 3.
    FetchRequest limited = request;
    limited.fetchLimit = 2;
    limited.fetchOffset = 1;
    rows = context->fetch(limited);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->int64Value(QStringLiteral("category_id")), 4);
    // The deleted row still exists in the file but is not counted in its own context.
    EXPECT_EQ(context->count(FetchRequest(kRes, Predicate::equal(QStringLiteral("category_id"), 1))), 0);

    // Another context sees only what was saved.
    auto other = coordinator->newContext(ContextKind::Main);
    // Another context sees only saved rows at or above 2: the rows with 2, 3 and 4.
    EXPECT_EQ(other->count(request), 3);
    // Rollback drops all three changes: the count returns to 3, and the pending insert is marked
    // deleted.
    context->rollback();
    EXPECT_EQ(context->count(request), 3);
    EXPECT_TRUE(pending->isDeleted());
    EXPECT_FALSE(context->hasChanges());
}

TEST_F(ContextTest, FailedSaveKeepsPendingChangesAndALaterSaveSucceeds) {
    auto coordinator = open();
    auto context = coordinator->mainContext();
    auto first = context->insertNewObject(kPackage);
    first->setUInt64(QStringLiteral("db_id"), 1);
    ASSERT_TRUE(context->save());

    // UNIQUE violation together with other changes: nothing of the save is written.
    auto res = context->insertNewObject(kRes);
    res->setString(QStringLiteral("name"), QStringLiteral("kept"));
    first->setString(QStringLiteral("name"), QStringLiteral("renamed"));
    // The second package reuses db_id 1, which clashes with the unique value already saved.
    auto clash = context->insertNewObject(kPackage);
    clash->setUInt64(QStringLiteral("db_id"), 1);
    KXError error;
    // The save is all or nothing. The Res insert and the rename are also unwritten, yet each stays
    // pending in this context: the object is still inserted with a temporary ID, and name is still
    // marked changed.
    EXPECT_FALSE(context->save(&error));
    EXPECT_EQ(error.code, StoreErrorSQLite);
    EXPECT_TRUE(context->hasChanges());
    EXPECT_TRUE(res->isInserted());
    EXPECT_TRUE(res->objectID().isTemporary());
    EXPECT_EQ(first->changedAttributeNames(), QStringList{QStringLiteral("name")});
    auto other = coordinator->newContext(ContextKind::Main);
    EXPECT_EQ(other->count(FetchRequest(kRes)), 0);
    // The saved package keeps the name it had before the failed rename.
    EXPECT_EQ(other->fetch(FetchRequest(kPackage))[0]->stringValue(QStringLiteral("name")),
              QStringLiteral("untitled"));

    // NOT NULL violation next.
    clash->setUInt64(QStringLiteral("db_id"), 2);
    clash->setValue(QStringLiteral("name"), QVariant());
    EXPECT_FALSE(context->save(&error));
    EXPECT_TRUE(res->isInserted());

    // With name set, the same pending changes save in one go: the Res row, the rename and the
    // second package.
    clash->setString(QStringLiteral("name"), QStringLiteral("second"));
    ASSERT_TRUE(context->save(&error)) << error.localizedDescription.toStdString();
    EXPECT_FALSE(context->hasChanges());
    EXPECT_EQ(
        other->count(FetchRequest(kRes, Predicate::equal(QStringLiteral("name"), QStringLiteral("kept")))),
        1);
    EXPECT_EQ(other->count(FetchRequest(kPackage)), 2);
}

TEST_F(ContextTest, SaveBlockedByAnotherWriterFailsAndKeepsChanges) {
    auto coordinator = open();
    auto context = coordinator->mainContext();
    context->insertNewObject(kRes)->setString(QStringLiteral("name"), QStringLiteral("a"));
    ASSERT_TRUE(context->save());
    // Another connection holds the write lock: the save times out and keeps its changes.
    auto blocker = coordinator->newContext(ContextKind::Background);
    auto lockedCoordinator = StoreCoordinator::create(makeModel());
    // The short busy timeout makes the blocked save give up after about 50 ms.
    ASSERT_TRUE(lockedCoordinator->addStore(path, {.busyTimeoutMs = 50}));
    auto locked = lockedCoordinator->newContext(ContextKind::Background);
    // BEGIN IMMEDIATE takes SQLite's write lock on the blocker's connection. The other
    // coordinator's save cannot write until that lock is released.
    ASSERT_TRUE(blocker->connection()->exec("BEGIN IMMEDIATE"));
    auto res = locked->insertNewObject(kRes);
    res->setString(QStringLiteral("name"), QStringLiteral("b"));
    KXError error;
    EXPECT_FALSE(locked->save(&error));
    EXPECT_TRUE(res->isInserted());
    // After ROLLBACK releases the lock, the same pending insert saves, and the first context
    // counts both rows.
    ASSERT_TRUE(blocker->connection()->exec("ROLLBACK"));
    EXPECT_TRUE(locked->save(&error)) << error.localizedDescription.toStdString();
    EXPECT_EQ(context->count(FetchRequest(kRes)), 2);
}

} // namespace
