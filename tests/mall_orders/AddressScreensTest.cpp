// The delivery addresses and their editor against the test server: paging by ten, choosing and Done,
// deleting the chosen address, adding one through the three region levels, the editor's checks.
#include "MallOrderFixture.h"

#include "core/Preferences.h"
#include "foundation/Settings.h"
#include "mall_orders/KXAddressEditTableController.h"
#include "mall_orders/KXAddressManagerController.h"
#include "mall_orders/KXAddressViewModel.h"
#include "mall_orders/KXMallAddressCells.h"
#include "mall_orders/KXMallOrderCells.h"
#include "mall_orders/KXMallOrderNotifications.h"
#include "store/JSAddress.h"
#include "ui/NavigationItem.h"
#include "ui/PickerView.h"
#include "uikit/KXPickerView.h"
#include "uikit/KXPlainButton.h"

#include <QLabel>
#include <QListWidget>

namespace {

// Each test runs with the content locale set to zh-cn and removes that key afterwards, so later
// tests do not inherit it. The helpers seed addresses, open the list and wait for its first page,
// reach an editor row's text view, and tap a picker row where a user would.
class AddressScreens : public MallOrderFixture {
  protected:
    // A reader in China: the region table's names and the addresses as the server keeps them.
    void SetUp() override {
        MallOrderFixture::SetUp();
        // The base set-up runs first, and the locale is saved after it. The seeded addresses and
        // the server's region names are Chinese, and the expected texts below depend on this
        // locale.
        Settings::saveContentLocale(QStringLiteral("zh-cn"));
    }
    void TearDown() override {
        // Teardown runs in the reverse order of set-up: the locale key is removed before the base
        // teardown.
        Preferences::standard().remove(QString::fromLatin1(SettingsKey::ContentLocale));
        MallOrderFixture::TearDown();
    }
    // `count` addresses of the user, numbered from 1.
    void addAddresses(qint64 userId, int count) {
        // Every row gets the same province, city and district codes and names. Rows differ only in
        // the number in the recipient and the street, so 19 rows are numbered 1 to 19.
        for (int i = 1; i <= count; ++i)
            server->state().insert(QStringLiteral("addresses"),
                                   QJsonObject{{"user_id", userId},
                                               {"rev_name", QStringLiteral("收件人 %1").arg(i)},
                                               {"rev_addr", QStringLiteral("中山路 %1 号").arg(i)},
                                               {"pos_num", "510000"},
                                               {"prov_id", 440000},
                                               {"city_id", 440100},
                                               {"area_id", 440106},
                                               {"prov_name", "广东省"},
                                               {"city_name", "广州市"},
                                               {"area_name", "天河区"}});
    }
    // The wait target counts earlier `exg_info` replies. A caller that has already opened a list
    // passes that count, so an old reply cannot satisfy the wait for the new list's first page. A
    // missed reply fails through EXPECT, but the list is still returned.
    KXAddressManagerController* openList(qsizetype repliesBefore = 0) {
        auto* list =
            push(qobject_cast<KXAddressManagerController*>(make(KXScreenIds::kAddressManagerController)));
        EXPECT_TRUE(waitForReplies("ShopItem", "exg_info", repliesBefore + 1));
        return list;
    }
    // The text view of the editor's row.
    KXCellTextView* editorField(KXAddressEditTableController* editor, int row) {
        // The cast gives null when the row is not a text-edit cell or has no cell yet. A null view
        // makes the fixture's tap, and so typeInto, return false.
        auto* cell = qobject_cast<KXTextEditCell*>(
            editor->tableView()->cellForRowAtIndexPath(IndexPath::forRow(row, 0)));
        return cell ? cell->textView() : nullptr;
    }
    // Taps the picker's row in a column through the window.
    bool pick(KXAddressEditTableController* editor, int column, const QString& title) {
        PickerView* picker = editor->pickerView()->picker();
        const QList<QListWidget*> columns = picker->findChildren<QListWidget*>();
        for (QListWidget* list : columns) {
            // The column comes from the list's position: the picker's width is split into thirds.
            // With a width of 360, each third is 120, and a list at x 125 gives 125 / 120 = 1, so
            // column 1. The qMax keeps the divisor at least 1 when the picker is narrower than
            // three pixels.
            if (list->x() / qMax(1, picker->width() / 3) != column)
                continue;
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->text() == title) {
                    // The row is scrolled into view first, so its rectangle lies inside the
                    // viewport and the tap lands on that row.
                    list->scrollToItem(list->item(i));
                    const QRect box = list->visualItemRect(list->item(i));
                    // The row centre is in viewport coordinates. It is mapped into the window
                    // because UiDriver::tapAt takes window points.
                    const QPoint point = list->viewport()->mapTo(window.get(), box.center());
                    UiDriver::tapAt(window.get(), point);
                    settle();
                    return true;
                }
        }
        // False when no list in that column shows the title, for example before the server's
        // answer has filled the column.
        return false;
    }
};

