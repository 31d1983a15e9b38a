// Handlers for coins and gems, purchases (cloud packages, beauty packages, shop items) and the coin
// mall's home (its orders and addresses: MallOrderHandlers.cpp). See testserver/TestServer.h for how
// to add one.
// Balances live on the user rows; the acting user is always the session's.
#include "testserver/TestServer.h"
#include "testserver/handlers/Handlers.h"

#include <QDateTime>
#include <QJsonArray>

namespace {

using namespace HandlerSupport;

// The one table behind all three purchase kinds; a row's "kind" ("cloud", "spdiy" or "item") says
// which handler may sell it.
const QString kPackages = QStringLiteral("packages");
// One row per user, kind and package bought; buy checks it before charging.
const QString kPurchases = QStringLiteral("purchases");

TestReply goodsNotFound() {
    return TestReply::error(QStringLiteral("error_900"), QStringLiteral("商品不存在"));
}

// An error envelope that still reports the balance ("data"."asset").
TestReply notEnoughCoins(const TestServerState& state, qint64 userId, const QString& assetKey) {
    // The envelope is built by hand so that "data" still holds the balance. The message is always
    // the coin one with key error_340, and assetKey ("asset" or "assets") follows each caller's
    // reply shape.
    return TestReply::json(
        QJsonObject{{"status", "error"},
                    {"message", QJsonObject{{"message", "金币不足"}, {"key", "error_340"}}},
                    {"data", QJsonObject{{assetKey, assetsOf(state, userId)}}}});
}

// One purchase of a package of the given kind, paid in coins.
struct Purchase {
    // Unknown covers both a missing package and a package of another kind, so an item id sent to
    // buy_cloud_package is not found.
    enum Outcome { Bought, AlreadyOwned, TooFewCoins, Unknown };
};

// Everything runs inside one state.mutate, so the ownership check, the balance check, the charge
// and the purchase record see the same state.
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
        // Ownership is checked before the price, so a repeat purchase is never charged, even when
        // coins are short.
        if (s.findFirst(kPurchases, owned)) {
            outcome = Purchase::AlreadyOwned;
            return;
        }
        const qint64 price = package->value("price").toInteger();
        // The balance is read through assetsOf. With 100 coins and a price of 30, the user row is
        // left with 70.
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
    // Buying a package already owned counts as success and returns the current balance.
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
    // Unlike the other two kinds, this reply tells the cases apart in data.status: 已购买 when owned
    // before, 购买成功 when just bought.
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
        // Item purchases report the balance under "assets", both on failure and in the success
        // data.
        return notEnoughCoins(state, userId, "assets");
    case Purchase::AlreadyOwned:
    case Purchase::Bought:
        break;
    }
    return TestReply::ok(QJsonObject{{"assets", assetsOf(state, userId)}}, QStringLiteral("购买成功"));
}

// The fixture's home page with the signed-in user's balance.
TestReply mallHome(const TestServer* server, TestServerState& state, qint64 userId) {
    // Without a fixture reply the envelope starts empty, so data holds only user_gold, which is 0
    // when nobody is signed in.
    QJsonObject envelope = server->fixtureReply("ShopItem", "main_page").value_or(QJsonObject());
    QJsonObject data = envelope.value("data").toObject();
    data.insert("user_gold", userId ? assetsOf(state, userId).value("coins").toInteger() : 0);
    envelope.insert("data", data);
    return TestReply::json(envelope);
}

} // namespace

void registerShopHandlers(TestServer& server) {
    server.addHandler("CloudPackage", "buy_cloud_package", buyCloudPackage);
    server.addHandler("Spdiy", "package_buy", buyBeautyPackage);
    server.addHandler("Item", "item_buy", buyItem);
    // The handler keeps a raw pointer to the server, so the server must outlive its registered
    // handlers.
    const TestServer* s = &server;
    server.addHandler("ShopItem", "main_page", [s](const ApiRequest&, TestServerState& state, qint64 userId) {
        return mallHome(s, state, userId);
    });
}
