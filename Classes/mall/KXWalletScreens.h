#pragma once
// Registers the wallet pages under "KXMyGoldViewController" and "KXMyAccountTableViewController" of
// "Main" and the account page's segue "AccountToTask" to the task page.
namespace KXWalletScreens {

void registerScreens();

} // namespace KXWalletScreens
