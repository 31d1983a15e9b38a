// The test server's order, record, address and region actions as the app's client meets them: the
// exchanged count goes up, only shipped goods take an address, new orders wait in state 0 dated in
// seconds, records and addresses come ten a page, the region table has three levels, and a "user_id"
// naming another user is refused.
#include "account/AccountServerFixture.h"
#include "store/JSAddress.h"
#include "store/JSCity.h"
#include "store/JSOrder.h"
#include "store/JSOrderBackInfo.h"

#include <QDateTime>

namespace {

// Fixture that signs user 1001 in and wraps the asynchronous API calls, so each test can read
// their results as plain return values.
class MallOrderServer : public AccountServerTest {
  protected:
    void SetUp() override {
        AccountServerTest::SetUp();
        // The token from signIn(1001) makes 1001 the session's user. The refusal of an order
        // naming "user_id" 1002 rests on this.
        Settings::setInstallToken(server->signIn(1001));
    }
    // Sends one exchange order and blocks until its callback runs, returning the reply info and
    // the error as the callback gave them. If the wait times out, the pair stays
    // default-constructed: an empty pointer and no error.
    std::pair<std::shared_ptr<JSOrderBackInfo>, std::optional<KXError>> order(QVariantMap parameters) {
        std::pair<std::shared_ptr<JSOrderBackInfo>, std::optional<KXError>> result;
        bool done = false;
        KXAPI::getMallExchangeBackInfoParameter(parameters, [&](auto info, auto error) {
            result = {info, error};
            done = true;
        });
        // The callback captures locals by reference, so this frame must not return before the wait
        // ends. A timeout fails the expectation and hands back the empty pair.
        EXPECT_TRUE(TestSupport::waitUntil([&] { return done; }));
        return result;
    }
    QList<std::shared_ptr<JSCity>> regions(const QVariantMap& parameters) {
        QList<std::shared_ptr<JSCity>> found;
        bool done = false;
        KXAPI::getCityInfoWithParameter(parameters, {"user_id", "city_code"}, [&](auto list, auto error) {
            // Every region query here is expected to succeed. An empty list is a valid answer and
            // is told apart from an error by this check.
            EXPECT_FALSE(error.has_value());
            found = list;
            done = true;
        });
        EXPECT_TRUE(TestSupport::waitUntil([&] { return done; }));
        return found;
    }
    // Flattens each region into its name followed by its level, for example "Xuhui" at level 3
    // gives "Xuhui3". One list comparison then checks names, order and levels together. A missing
    // name or level shows as "" or 0.
    QStringList names(const QList<std::shared_ptr<JSCity>>& list) {
        QStringList out;
        for (const auto& r : list)
            out << r->city_name.value_or(QString()) + QString::number(r->city_level.value_or(0));
        return out;
    }
    qint64 exchanged(qint64 item) {
        // Reads item_exnum straight from the server's stored mall row, not through the API. Counts
        // are therefore checked where the server keeps them.
        return server->state().row("mall", item)->value("item_exnum").toInteger();
    }
};

TEST_F(MallOrderServer, AnOrderCountsTheExchangedPiecesUpAndWaitsInStateZero) {
    const qint64 before = exchanged(402); // 88 of 300
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // Two pieces of item 402 are sent to address 51 with an empty remark, all values as strings
    // except the ids and count.
    const auto placed = order({{"user_id", "1001"},
                               {"item_id", 402},
                               {"exg_type", "1"},
                               {"user_phone", "13800000001"},
                               {"addr_id", "51"},
                               {"item_num", 2},
                               {"remark", ""}});
    ASSERT_FALSE(placed.second.has_value());
    // left_gold is the balance after paying for both pieces. The -1 default makes a reply without
    // it fail.
    EXPECT_EQ(placed.first->left_gold.value_or(-1), 80);
    EXPECT_EQ(exchanged(402), before + 2);
    // The stored order is looked up by the order_id the reply returned, tying the reply to the row
    // it created.
    const auto row = server->state().findFirst("orders", [&](const QJsonObject& r) {
        return r.value("order_id").toString() == placed.first->order_id.value_or(QString());
    });
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->value("item_status").toString(), "0");
    // exg_date is stored as a string of epoch seconds. The 5-second tolerance covers the time
    // between reading now and the server writing the row.
    EXPECT_NEAR(row->value("exg_date").toString().toLongLong(), now, 5);
    EXPECT_EQ(row->value("item_addr").toString(), QStringLiteral("漕溪北路 88 号"));
    // The mall's replies hold addresses and phone numbers: no line of the log is about their data.
    for (const QString& line : logLines)
        EXPECT_FALSE(line.contains(QStringLiteral("() data:"))) << line.toStdString();

