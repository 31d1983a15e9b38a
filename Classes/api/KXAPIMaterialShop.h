#pragma once
// The item shop, where material packages are sold as items: lists, buying, searches, featured
// items, categories, item detail and the user's purchases.
#include "api/KXAPIAction.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>

class JSPackage;
class JSShopClassify;
class JSShopItem;

class KXAPIMaterialShop {
  public:
    using Envelope = std::shared_ptr<JSResponse>;
    using Items = QList<std::shared_ptr<JSShopItem>>;

    static void shopListWithParameter(const QVariantMap& parameters, const QStringList& keys,
                                      KXResultCompletion<Items> completion, const QObject* owner = nullptr);
    // Applies the assets of the reply (also of a failure reply) before the status is judged. A
    // purchase changes the server's state: the completion is split (KXSplit).
    static void buyShopItemWithParameter(const QVariantMap& parameters, const QStringList& keys,
                                         KXSplit<KXResultCompletion<Envelope>> completion,
                                         const QObject* owner = nullptr);
    static void searchShopItemWithParameter(const QVariantMap& parameters, const QStringList& keys,
                                            bool inMyPackages, KXResultCompletion<Items> completion,
                                            const QObject* owner = nullptr);
    // Sends no parameters, whatever it is given.
    static void getShopRecommendFeature(const QVariantMap& parameters, const QStringList& keys,
                                        KXResultCompletion<Items> completion, const QObject* owner = nullptr);
    static void
    getShopClassifyList(const QVariantMap& parameters, const QStringList& keys,
                        KXPairCompletion<QList<std::shared_ptr<JSShopClassify>>, QList<Items>> completion,
                        const QObject* owner = nullptr);
    static void getShopClassifyMoreItem(const QVariantMap& parameters, const QStringList& keys,
                                        KXResultCompletion<Items> completion, const QObject* owner = nullptr);
    // The item is null unless "data.iteminfo" holds exactly one; the package may be null.
    static void
    getItemPackageInfo(const QVariantMap& parameters, const QStringList& keys,
                       KXPairCompletion<std::shared_ptr<JSShopItem>, std::shared_ptr<JSPackage>> completion,
                       const QObject* owner = nullptr);
    static void getPurchaseListWithParameter(const QVariantMap& parameters, const QStringList& keys,
                                             KXResultCompletion<Items> completion,
                                             const QObject* owner = nullptr);
    static void getNewPurchaseListWithParameter(const QVariantMap& parameters, const QStringList& keys,
                                                KXResultCompletion<Items> completion,
                                                const QObject* owner = nullptr);
    // The caller's whole query; the parameters are signed in the order the dictionary lists them.
    static void downloadOrDelete(const QString& query, const QVariantMap& parameters,
                                 KXResultCompletion<Envelope> completion, const QObject* owner = nullptr);

    // The two lists of a category index reply's data (see getShopClassifyList).
    static std::pair<QList<std::shared_ptr<JSShopClassify>>, QList<Items>>
    classifyLists(const QJsonValue& data);
};
