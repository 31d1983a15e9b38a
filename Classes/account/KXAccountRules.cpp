/*
 * Checks a password and a phone number against the account rules and turns a broken rule into a
 * user-facing KXError in the rules' domain; the check functions call the predicates, so each rule
 * lives in one place.
 */
#include "account/KXAccountRules.h"

#include "core/Localization.h"

namespace KXAccountRules {

bool isValidPassword(const QString& password) {
    // Counted in code points: five letters plus one character outside the basic plane (two QChars)
    // make 6 and pass.
    const QList<uint> characters = password.toUcs4();
    if (characters.size() < kPasswordMinLength || characters.size() > kPasswordMaxLength)
        return false;
    for (uint c : characters)
        if (c < 0x20 || c == 0x7f)
            return false;
    return true;
}

bool isValidPhoneNumber(const QString& number) {
    QStringView digits(number);
    if (digits.startsWith(QLatin1Char('+')))
        digits = digits.mid(1);
    if (digits.size() < 5 || digits.size() > 15)
        return false;
    // Only ASCII digits pass, and only one leading "+" is dropped, so "++12345" fails here.
    for (QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

std::optional<KXError> checkPassword(const QString& password) {
    if (isValidPassword(password))
        return std::nullopt;
    return KXError(kErrorDomain, InvalidPassword,
                   KXLocalizedString("The password must have 6 to 15 characters."));
}

std::optional<KXError> checkPhoneNumber(const QString& number) {
    if (isValidPhoneNumber(number))
        return std::nullopt;
    return KXError(kErrorDomain, InvalidPhoneNumber, KXLocalizedString("This is not a valid phone number."));
}

} // namespace KXAccountRules
