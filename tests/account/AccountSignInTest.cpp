// Password sign-in, phone registration with a code, password reset and e-mail registration through
// the account manager, against the test server.
#include "AccountServerFixture.h"

#include "account/KXAccountRules.h"
#include "core/SecretStore.h"

namespace {

// Fixture for the sign-in, registration and reset tests, with helpers that obtain a registration
// code and count login requests.
class AccountSignIn : public AccountServerTest {
  protected:
    // Asks the server for a code as the registration screen does and reads the code it sent.
    QString requestCode(const QString& phone) {
        // Set by the callback, which also checks that no error came back.
        bool done = false;
        KXAPI::RegisterByPhoneGetCheckCode({{"phone_num", phone}},
                                           [&done](auto, std::optional<KXError> error) {
                                               EXPECT_FALSE(error.has_value());
                                               done = true;
                                           });
        // A non-fatal check: on a timeout the test goes on and the value read below may be empty,
        // which then fails the callers' length or sign-in checks.
        EXPECT_TRUE(TestSupport::waitUntil([&done] { return done; }));
        // The server keeps the code it sent under "check_code:" plus the number, for example
        // "check_code:13900000123".
        return server->state().value(QStringLiteral("check_code:") + phone).toString();
    }
    // Login requests the server has received so far; tests compare it before and after a step.
    int loginRequests() const { return int(server->requestsFor("User", "login").size()); }
};

// Registration by phone schedules the sign-in instead of doing it; the test moves the clock to one
// millisecond short of the delay and sees no login, then one millisecond more and sees it.
TEST_F(AccountSignIn, PhoneRegistrationSignsTheNewUserInFourSecondsLater) {
    installDevice();
    const qint64 guest = currentUserId();
    const QString code = requestCode("13900000123");
    // Six characters, as the server issues them.
    ASSERT_EQ(code.size(), 6);

    manager().registerWithPhone("13900000123", "paper-cranes", code, installInformation());
    ASSERT_TRUE(TestSupport::waitUntil([] { return manager().hasPendingRegistrationSignIn(); }));
    EXPECT_TRUE(reports.reports.isEmpty()); // nothing is reported before the sign-in
    EXPECT_EQ(currentUserId(), guest);      // still the install user meanwhile

    // With the delay at 4000 ms, as the test name has it, the clock stands at 3999 ms here; the 50
    // ms settle gives a login sent too early the time to reach the server before it is counted.
    AnimationClock::advance(KXAccountManager::kRegistrationSignInDelayMs - 1);
    TestSupport::settle(50);
    EXPECT_EQ(loginRequests(), 0);
    // The last millisecond reaches the delay exactly, and the sign-in is sent.
    AnimationClock::advance(1);
    ASSERT_TRUE(waitForReports(1));
    EXPECT_EQ(reports.summary(), QStringList{"login - ok"});
    EXPECT_FALSE(manager().hasPendingRegistrationSignIn());
    EXPECT_EQ(profile()->mobile, QStringLiteral("13900000123"));
    EXPECT_NE(currentUserId(), guest);
    const auto phone = manager().getSnsAccountWithPlatformName(KXSNSPlatformName::Phone);
    ASSERT_NE(phone, nullptr); // the server counts a number registered with its code as verified
    EXPECT_EQ(phone->username, QStringLiteral("13900000123"));
    // The code is used up: the same registration again is refused.
    manager().registerWithPhone("13900000123", "paper-cranes", code, installInformation());
    // A refused registration is reported, unlike an accepted one, and schedules nothing.
    ASSERT_TRUE(waitForReports(2));
    EXPECT_FALSE(reports.reports.last().succeeded);
    EXPECT_FALSE(manager().hasPendingRegistrationSignIn());
}

// Two registrations 2000 ms apart: only the later one signs in, and the earlier one's timer does
// not fire later either.
TEST_F(AccountSignIn, OnlyTheLastAcceptedRegistrationSignsIn) {
    installDevice();
    const QString first = requestCode("13900000201");
    const QString second = requestCode("13900000202");
    // A registration counts as accepted by its log line; waiting on the number of those lines
    // tells the two registrations apart.
    const auto accepted = [this](int count) {
        return TestSupport::waitUntil(
            [this, count] { return linesWith("accepted; the sign-in follows").size() == count; });
    };
    manager().registerWithPhone("13900000201", "first-pass", first, installInformation());
    ASSERT_TRUE(accepted(1));
    // In clock time the first was accepted at 0 and the second follows at 2000 ms.
    AnimationClock::advance(2000);
    manager().registerWithPhone("13900000202", "second-pass", second, installInformation());
    ASSERT_TRUE(accepted(2));

    // Clock at 4000 ms: no login, though the first registration's delay has run out.
    AnimationClock::advance(2000); // the first one's time: it waits no more
    TestSupport::settle(50);
    EXPECT_EQ(loginRequests(), 0);
    // At 6000 ms the second one's 4000 ms have passed, and exactly one login, for 13900000202,
    // goes out.
    AnimationClock::advance(2000);
    ASSERT_TRUE(waitForReports(1));
    TestSupport::settle(50);
    EXPECT_EQ(loginRequests(), 1);
    EXPECT_EQ(server->lastRequest("User", "login")->formValue("user"), QStringLiteral("13900000202"));
    EXPECT_EQ(profile()->mobile, QStringLiteral("13900000202"));
    // Another 10000 ms without a second login shows that the first was dropped, not postponed.
    AnimationClock::advance(10000);
    TestSupport::settle(50);
    EXPECT_EQ(loginRequests(), 1);
}

// A missing value means nothing happens, not even a report; present values that break a rule give
// one failed report in the rules' error domain; no case sends a registration.
TEST_F(AccountSignIn, RegistrationNeedsEveryValueAndKeepsTheRules) {
    installDevice();
    struct Case {
        const char* name;
        QString phone, password, code;
        QVariantMap install;
        bool reported; // false: nothing happens at all
    };
    const QList<Case> cases = {
        {"no code", "13900000301", "paper-cranes", "", installInformation(), false},
        {"no install information", "13900000301", "paper-cranes", "123456", {}, false},
        {"no number", "", "paper-cranes", "123456", installInformation(), false},
        {"short password", "13900000301", "abc", "123456", installInformation(), true},
        {"long password", "13900000301", "a-password-too-long", "123456", installInformation(), true},
        {"not a number", "139-0000-0301", "paper-cranes", "123456", installInformation(), true},
    };
    // Reports are cleared per case and counted after a 30 ms settle, so a case that should stay
    // silent is caught even if it reports late.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reports.reports.clear();
        manager().registerWithPhone(c.phone, c.password, c.code, c.install);
        TestSupport::settle(30);
        // Missing code, install information or number: zero reports; a 3- or 19-character password
        // or a number with dashes: one.
        ASSERT_EQ(reports.reports.size(), c.reported ? 1 : 0);
        if (c.reported) {
            EXPECT_FALSE(reports.reports.first().succeeded);
            EXPECT_EQ(reports.reports.first().error->domain, KXAccountRules::kErrorDomain);
        }
    }
    // Both kinds are stopped on the device: the server never saw new_register.
    EXPECT_TRUE(server->requestsFor("User", "new_register").isEmpty());
}

