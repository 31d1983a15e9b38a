// The request road end to end over loopback: the exact bytes of signed requests, the reply envelope
// table, the completion shapes, and what never reaches the server or the log.
#include "api/KXAPI.h"
#include "api/KXObjectManager.h"
#include "core/AppConfig.h"
#include "core/KXLog.h"
#include "core/Preferences.h"
#include "foundation/KXLinks.h"
#include "foundation/KXUtil.h"
#include "foundation/Settings.h"
#include "net/NetError.h"
#include "store/JSAchievement.h"
#include "store/JSKeyWord.h"
#include "store/JSUserProfile.h"
#include "support/TestHome.h"
#include "testserver/TestServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// Signature vectors, computed apart from the code with the development keys of KXConstants:
//   python3 - <<'EOF'
//   import base64, hashlib, hmac
//   APP="7e5a0c3d9b1f4e26a8c0d2f4b6e8a1c3"; KEY="4b9d2e7f1a3c5e8b0d6f2a4c7e9b1d3f"
//   def sig(data):
//       t=(APP+data).encode(); k=hashlib.md5(KEY.encode()).hexdigest().encode()
//       b=base64.b64encode(b"0000000000"+t); c=bytes(b[j]+k[j%32] for j in range(len(b)))
//       return base64.b64encode(hmac.new(KEY.encode(), base64.b64encode(c), hashlib.sha1).digest()).decode()
//   print(APP+"::"+sig('{"query":"m=Api&c=App&a=sync&version=1"}'))
//   print(APP+":tok-123:"+sig('{"query":"m=Api&c=User&a=login","post":{"user":"anna\\/li","password":"pa
//   ss\\/\\u00fc"}}')) EOF
const QByteArray kSyncAuth = "7e5a0c3d9b1f4e26a8c0d2f4b6e8a1c3::UGUDWgCldvVsAYJMAf8sfWYQn6c=";
// Three colon-separated fields: the app id, the install token the login test sets, and the
// signature, which the log test takes with split(':').last().
const QByteArray kLoginAuth = "7e5a0c3d9b1f4e26a8c0d2f4b6e8a1c3:tok-123:FMIw5OMGQVFkBZ4yes+egxU3XGQ=";

// Country US and content locale zh-cn (sent as the Locale header), no install token, the base on
// the test server and timeout 0; TearDown puts the timeout back to 0 because one test sets 200,
// and removes the day-sign keys one test writes.
class RoadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.start()) << server.errorString().toStdString();
        Preferences::standard().setValue(QStringLiteral("KeyCountryCode"), QStringLiteral("US"));
        Preferences::standard().setValue(QStringLiteral("KeyContentLocale"), QStringLiteral("zh-cn"));
        Settings::removeInstallToken();
        AppConfig::setOverride(QStringLiteral("api/overseas_base"), server.apiBase());
        KXAPICore::setRequestTimeoutMs(0);
    }
    void TearDown() override {
        AppConfig::clearOverrides();
        KXAPICore::setRequestTimeoutMs(0);
        Settings::removeInstallToken();
        KXLinks::reset();
        for (const char* key : {"KeyCountryCode", "KeyContentLocale", "KeyDaySign", "KeyDaySignRewardData"})
            Preferences::standard().remove(QString::fromLatin1(key));
    }

    // Sends a row and waits for its one reply.
    KXAPIReply sendAndWait(const KXAPIAction& row, const QVariantMap& parameters) {
        // Uses EXPECT rather than ASSERT so it always returns, with a default reply if nothing
        // came; the count of one is checked at the moment the wait ends.
        int calls = 0;
        KXAPIReply received;
        KXAPICore::send(row, parameters, [&calls, &received](const KXAPIReply& reply) {
            ++calls;
            received = reply;
        });
        EXPECT_TRUE(TestSupport::waitUntil([&calls] { return calls > 0; }));
        EXPECT_EQ(calls, 1);
        return received;
    }

    // Every API request is answered with this reply from now on (the test server records it whole).
    void reply(const TestReply& answer) { server.setPathOverride(QStringLiteral("/secure/"), answer); }
    void replyJson(const QByteArray& body, int status = 200) {
        reply(TestReply::raw(status, body, "application/json"));
    }
    QList<RecordedRequest> calls() const { return server.requests(); }

    TestServer server;
};

