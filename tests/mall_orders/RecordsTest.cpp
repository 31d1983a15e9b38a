// The exchange records and the order detail against the test server: the sign-in prompt when signed
// out, pages of ten until an empty page, a record's detail with its texts and the item it opens.
#include "MallOrderFixture.h"

#include "mall/KXMItemDetailViewController.h"
#include "mall_orders/KXExchangeRecordController.h"
#include "mall_orders/KXMallRecordCells.h"
#include "mall_orders/KXOrderDetailControllerController.h"
#include "store/JSOrder.h"

#include <QDateTime>
#include <QLabel>

namespace {

// Fixture that seeds orders straight into the server state and opens the exchange records screen.
class Records : public MallOrderFixture {
  protected:
    void addOrders(qint64 userId, int count) {
        // Orders are numbered T1 to Tcount and differ only in id and name. With twelve of them,
        // the newest-first check expects T12 at the top.
        for (int i = 1; i <= count; ++i)
            server->state().insert(QStringLiteral("orders"),
                                   QJsonObject{{"order_id", QStringLiteral("T%1").arg(i)},
                                               {"user_id", userId},
                                               {"item_id", 401},
                                               {"item_name", QStringLiteral("good %1").arg(i)},
                                               {"item_num", "1"},
                                               {"pay_type", 1},
                                               {"pay_num", 300},
                                               {"item_status", "0"},
                                               {"exg_date", "1796119200"}});
    }
    KXExchangeRecordController* openRecords() {
        return push(qobject_cast<KXExchangeRecordController*>(make(KXScreenIds::kExchangeRecordController)));
    }
};

TEST_F(Records, SignedOutThePageOffersTheSignInAndSendsNothing) {
    KXExchangeRecordController* records = openRecords();
    // settle leaves time in which a request could go out, so a zero count afterwards means none
    // was sent.
    settle(100);
    EXPECT_EQ(requestCount("ShopItem", "exg_record"), 0);
    ASSERT_NE(records->signInPrompt(), nullptr);
    ASSERT_TRUE(tap(UiDriver::findButton(records->signInPrompt(), QStringLiteral("recordsSignInButton"))));
    // The sign-in button presents a KXBaseNavigationController as the first presented screen, and
    // still no records request follows.
    EXPECT_EQ(recorder->presentedClasses().value(0), QStringLiteral("KXBaseNavigationController"));
    EXPECT_EQ(requestCount("ShopItem", "exg_record"), 0);
}

TEST_F(Records, PagesOfTenUntilAnEmptyPageWhichIsToldOnce) {
    signInAs(1003);
    // Twelve orders give one full page of ten and a second page of two. The third page is empty.
    addOrders(1003, 12);
    KXExchangeRecordController* records = openRecords();
    ASSERT_TRUE(waitForReplies("ShopItem", "exg_record", 1));
    EXPECT_EQ(formKeys("exg_record"), (QStringList{"user_id", "page_id"}));
    ASSERT_EQ(records->recordArray().size(), 10);
    EXPECT_EQ(records->recordArray().first()->order_id.value_or(QString()),
              QStringLiteral("T12")); // newest first
    // Scrolling to the end asks for the next page, sent with page_id 2 and appending its two
    // records.
    TestSupport::scrollToEnd(records->tableView());
    ASSERT_TRUE(waitForReplies("ShopItem", "exg_record", 2));
    EXPECT_EQ(server->lastRequest("ShopItem", "exg_record")->formValue("page_id"), "2");
    EXPECT_EQ(records->recordArray().size(), 12);
    TestSupport::scrollToEnd(records->tableView());
    ASSERT_TRUE(waitForReplies("ShopItem", "exg_record", 3));
    EXPECT_EQ(server->lastRequest("ShopItem", "exg_record")->formValue("page_id"), "3");
    // The empty third page marks paging as complete. Two further end reaches send nothing, and the
    // "That's all." toast appears only once.
    EXPECT_TRUE(records->paging().isAll());
    records->reachedEnd();
    records->reachedEnd();
    settle(100);
    EXPECT_EQ(recorder->toasts().count(KXLocalizedString("That's all.")), 1);
    EXPECT_EQ(requestCount("ShopItem", "exg_record"), 3);
}

TEST_F(Records, ARecordOpensItsDetailAndTheDetailItsGood) {
    signInAs(1001); // order M20261201001: received, paid 120 coins, delivered to 上海市市辖区徐汇区
    KXExchangeRecordController* records = openRecords();
    ASSERT_TRUE(waitForReplies("ShopItem", "exg_record", 1));
    ASSERT_EQ(records->recordArray().size(), 1);
    auto* cell = qobject_cast<KXExchangeRecordCell*>(
        records->tableView()->cellForRowAtIndexPath(IndexPath::forRow(0, 0)));
    ASSERT_NE(cell, nullptr);
    // The record cell shows the coins paid as ": 120" after the word, and the quantity as "x1".
    EXPECT_EQ(cell->goldLabel()->text(), KXLocalizedString("coins") + QStringLiteral(": 120"));
    EXPECT_EQ(cell->detailLabel()->text(), QStringLiteral("x1"));
    ASSERT_TRUE(tapRow(records->tableView(), 0, 0));
    auto* detail = qobject_cast<KXOrderDetailControllerController*>(top());
    ASSERT_NE(detail, nullptr);
    // valuesOf maps each title to its shown value. Section 0 holds the order facts and section 2
    // the delivery.
    const QMap<QString, QString> order = detail->valuesOf(0);
    EXPECT_EQ(order.value(KXLocalizedString("Order Status")), KXLocalizedString("Received"));
    EXPECT_EQ(order.value(KXLocalizedString("Order Num")), QStringLiteral("M20261201001"));
    // The date is formatted in local time from epoch seconds, so the expected text is built the
    // same way rather than written out.
    EXPECT_EQ(order.value(KXLocalizedString("Exchange Date")),
              QDateTime::fromSecsSinceEpoch(1796119200).toString(QStringLiteral("yyyy-MM-dd")));
    const QMap<QString, QString> delivery = detail->valuesOf(2);
    EXPECT_EQ(delivery.value(KXLocalizedString("Delivery Destination")),
              QStringLiteral("Shanghai, Xuhui, 88 North Caoxi Road"));
    EXPECT_EQ(delivery.value(KXLocalizedString("Consignee")), QStringLiteral("Little Deer"));
    EXPECT_TRUE(UiDriver::showsText(detail->view(), KXLocalizedString("Delivery Info")));

    // Row 0 of section 1 opens the good's detail screen, for item 402 and user 1001.
    ASSERT_TRUE(tapRow(detail->tableView(), 1, 0));
    auto* item = qobject_cast<KXMItemDetailViewController*>(top());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->storyboardIdentifier(), KXScreenIds::kMItemDetailViewController);
    EXPECT_EQ(item->itemId(), 402);
    EXPECT_EQ(item->userId(), 1001);
}

