#pragma once
// Internal to the action files: the small pieces their rows and special cases share.
#include "api/KXAPIAction.h"
#include "api/KXAPICloudPackage.h"
#include "core/KXLog.h"
#include "foundation/KXNumber.h"
#include "store/JSComic.h"
#include "store/KXAsset.h"

namespace KXAPIRows {

// A descriptor whose payload an "ok" reply must hold.
inline KXReplyDescriptor required(const QString& keyPath, const JSONMapping& mapping) {
    return KXReplyDescriptor{keyPath, mapping, KXMethod::Any, true};
}

// The comic model with every property under the server's own keys.
inline JSONMapping comicMapping() {
    return JSONMapping::withKeys<JSComic>(JSComic::getProperties());
}

// The parameters with "version" = 1, for actions whose callers do not add it.
inline QVariantMap withVersion(QVariantMap parameters) {
    parameters.insert("version", 1);
    return parameters;
}

// The integer value (foundation/KXNumber.h) at a key path of the reply; 0 when missing.
inline qint64 integerAt(const KXAPIReply& reply, const QString& keyPath) {
    return KXNumber::integerValue(reply.value(keyPath));
}

// The "data" line the shop and mall actions write on success; the data itself stays out of the log.
inline KXAPIDone withDataLog(const char* method, KXAPIDone done) {
    return [method, done](const KXAPIReply& reply) {
        if (!reply.error)
            KXLog(QStringLiteral("KXAPI %1() data: %@").arg(QLatin1String(method)),
                  QStringLiteral("<redacted>"));
        done(reply);
    };
}

// A purchase reply's new balance: "data.asset" under the shop's asset keys.
inline KXReplyDescriptor purchaseAsset() {
    return KXReplyDescriptor{"data.asset", JSONMapping::withKeys<KXAsset>(KXAsset::getShopProperties())};
}

// A purchase's coins reach the signed-in user (KXAPIPurchase::applyCoins) on any reply, before `done`
// sees it and whether or not anyone still waits for it.
inline KXAPIDone withPurchaseCoins(KXAPIDone done) {
    return [done](const KXAPIReply& reply) {
        if (reply.response)
            KXAPIPurchase::applyCoins(reply.first<KXAsset>(QStringLiteral("data.asset")));
        done(reply);
    };
}

} // namespace KXAPIRows