// With 19 rows and pages of ten: page 1 returns 10 and the list is not complete; the second scroll
// fetches page 2 with 9 rows, for 19 in all, and marks the list complete; a third scroll sends
// nothing.
TEST_F(AddressScreens, TenAddressesAskForTheNextPageAndAShorterPageEndsTheList) {
    signInAs(1003);
    addAddresses(1003, 19);
    KXAddressManagerController* list = openList();
    // The list request carries exactly these two keys, in this wire order.
    EXPECT_EQ(formKeys("exg_info"), (QStringList{"user_id", "page_id"}));
    EXPECT_EQ(server->lastRequest("ShopItem", "exg_info")->formValue("page_id"), "1");
    ASSERT_EQ(list->addressList().size(), 10);
    EXPECT_FALSE(list->paging().isAll());

    TestSupport::scrollToEnd(list->tableView());
    ASSERT_TRUE(waitForReplies("ShopItem", "exg_info", 2));
    EXPECT_EQ(server->lastRequest("ShopItem", "exg_info")->formValue("page_id"), "2");
    EXPECT_EQ(list->addressList().size(), 19);
    EXPECT_TRUE(list->paging().isAll());

    TestSupport::scrollToEnd(list->tableView());
    settle(100);
    // Once paging reports all rows, scrolling to the end again sends no third request within the
    // 100 ms wait.
    EXPECT_EQ(requestCount("ShopItem", "exg_info"), 2);
}

TEST_F(AddressScreens, ATappedAddressIsHandedToTheFormByDone) {
    signInAs(1001); // address 51
    std::optional<KXAddressViewModel> chosen;
    // The observer is added before the list opens. `chosen` therefore records only what the
    // SelectAddress notification carries, and it stays empty while nothing is posted.
    NotificationCenter::defaultCenter().addObserver(
        &observer, KXMallOrderNotification::SelectAddress,
        [&](const Notification& note) { chosen = note.object.value<KXAddressViewModel>(); });
    KXAddressManagerController* list = openList();
    // The bar makes its buttons again when an item changes: each look finds the button anew.
    const auto done = [this] { return barButton(QStringLiteral("addressListDone")); };
    ASSERT_NE(done(), nullptr);
    // Done starts disabled while no row is chosen. Tapping it then must post no selection.
    EXPECT_FALSE(done()->isEnabled());
    tap(done());
    EXPECT_FALSE(chosen.has_value());

    ASSERT_TRUE(tapRow(list->tableView(), KXAddressManagerController::kAddressSection, 0));
    auto* cell = qobject_cast<KXAddressCell*>(list->tableView()->cellForRowAtIndexPath(
        IndexPath::forRow(0, KXAddressManagerController::kAddressSection)));
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->isChosen());
    // The cell's label shows the full address, which keeps the city-level placeholder name that
    // the area text leaves out.
    EXPECT_EQ(cell->addressLabel()->text(), QStringLiteral("上海市市辖区徐汇区漕溪北路 88 号"));
    ASSERT_TRUE(done()->isEnabled());
    ASSERT_TRUE(tap(done()));
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->add_id(), 51);
    EXPECT_EQ(chosen->name(), QStringLiteral("小鹿酱"));
    // Done hands the address on and leaves the list, so the navigation stack is back at the home
    // screen.
    EXPECT_EQ(top(), home);
}

