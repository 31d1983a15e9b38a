/*
 * Builds one request description per cloud-package shop endpoint and sends it through KXAPICore
 * with an adapter that turns the reply into banners, packages, columns or the user's packages for
 * the caller's completion. Each row names the controller and action, the keys sent and the reply
 * paths to map, and packageMapping decides whether material lists and DIY detail are nested in a
 * package. Every method fixes "system" to "ios" except the purchase and download calls, and seven
 * of the ten wrap their adapter in withDataLog under the row's log name. The rows are
 * function-local statics, built on first use and reused afterwards.
 */
#include "api/KXAPICloudPackage.h"

#include "api/KXAPICore.h"
#include "api/KXAPIRows.h"
#include "api/KXAchievementManager.h"
#include "core/KXLog.h"
#include "foundation/KXNumber.h"
#include "store/JSCloudBanner.h"
#include "store/JSCloudFullModel.h"
#include "store/JSCloudMyInFo.h"
#include "store/JSCloudPackage.h"
#include "store/JSCloudRes.h"
#include "store/JSCloudResatom.h"
#include "store/JSDIYSubPackage.h"
#include "store/KXAsset.h"

namespace {

using KXAPIRows::purchaseAsset;
using KXAPIRows::required;
using KXAPIRows::withDataLog;
using KXAPIRows::withPurchaseCoins;

// Selects the DIY sub-package relation: None adds none, Plain maps the sub-package with its keys
// as they stand, and Renamed also adds the "id"/"diy_id" rename to it.
enum class Diy { None, Plain, Renamed };

// A package with its materials ("res_list" → "resatom_list") and/or its archive detail.
JSONMapping packageMapping(bool withResources, Diy diy) {
    // The package's own keys come first, and each relationship below passes the same name twice,
    // one per nested list.
    JSONMapping m = JSONMapping::withKeys<JSCloudPackage>(JSCloudPackage::getProperties());
    if (withResources) {
        // Materials nest two levels deep: each entry of "res_list" carries its own "resatom_list"
        // of atoms.
        const JSONMapping atoms = JSONMapping::withKeys<JSCloudResatom>(JSCloudResatom::getProperties());
        m.addRelationship("res_list", "res_list",
                          JSONMapping::withKeys<JSCloudRes>(JSCloudRes::getProperties())
                              .addRelationship("resatom_list", "resatom_list", atoms));
    }
    // The featured page and the user's packages pass Plain, the DIY category page and DIY detail
    // pass Renamed, and the static category page, the category list, the static detail and search
    // pass None.
    if (diy != Diy::None) {
        JSONMapping sub = JSONMapping::withKeys<JSDIYSubPackage>(JSDIYSubPackage::getProperties());
        if (diy == Diy::Renamed)
            sub.addRename("id", "diy_id");
        m.addRelationship("diy_package", "diy_package", sub);
    }
    return m;
}

// A category column keeps its own keys with the "id"/"fullModel_id" rename and holds the given
// package mapping under "package_list". Both category pages use it, the static page with materials
// and the DIY page without.
JSONMapping columnMapping(const JSONMapping& packages) {
    return JSONMapping::withKeys<JSCloudFullModel>(JSCloudFullModel::getProperties())
        .addRename("id", "fullModel_id")
        .addRelationship("package_list", "package_list", packages);
}

// Only the banner path is wrapped in required; the featured list path is not.
const KXAPIAction& cloudFeaturedRow() {
    static const KXAPIAction row{.controller = "CloudPackage",
                                 .action = "featured_page",
                                 .keys = {"system", "version"},
                                 .replies = {required("data.banner", JSONMapping::withKeys<JSCloudBanner>(
                                                                         JSCloudBanner::getProperties())),
                                             {"data.featured_list", packageMapping(true, Diy::Plain)}},
                                 .log = "getCloundPackageDataWithCompletion"};
    return row;
}
const KXAPIAction& categoryStaticRow() {
    static const KXAPIAction row{
        .controller = "CloudPackage",
        .action = "category_page_static",
        .keys = {"category_id", "system"},
        .replies = {required("data.column_info", columnMapping(packageMapping(true, Diy::None)))},
        .log = "getCloundFullDataWithPamars"};
    return row;
}
const KXAPIAction& myPackageRow() {
    static const KXAPIAction row{
        .controller = "CloudPackage",
        .action = "my_package",
        .keys = {"system"},
        .replies = {required(
            "data", JSONMapping::withKeys<JSCloudMyInFo>(JSCloudMyInFo::getProperties())
                        .addRename("id", "myPackage_id")
                        .addRelationship("package_list", "package_list", packageMapping(true, Diy::Plain)))},
        .log = "getMyPackageDataWithCompletion"};
    return row;
}
const KXAPIAction& myCategoryRow() {
    static const KXAPIAction row{.controller = "CloudPackage",
                                 .action = "my_package_category",
                                 .keys = {"category_id", "sp_type", "system"},
                                 .replies = {required("data", packageMapping(false, Diy::None))},
                                 .log = "getMyPackageListWithCategoryID"};
    return row;
}
const KXAPIAction& infoStaticRow() {
    static const KXAPIAction row{.controller = "CloudPackage",
                                 .action = "package_info_static",
                                 .keys = {"cloud_package_id", "system"},
                                 .replies = {required("data", packageMapping(true, Diy::None))},
                                 .requiredParameters = {"cloud_package_id"},
                                 .log = "getCloudPackageInfoWithID"};
    return row;
}
// Writes no log lines.
const KXAPIAction& cloudSearchRow() {
    static const KXAPIAction row{.controller = "CloudPackage",
                                 .action = "search_package",
                                 .keys = {"keyword", "system"},
                                 .replies = {{"data.package_list", packageMapping(true, Diy::None)}}};
    return row;
}
// The action's query names "package_id" once empty; the parameter follows it, so the request and the
// signed text name it twice. Writes no log lines.
const KXAPIAction& cloudBuyRow() {
    static const KXAPIAction row{.controller = "CloudPackage",
                                 .action = "buy_cloud_package&package_id=",
                                 .keys = {"package_id"},
                                 .replies = {purchaseAsset()},
                                 .changesState = true};
    return row;
}
// Unlike the static category page, no materials are nested here, and each package's DIY
// sub-package carries the renamed id.
const KXAPIAction& categoryDiyRow() {
    static const KXAPIAction row{
        .controller = "CloudPackage",
        .action = "category_page_diy",
        .keys = {"system"},
        .replies = {required("data.column_info", columnMapping(packageMapping(false, Diy::Renamed)))},
        .log = "getCloudPackageDiyInfoWithCompletion"};
    return row;
}
const KXAPIAction& infoDiyRow() {
    static const KXAPIAction row{.controller = "CloudPackage",
                                 .action = "package_info_diy",
                                 .keys = {"cloud_package_id", "system"},
                                 .replies = {required("data", packageMapping(false, Diy::Renamed))},
                                 .log = "getDIYPackageInfoWith"};
    return row;
}
// No reply paths are mapped, so the caller gets the whole response envelope, and "package_id" is
// the only key listed for the request.
const KXAPIAction& downloadsRow() {
    static const KXAPIAction row{.controller = "CloudPackage",
                                 .action = "cloud_package_downloads",
                                 .keys = {"package_id"},
                                 .log = "cloudPackageDownloadsWith"};
    return row;
}

} // namespace

