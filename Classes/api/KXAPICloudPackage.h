#pragma once
// The cloud package shop: front page, category columns, the user's own packages, package detail,
// search, buying with coins and counting a finished download.
#include "api/KXAPIAction.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <memory>

class JSCloudBanner;
class JSCloudFullModel;
class JSCloudMyInFo;
class JSCloudPackage;
class KXAsset;

// Shared by the purchase actions.
namespace KXAPIPurchase {
// Sets the signed-in user's coins from a purchase reply's asset (unchanged without one) and
// announces the profile change.
void applyCoins(const std::shared_ptr<KXAsset>& asset);
} // namespace KXAPIPurchase

class KXAPICloudPackage {
  public:
    using Envelope = std::shared_ptr<JSResponse>;
    using Packages = QList<std::shared_ptr<JSCloudPackage>>;
    using Columns = QList<std::shared_ptr<JSCloudFullModel>>;

    static void getCloundPackageDataWithCompletion(
        KXPairCompletion<QList<std::shared_ptr<JSCloudBanner>>, Packages> completion,
        const QObject* owner = nullptr);
    static void getCloundFullDataWithPamars(const QVariantMap& parameters,
                                            KXResultCompletion<Columns> completion,
                                            const QObject* owner = nullptr);
    static void
    getMyPackageDataWithCompletion(KXResultCompletion<QList<std::shared_ptr<JSCloudMyInFo>>> completion,
                                   const QObject* owner = nullptr);
    static void getMyPackageListWithCategoryID(const QVariant& categoryId, const QVariant& spType,
                                               KXResultCompletion<Packages> completion,
                                               const QObject* owner = nullptr);
    // An id that is no number of at least 1 fails at once; nothing is sent.
    static void getCloudPackageInfoWithID(const QString& packageId,
                                          KXResultCompletion<std::shared_ptr<JSCloudPackage>> completion,
                                          const QObject* owner = nullptr);
    static void searchShopPackagesWithKeyword(const QString& keyword, KXResultCompletion<Packages> completion,
                                              const QObject* owner = nullptr);
    // Sets the user's coins from the reply's asset (any reply), then succeeds only on status "ok"
    // with the server's message text; too few coins is the error with code 340. A purchase changes
    // the server's state: the completion is split (KXSplit) and the request outlives the owner.
    static void purchaseShopPackage(const QString& packageId, KXSplit<KXResultCompletion<QString>> completion,
                                    const QObject* owner = nullptr);
    static void getCloudPackageDiyInfoWithCompletion(KXResultCompletion<Columns> completion,
                                                     const QObject* owner = nullptr);
    static void getDIYPackageInfoWith(const QVariant& packageId,
                                      KXResultCompletion<std::shared_ptr<JSCloudPackage>> completion,
                                      const QObject* owner = nullptr);
    static void cloudPackageDownloadsWith(const QVariantMap& parameters,
                                          KXResultCompletion<Envelope> completion,
                                          const QObject* owner = nullptr);
};
