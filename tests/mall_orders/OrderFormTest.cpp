// The order form and the order result against the test server: the checks as a user meets them, the
// phone field, the refusal of a shipped good without address, one order for a double tap, a good that
// is not shipped, and the result that takes the form's place and opens the order detail.
#include "MallOrderFixture.h"

#include "account/KXTextField.h"
#include "mall_orders/KXAddressManagerController.h"
#include "mall_orders/KXAddressViewModel.h"
#include "mall_orders/KXMOrderListViewController.h"
#include "mall_orders/KXMallExchangeViewController.h"
#include "mall_orders/KXMallOrderCells.h"
#include "mall_orders/KXMallOrderNotifications.h"
#include "mall_orders/KXOrderDetailControllerController.h"
#include "store/JSAddress.h"
#include "store/JSMItem.h"
#include "store/JSOrderBackInfo.h"
#include "uikit/KXPlainButton.h"

#include <QLabel>

namespace {

// Fixture that opens the order form the way the item detail hands a good over. It then drives the
// form's rows, phone field, address choice and submit button.
class OrderForm : public MallOrderFixture {
  protected:
    // The good as the item detail hands it over (its full record from the state).
    std::shared_ptr<JSMItem> good(qint64 id) {
        const auto row = server->state().row(QStringLiteral("mall"), id);
        auto item = std::make_shared<JSMItem>();
        // A missing row still yields an item, just an empty one, so the form opens with nothing
        // filled in rather than with a null model.
        if (!row)
            return item;
        item->item_id = id;
        item->item_name = row->value("item_name").toString();
        item->item_type = row->value("item_type").toInteger();
        item->item_gold = row->value("item_gold").toInteger();
        item->item_exnum = row->value("item_exnum").toInteger();
        item->item_totalnum = row->value("item_totalnum").toInteger();
        item->item_url = row->value("item_url").toString();
        return item;
    }
    KXMOrderListViewController* openForm(qint64 itemId) {
        ViewController* screen = make(KXScreenIds::kMOrderListViewController);
        // Both hand-offs must be accepted: first the good, then user id 1001, the user each test
        // signs in as.
        EXPECT_TRUE(KXScreenHandoff::handOff(screen, &KXMallOrderReceiver::setItemModel, good(itemId)));
        EXPECT_TRUE(KXScreenHandoff::handOff(screen, &KXUserReceiver::setUserId, qint64(1001)));
        // push places the form on the navigation stack and returns it, so the test can drive it
        // directly.
        return push(qobject_cast<KXMOrderListViewController*>(screen));
    }
    template <class Cell> Cell* row(KXMOrderListViewController* form, int section) {
        // Table cells exist only while visible. The row is scrolled to the middle and the layout
        // settled before the cell at row 0 of the section is fetched. The cast gives null if that
        // section holds another cell type.
        form->tableView()->scrollToRowAtIndexPath(IndexPath::forRow(0, section),
                                                  TableView::ScrollPosition::Middle, false);
        settle();
        return qobject_cast<Cell*>(form->tableView()->cellForRowAtIndexPath(IndexPath::forRow(0, section)));
    }
    void addOne(KXMOrderListViewController* form, int times = 1) {
        for (int i = 0; i < times; ++i)
            ASSERT_TRUE(tap(row<KXMOrderExchangeCell>(form, form->quantitySection())->addBtn()));
    }
    bool typePhone(KXMOrderListViewController* form, const QString& digits) {
        // The digits go through typeInto, so the field's own input rules filter them as they would
        // a user's typing.
        return typeInto(row<KXMTextFieldCell>(form, form->phoneSection())->textfiled(), digits);
    }
    void chooseAddress(qint64 id) {
        const auto stored = server->state().row(QStringLiteral("addresses"), id);
        auto address = std::make_shared<JSAddress>();
        address->add_id = id;
        address->rev_name = stored->value("rev_name").toString();
        address->rev_addr = stored->value("rev_addr").toString();
        address->prov_name = stored->value("prov_name").toString();
        // Posts the address as SelectAddress, the way the address list reports a choice. Only the
        // id, name, street and province are filled from the stored row.
        NotificationCenter::defaultCenter().post(KXMallOrderNotification::SelectAddress,
                                                 QVariant::fromValue(KXAddressViewModel(address)));
        settle();
    }
    bool submit(KXMOrderListViewController* form) { return tap(form->submitButton()); }
};

TEST_F(OrderForm, TheFirstFailingCheckSpeaksAndNothingIsSent) {
    signInAs(1001);
    server->state().update(QStringLiteral("mall"), 403, {{"item_exnum", 10}}); // 10 of 10 exchanged
    // The form opens with a quantity of zero, so the first check to fail is the zero count. After
    // one add, the stock check fails next, since all ten are gone.
    KXMOrderListViewController* soldOut = openForm(403);
    ASSERT_TRUE(submit(soldOut));
    EXPECT_EQ(alertMessage(), KXLocalizedString("The exchange count can not be zero!"));
    ASSERT_TRUE(tapAlertButton(KXLocalizedString("OK")));
    addOne(soldOut);
    ASSERT_TRUE(submit(soldOut));
    EXPECT_EQ(alertMessage(), KXLocalizedString("The exchange count is large than item count in mall!"));
    ASSERT_TRUE(tapAlertButton(KXLocalizedString("OK")));

    KXMOrderListViewController* form = openForm(402); // 120 coins a piece, 320 held
    // Three pieces at 120 cost 3 × 120 = 360 coins, more than the 320 held. The price row shows
    // that sum before the coin check refuses it.
    addOne(form, 3);
    EXPECT_EQ(row<KXMOrderLabelCell>(form, form->priceSection())->spendLabel()->text(),
              QStringLiteral("360") + KXLocalizedString("coins"));
    ASSERT_TRUE(submit(form));
    EXPECT_EQ(alertMessage(), KXLocalizedString("Your coins are less than the price of the order!"));
    ASSERT_TRUE(tapAlertButton(KXLocalizedString("OK")));
    // Back to two pieces (240 coins), the coin check passes. The ten-digit phone is the next check
    // to fail.
    ASSERT_TRUE(tap(row<KXMOrderExchangeCell>(form, form->quantitySection())->reduceBtn()));
    ASSERT_TRUE(typePhone(form, QStringLiteral("1380000000")));
    ASSERT_TRUE(submit(form));
    EXPECT_EQ(alertMessage(), KXLocalizedString("Please input correct phoneNumber!"));
    ASSERT_TRUE(tapAlertButton(KXLocalizedString("OK")));
    // Across all four refusals the exchange request never reached the server.
    EXPECT_EQ(requestCount("ShopItem", "exg_item"), 0);
}

TEST_F(OrderForm, ThePhoneTakesDigitsOnlyUpToEleven) {
    signInAs(1001);
    KXMOrderListViewController* form = openForm(402);
    KXTextField* field = row<KXMTextFieldCell>(form, form->phoneSection())->textfiled();
    // The letter is dropped and input stops at eleven digits: "138a0000000123" keeps 13800000001
    // and loses the final "23".
    ASSERT_TRUE(typePhone(form, QStringLiteral("138a0000000123")));
    EXPECT_EQ(field->text(), QStringLiteral("13800000001"));
    EXPECT_EQ(form->phone(), QStringLiteral("13800000001"));
    field->selectAll();
    // Text with a letter, pasted over the whole selection, is refused as a whole. The field keeps
    // its previous number instead of being cleared.
    field->insert(QStringLiteral("12a"));
    EXPECT_EQ(field->text(), QStringLiteral("13800000001"));
}

TEST_F(OrderForm, AShippedGoodWithoutAnAddressIsRefusedBeforeAnythingIsSent) {
    signInAs(1001);
    KXMOrderListViewController* form = openForm(402);
    // A shipped good has an address section, so the optional is dereferenced without a check. A
    // null cell here would mean the section holds another type.
    auto* addressRow = row<KXMOrderAddressCell>(form, *form->addressSection());
    ASSERT_NE(addressRow, nullptr);
    // The row's placeholder is the same text the alert uses when an order is submitted without an
    // address.
    EXPECT_EQ(addressRow->addressLabel()->text(), KXLocalizedString("Please fill address"));
    addOne(form);
    ASSERT_TRUE(typePhone(form, QStringLiteral("13800000001")));
    ASSERT_TRUE(submit(form));
    EXPECT_EQ(alertMessage(), KXLocalizedString("Please fill address"));
    ASSERT_TRUE(tapAlertButton(KXLocalizedString("OK")));
    EXPECT_EQ(requestCount("ShopItem", "exg_item"), 0);

    // The address row opens the address list.
    ASSERT_TRUE(tap(row<KXMOrderAddressCell>(form, *form->addressSection())));
    EXPECT_NE(qobject_cast<KXAddressManagerController*>(top()), nullptr);
}

TEST_F(OrderForm, ADoubleTapSendsOneOrderAndTheResultTakesTheFormsPlace) {
    signInAs(1001);
    KXMOrderListViewController* form = openForm(402);
    addOne(form, 2);
    ASSERT_TRUE(typePhone(form, QStringLiteral("13800000001")));
    chooseAddress(51);
    EXPECT_EQ(row<KXMOrderAddressCell>(form, *form->addressSection())->nameLabel()->text(),
              QStringLiteral("小鹿酱"));
    // heldBack keeps the order reply from arriving until releaseHeld. The form can then be
    // examined while the request is in flight.
    server->setOverride(
        QStringLiteral("ShopItem"), QStringLiteral("exg_item"),
        TestReply::ok(QJsonObject{{"left_gold", 80}, {"order_id", "M20261214777"}}).heldBack());
    ASSERT_TRUE(submit(form));
    // The confirmation names 2 × 120 = 240 coins. Nothing is sent until OK is tapped.
    EXPECT_EQ(alertMessage(), KXLocalizedString("This exchange will spend") + QStringLiteral("240") +
                                  KXLocalizedString("coins"));
    ASSERT_TRUE(tapAlertButton(KXLocalizedString("OK")));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return requestCount("ShopItem", "exg_item") == 1; }));
    // While the order is in flight, the button is disabled and the spinner shows. The tap after
    // this must neither raise an alert nor send a second order.
    EXPECT_FALSE(form->submitButton()->isEnabled());
    EXPECT_EQ(ProgressHUD::shared()->form(), ProgressHUD::Form::Spinner);
    tap(form->submitButton());
    EXPECT_EQ(qobject_cast<AlertController*>(navigation->topmostPresentedViewController()), nullptr);
    settle(100);
    EXPECT_EQ(requestCount("ShopItem", "exg_item"), 1);
    // The keys come in this order, and remark is sent even when it is empty.
    EXPECT_EQ(formKeys("exg_item"),
              (QStringList{"user_id", "item_id", "exg_type", "user_phone", "addr_id", "item_num", "remark"}));
    EXPECT_EQ(server->lastRequest("ShopItem", "exg_item")->formValue("addr_id"), "51");
    EXPECT_EQ(server->lastRequest("ShopItem", "exg_item")->formValue("remark"), QString());

    // Once the reply is released, the result replaces the form. The stack holds only home and the
    // result, with no form left beneath.
    server->releaseHeld();
    ASSERT_TRUE(waitForReplies("ShopItem", "exg_item", 1));
    auto* result = qobject_cast<KXMallExchangeViewController*>(top());
    ASSERT_NE(result, nullptr);
    EXPECT_NE(ProgressHUD::shared()->form(), ProgressHUD::Form::Spinner);
    EXPECT_EQ(navigation->viewControllers(), (QList<ViewController*>{home, result}));
    // The result then asks for order_info. Its texts show the balance of 80 from the reply, the
    // reply's order id and the quantity of 2.
    ASSERT_TRUE(waitForReplies("ShopItem", "order_info", 1));
    EXPECT_TRUE(UiDriver::showsText(result->view(), KXLocalizedString("Retain") + QStringLiteral("80") +
                                                        KXLocalizedString("coins")));
    EXPECT_TRUE(UiDriver::showsText(result->view(),
                                    KXLocalizedString("Order Num:") + QStringLiteral("M20261214777")));
    EXPECT_TRUE(UiDriver::showsText(result->view(), KXLocalizedString("Quantity:x") + QStringLiteral("2")));
    // The balance the server answered is the account's now, for every screen that shows coins.
    EXPECT_EQ(profile()->coins.value_or(0), 80);
}

