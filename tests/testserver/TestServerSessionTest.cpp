// Install, sign-in sessions, the user a handler sees, overrides and silence.
#include "TestServerHarness.h"

#include "net/HttpClient.h"
#include "net/NetError.h"
#include "support/TestHome.h"

#include <QJsonArray>

using namespace Harness;

namespace {

// Signatures that auth() sends as MAuthorization for the requests below. The wrong-password login
// has its own valid signature, so it gets past the signature check and fails on the password
// (error_303) rather than as a refused signature (error_401).
const QByteArray kLoginAnaSignature = "vTiyRf9O1SuQ0gP0bHWrPXJzGHQ=";
const QByteArray kLoginAnaWrongSignature = "Jc8tRNA0DpS6+h9Y2KHTYETT6z8=";
const QByteArray kWhoamiSignature = "4q1Dp2S7lDalESoxGEfKOC3MQ6U=";
const QByteArray kSyncSignature = "UGUDWgCldvVsAYJMAf8sfWYQn6c=";

// Before each test, writes one seeded user (id 7, "ana", with a plain password) and an App/sync
// fixture into a fresh data directory. It then adds a Probe/whoami handler and starts the server.
class SessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        data.write("_state/users.json",
                   R"([{"id": 7, "username": "ana", "nickname": "Ana", "password": "s3cret-pass"}])");
        data.write("App/sync.json",
                   R"({"keys": ["version"], "reply": {"status": "ok", "message": "synced", "data": {}}})");
        server = std::make_unique<TestServer>(TestServer::Options{data.path(), {}, 0});
        // The server passes the resolved session user in as userId, apart from the parameters.
        // Replying with both "user" and the client's "claimed" value lets a test see which one the
        // handler got.
        server->addHandler("Probe", "whoami", [](const ApiRequest& request, TestServerState&, qint64 userId) {
            // A "user_id" the client sends must not matter.
            return TestReply::ok(QJsonObject{{"user", userId}, {"claimed", request.value("user_id")}});
        });
        // A fatal failure here stops SetUp, and gtest then skips the test body.
        ASSERT_TRUE(server->start());
    }

    RawReply send(const QByteArray& bytes) { return exchange(server->port(), bytes); }
    // Sends a signed GET to Probe/whoami with the given token and, if one is given, a user_id
    // parameter, then reads data.user from the reply. A missing key gives an undefined value,
    // toObject() of that is empty, and toInteger() of it is 0. So a refused or unanswered request
    // also reads as user 0.
    qint64 whoami(const QByteArray& token, const QByteArray& claimed = {}) {
        const QByteArray target =
            "/secure/?m=Api&c=Probe&a=whoami" + (claimed.isEmpty() ? "" : "&user_id=" + claimed);
        return send(get(target, auth(kWhoamiSignature, token)))
            .json()
            .value("data")
            .toObject()
            .value("user")
            .toInteger();
    }

    DataDir data;
    std::unique_ptr<TestServer> server;
};

// The seed's plain "password" field is dropped on load, and only a prefixed, salted hash is kept
// under "password_hash".
TEST_F(SessionTest, SeedPasswordsAreKeptOnlyAsSaltedHashes) {
    const auto ana = server->state().row("users", 7);
    ASSERT_TRUE(ana.has_value());
    EXPECT_FALSE(ana->contains("password"));
    const QString stored = ana->value("password_hash").toString();
    EXPECT_TRUE(stored.startsWith("pbkdf2_sha256$"));
    EXPECT_FALSE(stored.contains("s3cret-pass"));
    // checkPassword recomputes the hash from the stored string. A password that differs by one
    // letter's case fails.
    EXPECT_TRUE(TestServerState::checkPassword("s3cret-pass", stored));
    EXPECT_FALSE(TestServerState::checkPassword("s3cret-pasS", stored));
    // The same password hashes differently each time (a fresh salt).
    EXPECT_NE(TestServerState::hashPassword("s3cret-pass"), TestServerState::hashPassword("s3cret-pass"));
    // A stored string with the prefix but degenerate fields fails, and so does one without the
    // prefix.
    EXPECT_FALSE(TestServerState::checkPassword("x", "pbkdf2_sha256$0$00$00"));
    EXPECT_FALSE(TestServerState::checkPassword("x", "plain"));
}

