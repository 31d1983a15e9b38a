#pragma once
// Turning diamonds into coins, without widgets. The local check compares the profile's gems with a
// tier's gem_num as 32-bit integers; the exchange sends User/exg_coin (user_id, gem_num) and, once the
// server accepted it, takes the balances from the server: the reply's "assets", else a fresh
// User/my_account. The account manager takes them (one "UserProfileChangedNotificaiton") and stores
// the login record. That part runs even when the asking page has gone; `done` runs only while the
// owner lives, once the exchange was answered.
//
//   if (KXWalletExchange::canAfford(profile->gems.value_or(0), tier->gem_num.value_or(0)))
//       KXWalletExchange::exchange(userId, tier->gem_num.value_or(0), [](auto error) {...}, page);
#include "core/KXError.h"

#include <QObject>
#include <functional>
#include <optional>

namespace KXWalletExchange {

bool canAfford(qint64 gems, qint64 gemNum);
void exchange(qint64 userId, qint64 gemNum, std::function<void(std::optional<KXError> error)> done,
              const QObject* owner);

} // namespace KXWalletExchange
