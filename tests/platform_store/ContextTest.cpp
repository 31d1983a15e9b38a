#include "StoreFixture.h"

using namespace StoreTest;

namespace {

using ContextTest = StoreFixture;

TEST_F(ContextTest, InsertSaveFetchRoundTripsEveryKind) {
    auto coordinator = open();
    auto context = coordinator->mainContext();
    const QDateTime created = QDateTime::fromString(QStringLiteral("2024-03-05 06:07:08"), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    auto res = context->insertNewObject(QStringLiteral("Res"));
    ASSERT_TRUE(res);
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
