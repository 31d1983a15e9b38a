// The signed API route: which signatures the server accepts, how it reads m/c/a and parameters.
// Signatures come from make_signature_vectors.py (computed apart from the server's code).
#include "TestServerHarness.h"

#include <QJsonArray>

using namespace Harness;

namespace {

// These are looked up by case name below. Lookup on this const hash by a missing name returns an
// empty QByteArray, which would give a refused request, not a build error.
const QHash<QString, QByteArray> kVectors = {
    {"sync", "UGUDWgCldvVsAYJMAf8sfWYQn6c="},
    {"list_key_order", "a03xNwIlhc4VWGeoETEv4FBfgI4="},
    {"list_wrong_order", "Z28GYfNb1HPzBhfO84vf3phVtH4="},
    {"list_no_keys", "ym0gFjctSCpE/HDae6LtN0OlfSY="},
    {"echo_text", "Elb49WjkjIy7G6TWdvyGw7Tg0lQ="},
    {"multi_ids", "6vbCS5wlpb8YlsGvbW0RyxGDLpA="},
    {"dup_action", "wDykc9Nxz9VBWslJe+tTaJN3cBc="},
    {"post_login", "iqHdrtraN8kJuz7BYLQoYpkHaG0="},
    {"post_reversed", "sMcuznDyfMcGGrtwVVY1jPJOdd4="},
    {"post_unicode", "kbDw43GN8tOnGB59+Dt3pQBP584="},
};

class SignedRouteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The fixture names its keys in the order page, id, sort. The URLs below list id, page,
        // sort, yet a signature in the fixture's order is accepted.
        data.write("Probe/list.json", R"({"keys": ["page", "id", "sort"],
            "reply": {"status": "ok", "message": "listed", "data": {"items": [1, 2]}}})");
        data.write("Probe/echo.json",
                   R"({"keys": ["text"], "reply": {"status": "ok", "message": "x", "data": null}})");
        data.write("App/sync.json",
                   R"({"keys": ["version"], "reply": {"status": "ok", "message": "synced", "data": {}}})");
        server = std::make_unique<TestServer>(TestServer::Options{data.path(), {}, 0});
        // Handlers answer with the parameters they were given, so the tests see what the server parsed.
        for (const char* action : {"echo", "multi", "post"}) {
            server->addHandler("Probe", action, [](const ApiRequest& request, TestServerState&, qint64) {
                return TestReply::ok(
                    QJsonObject{{"params", request.paramsObject()}, {"action", request.action}});
            });
        }
        // If the start fails, the server's error text is added to the failure message.
        ASSERT_TRUE(server->start()) << server->errorString().toStdString();
    }

    RawReply send(const QByteArray& bytes) { return exchange(server->port(), bytes); }

    DataDir data;
    std::unique_ptr<TestServer> server;
};

struct SignatureCase {
    const char* name;
    QByteArray request; // built with the target, body and authorization
    bool accepted;
    // Left empty for accepted cases. For refused ones it is compared with the refusal the server
    // recorded.
    const char* refusal; // expected refusal text when refused
};