void KXAPIPurchase::applyCoins(const std::shared_ptr<KXAsset>& asset) {
    // Without an asset the count stays, and the profile change is announced all the same.
    QJsonObject assets;
    // The coin count is optional on the asset and is written as decimal text, so an asset with 120
    // coins puts "120" under "coins".
    if (asset && asset->coins)
        assets.insert("coins", QString::number(*asset->coins));
    KXAchievementManager::updateAssets(assets);
}

void KXAPICloudPackage::getCloundPackageDataWithCompletion(
    KXPairCompletion<QList<std::shared_ptr<JSCloudBanner>>, Packages> completion, const QObject* owner) {
    // "version" goes out as the integer 1. Both lists are picked from the same reply and handed to
    // the completion together, and unlike most reads here no withDataLog wraps the adapter.
    KXAPICore::send(cloudFeaturedRow(), {{"system", "ios"}, {"version", 1}},
                    KXAPIAdapt::pair(KXAPIPick::list<JSCloudBanner>("data.banner"),
                                     KXAPIPick::list<JSCloudPackage>("data.featured_list"), completion),
                    owner);
}

void KXAPICloudPackage::getCloundFullDataWithPamars(const QVariantMap& parameters,
                                                    KXResultCompletion<Columns> completion,
                                                    const QObject* owner) {
    // The caller's map is copied so that "system" can be set; a caller-supplied "system" is
    // replaced by "ios".
    QVariantMap p = parameters;
    p.insert("system", "ios");
    KXAPICore::send(categoryStaticRow(), p,
                    withDataLog("getCloundFullDataWithPamars",
                                KXAPIAdapt::result(KXAPIPick::list<JSCloudFullModel>(), completion)),
                    owner);
}