// Each failed sign-in must leave the stored record as installation left it; the successful case
// comes last in the table, so the earlier cases still compare against the install record.
TEST_F(AccountSignIn, PasswordSignInInstallsTheUserOrLeavesEverythingAsItWas) {
    installDevice();
    // Snapshot of the install user's record, compared after each failure.
    const QJsonObject installRecord =
        QJsonObject::fromVariantMap(Preferences::standard().value(KXAccountManager::kRecordKey).toMap());
    QStringList posted;
    // Owner of the observer; it lives as long as the test.
    QObject owner;
    NotificationCenter::defaultCenter().addObserver(&owner, QStringLiteral("ReloadDaily_notification"),
                                                    [&posted](const Notification& n) { posted << n.name; });
    struct Case {
        const char* name;
        QString user, password;
        std::optional<int> code; // none: signed in
        QString text;
        bool reachesServer;
    };
    // Wrong password and unknown user both expect code 888 with the same text, so the reply does
    // not tell them apart; a user of one space counts as missing, and the two rule cases never
    // reach the server.
    const QList<Case> cases = {
        {"wrong password", "13800000001", "not-the-one", 888, QStringLiteral("密码错误"), true},
        {"unknown user", "13800009999", "deer-2026", 888, QStringLiteral("密码错误"), true},
        {"password below the rule", "13800000001", "deer", KXAccountRules::InvalidPassword, {}, false},
        {"no user", " ", "deer-2026", KXAccountRules::MissingValue, {}, false},
        {"right password", "13800000001", "deer-2026", std::nullopt, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reports.reports.clear();
        posted.clear();
        // Login requests before the case, so the difference is 1 for a case that reaches the
        // server and 0 otherwise.
        const int before = loginRequests();
        manager().loginWithUserName(c.user, c.password);
        ASSERT_TRUE(waitForReports(1));
        const auto& report = reports.reports.first();
        EXPECT_EQ(report.kind, QStringLiteral("login"));
        // The password sign-in reports with no platform, which the summary shows as "-" in "login
        // - ok".
        EXPECT_TRUE(report.platform.isEmpty());
        EXPECT_EQ(loginRequests() - before, c.reachesServer ? 1 : 0);
        // Every reply that arrived asks the Daily tab to reload, a refusal too.
        EXPECT_EQ(posted.size(), c.reachesServer ? 1 : 0);
        if (c.code) {
            EXPECT_FALSE(report.succeeded);
            ASSERT_TRUE(report.error.has_value());
            EXPECT_EQ(report.error->code, *c.code);
            // An empty text in the table means the text is not checked.
            if (!c.text.isEmpty())
                EXPECT_EQ(report.error->localizedDescription, c.text);
            EXPECT_EQ(QJsonObject::fromVariantMap(
                          Preferences::standard().value(KXAccountManager::kRecordKey).toMap()),
                      installRecord);
        } else {
            EXPECT_TRUE(report.succeeded);
            EXPECT_FALSE(report.error.has_value());
            EXPECT_EQ(currentUserId(), 1001);
            EXPECT_EQ(profile()->nickname, QStringLiteral("Little Deer"));
            // The accounts of the reply, the verified phone, and the stored record without tokens.
            ASSERT_NE(manager().getSnsAccountWithPlatformName(KXSNSPlatformName::Wechat), nullptr);
            EXPECT_EQ(manager().getSnsAccountWithPlatformName(KXSNSPlatformName::Phone)->username,
                      QStringLiteral("13800000001"));
            EXPECT_EQ(manager().getSnsAccountWithPlatformName(KXSNSPlatformName::Email),
                      nullptr); // "" is none
            // The WeChat token from the reply goes to the secret store and not into the stored
            // record, as checked below.
            EXPECT_EQ(SecretStore::value(QStringLiteral("KeyAccountManager/token/wechat")),
                      QStringLiteral("wx-access-demo"));
            const QVariant stored = Preferences::standard().value(KXAccountManager::kRecordKey);
            EXPECT_FALSE(QJsonDocument(QJsonObject::fromVariantMap(stored.toMap()))
                             .toJson()
                             .contains("wx-access-demo"));
            // App/sync follows the sign-in.
            ASSERT_TRUE(
                TestSupport::waitUntil([this] { return !server->requestsFor("App", "sync").isEmpty(); }));
        }
    }
}

// A local WeChat account added between two sign-ins of 1001 survives the second sign-in instead of
// being replaced by the reply's WeChat account; a sign-in of 1002 then drops it along with its
// token.
TEST_F(AccountSignIn, AnAccountAlreadyInTheMapStaysWhenTheSameUserSignsInAgain) {
    // Wrapped so that a fatal failure inside the call ends the test here.
    ASSERT_NO_FATAL_FAILURE(manager().loginWithUserName("13800000001", "deer-2026"));
    ASSERT_TRUE(waitForReports(1));
    auto mine = std::make_shared<JSUserAccount>();
    mine->name = QStringLiteral("wechat");
    mine->username = QStringLiteral("kept-here");
    manager().addSnsAccount(mine);
    manager().loginWithUserName("13800000001", "deer-2026");
    ASSERT_TRUE(waitForReports(2));
    EXPECT_EQ(manager().getSnsAccountWithPlatformName(KXSNSPlatformName::Wechat)->username,
              QStringLiteral("kept-here"));

    // Another user's sign-in takes none of them along.
    manager().loginWithUserName("13800000002", "momo-cafe");
    ASSERT_TRUE(waitForReports(3));
    EXPECT_EQ(currentUserId(), 1002);
    EXPECT_EQ(manager().getSnsAccountWithPlatformName(KXSNSPlatformName::Wechat), nullptr);
    EXPECT_FALSE(SecretStore::contains(QStringLiteral("KeyAccountManager/token/wechat")));
}

// A reset with a wrong code or a short password is reported as a failed phone login; the right
// code signs the user in with the new password.
TEST_F(AccountSignIn, PasswordResetSignsInWithTheNewPasswordOrReportsThePhone) {
    installDevice();
    const QString code = requestCode("13800000003");
    struct Case {
        const char* name;
        QVariantMap parameters;
        QStringList expected;
    };
    // The number goes as an integer in two cases and as text in one; the short-password case uses
    // the real code, and the right-code case after it still succeeds, so a refused reset does not
    // use the code up.
    const QList<Case> cases = {
        {"wrong code",
         {{"phone_num", 13800000003LL}, {"pwd", "new-akashi"}, {"check_code", "000000"}},
         {"login kSNSPlatformName_Phone no"}},
        {"password below the rule",
         {{"phone_num", "13800000003"}, {"pwd", "ak"}, {"check_code", code}},
         {"login kSNSPlatformName_Phone no"}},
        {"right code",
         {{"phone_num", 13800000003LL}, {"pwd", "new-akashi"}, {"check_code", code}},
         {"login - ok"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reports.reports.clear();
        manager().resetPhonePassWordWith(c.parameters);
        ASSERT_TRUE(waitForReports(1));
        EXPECT_EQ(reports.summary(), c.expected);
    }
    // The last case signed in the owner of 13800000003, user 1003.
    EXPECT_EQ(currentUserId(), 1003);
    EXPECT_EQ(server->lastRequest("User", "login")->formValue("password"), QStringLiteral("new-akashi"));

    reports.reports.clear();
    manager().resetPhonePassWordWith({}); // nothing to do
    // Nothing at all after 30 ms: an empty parameter map is ignored without a report.
    TestSupport::settle(30);
    EXPECT_TRUE(reports.reports.isEmpty());
}

// E-mail registration signs in with the new address as the profile's e-mail and as an E-mail
// account and resets the unread counter; a second registration with the same address fails with
// code 888.
TEST_F(AccountSignIn, EmailRegistrationInstallsTheNewUser) {
    installDevice();
    // Set to 4, so the zero after the sign-in shows that the reset ran.
    Settings::setUnreadNumberWith(4, QStringLiteral("KeyUnreadNumber"));
    manager().registerWithUserName("newcomer@example.com", "draw-2026");
    ASSERT_TRUE(waitForReports(1));
    EXPECT_EQ(reports.summary(), QStringList{"login - ok"});
    EXPECT_EQ(profile()->email, QStringLiteral("newcomer@example.com"));
    EXPECT_EQ(manager().getSnsAccountWithPlatformName(KXSNSPlatformName::Email)->username,
              QStringLiteral("newcomer@example.com"));
    EXPECT_EQ(Settings::getUnreadNumberWith(QStringLiteral("KeyUnreadNumber")), 0); // the clean-up ran
    // 50 ms gives a sync time to arrive before the empty check.
    TestSupport::settle(50);
    EXPECT_TRUE(server->requestsFor("App", "sync").isEmpty()); // the older registration does not sync

    manager().registerWithUserName("newcomer@example.com", "draw-2026");
    ASSERT_TRUE(waitForReports(2));
    EXPECT_FALSE(reports.reports.last().succeeded); // the address is taken
    EXPECT_EQ(reports.reports.last().error->code, 888);
}

} // namespace