TEST_F(SignedRouteTest, AcceptsExactlyTheSignaturesOfTheWireRules) {
    // A header of just the app key, a colon and a signature is refused as "no MAuthorization", the
    // same as an absent header.
    const QByteArray key = KXConstants::kDevAppKey;
    // The cases cover a GET signed in the fixture's key order or with no keys (both accepted), and
    // any other order, a changed value or another action's signature (all "signature mismatch").
    // POST bodies must keep their signed order. A sync signature is accepted with an unknown
    // token, so the check does not require a known install.
    const QList<SignatureCase> cases = {
        {"GET in the fixture's key order",
         get("/secure/?m=Api&c=Probe&a=list&id=7&page=2&sort=new", auth(kVectors["list_key_order"])), true,
         ""},
        {"GET signed without its keys",
         get("/secure/?m=Api&c=Probe&a=list&id=7&page=2&sort=new", auth(kVectors["list_no_keys"])), true, ""},
        {"GET in an order that is neither the fixture's nor ascending",
         get("/secure/?m=Api&c=Probe&a=list&id=7&page=2&sort=new", auth(kVectors["list_wrong_order"])), false,
         "signature mismatch"},
        {"GET with a value changed after signing",
         get("/secure/?m=Api&c=Probe&a=list&id=8&page=2&sort=new", auth(kVectors["list_key_order"])), false,
         "signature mismatch"},
        {"GET with escaped quote, backslash, line feed, CJK and slash",
         get("/secure/?m=Api&c=Probe&a=echo&text=a%20%22q%22%20%5C%20b%0A%E4%B8%AD%2F",
             auth(kVectors["echo_text"])),
         true, ""},
        {"GET sync with a token of any install",
         get("/secure/?m=Api&c=App&a=sync&version=1", auth(kVectors["sync"], "not-a-known-token")), true, ""},
        {"wrong app key",
         get("/secure/?m=Api&c=App&a=sync&version=1",
             auth(kVectors["sync"], {}, "00000000000000000000000000000000")),
         false, "wrong app key"},
        {"no MAuthorization", get("/secure/?m=Api&c=App&a=sync&version=1", QByteArray()), false,
         "no MAuthorization"},
        {"two fields only", get("/secure/?m=Api&c=App&a=sync&version=1", key + ":" + kVectors["sync"]), false,
         "no MAuthorization"},
        {"signature of another action",
         get("/secure/?m=Api&c=App&a=sync&version=1", auth(kVectors["list_no_keys"])), false,
         "signature mismatch"},
        {"POST in body order",
         post("/secure/?m=Api&c=Probe&a=post", "user=demo&password=p%2Fw+d", auth(kVectors["post_login"])),
         true, ""},
        {"POST body in another order than signed",
         post("/secure/?m=Api&c=Probe&a=post", "password=p%2Fw+d&user=demo", auth(kVectors["post_login"])),
         false, "signature mismatch"},
        {"POST signed in reversed order",
         post("/secure/?m=Api&c=Probe&a=post", "user=demo&password=p%2Fw+d", auth(kVectors["post_reversed"])),
         false, "signature mismatch"},
        {"POST with raw UTF-8 and a line feed",
         post("/secure/?m=Api&c=Probe&a=post", "user=\xe4\xb8\xad\xe6\x96\x87%0A",
              auth(kVectors["post_unicode"])),
         true, ""},
    };
    for (const SignatureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the records makes lastRequest() return this case's record.
        server->clearRequests();
        const RawReply reply = send(c.request);
        ASSERT_TRUE(reply.answered);
        // Refusals still come back as HTTP 200 with an error_401 envelope. The specific reason
        // appears only in the recorded refusal.
        EXPECT_EQ(reply.status, 200);
        const auto recorded = server->lastRequest();
        ASSERT_TRUE(recorded.has_value());
        EXPECT_EQ(recorded->signatureValid, c.accepted);
        if (c.accepted) {
            EXPECT_EQ(reply.json().value("status").toString(), "ok");
            EXPECT_TRUE(recorded->refusal.isEmpty());
        } else {
            EXPECT_EQ(reply.json().value("status").toString(), "error");
            EXPECT_EQ(reply.json().value("message").toObject().value("key").toString(), "error_401");
            EXPECT_EQ(recorded->refusal, QString::fromLatin1(c.refusal));
        }
    }
}

TEST_F(SignedRouteTest, HandlersSeeDecodedParametersInWireOrder) {
    const RawReply reply = send(post("/secure/?m=Api&c=Probe&a=post", "user=\xe4\xb8\xad\xe6\x96\x87%0A",
                                     auth(kVectors["post_unicode"])));
    // The raw UTF-8 bytes are passed through and %0A is decoded, giving "中文\n".
    EXPECT_EQ(reply.json().value("data").toObject().value("params").toObject().value("user").toString(),
              QString::fromUtf8("中文\n"));
    const auto recorded = server->lastRequest("Probe", "post");
    ASSERT_TRUE(recorded.has_value());
    ASSERT_EQ(recorded->form.size(), 1);
    EXPECT_EQ(recorded->form.at(0).first, "user");
    EXPECT_EQ(recorded->header("content-type"), "application/x-www-form-urlencoded; charset=utf-8");
    EXPECT_EQ(recorded->signedData,
              QString::fromUtf8(R"({"query":"m=Api&c=Probe&a=post","post":{"user":"\u4e2d\u6587\n"}})"));
}