// No verb is given, and the sync test finds the request going out as GET.
KXAPIAction syncRow() {
    return KXAPIAction{
        .controller = "App", .action = "sync", .keys = {"version"}, .reward = KXReward::Pass, .log = "sync"};
}

KXAPIAction loginRow() {
    return KXAPIAction{.controller = "User",
                       .action = "login",
                       .verb = KXVerb::Post,
                       .keys = {"user", "password"},
                       .reward = KXReward::Pass,
                       .log = "userLoginWithParameter"};
}

// required decides whether a missing data.keywords is an error: with true the envelope table
// expects code 900, with false AnOptionalPayloadMayBeMissing expects no error and an empty list.
KXAPIAction keywordsRow(bool required) {
    return KXAPIAction{.controller = "Comic",
                       .action = "keywords",
                       .keys = {"page"},
                       .replies = {{"data.keywords", JSONMapping::withKeys<JSKeyWord>({"keyword", "count"}),
                                    KXMethod::GET, required}},
                       .log = "getKeywords"};
}

QByteArray envelope(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The key inside the message object is what the envelope table maps to an error code; data is
// null.
QByteArray errorEnvelope(const QString& key, const QString& text) {
    return envelope({{"status", "error"},
                     {"message", QJsonObject{{"message", text}, {"key", key}}},
                     {"data", QJsonValue()}});
}

TEST_F(RoadTest, SyncBeforeInstallSendsTheExactSignedGet) {
    replyJson(envelope({{"status", "ok"}, {"message", "synced"}, {"data", QJsonObject{{"day_num", 3}}}}));
    const KXAPIReply reply = sendAndWait(syncRow(), {{"version", "1"}});

    ASSERT_FALSE(reply.error.has_value());
    ASSERT_EQ(calls().size(), 1);
    const RecordedRequest call = calls().first();
    EXPECT_EQ(call.method, "GET");
    // m=Api, then c and a from the row, then each listed key with its value.
    EXPECT_EQ(call.target, "/secure/?m=Api&c=App&a=sync&version=1");
    EXPECT_EQ(call.header("MAuthorization"), kSyncAuth); // empty install token: two colons in a row
    EXPECT_EQ(call.header("Locale"), "zh-cn");
    EXPECT_EQ(call.header("device"), "ios");
    EXPECT_TRUE(call.body.isEmpty());
    // data() is the envelope's data object, here holding day_num 3.
    EXPECT_EQ(reply.data().toObject().value("day_num").toInt(), 3);
}

TEST_F(RoadTest, SignInPostSendsTheExactBodyAndKeepsSecretsOutOfTheLog) {
    // A non-empty install token puts tok-123 between the colons of the header.
    Settings::setInstallToken(QStringLiteral("tok-123"));
    QStringList lines;
    const int sink = KXLogging::addSink([&lines](const QString& line) { lines.append(line); });
    replyJson(envelope(
        {{"status", "ok"}, {"message", "welcome"}, {"data", QJsonObject{{"token", "server-secret-77"}}}}));
    const KXAPIReply reply =
        sendAndWait(loginRow(), {{"user", "anna/li"}, {"password", QStringLiteral("pa ss/\u00fc")}});
    // Removed before the checks so nothing logged afterwards lands in lines.
    KXLogging::removeSink(sink);

    ASSERT_FALSE(reply.error.has_value());
    ASSERT_EQ(calls().size(), 1);
    const RecordedRequest call = calls().first();
    EXPECT_EQ(call.method, "POST");
    EXPECT_EQ(call.target, "/secure/?m=Api&c=User&a=login");
    EXPECT_EQ(call.header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
    // Form encoding of the body: the slash becomes %2F, the space +, and ü goes as its raw UTF-8
    // bytes.
    EXPECT_EQ(call.body, QByteArray("user=anna%2Fli&password=pa+ss%2F\xc3\xbc"));
    EXPECT_EQ(call.header("MAuthorization"), kLoginAuth);

    // The lines are there, but none shows the password, the install token, the header value or the
    // token of the reply.
    const QString all = lines.join('\n');
    EXPECT_TRUE(all.contains("KXAPI callApi() mParams"));
    EXPECT_TRUE(all.contains("KXAPI userLoginWithParameter() success message: welcome"));
    // Both the raw and the form-encoded password, the install token, the signature, the reply's
    // token and the escaped password tail as it stands in the signed text.
    for (const QString& secret : {QStringLiteral("pa ss"), QStringLiteral("pa+ss"), QStringLiteral("tok-123"),
                                  QString::fromLatin1(kLoginAuth.split(':').last()),
                                  QStringLiteral("server-secret-77"), QStringLiteral("\\/\\u00fc")})
        EXPECT_FALSE(all.contains(secret)) << secret.toStdString();
}

// The signed texts and the working parameters of one call.
struct SignCase {
    const char* name;
    KXMethod method;
    QVariantMap parameters;
    // nullopt means no key list was given; an empty list is a different case in the table below.
    std::optional<QStringList> keys;
    // The query text that is signed.
    QString query;
    // The JSON text that is signed: the query, plus a post object for POST.
    QString data;
    // The key order the POST body will follow.
    std::optional<QStringList> bodyOrder;
};

TEST(RoadSigning, SignedTextsFollowTheKeyOrder) {
    const QString q = QStringLiteral("?m=Api&c=App&a=x");
    // Traced from the table: GET appends values in the listed order (b=2&a=1), a listed key
    // without a value signs as "page=", and no key list signs only the base query. The GET value
    // keeps the slash but escapes newline, quote and é, while POST also escapes the slash as \/.
    // Without a key list a single POST parameter is signed and ordered, but two give an empty post
    // object and no order. Absent keys drop out of the post object yet stay in the order, an empty
    // list stays empty, and 1 and true both sign as "1".
    const QList<SignCase> cases = {
        {"get in key order",
         KXMethod::GET,
         {{"b", 2}, {"a", "1"}},
         QStringList{"b", "a"},
         "m=Api&c=App&a=x&b=2&a=1",
         R"({"query":"m=Api&c=App&a=x&b=2&a=1"})",
         QStringList{"b", "a"}},
        {"get key without value is empty",
         KXMethod::GET,
         {{"id", 7}},
         QStringList{"id", "page"},
         "m=Api&c=App&a=x&id=7&page=",
         R"({"query":"m=Api&c=App&a=x&id=7&page="})",
         QStringList{"id", "page"}},
        {"get without key list signs nothing",
         KXMethod::GET,
         {{"a", 1}},
         std::nullopt,
         "m=Api&c=App&a=x",
         R"({"query":"m=Api&c=App&a=x"})",
         std::nullopt},
        {"get newline, quote, non-ascii",
         KXMethod::GET,
         {{"t", QStringLiteral("a\nb\"\u00e9/")}},
         QStringList{"t"},
         R"(m=Api&c=App&a=x&t=a\nb\"\u00e9/)",
         R"({"query":"m=Api&c=App&a=x&t=a\nb\"\u00e9/"})",
         QStringList{"t"}},
        {"post single parameter without keys",
         KXMethod::POST,
         {{"key", "a/b"}},
         std::nullopt,
         "m=Api&c=App&a=x",
         R"({"query":"m=Api&c=App&a=x","post":{"key":"a\/b"}})",
         QStringList{"key"}},
        {"post two parameters without keys",
         KXMethod::POST,
         {{"a", 1}, {"b", 2}},
         std::nullopt,
         "m=Api&c=App&a=x",
         R"({"query":"m=Api&c=App&a=x","post":{}})",
         std::nullopt},
        {"post absent keys are left out",
         KXMethod::POST,
         {{"a", 1}},
         QStringList{"z", "a", "y"},
         "m=Api&c=App&a=x",
         R"({"query":"m=Api&c=App&a=x","post":{"a":"1"}})",
         QStringList{"z", "a", "y"}},
        {"post empty key list",
         KXMethod::POST,
         {{"a", 1}},
         QStringList{},
         "m=Api&c=App&a=x",
         R"({"query":"m=Api&c=App&a=x","post":{}})",
         QStringList{}},
        {"post escapes",
         KXMethod::POST,
         {{"n", QStringLiteral("x\ny/\u4e2d")}, {"b", true}},
         QStringList{"n", "b"},
         "m=Api&c=App&a=x",
         R"({"query":"m=Api&c=App&a=x","post":{"n":"x\ny\/\u4e2d","b":"1"}})",
         QStringList{"n", "b"}},
    };
    for (const SignCase& c : cases) {
        SCOPED_TRACE(c.name);
        // sign() works alone, with no request; its parameters field is what the next test passes
        // to the manager.
        const KXAPICore::Signed s = KXAPICore::sign(c.parameters, c.keys, c.method, q);
        EXPECT_EQ(s.query, c.query);
        EXPECT_EQ(s.data, c.data);
        EXPECT_EQ(s.bodyKeyOrder, c.bodyOrder);
    }
}