TEST_F(Records, TheTitleColumnIsAsWideAsTheLongestTitleAndLongValuesWrap) {
    KXMulityLableCell cell;
    const QStringList titles{QStringLiteral("Consignee"), QStringLiteral("Delivery Destination")};
    // The title column follows the longest title. Adding the shorter "Consignee" changes nothing,
    // yet the longer title alone is wider than "Consignee" alone.
    EXPECT_EQ(KXMulityLableCell::titleColumnWidth(titles),
              KXMulityLableCell::titleColumnWidth({QStringLiteral("Delivery Destination")}));
    EXPECT_GT(KXMulityLableCell::titleColumnWidth(titles),
              KXMulityLableCell::titleColumnWidth({titles.first()}));
    const double shortHeight = cell.setUpLabelsWithDictionary({{titles[0], "a"}, {titles[1], "b"}}, titles);
    const double longHeight = cell.setUpLabelsWithDictionary(
        {{titles[0], "a"},
         {titles[1], QString(200, QLatin1Char('x')).replace(QLatin1String("xxxxx"), "xxxx ")}},
        titles);
    EXPECT_GT(longHeight, shortHeight);
    // With no titles and no values the height is still 15.
    EXPECT_EQ(cell.setUpLabelsWithDictionary({}, {}), 15);
}

} // namespace
