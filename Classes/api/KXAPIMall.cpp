/*
 * Describes the shop's ShopItem controller calls as KXAPIAction rows and sends each through
 * KXAPICore::send, wrapped by KXAPIAdapt around a KXAPIPick picker that matches the completion.
 * Every row is a function-local static, built on first use; all except main_page are POSTs made by
 * postRow. Each mapping comes from plain<T>, which uses the model's own property list. Only the
 * exchange row is marked state-changing, and its member is the only one here whose completion is a
 * KXSplit.
 */
#include "api/KXAPIMall.h"

#include "api/KXAPICore.h"
#include "core/KXLog.h"
#include "store/JSAddress.h"
#include "store/JSCity.h"
#include "store/JSMItem.h"
#include "store/JSOrder.h"
#include "store/JSOrderBackInfo.h"

namespace {

// Each model type is mapped with exactly its getProperties() list and no renames, so a property
// the model does not list is not mapped.
template <class T> JSONMapping plain() {
    return JSONMapping::withKeys<T>(T::getProperties());
}

// Shared by mainPageRow, which maps the three lists, and by getMallHomeListWithParameter, which
// reads them back. A path added here must also get a reply entry in mainPageRow, which indexes the
// list by position 0 to 2.
const QStringList& homePaths() {
    static const QStringList paths{"data.limit_list", "data.recom_list", "data.latest_list"};
    return paths;
}

const KXAPIAction& mainPageRow() {
    static const KXAPIAction row{.controller = "ShopItem",
                                 .action = "main_page",
                                 .replies = {{homePaths()[0], plain<JSMItem>()},
                                             {homePaths()[1], plain<JSMItem>()},
                                             {homePaths()[2], plain<JSMItem>()}},
                                 .log = "getMallHomeListWithParameter"};
    return row;
}

// Fixes the controller to ShopItem and the verb to POST. The keys are kept in the order given, and
// changesState defaults to false, so only a row that passes true, as mallExchangeRow does, is
// marked state-changing.
KXAPIAction postRow(const char* action, QStringList keys, QList<KXReplyDescriptor> replies, const char* log,
                    bool changesState = false) {
    return KXAPIAction{.controller = "ShopItem",
                       .action = QString::fromLatin1(action),
                       .verb = KXVerb::Post,
                       .keys = std::move(keys),
                       .replies = std::move(replies),
                       .log = QString::fromLatin1(log),
                       .changesState = changesState};
}

const KXAPIAction& showItemRow() {
    static const KXAPIAction row = postRow("show_item", {"user_id", "item_id"}, {{"data", plain<JSMItem>()}},
                                           "getMallDetailItemWithParameter");
    return row;
}
const KXAPIAction& relativeRow() {
    static const KXAPIAction row = postRow("relative_item", {"item_id", "type_id"},
                                           {{"data", plain<JSMItem>()}}, "getMallRelativeItemsWithParameter");
    return row;
}
const KXAPIAction& shopItemRow() {
    static const KXAPIAction row = postRow("shop_item", {"can_buy", "page_id", "type_id", "user_id"},
                                           {{"data", plain<JSMItem>()}}, "getMallClassifyItemsWithParameter");
    return row;
}
const KXAPIAction& recordRow() {
    static const KXAPIAction row = postRow("exg_record", {"user_id", "page_id"}, {{"data", plain<JSOrder>()}},
                                           "getMallExchangeRecordWithParameter");
    return row;
}
// The one row built with changesState true: the exchange changes the server's state. The reply's
// "data" is mapped as a JSOrderBackInfo.
const KXAPIAction& mallExchangeRow() {
    static const KXAPIAction row =
        postRow("exg_item", {"user_id", "item_id", "exg_type", "user_phone", "addr_id", "item_num", "remark"},
                {{"data", plain<JSOrderBackInfo>()}}, "getMallExchangeBackInfoParameter", true);
    return row;
}
const KXAPIAction& orderInfoRow() {
    static const KXAPIAction row = postRow("order_info", {"user_id", "order_id"},
                                           {{"data", plain<JSOrder>()}}, "getDetailOrderInfoParameter");
    return row;
}
// The row lists no keys of its own, so getAddressListWithParameter passes the caller's keys to
// send. The address list at "data.addr_list" uses KXMethod::Any.
const KXAPIAction& addressListRow() {
    static const KXAPIAction row =
        postRow("exg_info", {}, {{"data.addr_list", plain<JSAddress>(), KXMethod::Any, true}},
                "getAddressListWithParameter");
    return row;
}
const KXAPIAction& saveAddressRow() {
    // save_addr, edit_addr and del_addr declare no reply mapping; their members hand back the
    // reply's envelope through KXAPIPick::response.
    static const KXAPIAction row = postRow("save_addr", {}, {}, "saveAddressWithParameter");
    return row;
}
const KXAPIAction& editAddressRow() {
    static const KXAPIAction row = postRow("edit_addr", {}, {}, "editAddressWithParameter");
    return row;
}
const KXAPIAction& deleteAddressRow() {
    static const KXAPIAction row = postRow("del_addr", {}, {}, "deleteAddressWithParameter");
    return row;
}
const KXAPIAction& cityRow() {
    static const KXAPIAction row = postRow("city_info", {}, {{"data", plain<JSCity>(), KXMethod::Any, true}},
                                           "getCityInfoWithParameter");
    return row;
}

} // namespace

