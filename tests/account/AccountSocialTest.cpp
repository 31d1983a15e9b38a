// Social-platform sign-in, binding and unbinding, and the e-mail address and phone number, through
// the account manager against the test server and its fake platform.
#include "AccountServerFixture.h"

#include "core/SecretStore.h"
#include "net/ImageCache.h"
#include "support/AnalyticsRecorder.h"

#include <QJsonArray>

namespace {

// Fixture for platform sign-in, binding and contact details; its helpers write and read the
// server's accounts rows and read the stored record.
class AccountSocial : public AccountServerTest {
  public:
    // A platform account of an existing user, as if bound on another device.
    void bindOnServer(const QString& platform, const QString& uid, qint64 userId, const QString& token) {
        // Writes the row straight into the server state, without a request from the device, so the
        // platform uid already belongs to that user when the device signs in.
        server->state().insert(
            QStringLiteral("accounts"),
            QJsonObject{{"name", platform}, {"username", uid}, {"user_id", userId}, {"token", token}});
    }
    QList<QJsonObject> accountsOf(qint64 userId) {
        // Every accounts row whose user_id equals the given id, in the server's current state.
        return server->state().find(QStringLiteral("accounts"), [userId](const QJsonObject& row) {
            return row.value("user_id").toInteger() == userId;
        });
    }
    // The stored record's accounts, as the preference store holds them.
    QJsonArray storedAccounts() {
        // An absent record, or one without "accounts", gives an empty array.
        return QJsonObject::fromVariantMap(
                   Preferences::standard().value(KXAccountManager::kRecordKey).toMap())
            .value("accounts")
            .toArray();
    }
    // Signs 1001 in by password and clears the reports, so the calling test counts its own reports
    // from one; a failed assertion ends only this helper.
    void signInAs1001() {
        manager().loginWithUserName("13800000001", "deer-2026");
        ASSERT_TRUE(waitForReports(1));
        ASSERT_TRUE(reports.reports.first().succeeded);
        markSignedIn();
        reports.reports.clear();
    }
};

// A QQ sign-in with an account the server has never seen binds it to the install user, who then
// counts as signed in; the platform's picture and name become the user's avatar and nickname.
TEST_F(AccountSocial, ANewPlatformAccountMakesTheInstallUserAUserWithThePlatformsPictureAndName) {
    installDevice();
    const qint64 guest = currentUserId();
    // The install user must already exist: its id is above zero.
    ASSERT_GT(guest, 0);
    AnalyticsRecorder analytics;
    share->authUser = platformUser("qq", "qq-777", "Lulu", "platform/qq/lulu.png");

    manager().loginWith3rdPartyAccount(KXSNSPlatformName::QQ);
    ASSERT_TRUE(waitForReports(2));
    // Two reports in this order: the bind, then the login.
    EXPECT_EQ(reports.summary(),
              (QStringList{"bind kSNSPlatformName_QQ ok", "login kSNSPlatformName_fisrtLogin ok"}));
    // Signing in with QQ asks the share client for the QZone authorization, once.
    EXPECT_EQ(share->authorizations, QList<SharePlatform>{SharePlatform::QZone});
    EXPECT_TRUE(analytics.names().contains(QStringLiteral("UM_LOGIN_QQ_ACCREDIT")));
    EXPECT_FALSE(manager().willLogin());
    EXPECT_EQ(currentUserId(), guest); // the install user became the registered user
    // One accounts row on the server for the install user, holding the QQ uid.
    ASSERT_EQ(accountsOf(guest).size(), 1);
    EXPECT_EQ(accountsOf(guest).first().value("username").toString(), QStringLiteral("qq-777"));

    // The platform's picture becomes the user's own file; the name becomes the nickname.
    const QString prefix = QStringLiteral("app/users/avatars/avatar_%1_").arg(guest);
    // The upload follows the sign-in, so the test waits until the profile's avatar takes the
    // prefix.
    ASSERT_TRUE(TestSupport::waitUntil(
        [this, &prefix] { return profile()->avatar.value_or(QString()).startsWith(prefix); }));
    const auto uploaded = server->userFile(*profile()->avatar);
    ASSERT_TRUE(uploaded.has_value());
    // The stored picture decodes to 48 by 48 pixels.
    EXPECT_EQ(ImageCache::decode(*uploaded).size(), QSize(48, 48));
    EXPECT_TRUE(uploaded->startsWith("\xFF\xD8")); // JPEG, whatever the platform sent
    // The server's user row points at the same file.
    EXPECT_EQ(serverUser(guest).value("avatar").toString(), *profile()->avatar);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return profile()->nickname == QStringLiteral("Lulu"); }));
    EXPECT_EQ(serverUser(guest).value("nickname").toString(), QStringLiteral("Lulu"));
}