TEST(RoadSigning, RequestsCarryParametersInTheirWireOrder) {
    // Port 1 is never contacted: requestWithMethod only builds the request info.
    KXObjectManager manager{HttpClient(QUrl("http://127.0.0.1:1/secure/"))};
    const QString q = QStringLiteral("?m=Api&c=App&a=x");

    // GET: ascending key order in the URL, whatever the signed order; an empty value stays empty.
    const KXAPICore::Signed get =
        KXAPICore::sign({{"page", 2}, {"id", 9}}, QStringList{"page", "id", "size"}, KXMethod::GET, q);
    HttpRequestInfo g = manager.requestWithMethod("GET", q, get.parameters);
    EXPECT_EQ(g.url.toString(QUrl::FullyEncoded),
              "http://127.0.0.1:1/secure/?m=Api&c=App&a=x&id=9&page=2&size=");
    EXPECT_TRUE(g.body.isEmpty());

    // POST: the key order, values by the form encoding of the road (letters of any script stay raw).
    const KXAPICore::Signed post =
        KXAPICore::sign({{"z", QStringLiteral("a b&c\n")}, {"a", QStringLiteral("\u4e2d/")}},
                        QStringList{"z", "a"}, KXMethod::POST, q);
    // The body order must be set on the manager before the POST request is built.
    manager.setRequestBodyKeyOrder(post.bodyKeyOrder);
    HttpRequestInfo p = manager.requestWithMethod("POST", q, post.parameters);
    // z comes first by the key order; the space becomes +, & becomes %26, the newline %0A and the
    // slash %2F, while 中 stays as raw bytes.
    EXPECT_EQ(p.body, QByteArray("z=a+b%26c%0A&a=\xe4\xb8\xad%2F"));
    EXPECT_EQ(p.url.toString(), "http://127.0.0.1:1/secure/?m=Api&c=App&a=x");

    // POST without a key order: the form serialization in ascending key order.
    manager.setRequestBodyKeyOrder(std::nullopt);
    HttpRequestInfo f = manager.requestWithMethod("POST", q, {{"b", 2}, {"a", 1}});
    EXPECT_EQ(f.body, "a=1&b=2");
}

