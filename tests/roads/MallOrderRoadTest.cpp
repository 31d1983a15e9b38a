// The road of a mall order through the running app: the mall opens as a type-11 push opens it, the order
// form is opened on the mall's stack with the good the item detail hands over, a new address is added
// through the region picker and chosen, the order goes out once, the result takes the form's place, and
// the exchange records list the order with its detail. A second road goes all the way by taps: from a
// type's good to its detail, Exchange, the form, the result with its related goods, Back to the detail
// and the records from the mall's home.
#include "RoadApp.h"
#include "RoadPlaces.h"

#include "account/KXTextField.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "mall/KXMItemDetailViewController.h"
#include "mall/KXMallClassifyController.h"
#include "mall/KXMallStripCells.h"
#include "mall/KXMallViewController.h"
#include "mall_orders/KXAddressEditTableController.h"
#include "mall_orders/KXAddressManagerController.h"
#include "mall_orders/KXExchangeRecordController.h"
#include "mall_orders/KXMOrderListViewController.h"
#include "mall_orders/KXMallExchangeViewController.h"
#include "mall_orders/KXMallOrderCells.h"
#include "mall_orders/KXOrderDetailControllerController.h"
#include "rewards/KXDailyCells.h"
#include "rewards/KXDailyViewController.h"
#include "social/KXMessageManager.h"
#include "store/JSMItem.h"
#include "store/JSOrder.h"
#include "store/JSOrderBackInfo.h"
#include "ui/CollectionView.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/PickerView.h"
#include "ui/Storyboard.h"
#include "ui/TableView.h"
#include "ui/UiDriver.h"
#include "uikit/KXMallHandoff.h"
#include "uikit/KXPickerView.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXScreenIds.h"
#include "works/KXWorksCells.h"

#include <QDateTime>
#include <QListWidget>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

// The good 402 (120 coins a piece) as the item detail hands it to the form.
std::shared_ptr<JSMItem> stickers() {
    const auto row = RoadApp::server().state().row(QStringLiteral("mall"), 402);
    auto item = std::make_shared<JSMItem>();
    item->item_id = 402;
    item->item_name = row->value("item_name").toString();
    item->item_type = row->value("item_type").toInteger();
    item->item_gold = row->value("item_gold").toInteger();
    item->item_exnum = row->value("item_exnum").toInteger();
    item->item_totalnum = row->value("item_totalnum").toInteger();
    item->item_url = row->value("item_url").toString();
    return item;
}

// Pushes a screen of "Mall" on the mall's navigation (as the mall's own screens lead to it).
template <class S>
S* pushOnMall(RoadApp& app, const QString& identifier,
              const std::function<void(ViewController*)>& hand = {}) {
    auto* mall = app.visibleScreen() ? app.visibleScreen()->navigationController() : nullptr;
    if (!mall)
        return nullptr;
    ViewController* screen =
        Storyboard::storyboardWithName(KXScreenIds::kMallStoryboard).instantiateViewController(identifier);
    if (hand)
        hand(screen);
    mall->pushViewController(screen, true);
    return app.waitForScreen<S>();
}

QWidget* rowOf(TableView* table, int section, int row) {
    table->scrollToRowAtIndexPath(IndexPath::forRow(row, section), TableView::ScrollPosition::Middle, false);
    return table->cellForRowAtIndexPath(IndexPath::forRow(row, section));
}

QAbstractButton* barButton(RoadApp& app, const QString& name) {
    auto* nav = app.visibleScreen() ? app.visibleScreen()->navigationController() : nullptr;
    return nav ? qobject_cast<QAbstractButton*>(UiDriver::findWidget(nav->navigationBar(), name)) : nullptr;
}

