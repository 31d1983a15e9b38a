#pragma once
// The one rule for passwords and the one for phone numbers, wherever a password or a number is
// chosen or sent (registration, reset, sign-in, binding a phone). Screens check with the same
// functions before they call the account manager, which checks again.
#include "core/KXError.h"

#include <QString>
#include <optional>

namespace KXAccountRules {

inline const QString kErrorDomain = QStringLiteral("KXAccountRules");
enum ErrorCode { InvalidPassword = 1, InvalidPhoneNumber = 2, MissingValue = 3 };

inline constexpr int kPasswordMinLength = 6;
inline constexpr int kPasswordMaxLength = 15;

// 6 to 15 characters (a character outside the basic plane counts once), no control characters.
bool isValidPassword(const QString& password);
// An optional leading "+" and 5 to 15 digits, nothing else (no blanks: screens trim first).
bool isValidPhoneNumber(const QString& number);

// The user's error for a broken rule; none when the value keeps it.
std::optional<KXError> checkPassword(const QString& password);
std::optional<KXError> checkPhoneNumber(const QString& number);

} // namespace KXAccountRules
