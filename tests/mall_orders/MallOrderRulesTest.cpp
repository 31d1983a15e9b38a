// The rules and texts of the mall's order screens without widgets: an address's texts, the order
// form's checks, phone rule and request, the region columns, the address editor's checks and request,
// and the exchange records' texts.
#include "core/Localization.h"
#include "mall_orders/KXAddressViewModel.h"
#include "mall_orders/KXAreaPicker.h"
#include "mall_orders/KXMallOrderRules.h"
#include "store/JSAddress.h"
#include "store/JSCity.h"
#include "store/JSMItem.h"
#include "store/JSOrder.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <time.h>

namespace {

// A null pointer gives nullopt, so a case can leave a field unset rather than set to an empty
// string.
std::optional<QString> text(const char* value) {
    return value ? std::optional<QString>(QString::fromUtf8(value)) : std::nullopt;
}

TEST(MallAddressTexts, AreaLeavesPlaceholdersOutAndTheAddressKeepsEveryName) {
    const struct {
        const char *province, *city, *district, *street;
        const char *area, *full;
    } cases[] = {
        {"上海市", "市辖区", "徐汇区", "漕溪北路 88 号", "上海市徐汇区", "上海市市辖区徐汇区漕溪北路 88 号"},
        {"河北省", "石家庄市", "县", "中山路 1 号", "河北省石家庄市", "河北省石家庄市县中山路 1 号"},
        {"重庆市", "市辖县", "城口县", "", "重庆市城口县", "重庆市市辖县城口县"},
        {"广东省", nullptr, nullptr, "东莞大道", "广东省", "广东省东莞大道"},
        {"浙江省", "杭州市", "西湖区", "文三路", "浙江省杭州市西湖区", "浙江省杭州市西湖区文三路"},
    };
    // Each case builds its own address. area() drops the placeholder names seen here: the
    // city-level ones in the first and third cases and the district-level one in the second.
    // addressStr() keeps every name. Unset fields and an empty street add nothing.
    for (const auto& c : cases) {
        auto address = std::make_shared<JSAddress>();
        address->prov_name = text(c.province);
        address->city_name = text(c.city);
        address->area_name = text(c.district);
        address->rev_addr = text(c.street);
        const KXAddressViewModel model(address);
        EXPECT_EQ(model.area(), QString::fromUtf8(c.area)) << c.area;
        EXPECT_EQ(model.addressStr(), QString::fromUtf8(c.full)) << c.full;
    }
}

// An English reader's region names come from the server in English; the placeholders stay the
// server's and read through the text tables.
TEST(MallAddressTexts, EnglishPlacesAreJoinedWithCommasAndPlaceholdersReadInEnglish) {
    // The English tables are unloaded at the end. If loading fails, the ASSERT returns before
    // anything needs unloading.
    ASSERT_TRUE(Localization::load(QStringLiteral("en")));
    auto address = std::make_shared<JSAddress>();
    address->prov_name = QStringLiteral("Shanghai");
    address->city_name = QString::fromUtf8("市辖区");
    address->area_name = QStringLiteral("Xuhui");
    address->rev_addr = QStringLiteral("88 North Caoxi Road");
    const KXAddressViewModel model(address);
    // English names are joined with ", ". The area drops the placeholder, while the full address
    // keeps it, shown through the English table.
    EXPECT_EQ(model.area(), QStringLiteral("Shanghai, Xuhui"));
    EXPECT_EQ(model.addressStr(), QStringLiteral("Shanghai, City districts, Xuhui, 88 North Caoxi Road"));
    EXPECT_EQ(KXAddressViewModel::shownRegionName(QString::fromUtf8("市辖区")),
              QStringLiteral("City districts"));
    EXPECT_EQ(KXAddressViewModel::shownRegionName(QStringLiteral("Pudong")), QStringLiteral("Pudong"));
    // A street written in Chinese follows an English district as Chinese addresses are written.
    EXPECT_EQ(KXAddressViewModel::joinedPlaces({"Shanghai", "", QString::fromUtf8("天府大道 7 号")}),
              QString::fromUtf8("Shanghai天府大道 7 号"));
    Localization::unload();
}

// The fields are set after the model is built, and the model still returns them. So it reads the
// shared address at the time of each call.
TEST(MallAddressTexts, TheViewModelReadsTheAddressWhenAsked) {
    auto address = std::make_shared<JSAddress>();
    const KXAddressViewModel model(address);
    address->rev_name = QStringLiteral("阿卡西");
    address->pos_num = QStringLiteral("100020");
    address->add_id = 7;
    EXPECT_EQ(model.valueForKey(QStringLiteral("name")), QStringLiteral("阿卡西"));
    EXPECT_EQ(model.valueForKey(QStringLiteral("postCode")), QStringLiteral("100020"));
    EXPECT_EQ(model.add_id(), 7);
    // A model with no address gives an empty address text.
    EXPECT_TRUE(KXAddressViewModel().addressStr().isEmpty());
}

// The item id is fixed at 402. The tests use type 1 for goods that need an address and type 4 for
// goods that do not.
JSMItem good(qint64 type, qint64 gold, qint64 exchanged, qint64 total) {
    JSMItem item;
    item.item_id = 402;
    item.item_type = type;
    item.item_gold = gold;
    item.item_exnum = exchanged;
    item.item_totalnum = total;
    return item;
}

TEST(MallOrderRules, TheChecksComeInOrderAndTheFirstFailureSpeaks) {
    const QString phone = QStringLiteral("13800000001");
    // Worked numbers: 10 exchanged of 10 leaves none; 7 of 10 leaves 3, so 4 is refused. 2 × 160 =
    // 320 is accepted with 320 coins and refused with 319. 3 × 2^31 = 6442450944 exceeds 2^32 =
    // 4294967296 coins, so the price needs 64-bit arithmetic. A zero quantity with an empty phone
    // reports the quantity, so quantity is checked before the phone.
    const struct {
        const char* name;
        qint64 quantity;
        JSMItem item;
        qint64 coins;
        QString phone;
        const char* message; // none: accepted
    } cases[] = {
        {"quantity 0 with an empty phone", 0, good(1, 100, 0, 10), 1000, QString(),
         "The exchange count can not be zero!"},
        {"10 of 10 exchanged", 1, good(1, 100, 10, 10), 1000, phone,
         "The exchange count is large than item count in mall!"},
        {"more than is left", 4, good(1, 1, 7, 10), 1000, phone,
         "The exchange count is large than item count in mall!"},
        {"a price equal to the coins", 2, good(1, 160, 0, 10), 320, phone, nullptr},
        {"one coin more", 2, good(1, 160, 0, 10), 319, phone,
         "Your coins are less than the price of the order!"},
        {"an empty phone", 1, good(1, 10, 0, 10), 320, QString(), "PhoneNumber can not be empty!"},
        {"a 10-digit phone", 1, good(1, 10, 0, 10), 320, QStringLiteral("1380000000"),
         "Please input correct phoneNumber!"},
        {"a price past 32 bits", 3, good(1, 1LL << 31, 0, 10), (1LL << 32), phone,
         "Your coins are less than the price of the order!"},
    };
    for (const auto& c : cases) {
        // checkOrder returns the first failing check's message, or nullopt when the order passes.
        const auto failed = KXOrderRules::checkOrder(c.quantity, c.item, c.coins, c.phone);
        if (c.message)
            EXPECT_EQ(failed.value_or(QString()), QString::fromLatin1(c.message)) << c.name;
        else
            EXPECT_FALSE(failed.has_value()) << c.name;
    }
}

TEST(MallOrderRules, ThePhoneTakesDigitsOnlyAndElevenAtMost) {
    const struct {
        const char *before, *after, *kept;
    } cases[] = {
        {"138", "1381", "1381"},
        {"555", "55512a", "555"}, // a paste holding a letter is refused whole
        {"", "12a", ""},
        {"13800000001", "138000000012", "13800000001"}, // a twelfth digit is cut
        {"", "1380000000123", "13800000001"},           // a long paste keeps its first eleven
        {"1380", "138", "138"},                         // deleting is always taken
        {"138", "1 38", "138"},
    };
    // phoneEdit takes the text before and after an edit and returns the text kept. A change
    // holding a non-digit keeps the old text, longer input is cut to eleven digits, and shorter
    // text is taken as it is.
    for (const auto& c : cases)
        EXPECT_EQ(KXOrderRules::phoneEdit(QString::fromLatin1(c.before), QString::fromLatin1(c.after)),
                  QString::fromLatin1(c.kept))
            << c.after;
}

TEST(MallOrderRules, AnOrderCarriesItsKeysInOrderAndAnAddressOnlyForShippedGoods) {
    std::optional<KXOrderRules::Refusal> refusal;
    const JSMItem shipped = good(1, 120, 0, 10);
    // A shipped good without an address id gives no request and sets the refusal message.
    EXPECT_FALSE(KXOrderRules::orderRequest(1001, shipped, QStringLiteral("13800000001"), std::nullopt, 1,
                                            QString(), &refusal));
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->message, QStringLiteral("Please fill address"));