// Scrolls the mall home down to "Tessel Cargo", taps it and waits for its goods; null when that failed.
KXMallClassifyController* openCargo(RoadApp& app) {
    QWidget* cargo = nullptr;
    for (int drag = 0; drag < 12 && !(cargo && app.isOnScreen(cargo)); ++drag) {
        app.dragPoints(QPoint(187, 560), QPoint(187, 500), 1000, 10);
        app.settle(300);
        cargo = UiDriver::findWidget(app.window(), "mallTypeButton2");
    }
    if (!app.tap(cargo))
        return nullptr;
    auto* type = app.waitForScreen<KXMallClassifyController>();
    if (!type || !app.waitForReplies("ShopItem", "shop_item"))
        return nullptr;
    app.settle();
    return type;
}

bool pick(RoadApp& app, KXAddressEditTableController* editor, int column, const QString& title) {
    PickerView* picker = editor->pickerView()->picker();
    for (QListWidget* list : picker->findChildren<QListWidget*>()) {
        if (list->x() / qMax(1, picker->width() / 3) != column)
            continue;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text() == title) {
                list->scrollToItem(list->item(i));
                app.tapPoint(
                    list->viewport()->mapTo(app.window(), list->visualItemRect(list->item(i)).center()));
                app.settle(100);
                return true;
            }
    }
    return false;
}

bool typeInRow(RoadApp& app, KXAddressEditTableController* editor, int row, const QString& text) {
    auto* cell = rowOf(editor->tableView(), 0, row);
    auto* field = cell ? cell->findChild<KXCellTextView*>() : nullptr;
    return field && app.tap(field) && app.type(text);
}

