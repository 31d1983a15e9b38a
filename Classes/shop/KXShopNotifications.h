#pragma once
// Names of the notifications the shop screens post (declared once, by the poster).
#include <QString>

namespace KXShopNotification {

// A clothes package was bought on its detail page; the shop's front page, category, my-packages and
// clothes tabs load again. No object.
inline const QString UpdateMyPackage = QStringLiteral("updateMyPackage");
// The same purchase, for whoever lists bought items. No object.
inline const QString ItemPurchase = QStringLiteral("ItemPurchaseNotification");
// The beauty shop's preview bar bought a package; the beauty shop reloads its current tab. No object.
inline const QString BuyPackageAfterReloadData = QStringLiteral("buyPackageAfterReloadData");

} // namespace KXShopNotification