    const auto withAddress = KXOrderRules::orderRequest(1001, shipped, QStringLiteral("13800000001"), 51, 2,
                                                        QStringLiteral("快"), &refusal);
    ASSERT_TRUE(withAddress.has_value());
    // The successful call leaves the refusal empty, so each call clears the refusal it is given.
    EXPECT_FALSE(refusal.has_value());
    EXPECT_EQ(withAddress->keys,
              (QStringList{"user_id", "item_id", "exg_type", "user_phone", "addr_id", "item_num", "remark"}));
    // exg_type comes from the item's type, 1 here.
    EXPECT_EQ(withAddress->parameters.value("exg_type").toString(), QStringLiteral("1"));
    EXPECT_EQ(withAddress->parameters.value("addr_id").toString(), QStringLiteral("51"));
    EXPECT_EQ(withAddress->parameters.value("item_num").toInt(), 2);

    const auto gift = KXOrderRules::orderRequest(1001, good(4, 50, 0, 10), QStringLiteral("13800000001"), 51,
                                                 1, QString(), &refusal);
    ASSERT_TRUE(gift.has_value());
    EXPECT_FALSE(gift->parameters.contains("addr_id"));
    EXPECT_EQ(gift->keys,
              (QStringList{"user_id", "item_id", "exg_type", "user_phone", "item_num", "remark"}));
    // An empty remark is still sent, as an empty value under its key.
    EXPECT_EQ(gift->parameters.value("remark").toString(), QString());