// An install creates a guest user and a token. Signing in then creates a second token for user 7
// and leaves the install token bound to the guest.
TEST_F(SessionTest, InstallThenSignInBindsTheSessionToTheUser) {
    const RawReply installed =
        send(post("/secure/?m=Api&c=App&a=install", kInstallBody, auth(kInstallSignature)));
    const QJsonObject installData = installed.json().value("data").toObject();
    const QByteArray installToken = installData.value("install_token").toString().toLatin1();
    const qint64 guestId = installData.value("user_id").toInteger();
    ASSERT_FALSE(installToken.isEmpty());
    ASSERT_GT(guestId, 0);
    // The guest gets a user id of its own, distinct from the seeded user 7.
    EXPECT_NE(guestId, 7);
    EXPECT_TRUE(server->state().hasInstall(QString::fromLatin1(installToken)));
    EXPECT_EQ(server->state().device(QString::fromLatin1(installToken)).value("device_model").toString(),
              "Desk");
    // An install token already resolves to its guest user before any sign-in.
    EXPECT_EQ(whoami(installToken), guestId);

    // A wrong password: an error envelope, and the session stays the guest's.
    RawReply login = send(post("/secure/?m=Api&c=User&a=login", "user=ana&password=guess",
                               auth(kLoginAnaWrongSignature, installToken)));
    EXPECT_EQ(login.json().value("status").toString(), "error");
    EXPECT_EQ(login.json().value("message").toObject().value("key").toString(), "error_303");
    EXPECT_EQ(whoami(installToken), guestId);

    login = send(post("/secure/?m=Api&c=User&a=login", "user=ana&password=s3cret-pass",
                      auth(kLoginAnaSignature, installToken)));
    ASSERT_EQ(login.json().value("status").toString(), "ok");
    const QJsonObject loginData = login.json().value("data").toObject();
    // The login reply names its new session token "install_token", like the install reply does.
    const QByteArray sessionToken = loginData.value("install_token").toString().toLatin1();
    EXPECT_EQ(loginData.value("profile").toObject().value("user_id").toInteger(), 7);
    EXPECT_EQ(loginData.value("profile").toObject().value("nickname").toString(), "Ana");
    // The profile leaves out the hash, and the whole body is checked too, so the hash shows up
    // nowhere in the reply.
    EXPECT_FALSE(loginData.value("profile").toObject().contains("password_hash"));
    EXPECT_FALSE(login.body.contains("pbkdf2"));
    ASSERT_FALSE(sessionToken.isEmpty());
    // Sign-in issues a new token rather than rebinding the install token. Both then resolve to
    // different users.
    EXPECT_NE(sessionToken, installToken);

    EXPECT_EQ(whoami(sessionToken), 7);
    EXPECT_EQ(whoami(installToken), guestId);
    // The user comes from the session, never from a "user_id" parameter.
    EXPECT_EQ(whoami(sessionToken, "1"), 7);
    // An unknown token resolves to user 0 even when user_id=7 is claimed. The record below
    // confirms the server itself stored 0 for that call.
    EXPECT_EQ(whoami("unknown-token", "7"), 0);
    // This is the latest Probe/whoami record, which is the unknown-token call above.
    const auto recorded = server->lastRequest("Probe", "whoami");
    ASSERT_TRUE(recorded.has_value());
    EXPECT_EQ(recorded->userId, 0);
}

TEST_F(SessionTest, PhoneRegistrationNeedsTheCheckCodeAndThenSignsIn) {
    const QByteArray phone = "phone_num=13900000009";
    // The registration request is built once with check code 123456 and one fixed signature. The
    // same bytes are resent to see a refusal with no code, an acceptance, then a refusal once the
    // code is used.
    const QByteArray registerBody = phone + "&pwd=long-enough&check_code=123456";
    const auto registerRequest =
        post("/secure/?m=Api&c=User&a=new_register", registerBody, auth("boUqB08cONc2RRC9LjMLm+jkffU="));
    const auto checkPhone =
        post("/secure/?m=Api&c=User&a=check_phone", phone, auth("zyQssLX+JvsIIZzwH6MAFW8jJaE="));
    // check_flag is 0 while the phone is unregistered and 1 after registration.
    EXPECT_EQ(send(checkPhone).json().value("data").toObject().value("check_flag").toInt(), 0);

    // No code was sent yet: refused, nobody registered.
    EXPECT_EQ(send(registerRequest).json().value("status").toString(), "error");
    ASSERT_EQ(send(post("/secure/?m=Api&c=User&a=get_verified", phone, auth("QvVNd9y93u+K3nRjIyiLYBCPpFg=")))
                  .json()
                  .value("status")
                  .toString(),
              "ok");
    // get_verified stores the code it sent in the server state under "check_code:" plus the phone
    // number, which is where the test reads it.
    const QString sent = server->state().value("check_code:13900000009").toString();
    EXPECT_EQ(sent.size(), 6);
    // If the stored code already equals 123456, the signed request would succeed here, so the
    // mismatch step only runs when the codes differ.
    if (sent != "123456") {
        // A code other than the one sent is refused.
        EXPECT_EQ(send(registerRequest).json().value("status").toString(), "error");
    }
    // Overwriting the stored code makes the pre-signed request's code match, with no need to sign
    // a new body.
    server->state().setValue("check_code:13900000009", QString("123456")); // the code the test signs with
    ASSERT_EQ(send(registerRequest).json().value("status").toString(), "ok");
    EXPECT_EQ(send(checkPhone).json().value("data").toObject().value("check_flag").toInt(), 1);
    // The code is used up.
    EXPECT_EQ(send(registerRequest).json().value("status").toString(), "error");

    // The new account signs in with the phone number as user and the password given at
    // registration.
    const RawReply login = send(post("/secure/?m=Api&c=User&a=login", "user=13900000009&password=long-enough",
                                     auth("M0JzOS3TcMsvGHIJQsSaWAE8bIw=")));
    ASSERT_EQ(login.json().value("status").toString(), "ok");
    const QJsonObject profile = login.json().value("data").toObject().value("profile").toObject();
    EXPECT_EQ(profile.value("mobile").toString(), "13900000009");
    EXPECT_EQ(whoami(login.json().value("data").toObject().value("install_token").toString().toLatin1()),
              profile.value("user_id").toInteger());
}

