// Handlers for browsing the coin mall: the home (main_page), the goods of one type page by page
// (shop_item), a good's record (show_item) and the goods recommended beside it (relative_item). See
// testserver/TestServer.h for how to add one.
// Goods are the state table "mall" (fields as the client reads them, plus "recom" and "latest" marking
// the home's lists and an optional "ends" in seconds since 1970 for a good's own end); the item types are
// "mall_types". The limited exchange (item_type 1) ends at the state value "mall_limit_ends" when set,
// else at the next Monday 00:00 UTC, so the demo always has a running countdown. The acting user is
// always the session's: a "user_id" naming another user is refused.
#include "testserver/TestServer.h"
#include "testserver/handlers/Handlers.h"

#include <QDateTime>
#include <QJsonArray>

namespace {

using namespace HandlerSupport;

const QString kMallGoods = QStringLiteral("mall");
const QString kMallTypes = QStringLiteral("mall_types");
constexpr qint64 kMallGoodsPageSize = 6;
constexpr qint64 kMallRelativeCount = 4;
// A good outside the limited exchange without an end of its own stays a year.
constexpr qint64 kMallOpenSeconds = 365LL * 24 * 3600;

TestReply mallGoodNotFound() {
    return TestReply::error(QStringLiteral("error_900"), QStringLiteral("商品不存在"));
}

TestReply otherUser() {
    return TestReply::error(QStringLiteral("error_900"), QStringLiteral("用户不符"));
}

// A "user_id" that names anyone but the session's user.
bool namesOtherUser(const ApiRequest& request, qint64 userId) {
    return request.has(QStringLiteral("user_id")) && number(request, QStringLiteral("user_id")) != userId;
}

qint64 limitLeftTime(const TestServerState& state) {
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QJsonValue ends = state.value(QStringLiteral("mall_limit_ends"));
    if (ends.isDouble())
        return std::max<qint64>(0, ends.toInteger() - now);
    const QDateTime utc = QDateTime::currentDateTimeUtc();
    const QDateTime monday(utc.date().addDays(8 - utc.date().dayOfWeek()), QTime(0, 0), Qt::UTC);
    return std::max<qint64>(0, monday.toSecsSinceEpoch() - now);
}

qint64 leftTimeOf(const TestServerState& state, const QJsonObject& row) {
    if (row.contains(QStringLiteral("ends")))
        return std::max<qint64>(0, row.value(QStringLiteral("ends")).toInteger() -
                                       QDateTime::currentSecsSinceEpoch());
    return row.value(QStringLiteral("item_type")).toInteger() == 1 ? limitLeftTime(state) : kMallOpenSeconds;
}

// A good as the client reads it.
QJsonObject itemReply(const TestServerState& state, QJsonObject row) {
    row.insert(QStringLiteral("left_time"), leftTimeOf(state, row));
    for (const char* key : {"id", "recom", "latest", "ends"})
        row.remove(QLatin1String(key));
    return row;
}

QJsonArray replies(const TestServerState& state, const QList<QJsonObject>& rows) {
    QJsonArray list;
    for (const QJsonObject& row : rows)
        list.append(itemReply(state, row));
    return list;
}

QList<QJsonObject> markedGoods(const TestServerState& state, const char* mark) {
    return state.find(kMallGoods,
                      [mark](const QJsonObject& r) { return r.value(QLatin1String(mark)).toInt() == 1; });
}

TestReply mainPage(const ApiRequest& request, TestServerState& state, qint64 userId) {
    if (userId == 0)
        return notSignedIn();
    if (namesOtherUser(request, userId))
        return otherUser();
    QJsonArray types;
    for (QJsonObject type : state.rows(kMallTypes)) {
        type.remove(QStringLiteral("id"));
        types.append(type);
    }
    const auto limited =
        state.find(kMallGoods, [](const QJsonObject& r) { return r.value("item_type").toInteger() == 1; });
    QList<QJsonObject> latest = markedGoods(state, "latest");
    std::reverse(latest.begin(), latest.end()); // newest first
    return TestReply::ok(QJsonObject{{"limit_list", replies(state, limited)},
                                     {"recom_list", replies(state, markedGoods(state, "recom"))},
                                     {"latest_list", replies(state, latest)},
                                     {"item_types", types},
                                     {"left_time", limitLeftTime(state)},
                                     {"my_gold", assetsOf(state, userId).value("coins").toInteger()}});
}

// Whether the user can exchange the good now: pieces left, time left and coins enough.
bool canExchange(const TestServerState& state, const QJsonObject& row, qint64 coins) {
    return row.value("item_exnum").toInteger() < row.value("item_totalnum").toInteger() &&
           leftTimeOf(state, row) > 0 && row.value("item_gold").toInteger() <= coins;
}

TestReply shopItem(const ApiRequest& request, TestServerState& state, qint64 userId) {
    if (namesOtherUser(request, userId))
        return otherUser();
    const qint64 type = number(request, QStringLiteral("type_id"));
    const bool canBuy = number(request, QStringLiteral("can_buy")) == 1;
    const qint64 page = number(request, QStringLiteral("page_id"));
    if (page < 1)
        return badParameter();
    const qint64 coins = assetsOf(state, userId).value("coins").toInteger();
    const auto goods = state.find(kMallGoods, [&](const QJsonObject& r) {
        return r.value("item_type").toInteger() == type && (!canBuy || canExchange(state, r, coins));
    });
    return TestReply::ok(replies(state, goods.mid((page - 1) * kMallGoodsPageSize, kMallGoodsPageSize)));
}

TestReply showItem(const ApiRequest& request, TestServerState& state, qint64 userId) {
    if (namesOtherUser(request, userId))
        return otherUser();
    const auto row = state.row(kMallGoods, number(request, QStringLiteral("item_id")));
    if (!row)
        return mallGoodNotFound();
    return TestReply::ok(itemReply(state, *row));
}

TestReply relativeItem(const ApiRequest& request, TestServerState& state, qint64) {
    const qint64 itemId = number(request, QStringLiteral("item_id"));
    const qint64 type = number(request, QStringLiteral("type_id"));
    const auto goods = state.find(kMallGoods, [&](const QJsonObject& r) {
        return r.value("item_type").toInteger() == type && idOf(r) != itemId;
    });
    return TestReply::ok(replies(state, goods.mid(0, kMallRelativeCount)));
}

} // namespace

void registerMallHandlers(TestServer& server) {
    server.addHandler("ShopItem", "main_page", mainPage);
    server.addHandler("ShopItem", "shop_item", shopItem);
    server.addHandler("ShopItem", "show_item", showItem);
    server.addHandler("ShopItem", "relative_item", relativeItem);
}