    JSMItem nameless = shipped;
    nameless.item_id.reset();
    // An item with no id gives no request and no refusal message.
    EXPECT_FALSE(KXOrderRules::orderRequest(1001, nameless, QString(), 51, 1, QString(), &refusal));
    EXPECT_FALSE(refusal.has_value());
}

std::shared_ptr<JSCity> region(qint64 code, const char* name, qint64 level) {
    auto city = std::make_shared<JSCity>();
    city->city_code = code;
    city->city_name = QString::fromUtf8(name);
    city->city_level = level;
    return city;
}

// take(parent, regions) fills the column below the parent and resets deeper columns to the
// placeholder alone. title and region take (row, column), and row 0 of each column is "---".
TEST(MallAreaPicker, LevelsFillTheirColumnsAndClearTheColumnsBelow) {
    KXAreaColumns columns;
    EXPECT_EQ(columns.rowCount(0), 1);
    EXPECT_EQ(columns.title(0, 0), QStringLiteral("---"));
    const auto guangdong = region(440000, "广东省", 1);
    // A null parent fills column 0, so with two provinces it holds three rows and the second
    // province sits at row 2.
    EXPECT_TRUE(columns.take(nullptr, {region(110000, "北京市", 1), guangdong}).isEmpty());
    EXPECT_EQ(columns.title(2, 0), QStringLiteral("广东省"));
    EXPECT_EQ(columns.rowOf(*guangdong), 2);
    const auto dongguan = region(441900, "东莞市", 2);
    EXPECT_EQ(columns.take(guangdong.get(), {region(440100, "广州市", 2), dongguan}), (QList<int>{1, 2}));
    EXPECT_EQ(columns.take(nullptr, {region(440106, "天河区", 3)}), (QList<int>{2}));
    EXPECT_EQ(columns.rowCount(2), 2);
    // A city without districts leaves only "---" in the district column.
    EXPECT_TRUE(columns.take(dongguan.get(), {}).isEmpty());
    EXPECT_EQ(columns.rowCount(1), 3);
    EXPECT_EQ(columns.rowCount(2), 1);
    // An empty answer for a province empties the cities as well.
    EXPECT_TRUE(columns.take(guangdong.get(), {}).isEmpty());
    EXPECT_EQ(columns.rowCount(1), 1);
    EXPECT_EQ(columns.rowCount(0), 3);
    // Row 0 is the placeholder and row 9 is past the end, so both give no region.
    EXPECT_EQ(columns.region(0, 0), nullptr);
    EXPECT_EQ(columns.region(9, 0), nullptr);
}

TEST(MallAreaPicker, ARegionSetsItsLevelAndClearsTheLevelsBelow) {
    JSAddress address;
    address.city_id = 310100;
    address.city_name = QStringLiteral("市辖区");
    address.area_id = 310104;
    address.area_name = QStringLiteral("徐汇区");
    // A level-1 region sets the province and clears the city and district, both id and name.
    KXAddressRules::takeRegion(address, *region(440000, "广东省", 1));
    EXPECT_EQ(address.prov_id, 440000);
    EXPECT_FALSE(address.city_id || address.city_name || address.area_id || address.area_name);
    KXAddressRules::takeRegion(address, *region(440100, "广州市", 2));
    KXAddressRules::takeRegion(address, *region(440106, "天河区", 3));
    EXPECT_EQ(KXAddressViewModel(std::make_shared<JSAddress>(address)).area(),
              QStringLiteral("广东省广州市天河区"));
    // Choosing another level-2 city clears the district chosen under the previous city.
    KXAddressRules::takeRegion(address, *region(441900, "东莞市", 2));
    EXPECT_FALSE(address.area_id || address.area_name);
}