// One reply and what the completion of a row requiring its payload gets.
struct EnvelopeCase {
    const char* name;
    TestReply reply;
    bool ok;
    // Compared against server.apiBase() when it is "api".
    QString domain; // "api" = the API base
    int code;
    QString text; // empty: not compared
};

TEST_F(RoadTest, EnvelopeTable) {
    // Two keywords; the second has no count, and only the first is checked below.
    const QByteArray payload =
        envelope({{"status", "ok"},
                  {"message", "fine"},
                  {"data", QJsonObject{{"keywords", QJsonArray{QJsonObject{{"keyword", "cat"}, {"count", 4}},
                                                               QJsonObject{{"keyword", "dog"}}}}}}});
    // error_303 becomes code 888 with a fixed text instead of the server's "wrong"; error_371,
    // 357, 340, 888 and 118 keep their number as the code and the server's text; any other key, a
    // "fail" status or a required payload that is missing gives 900 with the server's text. A 500
    // fails even with a good body, and HTML or JSON without an envelope cannot be decoded.
    const QList<EnvelopeCase> cases = {
        {"ok", TestReply::raw(200, payload, "application/json"), true, {}, 0, {}},
        {"ok without its payload",
         TestReply::raw(200, envelope({{"status", "ok"}, {"message", "empty list"}, {"data", QJsonObject{}}}),
                        "application/json"),
         false, "api", 900, "empty list"},
        {"error_303", TestReply::raw(200, errorEnvelope("error_303", "wrong"), "application/json"), false,
         "api", 888, QStringLiteral("密码错误")},
        {"error_371", TestReply::raw(200, errorEnvelope("error_371", "bound already"), "application/json"),
         false, "api", 371, "bound already"},
        {"error_357", TestReply::raw(200, errorEnvelope("error_357", "bad name"), "application/json"), false,
         "api", 357, "bad name"},
        {"error_340", TestReply::raw(200, errorEnvelope("error_340", "no coins"), "application/json"), false,
         "api", 340, "no coins"},
        {"error_888", TestReply::raw(200, errorEnvelope("error_888", "login first"), "application/json"),
         false, "api", 888, "login first"},
        {"error_118", TestReply::raw(200, errorEnvelope("error_118", "liked before"), "application/json"),
         false, "api", 118, "liked before"},
        {"other key", TestReply::raw(200, errorEnvelope("error_123", "odd"), "application/json"), false,
         "api", 900, "odd"},
        {"failure with a plain message",
         TestReply::raw(200, envelope({{"status", "fail"}, {"message", "plain"}}), "application/json"), false,
         "api", 900, "plain"},
        {"http 500",
         TestReply::raw(500, payload, "application/json"),
         false,
         NetError::kDomain,
         NetError::BadServerResponse,
         {}},
        {"html with 200",
         TestReply::html("<html><body>maintenance</body></html>"),
         false,
         NetError::kDomain,
         NetError::CannotDecodeContentData,
         {}},
        {"nothing mappable",
         TestReply::raw(200, "{\"other\": 1}", "application/json"),
         false,
         NetError::kDomain,
         NetError::CannotDecodeContentData,
         {}},
    };
    for (const EnvelopeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case swaps the one reply and sends one request.
        reply(c.reply);
        int calls = 0;
        QList<std::shared_ptr<JSKeyWord>> models;
        std::optional<KXError> error;
        KXAPICore::send(keywordsRow(true), {{"page", 1}},
                        KXAPIAdapt::result<QList<std::shared_ptr<JSKeyWord>>>(
                            KXAPIPick::list<JSKeyWord>(),
                            [&](QList<std::shared_ptr<JSKeyWord>> list, std::optional<KXError> e) {
                                ++calls;
                                models = list;
                                error = e;
                            }));
        ASSERT_TRUE(TestSupport::waitUntil([&calls] { return calls > 0; }));
        EXPECT_EQ(calls, 1);
        if (c.ok) {
            EXPECT_FALSE(error.has_value());
            ASSERT_EQ(models.size(), 2);
            EXPECT_EQ(models[0]->keyword.value_or(""), "cat");
            EXPECT_EQ(models[0]->count.value_or(0), 4);
            continue;
        }
        ASSERT_TRUE(error.has_value());
        EXPECT_TRUE(models.isEmpty());
        EXPECT_EQ(error->domain, c.domain == "api" ? server.apiBase() : c.domain);
        EXPECT_EQ(error->code, c.code);
        if (!c.text.isEmpty()) {
            EXPECT_EQ(error->localizedDescription, c.text);
        }
    }
}