// From the form: the address row → the list → "Add New Address" → the editor with the area picked
// through its three levels → Done → the new address chosen on the list → one piece, the phone, Submit,
// OK.
void orderOneToANewAddress(RoadApp& app, KXMOrderListViewController* form) {
    // The address row → the list → "Add New Address".
    ASSERT_TRUE(app.tap(rowOf(form->tableView(), *form->addressSection(), 0)))
        << app.lastFailure().toStdString();
    auto* list = app.waitForScreen<KXAddressManagerController>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(app.waitForReplies(QStringLiteral("ShopItem"), QStringLiteral("exg_info"), 1));
    ASSERT_TRUE(app.tapText(KXLocalizedString("Add New Address"))) << app.lastFailure().toStdString();
    auto* editor = app.waitForScreen<KXAddressEditTableController>();
    ASSERT_NE(editor, nullptr);

    // The area: province, city, district, each level asked of city_info (the regions in English, the
    // city's placeholder the server's, read through the app's tables).
    ASSERT_TRUE(app.tap(rowOf(editor->tableView(), 0, KXAddressEditTableController::kAreaRow)))
        << app.lastFailure().toStdString();
    ASSERT_TRUE(app.waitForReplies(QStringLiteral("ShopItem"), QStringLiteral("city_info"), 1));
    app.settle(); // the picker slides up
    ASSERT_TRUE(pick(app, editor, 0, QStringLiteral("Shanghai")));
    ASSERT_TRUE(app.waitForReplies(QStringLiteral("ShopItem"), QStringLiteral("city_info"), 2))
        << app.screenshot(QStringLiteral("mall-no-cities")).toStdString();
    ASSERT_TRUE(pick(app, editor, 1, QStringLiteral("City districts")));
    ASSERT_TRUE(app.waitForReplies(QStringLiteral("ShopItem"), QStringLiteral("city_info"), 3));
    ASSERT_TRUE(pick(app, editor, 2, QStringLiteral("Pudong")));
    // Beside the picker: it goes, and the street typed at once into the address row lands there (the
    // picker's veil took the tap while it slid away and handed the focus to the recipient's row).
    app.tapPoint(QPoint(180, 150));
    ASSERT_TRUE(typeInRow(app, editor, 2, QStringLiteral("7 Tianfu Avenue")))
        << app.lastFailure().toStdString();
    app.settle();
    ASSERT_TRUE(app.findText(QStringLiteral("Shanghai, Pudong")) || app.waitUntil([&] {
        auto* area = rowOf(editor->tableView(), 0, KXAddressEditTableController::kAreaRow);
        return area &&
               area->findChild<KXCellTextView*>()->toPlainText() == QStringLiteral("Shanghai, Pudong");
    })) << app.screenshot(QStringLiteral("mall-area")).toStdString();
    ASSERT_TRUE(typeInRow(app, editor, 0, QStringLiteral("Akashi"))) << app.lastFailure().toStdString();
    ASSERT_TRUE(typeInRow(app, editor, 3, QStringLiteral("200030"))) << app.lastFailure().toStdString();
    for (const auto& [row, text] :
         {std::pair{0, QStringLiteral("Akashi")}, std::pair{2, QStringLiteral("7 Tianfu Avenue")},
          std::pair{3, QStringLiteral("200030")}})
        EXPECT_EQ(rowOf(editor->tableView(), 0, row)->findChild<KXCellTextView*>()->toPlainText(), text)
            << "row " << row << " " << app.screenshot(QStringLiteral("mall-address-lines")).toStdString();
    ASSERT_TRUE(app.tap(barButton(app, QStringLiteral("addressEditDone"))))
        << app.lastFailure().toStdString();
    ASSERT_TRUE(app.waitForReplies(QStringLiteral("ShopItem"), QStringLiteral("save_addr"), 1));

    // Back on the list, which starts again: the new address is chosen and handed to the form.
    ASSERT_EQ(app.waitForScreen<KXAddressManagerController>(), list);
    ASSERT_TRUE(app.waitForReplies(QStringLiteral("ShopItem"), QStringLiteral("exg_info"), 2));
    ASSERT_EQ(list->addressList().size(), 2);
    ASSERT_TRUE(app.tap(rowOf(list->tableView(), KXAddressManagerController::kAddressSection, 1)))
        << app.lastFailure().toStdString();
    ASSERT_TRUE(app.tap(barButton(app, QStringLiteral("addressListDone"))))
        << app.lastFailure().toStdString();
    ASSERT_EQ(app.waitForScreen<KXMOrderListViewController>(), form);
    ASSERT_TRUE(form->addressViewModel().has_value());
    ASSERT_TRUE(app.waitUntil([&] {
        return app.findText(QStringLiteral("Shanghai, City districts, Pudong, 7 Tianfu Avenue")) != nullptr;
    })) << app.screenshot(QStringLiteral("mall-form-address")).toStdString();

    // One piece, the phone, Submit, OK.
    auto* quantity =
        qobject_cast<KXMOrderExchangeCell*>(rowOf(form->tableView(), form->quantitySection(), 0));
    ASSERT_TRUE(quantity && app.tap(quantity->addBtn())) << app.lastFailure().toStdString();
    auto* phone = qobject_cast<KXMTextFieldCell*>(rowOf(form->tableView(), form->phoneSection(), 0));
    ASSERT_TRUE(phone && app.tap(phone->textfiled())) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.type(QStringLiteral("13800000001")));
    ASSERT_TRUE(app.tap(form->submitButton())) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.tapText(KXLocalizedString("OK"))) << app.lastFailure().toStdString();
}