TEST_F(SessionTest, SocialSignInKeepsOneUserPerPlatformAccount) {
    // Registers "tok" as the platform's token for wx_1 before the request below presents it.
    server->issuePlatformToken("wechat", "wx_1", "tok"); // the fake platform's sign-in of wx_1
    const auto social =
        post("/secure/?m=Api&c=User&a=thirdparty_login",
             "name=wechat&username=wx_1&session_token=tok&version=1", auth("wfnaSQE4hBUdMG3gK8UjjcQIyVc="));
    // The identical request is sent twice. Both replies must map to one user, but each sign-in
    // gets its own token, and the platform account is listed once.
    const QJsonObject first = send(social).json().value("data").toObject();
    const QJsonObject second = send(social).json().value("data").toObject();
    const qint64 userId = first.value("profile").toObject().value("user_id").toInteger();
    ASSERT_GT(userId, 0);
    EXPECT_EQ(second.value("profile").toObject().value("user_id").toInteger(), userId);
    EXPECT_NE(first.value("install_token").toString(), second.value("install_token").toString());
    const QJsonArray accounts = second.value("accounts").toArray();
    ASSERT_EQ(accounts.size(), 1);
    EXPECT_EQ(accounts.at(0).toObject().value("username").toString(), "wx_1");
    EXPECT_EQ(whoami(second.value("install_token").toString().toLatin1()), userId);
}

// signIn binds a new token to user 7 directly. Setting the session user to 0 unbinds it, and
// whoami then reads 0.
TEST_F(SessionTest, SignInHelperMakesASessionForTests) {
    const QString token = server->signIn(7);
    EXPECT_EQ(whoami(token.toLatin1()), 7);
    server->state().setSessionUser(token, 0); // signed out
    EXPECT_EQ(whoami(token.toLatin1()), 0);
}

TEST_F(SessionTest, OverridesAnswerInsteadOfFixturesUntilCleared) {
    const QByteArray sync = get("/secure/?m=Api&c=App&a=sync&version=1", auth(kSyncSignature));
    // Each row gives a trace name, the reply to install, and the expected HTTP status and exact
    // body bytes.
    struct Row {
        const char* name;
        TestReply reply;
        int status;
        QByteArray body;
    };
    // Bodies are compared byte for byte, so the JSON ones list data, message and status in the key
    // order that QJsonObject serializes. The delayed reply is still expected in full.
    const QList<Row> rows = {
        {"HTTP 500", TestReply::raw(500, "oops"), 500, "oops"},
        {"HTML with 200", TestReply::html("<html>maintenance</html>"), 200, "<html>maintenance</html>"},
        {"error envelope", TestReply::error("error_340", "no coins"), 200,
         R"({"data":null,"message":{"key":"error_340","message":"no coins"},"status":"error"})"},
        {"late reply", TestReply::ok(QJsonValue(1), "late").delayed(150), 200,
         R"({"data":1,"message":"late","status":"ok"})"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each setOverride replaces the previous row's override for App/sync.
        server->setOverride("App", "sync", row.reply);
        const RawReply reply = send(sync);
        ASSERT_TRUE(reply.answered);
        EXPECT_EQ(reply.status, row.status);
        EXPECT_EQ(reply.body, row.body);
    }
    // With the overrides cleared, the fixture answers again.
    server->clearOverrides();
    EXPECT_EQ(send(sync).json().value("message").toString(), "synced");

    // An override for a number of requests falls back to the fixture afterwards.
    server->setOverride("App", "sync", TestReply::raw(503, "busy"), 1);
    EXPECT_EQ(send(sync).status, 503);
    EXPECT_EQ(send(sync).json().value("message").toString(), "synced");
}

TEST_F(SessionTest, ASilentOverrideMakesTheClientTimeOut) {
    server->setOverride("App", "sync", TestReply::silence());
    HttpRequestInfo info;
    info.url = QUrl(server->apiBase() + "?m=Api&c=App&a=sync&version=1");
    info.headers = {{"MAuthorization", auth(kSyncSignature)}};
    // The client gives up after 300 ms, well inside the 10000 ms the test waits for the callback.
    info.timeoutMs = 300;
    std::optional<KXError> error;
    int status = -1;
    bool done = false;
    // The callback records the status and error, then sets done last, which is what waitUntil
    // polls.
    HttpRequest::start(info, [&](const HttpResponse& response, std::optional<KXError> e) {
        status = response.statusCode;
        error = e;
        done = true;
    });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return done; }, 10000));
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code, NetError::TimedOut);
    // No response arrived, so the status stays 0 rather than the -1 set before.
    EXPECT_EQ(status, 0);
    // The request was received and recorded although it was never answered (the server's thread may
    // record it after the client gave up).
    ASSERT_TRUE(TestSupport::waitUntil([&] { return server->lastRequest("App", "sync").has_value(); }));
    const auto recorded = server->lastRequest("App", "sync");
    // The request passed the signature check and reached the override. replyStatus 0 records that
    // nothing was sent.
    EXPECT_TRUE(recorded->signatureValid);
    EXPECT_EQ(recorded->replyStatus, 0);

    // Other actions keep working while that connection hangs.
    server->clearOverrides();
    // A new connection is answered with 200 while the silent one is still open.
    EXPECT_EQ(send(get("/secure/?m=Api&c=App&a=sync&version=1", auth(kSyncSignature))).status, 200);
}