// A WeChat uid already bound to 1002 on the server signs 1002 in without a bind; the install
// user's mode 0 comic and the system unread counter are cleared, and the mode 1 comic stays.
TEST_F(AccountSocial, APlatformAccountOfAnotherUserSignsThatUserIn) {
    installDevice();
    const qint64 guest = currentUserId();
    // A token the server itself issued for this uid, so the sign-in passes the server's token
    // check.
    const QString token = server->issuePlatformToken("wechat", "wx-1002");
    bindOnServer("wechat", "wx-1002", 1002, token);
    // The install user's server copy of a comic goes; a device-only draft stays with its author.
    for (const auto& [mode, title] : QList<QPair<int, QString>>{{0, "server copy"}, {1, "device only"}}) {
        auto comic = KXComic::insertInManagedObjectContext(context);
        comic->setAuthor_idValue(guest);
        comic->setMode(mode);
        comic->setTitle(title);
    }
    // Saved once, after both inserts.
    ASSERT_TRUE(context->save());
    Settings::setUnreadNumberWith(3, QStringLiteral("KeyUnreadSYSTEM"));
    // The platform user carries the server-issued token and the name "Momo".
    ShareUser user;
    user.uid = QStringLiteral("wx-1002");
    user.name = QStringLiteral("Momo");
    user.accessToken = token;
    share->authUser = user;

    manager().loginWith3rdPartyAccount(KXSNSPlatformName::Wechat);
    ASSERT_TRUE(waitForReports(1));
    EXPECT_EQ(reports.summary(), QStringList{"login kSNSPlatformName_Wechat ok"}); // no bind report
    EXPECT_EQ(currentUserId(), 1002);
    EXPECT_FALSE(manager().willLogin());
    EXPECT_EQ(Settings::getUnreadNumberWith(QStringLiteral("KeyUnreadSYSTEM")), 0);
    QStringList titles;
    for (const auto& row : context->fetch(FetchRequest(KXComic::entityName())))
        titles << row->stringValue(QStringLiteral("title"));
    EXPECT_EQ(titles, QStringList{"device only"});
    // The returning user keeps the own picture and name: nothing is uploaded.
    TestSupport::settle(100);
    // No upload grant is requested within 100 ms, and the server's nickname keeps its own value
    // rather than the platform's "Momo".
    EXPECT_TRUE(server->requestsFor("App", "qiniu_grant_token").isEmpty());
    EXPECT_EQ(serverUser(1002).value("nickname").toString(), QStringLiteral("Momo画画"));
}