TEST_F(AddressScreens, DeletingTheChosenAddressDisablesDoneAndAnotherLeavesIt) {
    const struct {
        const char* name;
        int deleted;
        bool doneAfter;
    } cases[] = {{"the chosen one", 0, false}, {"another one", 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        signInAs(1003);
        // User 1003's rows are cleared on each pass, so each pass starts with exactly two
        // addresses whatever the previous pass deleted.
        server->state().removeWhere(QStringLiteral("addresses"), [](const QJsonObject& r) {
            return r.value("user_id").toInteger() == 1003;
        });
        addAddresses(1003, 2);
        // The reply count before opening is passed on, so the second pass waits for its own list
        // load.
        const qsizetype before = requestCount("ShopItem", "exg_info");
        KXAddressManagerController* list = openList(before);
        ASSERT_TRUE(tapRow(list->tableView(), KXAddressManagerController::kAddressSection, 0));
        // The id is read before the delete so the request and the server row can be checked after
        // it. A row without an id yields 0.
        const qint64 id = list->addressList().at(c.deleted)->add_id.value_or(0);
        const qsizetype deletes = requestCount("ShopItem", "del_addr");
        ASSERT_TRUE(list->tableView()->showDeleteConfirmation(
            IndexPath::forRow(c.deleted, KXAddressManagerController::kAddressSection)));
        settle();
        ASSERT_TRUE(tap(list->tableView()->deleteConfirmationButton()));
        EXPECT_EQ(alertMessage(), KXLocalizedString("Delete the address?"));
        ASSERT_TRUE(tapAlertButton(KXLocalizedString("OK")));
        // The wait is relative to the count before this pass, since the first pass already sent
        // one delete.
        ASSERT_TRUE(waitForReplies("ShopItem", "del_addr", deletes + 1));
        EXPECT_EQ(server->lastRequest("ShopItem", "del_addr")->formValue("add_id"), QString::number(id));
        EXPECT_FALSE(server->state().row(QStringLiteral("addresses"), id).has_value());
        EXPECT_EQ(list->addressList().size(), 1);
        EXPECT_EQ(list->doneItem()->isEnabled(), c.doneAfter);
        // Popping to the root lets the next pass push a new list.
        navigation->popToRootViewController(false);
        settle();
    }
}

// Walks province, city and district through the picker, checking each follow-up request's code,
// then saves. Saving returns to the list, which reloads from page 1 and shows the new address.
TEST_F(AddressScreens, AnAddressIsAddedThroughTheThreeRegionLevelsAndTheListStartsAgain) {
    signInAs(1003);
    KXAddressManagerController* list = openList();
    EXPECT_TRUE(list->addressList().isEmpty());
    ASSERT_TRUE(tapRow(list->tableView(), KXAddressManagerController::kAddSection, 0));
    auto* editor = qobject_cast<KXAddressEditTableController*>(top());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->title(), KXLocalizedString("Add New Address"));

    // Rows 0, 2 and 3 are typed into. The area row is filled only through the picker.
    ASSERT_TRUE(typeInto(editorField(editor, 0), QStringLiteral("阿卡西")));
    ASSERT_TRUE(typeInto(editorField(editor, 2), QStringLiteral("朝阳路 1 号")));
    ASSERT_TRUE(typeInto(editorField(editor, 3), QStringLiteral("100020")));

    ASSERT_TRUE(tapRow(editor->tableView(), 0, KXAddressEditTableController::kAreaRow));
    ASSERT_TRUE(waitForReplies("ShopItem", "city_info", 1));
    // The first region request carries only the user id. No city code means the top level is asked
    // for.
    EXPECT_EQ(formKeys("city_info"), QStringList{"user_id"});
    ASSERT_NE(editor->pickerView(), nullptr);
    // Column 0 starts with the placeholder "---" as row 0.
    EXPECT_EQ(editor->pickerView()->picker()->titleForRow(0, 0), QStringLiteral("---"));
    ASSERT_TRUE(pick(editor, 0, QStringLiteral("北京市")));
    ASSERT_TRUE(waitForReplies("ShopItem", "city_info", 2));
    // Picking a province asks for its cities, with the province's code sent as city_code.
    EXPECT_EQ(server->lastRequest("ShopItem", "city_info")->formValue("city_code"), "110000");
    ASSERT_TRUE(pick(editor, 1, QStringLiteral("市辖区")));
    ASSERT_TRUE(waitForReplies("ShopItem", "city_info", 3));
    EXPECT_EQ(server->lastRequest("ShopItem", "city_info")->formValue("city_code"), "110100");
    ASSERT_TRUE(pick(editor, 2, QStringLiteral("朝阳区")));
    // The area text leaves out the city-level placeholder, while the saved address at the end
    // keeps it.
    EXPECT_EQ(editorField(editor, KXAddressEditTableController::kAreaRow)->toPlainText(),
              QStringLiteral("北京市朝阳区"));
    // A tap beside the picker closes it.
    UiDriver::tapAt(window.get(), QPoint(100, 120));
    settle();
    EXPECT_FALSE(editor->pickerView()->isVisible());

    std::optional<QString> saved;
    // The observer records the SaveAddress notification's name, so `saved` shows that the
    // notification was posted.
    NotificationCenter::defaultCenter().addObserver(&observer, KXMallOrderNotification::SaveAddress,
                                                    [&](const Notification& n) { saved = n.name; });
    ASSERT_TRUE(tap(barButton(QStringLiteral("addressEditDone"))));
    ASSERT_TRUE(waitForReplies("ShopItem", "save_addr", 1));
    // A new address sends no add_id. These seven keys go in this order.
    EXPECT_EQ(formKeys("save_addr"),
              (QStringList{"user_id", "rev_name", "rev_add", "pos_num", "prov_id", "city_id", "area_id"}));
    EXPECT_EQ(server->lastRequest("ShopItem", "save_addr")->formValue("area_id"), "110105");
    EXPECT_TRUE(saved.has_value());
    // After saving, the editor is popped back to the list, and the list loads again from page 1.
    EXPECT_EQ(top(), list);
    ASSERT_TRUE(waitForReplies("ShopItem", "exg_info", 2));
    EXPECT_EQ(server->lastRequest("ShopItem", "exg_info")->formValue("page_id"), "1");
    ASSERT_EQ(list->addressList().size(), 1);
    EXPECT_EQ(KXAddressViewModel(list->addressList().first()).addressStr(),
              QStringLiteral("北京市市辖区朝阳区朝阳路 1 号"));
}