TEST_F(SessionTest, AHeldBackReplyGoesOutWhenReleasedAndTheNextOneIsHeldAgain) {
    server->setOverride("App", "sync", TestReply::ok(QJsonValue(1), "held").heldBack());
    HttpRequestInfo info;
    info.url = QUrl(server->apiBase() + "?m=Api&c=App&a=sync&version=1");
    info.headers = {{"MAuthorization", auth(kSyncSignature)}};
    // requestCount() is cumulative, so round 2 waits for the second request. The override stays
    // set, so that request is held again after the first release.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        std::optional<HttpResponse> answer;
        HttpRequest::start(info,
                           [&](const HttpResponse& response, std::optional<KXError>) { answer = response; });
        ASSERT_TRUE(TestSupport::waitUntil([&] { return server->requestCount() == round; }));
        // Gives an early reply time to arrive, so that the following check that no answer came
        // means something.
        TestSupport::settle(100);
        EXPECT_FALSE(answer.has_value());
        // releaseHeld lets the pending reply go out, and the client then receives the 200 "held"
        // body.
        server->releaseHeld();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return answer.has_value(); }));
        EXPECT_EQ(answer->statusCode, 200);
        EXPECT_TRUE(answer->body.contains(R"("message":"held")"));
    }
}

TEST_F(SessionTest, AClientThatGivesUpOnAnAnswerIsSeenClosingItsConnection) {
    const QByteArray sync = get("/secure/?m=Api&c=App&a=sync&version=1", auth(kSyncSignature));
    // A silent, a 400 ms delayed and a held-back reply each keep the request unanswered long
    // enough for the client to abort.
    const struct {
        const char* name;
        TestReply reply;
    } cases[] = {
        {"silent", TestReply::silence()},
        {"late", TestReply::ok().delayed(400)},
        {"held back", TestReply::ok().heldBack()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the records makes requestCount() == 1 mean this case's request has arrived.
        server->clearRequests();
        server->setOverride("App", "sync", c.reply);
        // A raw socket lets the test drop the connection itself while the reply is still pending.
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, server->port());
        ASSERT_TRUE(socket.waitForConnected(5000));
        socket.write(sync);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return server->requestCount() == 1; }));
        // The wait above makes sure a record exists before it is dereferenced. It is not marked
        // until the client aborts.
        EXPECT_FALSE(server->lastRequest("App", "sync")->closedUnanswered);
        socket.abort();
        ASSERT_TRUE(
            TestSupport::waitUntil([&] { return server->lastRequest("App", "sync")->closedUnanswered; }));
    }

    // An answered request was not given up on, even though its connection closes afterwards.
    server->clearRequests();
    server->clearOverrides();
    // This request is answered before its connection closes, so closedUnanswered stays false.
    EXPECT_EQ(send(sync).status, 200);
    ASSERT_EQ(server->requestCount(), 1);
    EXPECT_FALSE(server->lastRequest("App", "sync")->closedUnanswered);
}

} // namespace
