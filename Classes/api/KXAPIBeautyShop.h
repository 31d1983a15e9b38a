#pragma once
// The beauty shop: clothes packages for beauty characters, by category or recommended, a
// package's parts for the preview, and buying a package with coins.
#include "api/KXAPIAction.h"

#include <QList>
#include <QString>
#include <memory>

class JSSPDIYPackage;

class KXAPIBeautyShop {
  public:
    using Packages = QList<std::shared_ptr<JSSPDIYPackage>>;

    // The list actions refresh the user's coins and gems from any reply first.
    static void getBeautyShopMessageWithCategoryID(int categoryId, int sex, int page, int pageSize,
                                                   KXResultCompletion<Packages> completion,
                                                   const QObject* owner = nullptr);
    // Page and page size both go out as 0 when either is below 1.
    static void getBeautyShopRecommendMessageWithPage(int page, int sex, int pageSize,
                                                      KXResultCompletion<Packages> completion,
                                                      const QObject* owner = nullptr);
    static void
    getBeautyShopActionPackageWithPackage_id(int packageId,
                                             KXResultCompletion<std::shared_ptr<JSSPDIYPackage>> completion,
                                             const QObject* owner = nullptr);
    // Sets the user's coins from any reply's asset, then succeeds only on status "ok" with the
    // server's message text and the reply's "data"."status" text; too few coins is code 340. A
    // purchase changes the server's state: the completion is split (KXSplit).
    static void getBeautyShopBuyPackageWithPackage_id(int packageId,
                                                      KXSplit<KXPairCompletion<QString, QString>> completion,
                                                      const QObject* owner = nullptr);
};