// Each way a QQ sign-in can fail: the expected reports, the code every report carries, that the
// QZone authorization is cancelled, and that the device stays with the install user.
TEST_F(AccountSocial, FailuresOfTheSocialSignInReportAndCancelTheAuthorization) {
    struct Case {
        const char* name;
        // Sets up the share client and the server for one case; it takes the fixture to reach
        // them.
        std::function<void(AccountSocial&)> arrange;
        QStringList expected;
        int code;
    };
    const QList<Case> cases = {
        {"the platform cannot be reached",
         [](AccountSocial& t) {
             t.share->authError = KXError(ShareClient::kErrorDomain, ShareClient::NotAvailable,
                                          QStringLiteral("QQ is not available on this device."));
         },
         {"login kSNSPlatformName_QQ no"},
         ShareClient::NotAvailable},
        {"the bind is refused",
         [](AccountSocial& t) {
             t.share->authUser = t.platformUser("qq", "qq-1", "Q");
             // The bind is refused with code 900 through a server override.
             t.server->setOverride("User", "bind_account", TestReply::error("error_900", "busy"));
         },
         {"bind kSNSPlatformName_QQ no", "login kSNSPlatformName_QQ no"},
         900},
        {"a token the platform never issued",
         [](AccountSocial& t) {
             // A token the server never issued: the bind is refused with 888.
             ShareUser forged;
             forged.uid = QStringLiteral("qq-1");
             forged.accessToken = QStringLiteral("forged");
             t.share->authUser = forged;
         },
         {"bind kSNSPlatformName_QQ no", "login kSNSPlatformName_QQ no"},
         888},
        {"the sign-in after 371 is refused",
         [](AccountSocial& t) {
             const QString token = t.server->issuePlatformToken("qq", "qq-2");
             t.bindOnServer("qq", "qq-2", 1002, token);
             ShareUser user;
             user.uid = QStringLiteral("qq-2");
             user.accessToken = token;
             t.share->authUser = user;
             t.server->setOverride("User", "thirdparty_login", TestReply::error("error_900", "busy"));
         },
         {"login kSNSPlatformName_QQ no"},
         900},
    };
    installDevice();
    const qint64 guest = currentUserId();
    // Shared state is reset at the start of each case: the share client's answers, its cancelled
    // authorizations and the server overrides.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reports.reports.clear();
        share->authUser.reset();
        share->authError.reset();
        share->cancelledAuthorizations.clear();
        server->clearOverrides();
        // One recorder per case, so the failure event is looked for in this case alone.
        AnalyticsRecorder analytics;
        c.arrange(*this);
        manager().loginWith3rdPartyAccount(KXSNSPlatformName::QQ);
        // Then 30 ms more, so an extra report would show in the summary.
        ASSERT_TRUE(waitForReports(c.expected.size()));
        TestSupport::settle(30);
        EXPECT_EQ(reports.summary(), c.expected);
        for (const auto& r : reports.reports) {
            ASSERT_TRUE(r.error.has_value());
            EXPECT_EQ(r.error->code, c.code);
            EXPECT_FALSE(r.error->localizedDescription.isEmpty()); // something clear to show
        }
        EXPECT_TRUE(share->cancelledAuthorizations.contains(SharePlatform::QZone));
        // The failure event is recorded only when the platform cannot be reached.
        EXPECT_EQ(analytics.names().contains(QStringLiteral("UM_LOGIN_FAILT")),
                  c.code == ShareClient::NotAvailable);
        EXPECT_FALSE(manager().willLogin()); // reset at every end of a sign-in
        EXPECT_EQ(currentUserId(), guest);
    }
}

// With no share client set, every platform's sign-in fails with "<name> is not available on this
// device.", for example "Sina Weibo is not available on this device.", and no bind is sent.
TEST_F(AccountSocial, OnTheDesktopEveryPlatformSaysClearlyThatItCannotBeReached) {
    AppServices::setShareClient(nullptr); // the desktop's own client
    // Each platform name, paired with the name its message shows.
    const QList<QPair<QString, QString>> platforms = {{KXSNSPlatformName::QQ, "QQ"},
                                                      {KXSNSPlatformName::Wechat, "WeChat"},
                                                      {KXSNSPlatformName::Weibo, "Sina Weibo"},
                                                      {KXSNSPlatformName::Google, "Google"}};
    for (const auto& [platformName, shown] : platforms) {
        SCOPED_TRACE(shown.toStdString());
        reports.reports.clear();
        manager().loginWith3rdPartyAccount(platformName);
        ASSERT_TRUE(waitForReports(1));
        const auto& report = reports.reports.first();
        EXPECT_EQ(report.platform, platformName);
        EXPECT_FALSE(report.succeeded);
        EXPECT_EQ(report.error->localizedDescription,
                  shown + QStringLiteral(" is not available on this device."));
        // The same text appears in the error's user info under "description".
        EXPECT_EQ(report.error->userInfo.value("description").toString(), report.error->localizedDescription);
    }
    // No platform got as far as a bind request.
    EXPECT_TRUE(server->requestsFor("User", "bind_account").isEmpty());
}