TEST(MallOrderRoad, AGoodIsOrderedToANewAddressAndFoundInTheRecords) {
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    TestServer& server = RoadApp::server();
    const auto count = [&](const char* action) {
        return server.requestsFor(QStringLiteral("ShopItem"), QLatin1String(action)).size();
    };

    // A type-11 push opens the mall; the form comes up with the good, as the item detail opens it.
    NotificationCenter::defaultCenter().post(KXMessageNotification::JumpToMall, QVariantMap{});
    ASSERT_TRUE(app.waitUntil([&] {
        return app.visibleScreen() && app.visibleScreen()->navigationController() &&
               app.visibleScreen()->title() == QStringLiteral("Mall");
    })) << app.screenshot(QStringLiteral("mall-not-open")).toStdString();
    auto* form = pushOnMall<KXMOrderListViewController>(
        app, KXScreenIds::kMOrderListViewController, [](ViewController* s) {
            KXScreenHandoff::handOff(s, &KXMallOrderReceiver::setItemModel, stickers());
            KXScreenHandoff::handOff(s, &KXUserReceiver::setUserId, RoadApp::kDemoUser);
        });
    ASSERT_NE(form, nullptr);

    orderOneToANewAddress(app, form);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(app.waitForReplies(QStringLiteral("ShopItem"), QStringLiteral("exg_item"), 1));
    const auto sent = server.lastRequest(QStringLiteral("ShopItem"), QStringLiteral("exg_item"));
    QStringList keys;
    for (const auto& pair : sent->form)
        keys << pair.first;
    EXPECT_EQ(keys,
              (QStringList{"user_id", "item_id", "exg_type", "user_phone", "addr_id", "item_num", "remark"}));
    auto* result = app.waitForScreen<KXMallExchangeViewController>();
    ASSERT_NE(result, nullptr) << app.screenshot(QStringLiteral("mall-no-result")).toStdString();
    EXPECT_EQ(count("exg_item"), 1);
    const QString orderId = result->backInfo()->order_id.value_or(QString());
    EXPECT_TRUE(
        app.findText(KXLocalizedString("Retain") + QStringLiteral("200") + KXLocalizedString("coins")))
        << app.textsOnScreen().join('|').toStdString();
    EXPECT_TRUE(app.findText(KXLocalizedString("Order Num:") + orderId));

    // Back leaves the result for the screen before the form.
    ASSERT_TRUE(app.tapBack()) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.waitUntil(
        [&] { return app.visibleScreen() && app.visibleScreen()->title() == QStringLiteral("Mall"); }));

    // The records list the order first; its detail says it is being processed, dated today.
    auto* records = pushOnMall<KXExchangeRecordController>(app, KXScreenIds::kExchangeRecordController);
    ASSERT_NE(records, nullptr);
    ASSERT_TRUE(app.waitUntil([&] { return !records->recordArray().isEmpty(); }));
    EXPECT_EQ(records->recordArray().first()->order_id.value_or(QString()), orderId);
    ASSERT_TRUE(app.tap(rowOf(records->tableView(), 0, 0))) << app.lastFailure().toStdString();
    auto* detail = app.waitForScreen<KXOrderDetailControllerController>();
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(app.findText(KXLocalizedString("Being processed")))
        << app.textsOnScreen().join('|').toStdString();
    EXPECT_TRUE(app.findText(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd"))));
    app.screenshot(QStringLiteral("mall-order-detail"));
}

TEST(MallOrderRoad, AGoodIsOrderedFromItsDetailAndTheResultLeadsBackToIt) {
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    TestServer& server = RoadApp::server();

    // The mall as a type-11 push opens it → "Tessel Cargo" → its second good's detail → Exchange.
    ASSERT_TRUE(app.push(R"({"aps":{},"payload":"u1::11::0"})")) << app.lastFailure().toStdString();
    QPointer<KXMallViewController> home = app.waitForScreen<KXMallViewController>();
    ASSERT_TRUE(home) << app.screenshot("mall-order-road-no-home").toStdString();
    ASSERT_TRUE(app.waitForReplies("ShopItem", "main_page"));
    app.settle();
    QPointer<KXMallClassifyController> type = openCargo(app);
    ASSERT_TRUE(type) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.tap(type->myCollectionView()->cellForItemAtIndexPath(IndexPath::forItem(1, 0))))
        << app.lastFailure().toStdString();
    QPointer<KXMItemDetailViewController> detail = app.waitForScreen<KXMItemDetailViewController>();
    ASSERT_TRUE(detail);
    ASSERT_TRUE(app.waitForReplies("ShopItem", "show_item"));
    app.settle();
    ASSERT_EQ(detail->itemModel()->item_id.value_or(0), 408);
    ASSERT_TRUE(app.tap(detail->exchangeButton())) << app.lastFailure().toStdString();
    auto* form = app.waitForScreen<KXMOrderListViewController>();
    ASSERT_NE(form, nullptr) << app.screenshot("mall-order-road-no-form").toStdString();
    EXPECT_EQ(form->itemModel()->item_id.value_or(0), 408);

    orderOneToANewAddress(app, form);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(app.waitForReplies(QStringLiteral("ShopItem"), QStringLiteral("exg_item"), 1));
    auto* result = app.waitForScreen<KXMallExchangeViewController>();
    ASSERT_NE(result, nullptr) << app.screenshot(QStringLiteral("mall-order-road-no-result")).toStdString();
    // The server's count: 320 coins less one notebook of 150.
    const QString orderId = result->backInfo()->order_id.value_or(QString());
    EXPECT_FALSE(orderId.isEmpty());
    EXPECT_EQ(result->backInfo()->left_gold.value_or(-1), 170);
    EXPECT_TRUE(
        app.findText(KXLocalizedString("Retain") + QStringLiteral("170") + KXLocalizedString("coins")))
        << app.textsOnScreen().join('|').toStdString();
    EXPECT_TRUE(app.findText(KXLocalizedString("Order Num:") + orderId));
    EXPECT_EQ(server.state().row(QStringLiteral("users"), RoadApp::kDemoUser)->value("coins").toInteger(),
              170);
    // The goods related to the notebook fill the grid row under "Maybe you would like".
    ASSERT_TRUE(app.waitForReplies(QStringLiteral("ShopItem"), QStringLiteral("relative_item"), 1));
    ASSERT_FALSE(result->dataRelative().isEmpty());
    auto* grid = qobject_cast<KXMRecommentCell*>(rowOf(result->tableView(), 2, 0));
    app.settle();
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(app.isOnScreen(grid));
    EXPECT_EQ(grid->relativeArray().size(), result->dataRelative().size());
    app.screenshot(QStringLiteral("mall-order-road-result"));

    // Back lands on the good's detail (the form left the stack for the result).
    ASSERT_TRUE(app.tapBack()) << app.lastFailure().toStdString();
    EXPECT_EQ(app.waitForScreen<KXMItemDetailViewController>(), detail.data());

    // Back to the home, whose "Exchange Record>>" lists the order first; its detail says it is being
    // processed.
    ASSERT_TRUE(app.tapBack()) << app.lastFailure().toStdString();
    ASSERT_EQ(app.waitForScreen<KXMallClassifyController>(), type.data());
    ASSERT_TRUE(app.tapBack()) << app.lastFailure().toStdString();
    ASSERT_EQ(app.waitForScreen<KXMallViewController>(), home.data());
    ASSERT_TRUE(app.tap(UiDriver::findWidget(app.window(), "exchangeRecordButton")))
        << app.lastFailure().toStdString();
    auto* records = app.waitForScreen<KXExchangeRecordController>();
    ASSERT_NE(records, nullptr);
    ASSERT_TRUE(app.waitUntil([&] { return !records->recordArray().isEmpty(); }));
    EXPECT_EQ(records->recordArray().first()->order_id.value_or(QString()), orderId);
    app.screenshot(QStringLiteral("mall-order-road-records"));
    ASSERT_TRUE(app.tap(rowOf(records->tableView(), 0, 0))) << app.lastFailure().toStdString();
    ASSERT_NE(app.waitForScreen<KXOrderDetailControllerController>(), nullptr);
    EXPECT_TRUE(app.waitUntil([&] { return app.findText(KXLocalizedString("Being processed")) != nullptr; }))
        << app.textsOnScreen().join('|').toStdString();
}