TEST_F(OrderForm, AGoodThatIsNotShippedHasNoAddressRowAndSendsNoAddress) {
    signInAs(1001);
    server->state().insert(QStringLiteral("mall"), QJsonObject{{"id", 490},
                                                               {"item_id", 490},
                                                               {"item_name", "话费充值卡"},
                                                               {"item_gold", 100},
                                                               {"item_type", 4},
                                                               {"item_exnum", 0},
                                                               {"item_totalnum", 5},
                                                               {"item_url", "app/mall/490.jpg"}});
    KXMOrderListViewController* form = openForm(490);
    // With no address section the form has five sections, and the phone moves up to section 2.
    EXPECT_EQ(form->tableView()->numberOfSections(), 5);
    EXPECT_FALSE(form->addressSection().has_value());
    EXPECT_EQ(form->phoneSection(), 2);
    addOne(form);
    ASSERT_TRUE(typePhone(form, QStringLiteral("13800000001")));
    ASSERT_TRUE(submit(form));
    ASSERT_TRUE(tapAlertButton(KXLocalizedString("OK")));
    ASSERT_TRUE(waitForReplies("ShopItem", "exg_item", 1));
    // The good is not shipped, so the order goes out without addr_id at all, not with an empty
    // one.
    EXPECT_FALSE(formKeys("exg_item").contains("addr_id"));
    auto* result = qobject_cast<KXMallExchangeViewController*>(top());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(server->state().row(QStringLiteral("mall"), 490)->value("item_exnum").toInteger(), 1);
    // One piece at 100 coins leaves 320 − 100 = 220 in the server's user row.
    EXPECT_EQ(server->state().row(QStringLiteral("users"), 1001)->value("coins").toInteger(), 220);

    // The item row opens the order detail once the order came.
    ASSERT_TRUE(waitForReplies("ShopItem", "order_info", 1));
    // Row 0 of section 1 is the item row. The detail it opens carries the same order_id the result
    // got back.
    ASSERT_TRUE(tapRow(result->tableView(), 1, 0));
    auto* detail = qobject_cast<KXOrderDetailControllerController*>(top());
    ASSERT_NE(detail, nullptr);
    ASSERT_NE(detail->order(), nullptr);
    EXPECT_EQ(detail->order()->order_id, result->backInfo()->order_id);
}

TEST_F(OrderForm, AFailedOrderKeepsTheFormAndLetsTheUserTryAgain) {
    signInAs(1001);
    KXMOrderListViewController* form = openForm(402);
    addOne(form);
    ASSERT_TRUE(typePhone(form, QStringLiteral("13800000001")));
    chooseAddress(52); // another user's address: the server refuses
    ASSERT_TRUE(submit(form));
    ASSERT_TRUE(tapAlertButton(KXLocalizedString("OK")));
    ASSERT_TRUE(waitForReplies("ShopItem", "exg_item", 1));
    // After the refusal the form stays on top with its button enabled again, a toast shown and the
    // quantity still 1. The user can correct the form and resubmit.
    EXPECT_EQ(top(), form);
    EXPECT_TRUE(form->submitButton()->isEnabled());
    EXPECT_FALSE(recorder->toasts().isEmpty());
    EXPECT_EQ(form->exchangeCount(), 1);
}

} // namespace
