/*
 * Table-driven tests of the password and phone number rules. Each case runs through both the
 * boolean check and the error-returning check. The two must agree: an error appears exactly when
 * the value is invalid, and it carries the rules' error domain and a specific code.
 */
#include "account/KXAccountRules.h"

#include <gtest/gtest.h>

namespace {

// Length is counted in code points between 6 and 15 inclusive. "fifteen-chars-x" has 15 and
// passes, while "sixteen-chars-xx" has 16 and fails.
TEST(KXAccountRules, PasswordsHaveSixToFifteenCharacters) {
    struct Case {
        QString password;
        bool valid;
    };
    // Five emoji are 10 UTF-16 units, which a count of units would accept. Their rejection shows
    // the count is 5 code points.
    const QList<Case> cases = {
        {"", false},
        {"abcde", false},
        {"abcdef", true},
        {"fifteen-chars-x", true},
        {"sixteen-chars-xx", false},
        {QString::fromUtf8("密码密码密码"), true},
        // Characters outside the basic plane count once: six of them are six characters.
        {QString::fromUtf8("😀😀😀😀😀😀"), true},
        {QString::fromUtf8("😀😀😀😀😀"), false},
        {"abc\ndef", false}, // no control characters
        {"      ", true},    // blanks are characters; screens trim before they ask
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password.toStdString());
        EXPECT_EQ(KXAccountRules::isValidPassword(c.password), c.valid);
        const auto error = KXAccountRules::checkPassword(c.password);
        EXPECT_EQ(error.has_value(), !c.valid);
        if (error) {
            EXPECT_EQ(error->domain, KXAccountRules::kErrorDomain);
            EXPECT_EQ(error->code, KXAccountRules::InvalidPassword);
            EXPECT_FALSE(error->localizedDescription.isEmpty());
        }
    }
}

// An optional single leading "+" is allowed, followed by 5 to 15 ASCII digits. "+8613800000001"
// has 13 digits and passes, while 16 digits fail. Spaces, letters, a second "+" and full-width
// digits are rejected.
TEST(KXAccountRules, PhoneNumbersAreFiveToFifteenDigits) {
    struct Case {
        QString number;
        bool valid;
    };
    const QList<Case> cases = {
        {"13800000001", true},
        {"+8613800000001", true},
        {"12345", true},
        {"1234", false},
        {"", false},
        {"+", false},
        {"138 0000 0001", false},
        {"1380000000a", false},
        {"1234567890123456", false},
        {"++123456", false},
        {QString::fromUtf8("１３８００００００"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number.toStdString());
        EXPECT_EQ(KXAccountRules::isValidPhoneNumber(c.number), c.valid);
        const auto error = KXAccountRules::checkPhoneNumber(c.number);
        EXPECT_EQ(error.has_value(), !c.valid);
        // Only the code is checked here; the domain is covered by the password test.
        if (error)
            EXPECT_EQ(error->code, KXAccountRules::InvalidPhoneNumber);
    }
}

} // namespace