TEST_F(AddressScreens, TheEditorRefusesBlanksAndACityWithoutItsDistrict) {
    signInAs(1003);
    auto* editor =
        push(qobject_cast<KXAddressEditTableController*>(make(KXScreenIds::kAddressEditTableController)));
    // A name of spaces only counts as blank.
    ASSERT_TRUE(typeInto(editorField(editor, 0), QStringLiteral("   ")));
    ASSERT_TRUE(tap(barButton(QStringLiteral("addressEditDone"))));
    // value(0) is the first toast, or an empty string if none was shown.
    EXPECT_EQ(recorder->toasts().value(0), KXLocalizedString("Please enter the recipient."));

    ASSERT_TRUE(typeInto(editorField(editor, 0), QStringLiteral("阿卡西")));
    ASSERT_TRUE(typeInto(editorField(editor, 2), QStringLiteral("东莞大道 9 号")));
    ASSERT_TRUE(typeInto(editorField(editor, 3), QStringLiteral("523000")));
    ASSERT_TRUE(tapRow(editor->tableView(), 0, KXAddressEditTableController::kAreaRow));
    ASSERT_TRUE(waitForReplies("ShopItem", "city_info", 1));
    ASSERT_TRUE(pick(editor, 0, QStringLiteral("广东省")));
    ASSERT_TRUE(waitForReplies("ShopItem", "city_info", 2));
    ASSERT_TRUE(pick(editor, 1, QStringLiteral("东莞市")));
    ASSERT_TRUE(waitForReplies("ShopItem", "city_info", 3));
    // The district column holds only the placeholder, because the chosen city has no districts.
    EXPECT_EQ(editor->pickerView()->picker()->numberOfRowsInComponent(2), 1);
    EXPECT_EQ(editorField(editor, KXAddressEditTableController::kAreaRow)->toPlainText(),
              QStringLiteral("广东省东莞市"));
    UiDriver::tapAt(window.get(), QPoint(100, 120));
    settle();
    ASSERT_TRUE(tap(barButton(QStringLiteral("addressEditDone"))));
    // A city without a district is refused before any save request is sent.
    EXPECT_EQ(recorder->toasts().last(), KXLocalizedString("Please pick your area."));
    EXPECT_EQ(requestCount("ShopItem", "save_addr"), 0);
}