// The Daily tab's coin row (empty until it shows one).
QString dailyCoins(RoadApp& app) {
    const auto rows = app.onScreen<KXDailyMoneyCell>();
    return rows.isEmpty() ? QString() : rows.first()->moneyLabel()->text();
}

TEST(MallOrderRoad, AnOrderLowersTheCoinsOfTheMallTheDailyTabAndTheMeTab) {
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    const QString before = QString::number(RoadPlaces::coinsOf(RoadApp::kDemoUser));

    // The Daily tab shows the coins; its mall door opens the mall, whose home shows them too.
    ASSERT_TRUE(app.tapText(QStringLiteral("Daily"))) << app.lastFailure().toStdString();
    QPointer<KXDailyViewController> daily = app.waitForScreen<KXDailyViewController>();
    ASSERT_TRUE(daily);
    ASSERT_TRUE(app.waitUntil([&] { return dailyCoins(app) == before; })) << dailyCoins(app).toStdString();
    ASSERT_TRUE(app.tap(app.window()->findChild<KXDailyTopCell*>()->mallButton()))
        << app.lastFailure().toStdString();
    QPointer<KXMallViewController> home = app.waitForScreen<KXMallViewController>();
    ASSERT_TRUE(home);
    ASSERT_TRUE(app.waitUntil([&] { return home->myLeftCoinLabel()->text() == before; }));

    // "Tessel Cargo" → its second good (the notebook, 150 coins) → Exchange → the form → the order.
    QPointer<KXMallClassifyController> type = openCargo(app);
    ASSERT_TRUE(type) << app.lastFailure().toStdString();
    EXPECT_EQ(type->myLeftCoinLabel()->text(), before);
    ASSERT_TRUE(app.tap(type->myCollectionView()->cellForItemAtIndexPath(IndexPath::forItem(1, 0))))
        << app.lastFailure().toStdString();
    auto* detail = app.waitForScreen<KXMItemDetailViewController>();
    ASSERT_TRUE(detail);
    ASSERT_TRUE(app.waitForReplies("ShopItem", "show_item"));
    app.settle();
    ASSERT_TRUE(app.tap(detail->exchangeButton())) << app.lastFailure().toStdString();
    auto* form = app.waitForScreen<KXMOrderListViewController>();
    ASSERT_NE(form, nullptr);
    orderOneToANewAddress(app, form);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    auto* result = app.waitForScreen<KXMallExchangeViewController>();
    ASSERT_NE(result, nullptr) << app.screenshot(QStringLiteral("mall-coins-no-result")).toStdString();
    const QString after = QString::number(RoadPlaces::coinsOf(RoadApp::kDemoUser));
    ASSERT_NE(after, before);
    EXPECT_EQ(QString::number(result->backInfo()->left_gold.value_or(-1)), after);

    // Back through the detail and the type to the home: each shows the balance after the order.
    ASSERT_TRUE(app.tapBack()) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.waitForScreen<KXMItemDetailViewController>());
    ASSERT_TRUE(app.tapBack()) << app.lastFailure().toStdString();
    ASSERT_EQ(app.waitForScreen<KXMallClassifyController>(), type.data());
    EXPECT_EQ(type->myLeftCoinLabel()->text(), after);
    ASSERT_TRUE(app.tapBack()) << app.lastFailure().toStdString();
    ASSERT_EQ(app.waitForScreen<KXMallViewController>(), home.data());
    EXPECT_EQ(home->myLeftCoinLabel()->text(), after)
        << app.screenshot(QStringLiteral("mall-coins-home")).toStdString();

    // The mall closes onto the Daily tab, whose coin row says the same; so does the Me tab.
    ASSERT_TRUE(app.tapBack()) << app.lastFailure().toStdString();
    ASSERT_EQ(app.waitForScreen<KXDailyViewController>(), daily.data());
    app.settle();
    EXPECT_EQ(dailyCoins(app), after) << app.screenshot(QStringLiteral("mall-coins-daily")).toStdString();
    ASSERT_TRUE(app.tapText(QStringLiteral("Me"))) << app.lastFailure().toStdString();
    EXPECT_TRUE(app.waitUntil([&] {
        const auto counters = app.onScreen<KXMyInfoCollectionCell>();
        return !counters.isEmpty() && counters.first()->coinsLabel()->text() == after;
    })) << app.screenshot(QStringLiteral("mall-coins-me")).toStdString();
}

} // namespace