// Signs in with QQ, binds WeChat, fails to bind another user's Weibo account, unbinds WeChat,
// fails to unbind QQ as the last way in, and fails to unbind a platform that was never bound.
TEST_F(AccountSocial, BindingAndUnbindingKeepOneWayToSignIn) {
    installDevice();
    share->authUser = platformUser("qq", "qq-900", "Nine");
    manager().loginWith3rdPartyAccount(KXSNSPlatformName::QQ);
    // Two reports, as for any first QQ sign-in: the bind and the login.
    ASSERT_TRUE(waitForReports(2));
    markSignedIn();
    const qint64 me = currentUserId();
    reports.reports.clear();

    // A second platform.
    const ShareUser wechat = platformUser("wechat", "wx-900", "Nine W");
    share->authUser = wechat;
    manager().bindSnsAccountWithPlatformName(KXSNSPlatformName::Wechat);
    // Counted from the cleared list: willAuth, auth and bind.
    ASSERT_TRUE(waitForReports(3));
    EXPECT_EQ(reports.summary(),
              (QStringList{"willAuth kSNSPlatformName_Wechat ok", "auth kSNSPlatformName_Wechat ok",
                           "bind kSNSPlatformName_Wechat ok"}));
    const auto bound = manager().getSnsAccountWithPlatformName(KXSNSPlatformName::Wechat);
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(bound->username, QStringLiteral("wx-900"));
    EXPECT_EQ(bound->gender, 1);
    // QQ and WeChat, both on the server.
    EXPECT_EQ(accountsOf(me).size(), 2);
    EXPECT_EQ(SecretStore::value(QStringLiteral("KeyAccountManager/token/wechat")), wechat.accessToken);
    // Two accounts in the stored record, without the WeChat token, which lives in the secret store
    // only.
    EXPECT_EQ(storedAccounts().size(), 2);
    EXPECT_FALSE(QJsonDocument(storedAccounts()).toJson().contains(wechat.accessToken.toUtf8()));
    EXPECT_TRUE(manager().hasBoundSnsAccountWithPlatformName(KXSNSPlatformName::Wechat));

    // A platform account of another user cannot be bound here.
    reports.reports.clear();
    const QString elsewhere = server->issuePlatformToken("weibo", "wb-1002");
    bindOnServer("weibo", "wb-1002", 1002, elsewhere);
    ShareUser other;
    other.uid = QStringLiteral("wb-1002");
    other.accessToken = elsewhere;
    share->authUser = other;
    manager().bindSnsAccountWithPlatformName(KXSNSPlatformName::Weibo);
    // Three reports again from the cleared list; the last one, the bind, is refused with 371
    // because the Weibo account belongs to 1002.
    ASSERT_TRUE(waitForReports(3));
    EXPECT_EQ(reports.reports.last().kind, QStringLiteral("bind"));
    EXPECT_FALSE(reports.reports.last().succeeded);
    EXPECT_EQ(reports.reports.last().error->code, 371);
    EXPECT_EQ(manager().getSnsAccountWithPlatformName(KXSNSPlatformName::Weibo), nullptr);

    // Unbinding: WeChat goes; QQ, the last way in, is refused and stays everywhere.
    reports.reports.clear();
    manager().unbindSnsAccountWithPlatformName(KXSNSPlatformName::Wechat);
    // Each unbind waits for its own report before the next one starts.
    ASSERT_TRUE(waitForReports(1));
    manager().unbindSnsAccountWithPlatformName(KXSNSPlatformName::QQ);
    ASSERT_TRUE(waitForReports(2));
    EXPECT_EQ(reports.summary(),
              (QStringList{"unbind kSNSPlatformName_Wechat ok", "unbind kSNSPlatformName_QQ no"}));
    EXPECT_EQ(reports.reports.last().error->localizedDescription,
              QStringLiteral("Keep at least one way to sign in"));
    EXPECT_EQ(manager().getSnsAccountWithPlatformName(KXSNSPlatformName::Wechat), nullptr);
    EXPECT_NE(manager().getSnsAccountWithPlatformName(KXSNSPlatformName::QQ), nullptr);
    // WeChat's token leaves the secret store, and its authorization is cancelled with the share
    // client.
    EXPECT_FALSE(SecretStore::contains(QStringLiteral("KeyAccountManager/token/wechat")));
    EXPECT_TRUE(share->cancelledAuthorizations.contains(SharePlatform::WechatSession));
    ASSERT_EQ(accountsOf(me).size(), 1);
    EXPECT_EQ(accountsOf(me).first().value("name").toString(), QStringLiteral("qq"));
    EXPECT_EQ(storedAccounts().size(), 1);

    // A platform that is not bound is not sent.
    reports.reports.clear();
    // Requests so far, so a request for Twitter would show up as a difference.
    const auto before = server->requestsFor("User", "unbind_account").size();
    manager().unbindSnsAccountWithPlatformName(KXSNSPlatformName::Twitter);
    ASSERT_TRUE(waitForReports(1));
    EXPECT_FALSE(reports.reports.first().succeeded);
    EXPECT_EQ(server->requestsFor("User", "unbind_account").size(), before);
}

