// Handlers for the coin mall's orders (exg_item, order_info), exchange records (exg_record), delivery
// addresses (exg_info, save_addr, edit_addr, del_addr) and the region table of the address picker
// (city_info). See testserver/TestServer.h for how to add one.
// The acting user is always the session's; a "user_id" that names another user is refused.
#include "testserver/TestServer.h"
#include "testserver/handlers/Handlers.h"

#include <QDateTime>
#include <QJsonArray>

namespace {

using namespace HandlerSupport;

// Rows of this table are the goods: item_type, item_gold (price per piece), item_totalnum,
// item_exnum, item_name and item_url are read from them.
const QString kMall = QStringLiteral("mall");
// Order rows carry their own "order_id" string, which is what order_info looks up; the row id is
// dropped from every reply.
const QString kOrders = QStringLiteral("orders");
// An address's row id is the "add_id" of save_addr's reply, the "add_id" that edit_addr and
// del_addr take, and the "addr_id" that exg_item takes.
const QString kAddresses = QStringLiteral("addresses");
// Regions: {city_code, city_name, city_level (1 province, 2 city, 3 district), parent_code}.
const QString kCities = QStringLiteral("cities");
// Records and addresses come ten a page.
constexpr qint64 kPageSize = 10;
// Goods of this type are not shipped: their orders carry no address.
constexpr qint64 kUnshippedType = 4;

// Not signed in, or the request speaks for another user.
std::optional<TestReply> refused(const ApiRequest& request, qint64 userId) {
    // A userId of 0 means the request has no signed-in session. It is checked first, so a user_id
    // parameter is never compared against 0.
    if (userId == 0)
        return notSignedIn();
    // A request with no user_id passes, and so does one whose user_id equals the session's. Only a
    // user_id that names someone else is refused.
    if (request.has("user_id") && number(request, "user_id") != userId)
        return TestReply::error(QStringLiteral("error_888"), QStringLiteral("无权操作"));
    return std::nullopt;
}

bool ownedBy(const QJsonObject& row, qint64 userId) {
    // The row's user_id is read with toInteger(), which yields 0 when the key is absent. Callers
    // have already refused userId 0, so such a row never counts as owned.
    return row.value("user_id").toInteger() == userId;
}

// One page (page_id from 1) of the rows, each through `reply`.
QJsonArray page(const QList<QJsonObject>& rows, const ApiRequest& request,
                const std::function<QJsonObject(QJsonObject)>& reply) {
    // A missing, zero or negative page_id means page 1. For example, page_id 3 takes rows 20 to
    // 29, and a page past the end gives an empty list.
    const qint64 pageId = qMax<qint64>(1, number(request, "page_id"));
    QJsonArray list;
    for (const QJsonObject& row : rows.mid((pageId - 1) * kPageSize, kPageSize))
        list.append(reply(row));
    return list;
}

QJsonObject orderReply(QJsonObject row) {
    // The owner and the row id stay server-side; the client identifies an order by its order_id
    // alone.
    row.remove("user_id");
    row.remove("id");
    return row;
}

QJsonObject addressReply(QJsonObject row) {
    // The row id is copied out as "add_id" before "id" is removed, so the client can name this
    // address in later calls.
    row.insert("add_id", row.value("id"));
    row.remove("user_id");
    row.remove("id");
    return row;
}

// Shared by the stock check of exg_item.
TestReply stockTooLow() {
    return TestReply::error(QStringLiteral("error_900"), QStringLiteral("库存不足"));
}

// An order of item_num pieces (1 to 99): item_exnum counts the pieces exchanged, so what is left is
// item_totalnum - item_exnum. A shipped good needs one of the user's addresses; a good of type 4 takes
// none. New orders are in state 0 ("being processed"), dated in seconds since 1970.
TestReply exchange(const ApiRequest& request, TestServerState& state, qint64 userId) {
    if (auto refusal = refused(request, userId))
        return *refusal;
    // When item_num is absent the order is for one piece. An explicit 0, a negative number or
    // anything above 99 is rejected before the state is touched.
    const qint64 pieces = request.has("item_num") ? number(request, "item_num") : 1;
    if (pieces < 1 || pieces > 99)
        return badParameter();
    std::optional<TestReply> reply;
    // Every check and every write runs inside one mutate call, so the stock and the balance that
    // are read are the ones that get written. Each path through the lambda sets reply before it
    // returns.
    state.mutate([&](TestServerState& s) {
        const auto item = s.row(kMall, number(request, "item_id"));
        if (!item) {
            reply = TestReply::error(QStringLiteral("error_900"), QStringLiteral("商品不存在"));
            return;
        }
        // The type is compared as an integer, so any type other than 4 needs an address.
        const bool shipped = item->value("item_type").toInteger() != kUnshippedType;
        std::optional<QJsonObject> address;
        if (shipped) {
            address = s.row(kAddresses, number(request, "addr_id"));
            // An address owned by another user gets the same answer as no address at all.
            if (!address || !ownedBy(*address, userId)) {
                reply = TestReply::error(QStringLiteral("error_900"), QStringLiteral("请选择收货地址"));
                return;
            }
        } else if (request.has("addr_id")) {
            reply = badParameter();
            return;
        }
        const qint64 exchanged = item->value("item_exnum").toInteger();
        // Worked example: item_totalnum 50 and item_exnum 48 leave 2 pieces, so an order for 3
        // pieces is refused.
        if (item->value("item_totalnum").toInteger() - exchanged < pieces) {
            reply = stockTooLow();
            return;
        }
        // The cost is item_gold times the number of pieces; for example, 200 coins × 3 pieces =
        // 600.
        const qint64 cost = item->value("item_gold").toInteger() * pieces;
        const qint64 coins = assetsOf(s, userId).value("coins").toInteger();
        if (coins < cost) {
            // This reply is built by hand so the error_340 message can carry the user's current
            // assets under data.asset.
            reply = TestReply::json(
                QJsonObject{{"status", "error"},
                            {"message", QJsonObject{{"message", "金币不足"}, {"key", "error_340"}}},
                            {"data", QJsonObject{{"asset", assetsOf(s, userId)}}}});
            return;
        }
        // The coins are deducted and the exchanged count is raised before the order row is
        // inserted, all inside the same mutate.
        s.update(kUsers, userId, {{"coins", coins - cost}});
        s.update(kMall, idOf(*item), {{"item_exnum", exchanged + pieces}});
        const qint64 next = s.nextId(kOrders);
        // The order number is "M", then the UTC date as yyyyMMdd, then the orders table's next id
        // padded to three digits. Id 7 gives M<yyyyMMdd>007; ids above 999 simply take more
        // digits.
        const QString orderId = QStringLiteral("M%1%2")
                                    .arg(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd")))
                                    .arg(next, 3, 10, QLatin1Char('0'));
        // For a good that is not shipped this is an empty object, so the receiver, address and
        // region fields read from it hold no value.
        const QJsonObject where = address.value_or(QJsonObject());
        s.insert(kOrders,
                 QJsonObject{{"order_id", orderId},
                             {"user_id", userId},
                             {"item_id", idOf(*item)},
                             {"item_name", item->value("item_name")},
                             {"item_url", item->value("item_url")},
                             {"item_num", QString::number(pieces)},
                             {"item_type", item->value("item_type")},
                             {"pay_type", 1},
                             {"pay_num", cost},
                             {"item_status", QStringLiteral("0")},
                             {"pos_type", shipped ? QJsonValue(QStringLiteral("Express")) : QJsonValue()},
                             {"item_rev", where.value("rev_name")},
                             {"item_addr", where.value("rev_addr")},
                             {"item_tel", request.value("user_phone")},
                             {"remark", request.value("remark")},
                             {"exg_date", QString::number(QDateTime::currentSecsSinceEpoch())},
                             {"prov_name", where.value("prov_name")},
                             {"city_name", where.value("city_name")},
                             {"area_name", where.value("area_name")}});
        reply = TestReply::ok(QJsonObject{{"left_gold", coins - cost}, {"order_id", orderId}},
                              QStringLiteral("兑换成功"));
    });
    // Every branch inside the mutate lambda has set reply by this point.
    return *reply;
}

TestReply orderInfo(const ApiRequest& request, TestServerState& state, qint64 userId) {
    if (auto refusal = refused(request, userId))
        return *refusal;
    const QString orderId = request.value("order_id");
    // The lookup is limited to the session user's own rows, so another user's order number answers
    // "订单不存在", the same as an unknown one.
    const auto order = state.findFirst(kOrders, [&](const QJsonObject& r) {
        return r.value("order_id").toString() == orderId && ownedBy(r, userId);
    });
    if (!order)
        return TestReply::error(QStringLiteral("error_900"), QStringLiteral("订单不存在"));
    return TestReply::ok(orderReply(*order));
}

TestReply exchangeRecord(const ApiRequest& request, TestServerState& state, qint64 userId) {
    if (auto refusal = refused(request, userId))
        return *refusal;
    QList<QJsonObject> orders =
        state.find(kOrders, [userId](const QJsonObject& r) { return ownedBy(r, userId); });
    // The reversal happens before paging, so page 1 holds the last ten orders that find returned.
    std::reverse(orders.begin(), orders.end()); // newest first
    return TestReply::ok(page(orders, request, orderReply));
}

TestReply addressList(const ApiRequest& request, TestServerState& state, qint64 userId) {
    if (auto refusal = refused(request, userId))
        return *refusal;
    const QList<QJsonObject> addresses =
        state.find(kAddresses, [userId](const QJsonObject& r) { return ownedBy(r, userId); });
    // Addresses are paged in the order find returns them, with no reversal.
    return TestReply::ok(QJsonObject{{"addr_list", page(addresses, request, addressReply)}});
}

// The address fields of a save or an edit ("rev_add" on the wire, "rev_addr" in the record), with the
// region names the codes stand for.
QJsonObject addressFields(const ApiRequest& request, const TestServerState& state) {
    QJsonObject fields;
    // Only the keys the request actually carries are copied into fields.
    if (request.has("rev_name"))
        fields.insert("rev_name", request.value("rev_name"));
    if (request.has("rev_add"))
        fields.insert("rev_addr", request.value("rev_add"));
    if (request.has("pos_num"))
        fields.insert("pos_num", request.value("pos_num"));
    const std::pair<const char*, const char*> levels[] = {
        {"prov_id", "prov_name"}, {"city_id", "city_name"}, {"area_id", "area_name"}};
    // For each region level that is present, the code is stored together with the name found in
    // the cities table. A code with no matching region keeps the code and stores a null name.
    for (const auto& [idKey, nameKey] : levels) {
        if (!request.has(QLatin1String(idKey)))
            continue;
        const qint64 code = number(request, QLatin1String(idKey));
        fields.insert(QLatin1String(idKey), code);
        const auto region = state.findFirst(
            kCities, [code](const QJsonObject& r) { return r.value("city_code").toInteger() == code; });
        fields.insert(QLatin1String(nameKey), region ? region->value("city_name") : QJsonValue());
    }
    return fields;
}

TestReply saveAddress(const ApiRequest& request, TestServerState& state, qint64 userId) {
    if (auto refusal = refused(request, userId))
        return *refusal;
    QJsonObject fields = addressFields(request, state);
    // Saving a new address needs a receiver name and an address that are not blank after trimming.
    // The edit path at the end of changeAddress makes no such check.
    if (fields.value("rev_name").toString().trimmed().isEmpty() ||
        fields.value("rev_addr").toString().trimmed().isEmpty())
        return badParameter();
    fields.insert("user_id", userId);
    // The new row's id is what the reply returns as add_id.
    const qint64 id = state.insert(kAddresses, fields);
    return TestReply::ok(QJsonObject{{"add_id", id}}, QStringLiteral("保存成功"));
}

TestReply changeAddress(const ApiRequest& request, TestServerState& state, qint64 userId) {
    if (auto refusal = refused(request, userId))
        return *refusal;
    const auto address = state.row(kAddresses, number(request, "add_id"));
    if (!address || !ownedBy(*address, userId))
        return TestReply::error(QStringLiteral("error_900"), QStringLiteral("地址不存在"));
    // edit_addr and del_addr share this handler and are told apart by the action name. Both need
    // the address to exist and to belong to the session user.
    if (request.action == QLatin1String("del_addr")) {
        state.remove(kAddresses, idOf(*address));
        return TestReply::ok(QJsonObject(), QStringLiteral("删除成功"));
    }
    // The edit writes only the fields addressFields built from the request.
    state.update(kAddresses, idOf(*address), addressFields(request, state));
    return TestReply::ok(QJsonObject(), QStringLiteral("修改成功"));
}

// The provinces without a city_code, else the regions one level below that code (an empty list for a
// city without districts).
TestReply cityInfo(const ApiRequest& request, TestServerState& state, qint64 userId) {
    if (auto refusal = refused(request, userId))
        return *refusal;
    // Whether city_code is present, not its value, decides the mode. city_code=0 asks for the
    // regions whose parent_code is 0.
    const bool top = !request.has("city_code");
    const qint64 parent = number(request, "city_code");
    QJsonArray list;
    for (const QJsonObject& r : state.find(kCities, [&](const QJsonObject& r) {
             // Provinces are picked by city_level 1; every other query goes by parent_code.
             return top ? r.value("city_level").toInteger() == 1
                        : r.value("parent_code").toInteger() == parent;
         }))
        list.append(QJsonObject{{"city_code", r.value("city_code")},
                                {"city_name", r.value("city_name")},
                                {"city_level", r.value("city_level")}});
    // The reply's data is a bare array of {city_code, city_name, city_level}.
    return TestReply::ok(list);
}

} // namespace

// Each of these actions is registered under the "ShopItem" module; edit_addr and del_addr both go
// to changeAddress.
void registerMallOrderHandlers(TestServer& server) {
    server.addHandler("ShopItem", "exg_item", exchange);
    server.addHandler("ShopItem", "order_info", orderInfo);
    server.addHandler("ShopItem", "exg_record", exchangeRecord);
    server.addHandler("ShopItem", "exg_info", addressList);
    server.addHandler("ShopItem", "save_addr", saveAddress);
    server.addHandler("ShopItem", "edit_addr", changeAddress);
    server.addHandler("ShopItem", "del_addr", changeAddress);
    server.addHandler("ShopItem", "city_info", cityInfo);
}