void KXAPICloudPackage::getMyPackageDataWithCompletion(
    KXResultCompletion<QList<std::shared_ptr<JSCloudMyInFo>>> completion, const QObject* owner) {
    KXAPICore::send(myPackageRow(), {{"system", "ios"}},
                    withDataLog("getMyPackageDataWithCompletion",
                                KXAPIAdapt::result(KXAPIPick::list<JSCloudMyInFo>(), completion)),
                    owner);
}

void KXAPICloudPackage::getMyPackageListWithCategoryID(const QVariant& categoryId, const QVariant& spType,
                                                       KXResultCompletion<Packages> completion,
                                                       const QObject* owner) {
    // Both ids are sent in whatever QVariant type the caller gave.
    const QVariantMap p{{"category_id", categoryId}, {"sp_type", spType}, {"system", "ios"}};
    KXAPICore::send(myCategoryRow(), p,
                    withDataLog("getMyPackageListWithCategoryID",
                                KXAPIAdapt::result(KXAPIPick::list<JSCloudPackage>(), completion)),
                    owner);
}

void KXAPICloudPackage::getCloudPackageInfoWithID(
    const QString& packageId, KXResultCompletion<std::shared_ptr<JSCloudPackage>> completion,
    const QObject* owner) {
    // An id whose integer value is below 1 is left out, so the call fails at once without a request.
    const qint64 id = KXNumber::integerValue(QVariant(packageId));
    QVariantMap p{{"system", "ios"}};
    if (id >= 1)
        p.insert("cloud_package_id", QString::number(id));
    KXAPICore::send(infoStaticRow(), p,
                    withDataLog("getCloudPackageInfoWithID",
                                KXAPIAdapt::result(KXAPIPick::model<JSCloudPackage>(), completion)),
                    owner);
}

void KXAPICloudPackage::searchShopPackagesWithKeyword(const QString& keyword,
                                                      KXResultCompletion<Packages> completion,
                                                      const QObject* owner) {
    // No withDataLog wraps this adapter, and the row carries no log name.
    KXAPICore::send(cloudSearchRow(), {{"keyword", keyword}, {"system", "ios"}},
                    KXAPIAdapt::result(KXAPIPick::list<JSCloudPackage>(), completion), owner);
}

void KXAPICloudPackage::purchaseShopPackage(const QString& packageId,
                                            KXSplit<KXResultCompletion<QString>> completion,
                                            const QObject* owner) {
    KXAPICore::send(cloudBuyRow(), {{"package_id", packageId}},
                    withPurchaseCoins([completion](const KXAPIReply& reply) {
                        // An empty completion ends the handler here, so no reply is inspected.
                        if (!completion)
                            return;
                        // On error the message is an empty QString. Otherwise the response's
                        // message text is delivered with no error.
                        if (reply.error)
                            return completion.deliver(reply, QString(), reply.error);
                        completion.deliver(reply, reply.response->messageText(), std::optional<KXError>());
                    }),
                    owner);
}

void KXAPICloudPackage::getCloudPackageDiyInfoWithCompletion(KXResultCompletion<Columns> completion,
                                                             const QObject* owner) {
    KXAPICore::send(categoryDiyRow(), {{"system", "ios"}},
                    withDataLog("getCloudPackageDiyInfoWithCompletion",
                                KXAPIAdapt::result(KXAPIPick::list<JSCloudFullModel>(), completion)),
                    owner);
}

void KXAPICloudPackage::getDIYPackageInfoWith(const QVariant& packageId,
                                              KXResultCompletion<std::shared_ptr<JSCloudPackage>> completion,
                                              const QObject* owner) {
    // packageId is sent in whatever QVariant type it arrives. Unlike getCloudPackageInfoWithID, it
    // is not checked or converted to an integer, and infoDiyRow lists no required parameters.
    KXAPICore::send(infoDiyRow(), {{"cloud_package_id", packageId}, {"system", "ios"}},
                    withDataLog("getDIYPackageInfoWith",
                                KXAPIAdapt::result(KXAPIPick::model<JSCloudPackage>(), completion)),
                    owner);
}

void KXAPICloudPackage::cloudPackageDownloadsWith(const QVariantMap& parameters,
                                                  KXResultCompletion<Envelope> completion,
                                                  const QObject* owner) {
    // The caller's parameters go through unchanged, with no "system" added.
    KXAPICore::send(
        downloadsRow(), parameters,
        withDataLog("cloudPackageDownloadsWith", KXAPIAdapt::result(KXAPIPick::response(), completion)),
        owner);
}
