// Handlers for coins and gems, purchases (cloud packages, beauty packages, shop items), coin-mall
// exchanges, orders and delivery addresses (browsing the mall is MallHandlers.cpp). See
// testserver/TestServer.h for how to add one.
// Balances live on the user rows; the acting user is always the session's.
#include "testserver/TestServer.h"
#include "testserver/handlers/Handlers.h"

#include <QDateTime>
#include <QJsonArray>

namespace {

using namespace HandlerSupport;

const QString kPackages = QStringLiteral("packages");
const QString kPurchases = QStringLiteral("purchases");
const QString kMall = QStringLiteral("mall");
const QString kOrders = QStringLiteral("orders");
const QString kAddresses = QStringLiteral("addresses");

TestReply goodsNotFound() {
    return TestReply::error(QStringLiteral("error_900"), QStringLiteral("商品不存在"));
}

// An error envelope that still reports the balance ("data"."asset").
TestReply notEnoughCoins(const TestServerState& state, qint64 userId, const QString& assetKey) {
    return TestReply::json(
        QJsonObject{{"status", "error"},
                    {"message", QJsonObject{{"message", "金币不足"}, {"key", "error_340"}}},
                    {"data", QJsonObject{{assetKey, assetsOf(state, userId)}}}});
}

// One purchase of a package of the given kind, paid in coins.
struct Purchase {
    enum Outcome { Bought, AlreadyOwned, TooFewCoins, Unknown };
};

Purchase::Outcome buy(TestServerState& state, qint64 userId, const QString& kind, qint64 packageId) {
    Purchase::Outcome outcome = Purchase::Unknown;
    state.mutate([&](TestServerState& s) {
        const auto package = s.row(kPackages, packageId);
        if (!package || package->value("kind").toString() != kind)
            return;
        const auto owned = [&](const QJsonObject& r) {
            return r.value("user_id").toInteger() == userId && r.value("kind").toString() == kind &&
                   r.value("package_id").toInteger() == packageId;
        };
        if (s.findFirst(kPurchases, owned)) {
            outcome = Purchase::AlreadyOwned;
            return;
        }
        const qint64 price = package->value("price").toInteger();
        const qint64 coins = assetsOf(s, userId).value("coins").toInteger();
        if (coins < price) {
            outcome = Purchase::TooFewCoins;
            return;
        }
        s.update(kUsers, userId, {{"coins", coins - price}});
        s.insert(
            kPurchases,
            QJsonObject{{"user_id", userId}, {"kind", kind}, {"package_id", packageId}, {"created", now()}});
        outcome = Purchase::Bought;
    });
    return outcome;
}

TestReply buyCloudPackage(const ApiRequest& request, TestServerState& state, qint64 userId) {
    if (userId == 0)
        return notSignedIn();
    switch (buy(state, userId, "cloud", number(request, "package_id"))) {
    case Purchase::Unknown:
        return goodsNotFound();
    case Purchase::TooFewCoins:
        return notEnoughCoins(state, userId, "asset");
    case Purchase::AlreadyOwned:
    case Purchase::Bought:
        break;
    }
    return TestReply::json(QJsonObject{{"status", "ok"},
                                       {"message", QJsonObject{{"message", "购买成功"}, {"key", ""}}},
                                       {"data", QJsonObject{{"asset", assetsOf(state, userId)}}}});
}

TestReply buyBeautyPackage(const ApiRequest& request, TestServerState& state, qint64 userId) {
    if (userId == 0)
        return notSignedIn();
    QString status;
    switch (buy(state, userId, "spdiy", number(request, "package_id"))) {
    case Purchase::Unknown:
        return goodsNotFound();
    case Purchase::TooFewCoins:
        return notEnoughCoins(state, userId, "asset");
    case Purchase::AlreadyOwned:
        status = QStringLiteral("已购买");
        break;
    case Purchase::Bought:
        status = QStringLiteral("购买成功");
        break;
    }
    return TestReply::json(
        QJsonObject{{"status", "ok"},
                    {"message", QJsonObject{{"message", "操作成功"}, {"key", ""}}},
                    {"data", QJsonObject{{"asset", assetsOf(state, userId)}, {"status", status}}}});
}

TestReply buyItem(const ApiRequest& request, TestServerState& state, qint64 userId) {
    if (userId == 0)
        return notSignedIn();
    switch (buy(state, userId, "item", number(request, "item_id"))) {
    case Purchase::Unknown:
        return goodsNotFound();
    case Purchase::TooFewCoins:
        return notEnoughCoins(state, userId, "assets");
    case Purchase::AlreadyOwned:
    case Purchase::Bought:
        break;
    }
    return TestReply::ok(QJsonObject{{"assets", assetsOf(state, userId)}}, QStringLiteral("购买成功"));
}

QJsonObject orderReply(QJsonObject row) {
    row.remove("user_id");
    return row;
}

TestReply exchange(const ApiRequest& request, TestServerState& state, qint64 userId) {
    if (userId == 0)
        return notSignedIn();
    const qint64 pieces = request.has("item_num") ? number(request, "item_num") : 1;
    if (pieces < 1 || pieces > 99)
        return badParameter();
    const auto address = state.row(kAddresses, number(request, "addr_id"));
    if (!address || address->value("user_id").toInteger() != userId)
        return TestReply::error(QStringLiteral("error_900"), QStringLiteral("请选择收货地址"));
    std::optional<TestReply> reply;
    state.mutate([&](TestServerState& s) {
        const auto item = s.row(kMall, number(request, "item_id"));
        if (!item) {
            reply = goodsNotFound();
            return;
        }
        const qint64 stock = item->value("item_exnum").toInteger();
        if (stock < pieces) {
            reply = TestReply::error(QStringLiteral("error_900"), QStringLiteral("库存不足"));
            return;
        }
        const qint64 cost = item->value("item_gold").toInteger() * pieces;
        const qint64 coins = assetsOf(s, userId).value("coins").toInteger();
        if (coins < cost) {
            reply = notEnoughCoins(s, userId, "asset");
            return;
        }
        s.update(kUsers, userId, {{"coins", coins - cost}});
        s.update(kMall, idOf(*item), {{"item_exnum", stock - pieces}});
        const qint64 next = s.nextId(kOrders);
        const QString orderId = QStringLiteral("M%1%2")
                                    .arg(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd")))
                                    .arg(next, 3, 10, QLatin1Char('0'));
        s.insert(kOrders, QJsonObject{{"order_id", orderId},
                                      {"user_id", userId},
                                      {"item_id", idOf(*item)},
                                      {"item_name", item->value("item_name")},
                                      {"item_url", item->value("item_url")},
                                      {"item_num", pieces},
                                      {"item_type", item->value("item_type")},
                                      {"pay_type", 1},
                                      {"pay_num", cost},
                                      {"item_status", 1},
                                      {"pos_type", 1},
                                      {"item_rev", address->value("rev_name")},
                                      {"item_addr", address->value("prov_name").toString() +
                                                        address->value("city_name").toString() +
                                                        address->value("area_name").toString() +
                                                        address->value("rev_addr").toString()},
                                      {"item_tel", request.value("user_phone")},
                                      {"remark", request.value("remark")},
                                      {"exg_date", now()},
                                      {"prov_name", address->value("prov_name")},
                                      {"city_name", address->value("city_name")},
                                      {"area_name", address->value("area_name")}});
        reply = TestReply::ok(QJsonObject{{"left_gold", coins - cost}, {"order_id", orderId}},
                              QStringLiteral("兑换成功"));
    });
    return *reply;
}

TestReply orderInfo(const ApiRequest& request, TestServerState& state, qint64 userId) {
    if (userId == 0)
        return notSignedIn();
    const QString orderId = request.value("order_id");
    const auto order = state.findFirst(kOrders, [&](const QJsonObject& r) {
        return r.value("order_id").toString() == orderId && r.value("user_id").toInteger() == userId;
    });
    if (!order)
        return TestReply::error(QStringLiteral("error_900"), QStringLiteral("订单不存在"));
    return TestReply::ok(orderReply(*order));
}

TestReply exchangeRecord(const ApiRequest& request, TestServerState& state, qint64 userId) {
    if (userId == 0)
        return notSignedIn();
    QList<QJsonObject> orders = state.find(
        kOrders, [userId](const QJsonObject& r) { return r.value("user_id").toInteger() == userId; });
    std::reverse(orders.begin(), orders.end()); // newest first
    const qint64 page = qMax<qint64>(1, number(request, "page_id"));
    QJsonArray list;
    for (const QJsonObject& o : orders.mid((page - 1) * 20, 20))
        list.append(orderReply(o));
    return TestReply::ok(list);
}

QJsonObject addressReply(QJsonObject row) {
    row.insert("add_id", row.value("id"));
    row.remove("user_id");
    return row;
}

TestReply addressList(const ApiRequest&, TestServerState& state, qint64 userId) {
    if (userId == 0)
        return notSignedIn();
    QJsonArray list;
    for (const QJsonObject& a : state.find(
             kAddresses, [userId](const QJsonObject& r) { return r.value("user_id").toInteger() == userId; }))
        list.append(addressReply(a));
    return TestReply::ok(QJsonObject{{"addr_list", list}});
}

// The address fields of a save or an edit ("rev_add" on the wire, "rev_addr" in the record).
QJsonObject addressFields(const ApiRequest& request) {
    QJsonObject fields;
    if (request.has("rev_name"))
        fields.insert("rev_name", request.value("rev_name"));
    if (request.has("rev_add"))
        fields.insert("rev_addr", request.value("rev_add"));
    if (request.has("pos_num"))
        fields.insert("pos_num", request.value("pos_num"));
    for (const char* key : {"prov_id", "city_id", "area_id"})
        if (request.has(QLatin1String(key)))
            fields.insert(QLatin1String(key), number(request, QLatin1String(key)));
    return fields;
}

TestReply saveAddress(const ApiRequest& request, TestServerState& state, qint64 userId) {
    if (userId == 0)
        return notSignedIn();
    QJsonObject fields = addressFields(request);
    if (fields.value("rev_name").toString().trimmed().isEmpty() ||
        fields.value("rev_addr").toString().trimmed().isEmpty())
        return badParameter();
    fields.insert("user_id", userId);
    const qint64 id = state.insert(kAddresses, fields);
    return TestReply::ok(QJsonObject{{"add_id", id}}, QStringLiteral("保存成功"));
}

TestReply changeAddress(const ApiRequest& request, TestServerState& state, qint64 userId) {
    if (userId == 0)
        return notSignedIn();
    const auto address = state.row(kAddresses, number(request, "add_id"));
    if (!address || address->value("user_id").toInteger() != userId)
        return TestReply::error(QStringLiteral("error_900"), QStringLiteral("地址不存在"));
    if (request.action == QLatin1String("del_addr")) {
        state.remove(kAddresses, idOf(*address));
        return TestReply::ok(QJsonObject(), QStringLiteral("删除成功"));
    }
    state.update(kAddresses, idOf(*address), addressFields(request));
    return TestReply::ok(QJsonObject(), QStringLiteral("修改成功"));
}

} // namespace

void registerShopHandlers(TestServer& server) {
    server.addHandler("CloudPackage", "buy_cloud_package", buyCloudPackage);
    server.addHandler("Spdiy", "package_buy", buyBeautyPackage);
    server.addHandler("Item", "item_buy", buyItem);
    server.addHandler("ShopItem", "exg_item", exchange);
    server.addHandler("ShopItem", "order_info", orderInfo);
    server.addHandler("ShopItem", "exg_record", exchangeRecord);
    server.addHandler("ShopItem", "exg_info", addressList);
    server.addHandler("ShopItem", "save_addr", saveAddress);
    server.addHandler("ShopItem", "edit_addr", changeAddress);
    server.addHandler("ShopItem", "del_addr", changeAddress);
}
