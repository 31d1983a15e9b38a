/*
 * Sends the item shop's requests through KXAPICore::send and turns each reply into shop item,
 * category or package models for the caller's completion. Each action is described by a
 * KXAPIAction row built once in a function-local static and reused, except downloadOrDelete, which
 * builds its row per call from the caller's query. Most calls pair a row with a KXAPIPick via
 * KXAPIAdapt::result; the category index and item info calls read the reply in their own handler.
 * Several handlers log success with the data replaced by a marker.
 */
#include "api/KXAPIMaterialShop.h"

#include "api/KXAPICore.h"
#include "api/KXAPIRows.h"
#include "core/KXLog.h"
#include "store/JSAchievement.h"
#include "store/JSPackage.h"
#include "store/JSShopClassify.h"
#include "store/JSShopItem.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrlQuery>

namespace {

using KXAPIRows::required;

// Items that carry no package.
JSONMapping plainItemMapping() {
    // Built fresh on each call; the only change to the item's own property keys is the rename
    // between "id" and "itemId".
    return JSONMapping::withKeys<JSShopItem>(JSShopItem::getProperties()).addRename("id", "itemId");
}

// The static is initialised once, on first use, and the returned reference stays valid for the
// program's life; required() makes "data.item_list" a payload an "ok" reply must hold, even though
// shopListWithParameter maps that list itself.
const KXAPIAction& itemListRow() {
    static const KXAPIAction row{.controller = "Item",
                                 .action = "item_list",
                                 .replies = {required("data.item_list", JSShopItem::itemListMapping())},
                                 .log = "shopListWithParameter"};
    return row;
}
const KXAPIAction& itemBuyRow() {
    static const KXAPIAction row{.controller = "Item",
                                 .action = "item_buy",
                                 .reward = KXReward::Pass,
                                 .log = "buyShopItemWithParameter",
                                 .changesState = true};
    return row;
}
// Two rows because the replies differ in shape: searching the user's own items finds the list
// directly under "data", the full search under "data.item_list". Both log under the same method
// name.
const KXAPIAction& shopSearchRow(bool mine) {
    static const KXAPIAction my{.controller = "Item",
                                .action = "search_my_item",
                                .replies = {required("data", JSShopItem::itemListMapping())},
                                .log = "searchShopItemWithParameter"};
    static const KXAPIAction all{.controller = "Item",
                                 .action = "item_search",
                                 .replies = {required("data.item_list", JSShopItem::itemListMapping())},
                                 .log = "searchShopItemWithParameter"};
    return mine ? my : all;
}
const KXAPIAction& shopFeaturedRow() {
    static const KXAPIAction row{.controller = "Item",
                                 .action = "featured_item",
                                 .withoutKeys = true,
                                 .replies = {required("data", plainItemMapping())},
                                 .log = "getShopRecommendFeature"};
    return row;
}
const KXAPIAction& categoryIndexRow() {
    // No reply descriptors: the index's data is read by position, through its first key in
    // classifyLists, rather than by a key path.
    static const KXAPIAction row{
        .controller = "Item", .action = "category_index", .log = "getShopClassifyList"};
    return row;
}
const KXAPIAction& categoryItemsRow() {
    static const KXAPIAction row{.controller = "Item",
                                 .action = "category_items",
                                 .replies = {required("data.items", plainItemMapping())},
                                 .log = "getShopClassifyMoreItem"};
    return row;
}
const KXAPIAction& itemInfoRow() {
    // Only "data.iteminfo" is wrapped in required(); "data.packageInfo" is listed without it, and
    // getItemPackageInfo accepts a null package.
    static const KXAPIAction row{
        .controller = "Item",
        .action = "item_info_new",
        .replies = {required("data.iteminfo", plainItemMapping()),
                    {"data.packageInfo", JSONMapping::withKeys<JSPackage>(JSPackage::getProperties())
                                             .addRename("id", "packageId")}},
        .log = "getItemPackageInfo"};
    return row;
}
const KXAPIAction& purchaseListRow() {
    // The older purchase list uses its own mapping at "data.purchase_list", while the new one
    // below takes the item list mapping straight at "data".
    static const KXAPIAction row{
        .controller = "Item",
        .action = "purchase_list",
        .replies = {required("data.purchase_list", JSShopItem::purchaseListMapping())},
        .log = "getPurchaseListWithParameter"};
    return row;
}
const KXAPIAction& newPurchaseListRow() {
    static const KXAPIAction row{.controller = "Item",
                                 .action = "purchase_list_new",
                                 .replies = {required("data", JSShopItem::itemListMapping())},
                                 .log = "getNewPurchaseListWithParameter"};
    return row;
}

// Logs only on success and writes the marker "<redacted>" in place of the data, so the payload
// stays out of the log.
void logData(const char* method, const KXAPIReply& reply) {
    if (!reply.error)
        KXLog(QStringLiteral("KXAPI %1() data: %@").arg(QLatin1String(method)), QStringLiteral("<redacted>"));
}

} // namespace