void KXAPIMall::getMallHomeListWithParameter(const QVariantMap& parameters, const QStringList& keys,
                                             KXPairCompletion<QMap<QString, Items>, QJsonObject> completion,
                                             const QObject* owner) {
    // Inserts every path from homePaths, so the map always holds three entries, keyed by the full
    // path (for example "data.limit_list"), even when a list is empty.
    const KXPick<QMap<QString, Items>> lists = [](const KXAPIReply& reply) {
        QMap<QString, Items> byPath;
        for (const QString& path : homePaths())
            byPath.insert(path, reply.list<JSMItem>(path));
        return byPath;
    };
    // QJsonValue::toObject yields an empty object when "data" is not an object, so the second
    // value is never absent, only empty.
    const KXPick<QJsonObject> data = [](const KXAPIReply& reply) { return reply.data().toObject(); };
    KXAPICore::send(mainPageRow(), parameters, KXAPIAdapt::pair(lists, data, completion), keys, owner);
}

void KXAPIMall::getMallDetailItemWithParameter(const QVariantMap& parameters,
                                               KXResultCompletion<std::shared_ptr<JSMItem>> completion,
                                               const QObject* owner) {
    KXAPICore::send(showItemRow(), parameters, KXAPIAdapt::result(KXAPIPick::model<JSMItem>(), completion),
                    owner);
}

void KXAPIMall::getMallRelativeItemsWithParameter(const QVariantMap& parameters,
                                                  KXResultCompletion<Items> completion,
                                                  const QObject* owner) {
    KXAPICore::send(relativeRow(), parameters, KXAPIAdapt::result(KXAPIPick::list<JSMItem>(), completion),
                    owner);
}

void KXAPIMall::getMallClassifyItemsWithParameter(const QVariantMap& parameters,
                                                  KXResultCompletion<Items> completion,
                                                  const QObject* owner) {
    KXAPICore::send(shopItemRow(), parameters, KXAPIAdapt::result(KXAPIPick::list<JSMItem>(), completion),
                    owner);
}

void KXAPIMall::getMallExchangeRecordWithParameter(
    const QVariantMap& parameters, KXResultCompletion<QList<std::shared_ptr<JSOrder>>> completion,
    const QObject* owner) {
    KXAPICore::send(recordRow(), parameters, KXAPIAdapt::result(KXAPIPick::list<JSOrder>(), completion),
                    owner);
}

void KXAPIMall::getMallExchangeBackInfoParameter(
    const QVariantMap& parameters, KXSplit<KXResultCompletion<std::shared_ptr<JSOrderBackInfo>>> completion,
    const QObject* owner) {
    // The exchange is the one Mall call with a split completion, in line with its row's
    // changesState flag. The reply's "data" is picked as a single model.
    KXAPICore::send(mallExchangeRow(), parameters,
                    KXAPIAdapt::result(KXAPIPick::model<JSOrderBackInfo>(), completion), owner);
}

void KXAPIMall::getDetailOrderInfoParameter(const QVariantMap& parameters,
                                            KXResultCompletion<std::shared_ptr<JSOrder>> completion,
                                            const QObject* owner) {
    KXAPICore::send(orderInfoRow(), parameters, KXAPIAdapt::result(KXAPIPick::model<JSOrder>(), completion),
                    owner);
}

// This call and the three address calls after it pass the caller's keys to send, because their
// rows were built with an empty key list.
void KXAPIMall::getAddressListWithParameter(const QVariantMap& parameters, const QStringList& keys,
                                            KXResultCompletion<QList<std::shared_ptr<JSAddress>>> completion,
                                            const QObject* owner) {
    KXAPICore::send(addressListRow(), parameters,
                    KXAPIAdapt::result(KXAPIPick::list<JSAddress>(), completion), keys, owner);
}

void KXAPIMall::saveAddressWithParameter(const QVariantMap& parameters, const QStringList& keys,
                                         KXResultCompletion<Envelope> completion, const QObject* owner) {
    KXAPICore::send(saveAddressRow(), parameters, KXAPIAdapt::result(KXAPIPick::response(), completion), keys,
                    owner);
}

void KXAPIMall::editAddressWithParameter(const QVariantMap& parameters, const QStringList& keys,
                                         KXResultCompletion<Envelope> completion, const QObject* owner) {
    KXAPICore::send(editAddressRow(), parameters, KXAPIAdapt::result(KXAPIPick::response(), completion), keys,
                    owner);
}

void KXAPIMall::deleteAddressWithParameter(const QVariantMap& parameters, const QStringList& keys,
                                           KXResultCompletion<Envelope> completion, const QObject* owner) {
    KXAPICore::send(deleteAddressRow(), parameters, KXAPIAdapt::result(KXAPIPick::response(), completion),
                    keys, owner);
}

// The city list at "data" is mapped with JSCity's properties and uses KXMethod::Any, like the
// address list.
void KXAPIMall::getCityInfoWithParameter(const QVariantMap& parameters, const QStringList& keys,
                                         KXResultCompletion<QList<std::shared_ptr<JSCity>>> completion,
                                         const QObject* owner) {
    KXAPICore::send(cityRow(), parameters, KXAPIAdapt::result(KXAPIPick::list<JSCity>(), completion), keys,
                    owner);
}