TEST_F(RoadTest, AnOptionalPayloadMayBeMissing) {
    replyJson(envelope({{"status", "ok"}, {"message", "none"}, {"data", QJsonObject{}}}));
    const KXAPIReply reply = sendAndWait(keywordsRow(false), {{"page", 1}});
    EXPECT_FALSE(reply.error.has_value());
    EXPECT_TRUE(reply.list<JSKeyWord>("data.keywords").isEmpty());
}

// With a 200 ms limit and no answer, the reply is a timeout, and the server recorded a single
// request.
TEST_F(RoadTest, ASilentServerEndsInATimeOut) {
    KXAPICore::setRequestTimeoutMs(200);
    reply(TestReply::silence());
    const KXAPIReply reply = sendAndWait(keywordsRow(true), {{"page", 1}});
    ASSERT_TRUE(reply.error.has_value());
    EXPECT_EQ(reply.error->domain, NetError::kDomain);
    EXPECT_EQ(reply.error->code, NetError::TimedOut);
    EXPECT_EQ(calls().size(), 1);
}

// Each body is sent with three completion shapes (error only, data with reward, and a pair of
// model and list); done goes back to 0 per pass, and the wait for 3 keeps the captured counters
// alive until every completion has run.
TEST_F(RoadTest, CompletionShapes) {
    // Two descriptors and a reward part on an "ok" reply.
    const KXAPIAction row{
        .controller = "Task",
        .action = "my_task",
        .replies = {{"data.asset_info", JSONMapping::withKeys<JSKeyWord>({"keyword"}), KXMethod::GET, true},
                    {"data.task_info", JSONMapping::withKeys<JSKeyWord>({"count"}), KXMethod::GET, true}},
        .reward = KXReward::Pass};
    // The alerts entry is what the reward part becomes: coins 5 on the ok reply.
    const QByteArray ok = envelope(
        {{"status", "ok"},
         {"message", "ok"},
         {"data", QJsonObject{{"asset_info", QJsonObject{{"keyword", "coins"}}},
                              {"task_info", QJsonArray{QJsonObject{{"count", 1}}, QJsonObject{{"count", 2}}}},
                              {"alerts", QJsonArray{QJsonObject{{"type", "comic_share"}, {"coins", 5}}}}}}});
    const QByteArray refused = errorEnvelope("error_340", "no coins");

    for (const QByteArray& body : {ok, refused}) {
        const bool isOk = body == ok;
        SCOPED_TRACE(isOk ? "ok" : "refused");
        int done = 0;
        replyJson(body);
        KXAPICore::send(row, {}, KXAPIAdapt::errorOnly([&](std::optional<KXError> e) {
                            ++done;
                            EXPECT_EQ(e.has_value(), !isOk);
                        }));
        replyJson(body);
        KXAPICore::send(row, {},
                        KXAPIAdapt::reward<QJsonValue>(
                            KXAPIPick::data(), [&](QJsonValue data, std::shared_ptr<JSAchievement> reward,
                                                   std::optional<KXError> e) {
                                ++done;
                                EXPECT_EQ(data.isObject(), isOk);
                                EXPECT_EQ(reward != nullptr, isOk);
                                if (reward) {
                                    EXPECT_EQ(reward->coins.value_or(0), 5);
                                }
                                EXPECT_EQ(e.has_value(), !isOk);
                                if (e) {
                                    EXPECT_EQ(e->code, 340);
                                }
                            }));
        replyJson(body);
        using Asset = std::shared_ptr<JSKeyWord>;
        using Tasks = QList<std::shared_ptr<JSKeyWord>>;
        KXAPICore::send(row, {},
                        KXAPIAdapt::pair<Asset, Tasks>(
                            KXAPIPick::model<JSKeyWord>(), KXAPIPick::list<JSKeyWord>("data.task_info"),
                            [&](Asset asset, Tasks tasks, std::optional<KXError> e) {
                                ++done;
                                EXPECT_EQ(asset != nullptr, isOk);
                                if (asset) {
                                    EXPECT_EQ(asset->keyword.value_or(""), "coins");
                                }
                                EXPECT_EQ(tasks.size(), isOk ? 2 : 0);
                                EXPECT_EQ(e.has_value(), !isOk);
                            }));
        ASSERT_TRUE(TestSupport::waitUntil([&done] { return done == 3; }));
    }
}