// The checks run in order: recipient (blank or spaces), street, post code, then a complete area.
// Each step fixes one field to reach the next message.
TEST(MallAreaPicker, TheEditorChecksInOrderAndSendsItsKeys) {
    JSAddress address;
    address.rev_name = QStringLiteral("   ");
    EXPECT_EQ(KXAddressRules::check(address).value_or(QString()),
              QStringLiteral("Please enter the recipient."));
    address.rev_name = QStringLiteral("阿卡西");
    EXPECT_EQ(KXAddressRules::check(address).value_or(QString()),
              QStringLiteral("Please enter the address."));
    address.rev_addr = QStringLiteral("朝阳路 1 号");
    EXPECT_EQ(KXAddressRules::check(address).value_or(QString()),
              QStringLiteral("Please enter the post code."));
    address.pos_num = QStringLiteral("100020");
    address.prov_id = 110000;
    address.city_id = 110100;
    EXPECT_EQ(KXAddressRules::check(address).value_or(QString()), QStringLiteral("Please pick your area."));
    address.area_id = 110105;
    EXPECT_FALSE(KXAddressRules::check(address).has_value());

    address.add_id = 9;
    // Without edit mode add_id is left out even when the address has one. With edit mode it goes
    // second, after user_id.
    const auto saved = KXAddressRules::saveRequest(address, 1003, false);
    EXPECT_EQ(saved.keys,
              (QStringList{"user_id", "rev_name", "rev_add", "pos_num", "prov_id", "city_id", "area_id"}));
    EXPECT_FALSE(saved.parameters.contains("add_id"));
    EXPECT_EQ(saved.parameters.value("rev_add").toString(), QStringLiteral("朝阳路 1 号"));
    const auto edited = KXAddressRules::saveRequest(address, 1003, true);
    EXPECT_EQ(edited.keys.mid(0, 2), (QStringList{"user_id", "add_id"}));
    EXPECT_EQ(edited.parameters.value("add_id").toLongLong(), 9);
}

TEST(MallOrderTexts, CurrencyStateDateAndDestination) {
    const struct {
        std::optional<qint64> payType;
        QString text;
    } currencies[] = {{1, KXLocalizedString("coins")},
                      {2, KXLocalizedString("gems")},
                      {0, QString(QChar(0xFFE5))},
                      {3, QString(QChar(0xFFE5))},
                      {std::nullopt, QString(QChar(0xFFE5))}};
    for (const auto& c : currencies)
        EXPECT_EQ(KXOrderTexts::currencyText(c.payType), c.text);

    JSOrder order;
    order.pay_type = 1;
    order.pay_num = 300;
    EXPECT_EQ(KXOrderTexts::paidText(order), KXLocalizedString("coins") + QStringLiteral(": 300"));

    // The calendar year in the device's zone: late December stays in its year.
    const QByteArray zone = qgetenv("TZ");
    // In UTC, 10:00 on 29 December stays on the 29th.
    qputenv("TZ", "UTC");
    tzset();
    order.exg_date =
        QString::number(QDateTime(QDate(2026, 12, 29), QTime(10, 0), Qt::UTC).toSecsSinceEpoch());
    EXPECT_EQ(KXOrderTexts::dateText(order), QStringLiteral("2026-12-29"));
    // Shanghai is UTC+8, so 20:00 UTC on 31 December is 04:00 on 1 January and the year turns.
    qputenv("TZ", "Asia/Shanghai");
    tzset();
    order.exg_date =
        QString::number(QDateTime(QDate(2026, 12, 31), QTime(20, 0), Qt::UTC).toSecsSinceEpoch());
    EXPECT_EQ(KXOrderTexts::dateText(order), QStringLiteral("2027-01-01"));
    // qgetenv gives an empty value both when TZ was unset and when it was empty. Either way TZ is
    // unset, then tzset rereads the zone.
    if (zone.isEmpty())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    tzset();
    // A date that is not a count of seconds gives an empty date text.
    order.exg_date = QStringLiteral("2026-12-01 10:00:00");
    EXPECT_TRUE(KXOrderTexts::dateText(order).isEmpty());

    order.prov_name = QStringLiteral("上海市");
    order.city_name = QStringLiteral("市辖区");
    order.area_name = QStringLiteral("徐汇区");
    order.item_addr = QStringLiteral("漕溪北路 88 号");
    // The destination drops the placeholder city name the same way area() does.
    EXPECT_EQ(KXOrderTexts::destinationText(order), QStringLiteral("上海市徐汇区漕溪北路 88 号"));
}

} // namespace
