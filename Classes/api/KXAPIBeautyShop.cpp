/*
 * Sends the beauty shop's four server actions under the Spdiy controller: two package lists, one
 * package's details and a purchase. Each action pairs a function-local static row, built on first
 * use, with a completion adapter. Both list calls run their adapter behind withAssets, which hands
 * any envelope's "data"."asset" object to KXAchievementManager::updateAssets before the caller
 * hears of the reply. The purchase row sets changesState, so its request outlives the owner and
 * its split completion decides which part runs.
 */
#include "api/KXAPIBeautyShop.h"

#include "api/KXAPICore.h"
#include "api/KXAPIRows.h"
#include "api/KXAchievementManager.h"
#include "core/KXLog.h"
#include "store/JSSPDIYPackage.h"

#include <QJsonObject>

namespace {

// The beauty shop writes no log lines but the list's transport failure.
const KXAPIAction& categoryRow() {
    // The list path is required, so an "ok" reply without "data.package_base_list" reaches the
    // completion as an error and an empty list.
    static const KXAPIAction row{
        .controller = "Spdiy",
        .action = "package_category_list_shop",
        .keys = {"category", "page", "pagesize", "sex"},
        .replies = {
            {"data.package_base_list", JSSPDIYPackage::packageListMapping(false), KXMethod::Any, true}}};
    return row;
}
// This row has the same reply path as the category row but no "category" key; it is also required.
const KXAPIAction& beautyFeaturedRow() {
    static const KXAPIAction row{
        .controller = "Spdiy",
        .action = "package_featured_list",
        .keys = {"page", "pagesize", "sex"},
        .replies = {
            {"data.package_base_list", JSSPDIYPackage::packageListMapping(false), KXMethod::Any, true}}};
    return row;
}
// Maps one package from the whole "data" object; it is required, so an "ok" reply without it
// fails.
const KXAPIAction& infoRow() {
    static const KXAPIAction row{
        .controller = "Spdiy",
        .action = "package_info",
        .keys = {"package_id"},
        .replies = {{"data", JSSPDIYPackage::packageInfoMapping(), KXMethod::Any, true}}};
    return row;
}
// The purchase row maps only the shared purchase asset descriptor and sets changesState, so the
// owner never cancels it.
const KXAPIAction& beautyBuyRow() {
    static const KXAPIAction row{.controller = "Spdiy",
                                 .action = "package_buy",
                                 .keys = {"package_id"},
                                 .replies = {KXAPIRows::purchaseAsset()},
                                 .changesState = true};
    return row;
}

// Any reply first hands its asset (or none) to the user's coins and gems.
KXAPIDone withAssets(bool logTransportFailure, KXAPIDone done) {
    // An envelope is present for any mapped reply, "ok" or not, so even a refused reply updates
    // the assets. When "asset" is missing, an empty object is passed on.
    return [logTransportFailure, done](const KXAPIReply& reply) {
        // No envelope means a transport failure or an unreadable reply; only then may the failure
        // line be written.
        if (reply.response)
            KXAchievementManager::updateAssets(reply.data().toObject().value("asset").toObject());
        else if (logTransportFailure)
            KXLog("KXAPI beautyshop failure error: %@", reply.error);
        // The wrapped completion runs for every reply, after the assets step.
        done(reply);
    };
}

} // namespace

void KXAPIBeautyShop::getBeautyShopMessageWithCategoryID(int categoryId, int sex, int page, int pageSize,
                                                         KXResultCompletion<Packages> completion,
                                                         const QObject* owner) {
    // The row's key list, not this map, fixes the order in which these values are signed and sent.
    const QVariantMap p{{"category", categoryId}, {"page", page}, {"pagesize", pageSize}, {"sex", sex}};
    KXAPICore::send(categoryRow(), p,
                    withAssets(true, KXAPIAdapt::result(KXAPIPick::list<JSSPDIYPackage>(), completion)),
                    owner);
}

void KXAPIBeautyShop::getBeautyShopRecommendMessageWithPage(int page, int sex, int pageSize,
                                                            KXResultCompletion<Packages> completion,
                                                            const QObject* owner) {
    const bool paged = page >= 1 && pageSize >= 1;
    // With page 2 and pageSize 0 the check fails, so both go out as 0; with page 2 and pageSize 20
    // they go out unchanged. A failure here writes no log line.
    const QVariantMap p{{"page", paged ? page : 0}, {"pagesize", paged ? pageSize : 0}, {"sex", sex}};
    KXAPICore::send(beautyFeaturedRow(), p,
                    withAssets(false, KXAPIAdapt::result(KXAPIPick::list<JSSPDIYPackage>(), completion)),
                    owner);
}

void KXAPIBeautyShop::getBeautyShopActionPackageWithPackage_id(
    int packageId, KXResultCompletion<std::shared_ptr<JSSPDIYPackage>> completion, const QObject* owner) {
    // The model pick takes the first package mapped at the row's primary path "data". This call
    // does not pass through withAssets.
    KXAPICore::send(infoRow(), {{"package_id", packageId}},
                    KXAPIAdapt::result(KXAPIPick::model<JSSPDIYPackage>(), completion), owner);
}

void KXAPIBeautyShop::getBeautyShopBuyPackageWithPackage_id(
    int packageId, KXSplit<KXPairCompletion<QString, QString>> completion, const QObject* owner) {
    KXAPICore::send(beautyBuyRow(), {{"package_id", packageId}},
                    KXAPIRows::withPurchaseCoins([completion](const KXAPIReply& reply) {
                        // A split with neither part set converts to false, and then the reply is
                        // dropped.
                        if (!completion)
                            return;
                        // On any failure, including too few coins, both texts are empty and only
                        // the error carries the cause.
                        if (reply.error)
                            return completion.deliver(reply, QString(), QString(), reply.error);
                        // With no error the envelope was mapped and its status was "ok", so the
                        // response pointer is set. QJsonValue::toString gives an empty text when
                        // "data"."status" is missing or not a string.
                        completion.deliver(reply, reply.response->messageText(),
                                           reply.value(QStringLiteral("data.status")).toString(),
                                           std::optional<KXError>());
                    }),
                    owner);
}