TEST_F(RoadTest, AMissingRequiredIdFailsAtOnceWithoutARequest) {
    const KXAPIAction row{.controller = "Comic",
                          .action = "group_track",
                          .keys = {"id", "page"},
                          .requiredParameters = {"id"},
                          .log = "groupMessageWithGroupID"};
    // An id missing altogether and an id that is an empty string both fail with 900.
    for (const QVariantMap& parameters : {QVariantMap{{"page", 1}}, QVariantMap{{"id", ""}, {"page", 1}}}) {
        const KXAPIReply reply = sendAndWait(row, parameters);
        ASSERT_TRUE(reply.error.has_value());
        EXPECT_EQ(reply.error->code, 900);
    }
    EXPECT_TRUE(calls().isEmpty());
}

// Plain HTTP to a host that is not loopback fails with InsecureConnectionRefused.
TEST_F(RoadTest, APlainHttpHostThatIsNotLoopbackIsNeverContacted) {
    AppConfig::setOverride(QStringLiteral("api/overseas_base"),
                           QStringLiteral("http://example.invalid/secure/"));
    const KXAPIReply reply = sendAndWait(syncRow(), {{"version", "1"}});
    ASSERT_TRUE(reply.error.has_value());
    EXPECT_EQ(reply.error->domain, NetError::kDomain);
    EXPECT_EQ(reply.error->code, NetError::InsecureConnectionRefused);
}