TEST_F(SignedRouteTest, TheLastOfTwoEqualQueryKeysWins) {
    // An action query that ends in "&ids=" followed by the appended "ids" parameter.
    RawReply reply = send(get("/secure/?m=Api&c=Probe&a=multi&ids=&ids=1%2C2", auth(kVectors["multi_ids"])));
    ASSERT_EQ(reply.json().value("status").toString(), "ok");
    EXPECT_EQ(reply.json().value("data").toObject().value("params").toObject().value("ids").toString(),
              "1,2");
    auto recorded = server->lastRequest();
    ASSERT_TRUE(recorded.has_value());
    // signedData keeps both ids keys and decodes %2C to a comma, while the parameters the handler
    // sees hold only the last value.
    EXPECT_EQ(recorded->signedData, R"({"query":"m=Api&c=Probe&a=multi&ids=&ids=1,2"})");

    // Two "a" keys: the request goes to the second action.
    reply = send(get("/secure/?m=Api&c=Probe&a=list&a=echo", auth(kVectors["dup_action"])));
    ASSERT_EQ(reply.json().value("status").toString(), "ok");
    EXPECT_EQ(reply.json().value("data").toObject().value("action").toString(), "echo");
    recorded = server->lastRequest();
    EXPECT_EQ(recorded->controller, "Probe");
    EXPECT_EQ(recorded->action, "echo");
    // No request is recorded under Probe/list, even though "a=list" came first in the URL.
    EXPECT_TRUE(server->requestsFor("Probe", "list").isEmpty());
}

TEST_F(SignedRouteTest, FixturesAnswerAndMissingOnesGiveAnErrorEnvelope) {
    RawReply reply =
        send(get("/secure/?m=Api&c=Probe&a=list&id=7&page=2&sort=new", auth(kVectors["list_key_order"])));
    EXPECT_EQ(reply.json().value("message").toString(), "listed");
    EXPECT_EQ(reply.json().value("data").toObject().value("items").toArray().size(), 2);

    // Probe/whoami has neither fixture nor handler here.
    reply = send(get("/secure/?m=Api&c=Probe&a=whoami", auth("4q1Dp2S7lDalESoxGEfKOC3MQ6U=")));
    ASSERT_TRUE(reply.answered);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.json().value("status").toString(), "error");
    EXPECT_EQ(reply.json().value("message").toObject().value("key").toString(), "error_900");

    // A fixture that is not JSON is reported the same way, not crashed on.
    data.write("Probe/list.json", "{not json");
    reply = send(get("/secure/?m=Api&c=Probe&a=list", auth(kVectors["list_no_keys"])));
    EXPECT_EQ(reply.json().value("message").toObject().value("key").toString(), "error_900");
}

TEST_F(SignedRouteTest, RecordsHeadersQueryAndBodyAsSent) {
    send(get("/secure/?m=Api&c=App&a=sync&version=1", auth(kVectors["sync"])));
    const auto recorded = server->lastRequest("App", "sync");
    ASSERT_TRUE(recorded.has_value());
    EXPECT_EQ(recorded->method, "GET");
    EXPECT_EQ(recorded->path, "/secure/");
    EXPECT_EQ(recorded->target, "/secure/?m=Api&c=App&a=sync&version=1");
    const QList<QPair<QString, QString>> query = {
        {"m", "Api"}, {"c", "App"}, {"a", "sync"}, {"version", "1"}};
    EXPECT_EQ(recorded->query, query);
    EXPECT_EQ(recorded->header("MAuthorization"), auth(kVectors["sync"]));
    // The request names no token here, so the recorded installToken is empty.
    EXPECT_EQ(recorded->installToken, "");
    EXPECT_EQ(recorded->replyStatus, 200);
    EXPECT_EQ(QJsonDocument::fromJson(recorded->replyBody).object().value("message").toString(), "synced");
}

} // namespace
