#pragma once
// Names of the notifications the mall's address screens post (in the app's own spelling).
#include <QString>

namespace KXMallOrderNotification {

// The address list hands the chosen address to the order form. Object: a KXAddressViewModel.
inline const QString SelectAddress = QStringLiteral("SelectAddressNotification");
// The address editor saved a new address / changed one (no object): the list reloads when it shows again.
inline const QString SaveAddress = QStringLiteral("SaveAddressNotification");
inline const QString EditAddress = QStringLiteral("EditAddressNotification");

} // namespace KXMallOrderNotification