    // What is left is item_totalnum - item_exnum.
    server->state().update("mall", 404, {{"item_exnum", 49}}); // 1 of 50 left
    // Item 404 now has 50 − 49 = 1 piece left, so an order for two must be refused.
    const auto tooMany = order({{"user_id", "1001"},
                                {"item_id", 404},
                                {"exg_type", "1"},
                                {"user_phone", "1"},
                                {"addr_id", "51"},
                                {"item_num", 2}});
    EXPECT_TRUE(tooMany.second.has_value());
    // The refused order leaves the count at 49, so nothing is taken from stock on a refusal.
    EXPECT_EQ(exchanged(404), 49);
}

TEST_F(MallOrderServer, OnlyShippedGoodsTakeAnAddressAndOnlyTheSessionsUserOrders) {
    // A type-4 good with five in stock and none exchanged, used for the goods that must not take
    // an address.
    server->state().insert("mall", QJsonObject{{"id", 490},
                                               {"item_name", "话费充值卡"},
                                               {"item_gold", 10},
                                               {"item_type", 4},
                                               {"item_exnum", 0},
                                               {"item_totalnum", 5}});
    const struct {
        const char* name;
        QVariantMap parameters;
        bool accepted;
    } cases[] = {
        {"a shipped good without address", {{"user_id", "1001"}, {"item_id", 402}, {"item_num", 1}}, false},
        {"a shipped good to another's address",
         {{"user_id", "1001"}, {"item_id", 402}, {"addr_id", "52"}, {"item_num", 1}},
         false},
        {"a good of type 4 without address", {{"user_id", "1001"}, {"item_id", 490}, {"item_num", 1}}, true},
        {"a good of type 4 with an address",
         {{"user_id", "1001"}, {"item_id", 490}, {"addr_id", "51"}, {"item_num", 1}},
         false},
        {"another user named", {{"user_id", "1002"}, {"item_id", 490}, {"item_num", 1}}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!order(c.parameters).second.has_value(), c.accepted) << c.name;
    // Of the three cases ordering item 490, only the one without an address was accepted, so its
    // count rose from 0 to exactly 1. The two refused ones left no trace.
    EXPECT_EQ(exchanged(490), 1);
}

TEST_F(MallOrderServer, TheRegionTableHasThreeLevelsAndACityWithoutDistricts) {
    // Without city_code the top level comes back: four regions, all at level 1, in this order.
    EXPECT_EQ(names(regions({{"user_id", "1001"}})),
              (QStringList{"Beijing1", "Shanghai1", "Guangdong1", "Zhejiang1"}));
    // 310000 has a single level-2 child, and it is 310100 that leads to the level-3 districts.
    EXPECT_EQ(names(regions({{"user_id", "1001"}, {"city_code", 310000}})), QStringList{"市辖区2"});
    EXPECT_EQ(names(regions({{"user_id", "1001"}, {"city_code", 310100}})),
              (QStringList{"Xuhui3", "Pudong3"}));
    // 441900 answers with an empty list and no error: a city with nothing below it.
    EXPECT_TRUE(regions({{"user_id", "1001"}, {"city_code", 441900}}).isEmpty());
}

TEST_F(MallOrderServer, RecordsAndAddressesComeTenAPage) {
    // Ten orders and ten addresses are added for 1001 on top of the one of each already stored,
    // eleven in all as the comments below count.
    for (int i = 0; i < 10; ++i) {
        server->state().insert("orders", QJsonObject{{"order_id", QString::number(i)}, {"user_id", 1001}});
        server->state().insert("addresses",
                               QJsonObject{{"user_id", 1001}, {"rev_name", "x"}, {"rev_addr", "y"}});
    }
    // The records query sends user_id and page_id as numbers, while the address query sends them
    // as strings. count starts at -1 so that an empty page (0) still ends the wait.
    const auto records = [](int page) {
        qsizetype count = -1;
        KXAPI::getMallExchangeRecordWithParameter({{"user_id", 1001}, {"page_id", page}},
                                                  [&](auto list, auto) { count = list.size(); });
        EXPECT_TRUE(TestSupport::waitUntil([&] { return count >= 0; }));
        return count;
    };
    const auto addresses = [](int page) {
        qsizetype count = -1;
        KXAPI::getAddressListWithParameter({{"user_id", "1001"}, {"page_id", QString::number(page)}},
                                           {"user_id", "page_id"},
                                           [&](auto list, auto) { count = list.size(); });
        EXPECT_TRUE(TestSupport::waitUntil([&] { return count >= 0; }));
        return count;
    };
    // Eleven rows split into 10 + 1, and the page after the last comes back empty rather than as a
    // failure.
    EXPECT_EQ(records(1), 10); // 11 orders
    EXPECT_EQ(records(2), 1);
    EXPECT_EQ(records(3), 0);
    EXPECT_EQ(addresses(1), 10); // 11 addresses
    EXPECT_EQ(addresses(2), 1);
}

} // namespace