void KXAPIMaterialShop::shopListWithParameter(const QVariantMap& parameters, const QStringList& keys,
                                              KXResultCompletion<Items> completion, const QObject* owner) {
    // The list's "count" also fills purchase_count, which one mapping cannot do.
    const KXPick<Items> items = [](const KXAPIReply& reply) {
        return JSShopItem::mapItemList(reply.value(QStringLiteral("data.item_list")));
    };
    // KXAPIAdapt::result joins the pick and the completion into the reply handler send expects;
    // keys and owner go to send unchanged.
    KXAPICore::send(itemListRow(), parameters, KXAPIAdapt::result(items, completion), keys, owner);
}

void KXAPIMaterialShop::buyShopItemWithParameter(const QVariantMap& parameters, const QStringList& keys,
                                                 KXSplit<KXResultCompletion<Envelope>> completion,
                                                 const QObject* owner) {
    KXAPICore::send(
        itemBuyRow(), parameters,
        [completion](const KXAPIReply& reply) {
            // The reward part is parsed (its assets applied) before the status is judged; the record
            // is only logged.
            if (reply.reward)
                KXLog("KXAPI buyShopItemWithParameter() reward coins: %@",
                      reply.reward->coins ? QVariant(*reply.reward->coins) : QVariant());
            // Logging before the completion keeps the data line ahead of whatever the caller does
            // with the reply.
            logData("buyShopItemWithParameter", reply);
            KXAPIAdapt::result(KXAPIPick::response(), completion)(reply);
        },
        keys, owner);
}

void KXAPIMaterialShop::searchShopItemWithParameter(const QVariantMap& parameters, const QStringList& keys,
                                                    bool inMyPackages, KXResultCompletion<Items> completion,
                                                    const QObject* owner) {
    // inMyPackages picks the row, and with it the key path the list is read from; the list pick
    // itself is the same for both.
    KXAPICore::send(
        shopSearchRow(inMyPackages), parameters,
        [completion](const KXAPIReply& reply) {
            logData("searchShopItemWithParameter", reply);
            KXAPIAdapt::result(KXAPIPick::list<JSShopItem>(), completion)(reply);
        },
        keys, owner);
}

void KXAPIMaterialShop::getShopRecommendFeature(const QVariantMap&, const QStringList&,
                                                KXResultCompletion<Items> completion, const QObject* owner) {
    // Neither the parameters nor the keys are used, and this send overload takes no key list.
    KXAPICore::send(
        shopFeaturedRow(), {},
        [completion](const KXAPIReply& reply) {
            logData("getShopRecommendFeature", reply);
            KXAPIAdapt::result(KXAPIPick::list<JSShopItem>(), completion)(reply);
        },
        owner);
}

std::pair<QList<std::shared_ptr<JSShopClassify>>, QList<KXAPIMaterialShop::Items>>
KXAPIMaterialShop::classifyLists(const QJsonValue& data) {
    // The entries stand under the data's first key.
    QList<std::shared_ptr<JSShopClassify>> categories;
    QList<Items> itemLists;
    // Because QJsonObject keeps its keys sorted, the first key is the alphabetically smallest one;
    // any other keys are ignored. An empty object returns two empty lists, and a first value that
    // is not an array reads as an empty one.
    const QJsonObject object = data.toObject();
    if (object.isEmpty())
        return {categories, itemLists};
    // The two lists fill independently, so their indexes need not line up: for entries [{info,
    // items:[a,b]}, {info}] the result is two categories but one item list, holding a and b.
    for (const QJsonValue entry : object.begin().value().toArray()) {
        const QJsonObject e = entry.toObject();
        if (e.value("info").isObject())
            categories.append(JSShopClassify::fromDictionary(e.value("info").toObject()));
        // Mapped as every item list is, so each item's "packages" becomes its package.
        if (e.value("items").isArray())
            itemLists.append(JSShopItem::mapItemList(e.value("items")));
    }
    return {categories, itemLists};
}