// On an error reply the assets still apply (coins 1 to 120, gems 1 to 9), but there is no reward
// and KeyDaySign is not written; on an ok reply with the same data the reward is a Wrapper and
// KeyDaySign stores data "4".
TEST_F(RoadTest, TheRewardOfAnErrorReplyUpdatesOnlyTheAssets) {
    auto profile = std::make_shared<JSUserProfile>();
    profile->coins = 1;
    profile->gems = 1;
    KXLinks::account().currentProfile = [profile] { return profile; };
    const QJsonObject data{
        {"alerts", QJsonArray{QJsonObject{{"type", "comic_share"}, {"coins", 5}}}},
        {"achievement", QJsonObject{{"oneday_sign", QJsonObject{{"type", "oneday_sign"}, {"data", "4"}}}}},
        {"assets", QJsonObject{{"coins", 120}, {"gems", 9}}}};

    replyJson(envelope({{"status", "error"},
                        {"message", QJsonObject{{"message", "later"}, {"key", "error_888"}}},
                        {"data", data}}));
    const KXAPIReply failed = sendAndWait(syncRow(), {{"version", "1"}});
    ASSERT_TRUE(failed.error.has_value());
    EXPECT_EQ(failed.reward, nullptr);
    EXPECT_EQ(profile->coins.value_or(0), 120);
    EXPECT_EQ(profile->gems.value_or(0), 9);
    EXPECT_FALSE(Preferences::standard().value("KeyDaySign").isValid());

    replyJson(envelope({{"status", "ok"}, {"message", "ok"}, {"data", data}}));
    const KXAPIReply ok = sendAndWait(syncRow(), {{"version", "1"}});
    ASSERT_FALSE(ok.error.has_value());
    ASSERT_NE(ok.reward, nullptr);
    EXPECT_EQ(ok.reward->achievementType, JSAchievement::Wrapper);
    EXPECT_EQ(Preferences::standard().value("KeyDaySign").toMap().value("data").toString(), "4");
}

} // namespace
