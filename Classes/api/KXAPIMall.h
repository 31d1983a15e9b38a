/*
 * Declares the coin mall's request calls as static functions of one class that holds no data. Each
 * call takes the request parameters, a completion that receives either the decoded models or an
 * error, and an optional owner that defaults to null. The home list, the address calls and the
 * city table also take a key list sent along with the parameters; the item, order and exchange
 * calls take none. Only the exchange wraps its completion in KXSplit.
 */
#pragma once
// The coin mall: home lists, items, exchanges (orders), exchange records, delivery addresses and
// the city table of the address form.
#include "api/KXAPIAction.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>

// Forward declarations are enough because this header names these models only inside
// std::shared_ptr; a caller that reads the results includes their headers.
class JSAddress;
class JSCity;
class JSMItem;
class JSOrder;
class JSOrderBackInfo;

// Every member is static, so calls are made on the class itself, for example
// KXAPIMall::getCityInfoWithParameter(...).
class KXAPIMall {
  public:
    using Envelope = std::shared_ptr<JSResponse>;
    using Items = QList<std::shared_ptr<JSMItem>>;

    // The lists under "data.limit_list", "data.recom_list" and "data.latest_list" (empty when the
    // reply has none), then the reply's data as sent.
    static void getMallHomeListWithParameter(const QVariantMap& parameters, const QStringList& keys,
                                             KXPairCompletion<QMap<QString, Items>, QJsonObject> completion,
                                             const QObject* owner = nullptr);
    // Yields one item model rather than a list, unlike the relative and classify calls below.
    static void getMallDetailItemWithParameter(const QVariantMap& parameters,
                                               KXResultCompletion<std::shared_ptr<JSMItem>> completion,
                                               const QObject* owner = nullptr);
    static void getMallRelativeItemsWithParameter(const QVariantMap& parameters,
                                                  KXResultCompletion<Items> completion,
                                                  const QObject* owner = nullptr);
    static void getMallClassifyItemsWithParameter(const QVariantMap& parameters,
                                                  KXResultCompletion<Items> completion,
                                                  const QObject* owner = nullptr);
    // Exchange records arrive as order models, the same type getDetailOrderInfoParameter yields
    // for a single order.
    static void
    getMallExchangeRecordWithParameter(const QVariantMap& parameters,
                                       KXResultCompletion<QList<std::shared_ptr<JSOrder>>> completion,
                                       const QObject* owner = nullptr);
    // An exchange succeeds only on status "ok"; too few coins is the error with code 340. An order
    // changes the server's state: the completion is split (KXSplit) and the request outlives the owner.
    static void
    getMallExchangeBackInfoParameter(const QVariantMap& parameters,
                                     KXSplit<KXResultCompletion<std::shared_ptr<JSOrderBackInfo>>> completion,
                                     const QObject* owner = nullptr);
    static void getDetailOrderInfoParameter(const QVariantMap& parameters,
                                            KXResultCompletion<std::shared_ptr<JSOrder>> completion,
                                            const QObject* owner = nullptr);
    // Unlike the address writes below, the list decodes into address models.
    static void getAddressListWithParameter(const QVariantMap& parameters, const QStringList& keys,
                                            KXResultCompletion<QList<std::shared_ptr<JSAddress>>> completion,
                                            const QObject* owner = nullptr);
    // The three address writes hand back the whole response envelope rather than a model, so the
    // caller reads the outcome from JSResponse itself.
    static void saveAddressWithParameter(const QVariantMap& parameters, const QStringList& keys,
                                         KXResultCompletion<Envelope> completion,
                                         const QObject* owner = nullptr);
    static void editAddressWithParameter(const QVariantMap& parameters, const QStringList& keys,
                                         KXResultCompletion<Envelope> completion,
                                         const QObject* owner = nullptr);
    static void deleteAddressWithParameter(const QVariantMap& parameters, const QStringList& keys,
                                           KXResultCompletion<Envelope> completion,
                                           const QObject* owner = nullptr);
    static void getCityInfoWithParameter(const QVariantMap& parameters, const QStringList& keys,
                                         KXResultCompletion<QList<std::shared_ptr<JSCity>>> completion,
                                         const QObject* owner = nullptr);
};