// With an install token the server never issued, a bind sent straight through the API is refused
// with 888, and the server adds no accounts row.
TEST_F(AccountSocial, TheServerRefusesABindFromAnUnknownInstall) {
    const QString token = server->issuePlatformToken("qq", "qq-5");
    Settings::setInstallToken(QStringLiteral("never-issued"));
    std::optional<KXError> refusal;
    bool done = false;
    // The platform token is one the server issued, so the install token is the only thing wrong
    // with the request.
    KXAPI::bindAccountWithParameter(
        {{"name", "qq"}, {"username", "qq-5"}, {"session_token", token}, {"user_token", "::"}},
        [&](bool bound, std::optional<KXError> error) {
            EXPECT_FALSE(bound);
            refusal = error;
            done = true;
        });
    ASSERT_TRUE(TestSupport::waitUntil([&done] { return done; }));
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->code, 888);
    EXPECT_TRUE(
        server->state()
            .find("accounts", [](const QJsonObject& r) { return r.value("username").toString() == "qq-5"; })
            .isEmpty());
}

TEST_F(AccountSocial, EmailAndPhoneChangeOnlyOnAnOkReply) {
    signInAs1001();

    // A valid address gives one report, willAuth ok; the invalid one gives auth no, and the server
    // keeps the first address.
    manager().bindEmail("deer@example.com");
    ASSERT_TRUE(waitForReports(1));
    manager().bindEmail("not an address");
    ASSERT_TRUE(waitForReports(2));
    EXPECT_EQ(reports.summary(),
              (QStringList{"willAuth kSNSPlatformName_Email ok", "auth kSNSPlatformName_Email no"}));
    EXPECT_EQ(serverUser(1001).value("email").toString(), QStringLiteral("deer@example.com"));
    EXPECT_EQ(manager().getSnsAccountWithPlatformName(KXSNSPlatformName::Email)->username,
              QStringLiteral("deer@example.com"));

    reports.reports.clear();
    manager().unbindEmail();
    ASSERT_TRUE(waitForReports(1));
    EXPECT_EQ(reports.summary(), QStringList{"unbind kSNSPlatformName_Email ok"});
    EXPECT_EQ(manager().getSnsAccountWithPlatformName(KXSNSPlatformName::Email), nullptr);

    // A number: the code goes to it, a wrong code stores nothing, the right one stores the number
    // the code was sent to (not the one the screen passes along).
    reports.reports.clear();
    manager().bindPhoneNumber("13900000456");
    ASSERT_TRUE(waitForReports(1));
    EXPECT_EQ(reports.summary(), QStringList{"willAuth kSNSPlatformName_Phone ok"});
    // The server keeps the code sent for verifying 1001's number under "verify_mobile:1001".
    const QString code = server->state().value("verify_mobile:1001").toObject().value("code").toString();
    ASSERT_EQ(code.size(), 6);
    // Until it is verified, the number is held as an unverified phone account and is absent from
    // the stored record.
    EXPECT_EQ(manager().getSnsAccountWithPlatformName(KXSNSPlatformName::UnverifiedPhone)->username,
              QStringLiteral("13900000456"));
    const QString storedBefore = QJsonDocument(storedAccounts()).toJson();
    EXPECT_FALSE(storedBefore.contains("13900000456"));

    // A wrong code that can never equal the real one: "222222" when the code happens to be
    // "111111", and "111111" otherwise.
    manager().verifyPhoneNumber("13900000456", code == "111111" ? "222222" : "111111");
    ASSERT_TRUE(waitForReports(2));
    EXPECT_FALSE(reports.reports.last().succeeded);
    // The record is unchanged byte for byte, and the phone account still holds 1001's number.
    EXPECT_EQ(QString(QJsonDocument(storedAccounts()).toJson()), storedBefore);
    EXPECT_EQ(manager().getSnsAccountWithPlatformName(KXSNSPlatformName::Phone)->username,
              QStringLiteral("13800000001"));

    manager().verifyPhoneNumber("13911111111", code);
    ASSERT_TRUE(waitForReports(3));
    EXPECT_EQ(reports.summary().last(), QStringLiteral("bind kSNSPlatformName_Phone ok"));
    EXPECT_EQ(manager().getSnsAccountWithPlatformName(KXSNSPlatformName::Phone)->username,
              QStringLiteral("13900000456"));
    // The unverified account goes once the number is verified.
    EXPECT_EQ(manager().getSnsAccountWithPlatformName(KXSNSPlatformName::UnverifiedPhone), nullptr);
    EXPECT_TRUE(QJsonDocument(storedAccounts()).toJson().contains("13900000456"));
    EXPECT_EQ(serverUser(1001).value("mobile").toString(), QStringLiteral("13900000456"));

    // Without a number waiting for its code nothing is sent.
    const auto verifications = server->requestsFor("User", "verify_mobile").size();
    manager().verifyPhoneNumber("13900000456", code);
    ASSERT_TRUE(waitForReports(4));
    // Refused on the device with its own domain, code and description.
    EXPECT_EQ(reports.reports.last().error->domain, QStringLiteral("Unverified Phone"));
    EXPECT_EQ(reports.reports.last().error->code, 123456);
    EXPECT_EQ(reports.reports.last().error->userInfo.value("description").toString(),
              QStringLiteral("INVALID_PHONE_NUMBER"));
    EXPECT_EQ(server->requestsFor("User", "verify_mobile").size(), verifications);

    // A refused removal removes nothing.
    reports.reports.clear();
    // The removal is refused with code 888 through an override.
    server->setOverride("User", "unlink_mobile", TestReply::error("error_888", "稍后再试"));
    manager().unbindPhone();
    ASSERT_TRUE(waitForReports(1));
    EXPECT_EQ(reports.summary(), QStringList{"unbind kSNSPlatformName_Phone no"});
    EXPECT_NE(manager().getSnsAccountWithPlatformName(KXSNSPlatformName::Phone), nullptr);
    EXPECT_TRUE(QJsonDocument(storedAccounts()).toJson().contains("13900000456"));
    // With the override removed, the same removal now succeeds.
    server->clearOverrides();
    manager().unbindPhone();
    ASSERT_TRUE(waitForReports(2));
    EXPECT_EQ(reports.summary().last(), QStringLiteral("unbind kSNSPlatformName_Phone ok"));
    EXPECT_EQ(manager().getSnsAccountWithPlatformName(KXSNSPlatformName::Phone), nullptr);
}

} // namespace