TEST_F(AddressScreens, DoneIsDisabledWhileTheChangeRunsSoItIsSentOnce) {
    signInAs(1001);
    KXAddressManagerController* list = openList();
    auto* cell = qobject_cast<KXAddressCell*>(list->tableView()->cellForRowAtIndexPath(
        IndexPath::forRow(0, KXAddressManagerController::kAddressSection)));
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(tap(cell->editButton()));
    auto* editor = qobject_cast<KXAddressEditTableController*>(top());
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isEditMode());
    EXPECT_EQ(editor->title(), KXLocalizedString("Address Editing"));
    EXPECT_EQ(editorField(editor, KXAddressEditTableController::kAreaRow)->toPlainText(),
              QStringLiteral("上海市徐汇区"));
    // The typed "9" lands after the existing street text, as the request checked below shows.
    ASSERT_TRUE(typeInto(editorField(editor, 2), QStringLiteral("9")));

    // The held-back reply keeps the change request open, so the screen's state while it runs can
    // be checked.
    server->setOverride(QStringLiteral("ShopItem"), QStringLiteral("edit_addr"), TestReply::ok().heldBack());
    ASSERT_TRUE(tap(barButton(QStringLiteral("addressEditDone"))));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return requestCount("ShopItem", "edit_addr") == 1; }));
    EXPECT_FALSE(barButton(QStringLiteral("addressEditDone"))->isEnabled());
    EXPECT_EQ(ProgressHUD::shared()->form(), ProgressHUD::Form::Spinner);
    // A second tap on the disabled Done must not send another request within 100 ms.
    tap(barButton(QStringLiteral("addressEditDone")));
    settle(100);
    EXPECT_EQ(requestCount("ShopItem", "edit_addr"), 1);
    // In edit mode the address id follows the user id as the second key.
    EXPECT_EQ(formKeys("edit_addr").mid(0, 2), (QStringList{"user_id", "add_id"}));
    EXPECT_EQ(server->lastRequest("ShopItem", "edit_addr")->formValue("rev_add"),
              QStringLiteral("漕溪北路 88 号9"));
    // The list's own address is not touched by the editor.
    EXPECT_EQ(list->addressList().first()->rev_addr.value_or(QString()), QStringLiteral("漕溪北路 88 号"));

    // Releasing the held reply completes the change. The editor then returns to the list and flags
    // it for a refresh.
    server->releaseHeld();
    ASSERT_TRUE(waitForReplies("ShopItem", "edit_addr", 1));
    EXPECT_EQ(top(), list);
    EXPECT_TRUE(list->needToRefresh());
}

} // namespace
