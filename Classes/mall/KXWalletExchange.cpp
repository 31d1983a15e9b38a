/*
 * Exchanges gems for coins on the server and brings the local account balances up to date.
 * exchange sends one request and splits its answer in two: one handler takes the new balances, and
 * the other only passes the error on to done. The balances come straight from the reply's assets
 * object, or from a second account request when that object lacks them. Both paths store them
 * through takeBalances, which updates the account manager and then saves it.
 */
#include "mall/KXWalletExchange.h"

#include "account/KXAccountManager.h"
#include "api/KXAPI.h"
#include "store/JSMyAccountEg.h"

#include <QJsonObject>

namespace {

void takeBalances(const QJsonObject& assets) {
    KXAccountManager& manager = KXAccountManager::sharedManager();
    manager.updateAssets(assets);
    manager.save();
}

// The reply carried no balances: ask for them.
void fetchBalances(qint64 userId) {
    KXAPI::getUserAccount(
        [](std::shared_ptr<JSMyAccountEg> balance, QList<std::shared_ptr<JSMyAccountEg>>,
           std::optional<KXError> error) {
            // Any error, a missing reply or a missing coin or gem count leaves the stored balances
            // as they were, with no retry.
            if (error || !balance || !balance->coin_num || !balance->gem_num)
                return;
            takeBalances(
                {{QStringLiteral("coins"), *balance->coin_num}, {QStringLiteral("gems"), *balance->gem_num}});
        },
        {{QStringLiteral("user_id"), userId}});
}

} // namespace

namespace KXWalletExchange {

bool canAfford(qint64 gems, qint64 gemNum) {
    return qint32(gems) >= qint32(gemNum);
}

void exchange(qint64 userId, qint64 gemNum, std::function<void(std::optional<KXError> error)> done,
              const QObject* owner) {
    const auto model = [userId](QJsonValue, QJsonValue assets, std::optional<KXError> error) {
        if (error)
            return;
        const QJsonObject balances = assets.toObject();
        // Both keys must be present; a reply carrying only one of them falls back to the account
        // request.
        if (balances.contains(QStringLiteral("coins")) && balances.contains(QStringLiteral("gems")))
            takeBalances(balances);
        else
            fetchBalances(userId);
    };
    const auto screen = [done](QJsonValue, QJsonValue, std::optional<KXError> error) {
        if (done)
            done(error);
    };
    KXAPI::getAccountExchangeInfo(KXSplit<KXPairCompletion<QJsonValue, QJsonValue>>(model, screen),
                                  {{QStringLiteral("user_id"), userId}, {QStringLiteral("gem_num"), gemNum}},
                                  owner);
}

} // namespace KXWalletExchange