void KXAPIMaterialShop::getShopClassifyList(
    const QVariantMap& parameters, const QStringList& keys,
    KXPairCompletion<QList<std::shared_ptr<JSShopClassify>>, QList<Items>> completion, const QObject* owner) {
    KXAPICore::send(
        categoryIndexRow(), parameters,
        [completion](const KXAPIReply& reply) {
            if (!completion)
                return;
            if (reply.error)
                return completion({}, {}, reply.error);
            const QJsonObject data = reply.data().toObject();
            // Logs only the data's keys and the first one, the key classifyLists reads from, not
            // the entries themselves.
            KXLog("KXAPI getShopClassifyList() data keys: %@ first: %@", QVariant(data.keys()),
                  data.isEmpty() ? QVariant() : QVariant(data.keys().first()));
            const auto lists = classifyLists(data);
            completion(lists.first, lists.second, std::nullopt);
        },
        keys, owner);
}

void KXAPIMaterialShop::getShopClassifyMoreItem(const QVariantMap& parameters, const QStringList& keys,
                                                KXResultCompletion<Items> completion, const QObject* owner) {
    KXAPICore::send(
        categoryItemsRow(), parameters,
        [completion](const KXAPIReply& reply) {
            logData("getShopClassifyMoreItem", reply);
            KXAPIAdapt::result(KXAPIPick::list<JSShopItem>(), completion)(reply);
        },
        keys, owner);
}

void KXAPIMaterialShop::getItemPackageInfo(
    const QVariantMap& parameters, const QStringList& keys,
    KXPairCompletion<std::shared_ptr<JSShopItem>, std::shared_ptr<JSPackage>> completion,
    const QObject* owner) {
    KXAPICore::send(
        itemInfoRow(), parameters,
        [completion](const KXAPIReply& reply) {
            if (!completion)
                return;
            // On error both values are null and nothing is logged.
            if (reply.error)
                return completion(nullptr, nullptr, reply.error);
            logData("getItemPackageInfo", reply);
            const auto items = reply.list<JSShopItem>(QStringLiteral("data.iteminfo"));
            const auto package = reply.first<JSPackage>(QStringLiteral("data.packageInfo"));
            // An iteminfo list of two items yields a null item while the package, if present,
            // still reaches the completion; with exactly one the package is also set on the item,
            // so both arguments refer to the same package object.
            const auto item = items.size() == 1 ? items.first() : nullptr;
            if (item)
                item->package = package;
            completion(item, package, std::nullopt);
        },
        keys, owner);
}

void KXAPIMaterialShop::getPurchaseListWithParameter(const QVariantMap& parameters, const QStringList& keys,
                                                     KXResultCompletion<Items> completion,
                                                     const QObject* owner) {
    KXAPICore::send(purchaseListRow(), parameters,
                    KXAPIAdapt::result(KXAPIPick::list<JSShopItem>(), completion), keys, owner);
}

void KXAPIMaterialShop::getNewPurchaseListWithParameter(const QVariantMap& parameters,
                                                        const QStringList& keys,
                                                        KXResultCompletion<Items> completion,
                                                        const QObject* owner) {
    KXAPICore::send(newPurchaseListRow(), parameters,
                    KXAPIAdapt::result(KXAPIPick::list<JSShopItem>(), completion), keys, owner);
}

void KXAPIMaterialShop::downloadOrDelete(const QString& query, const QVariantMap& parameters,
                                         KXResultCompletion<Envelope> completion, const QObject* owner) {
    // The leading '?' is dropped because QUrlQuery would otherwise read the first name as "?c".
    // For "?c=Item&a=del&id=3", controller is "Item" and action "del"; other query items are
    // ignored and a missing one reads as empty.
    const QUrlQuery items(query.startsWith(QLatin1Char('?')) ? query.mid(1) : query);
    // A local row, not a static, since controller and action change with every call.
    const KXAPIAction row{.controller = items.queryItemValue("c"),
                          .action = items.queryItemValue("a"),
                          .log = "downloadOrDelete"};
    // parameters.keys() comes from a QMap, so the keys, and with them the signing order, are
    // alphabetical.
    KXAPICore::send(row, parameters, KXAPIAdapt::result(KXAPIPick::response(), completion), parameters.keys(),
                    owner);
}
