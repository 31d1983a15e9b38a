// Requests owned by a screen: when the owner goes before the reply, the request is cancelled on the
// wire and nothing is completed; requests without an owner complete exactly once.
#include "api/KXAPI.h"
#include "core/AppConfig.h"
#include "core/Dispatch.h"
#include "core/Preferences.h"
#include "foundation/Settings.h"
#include "support/TestHome.h"
#include "testserver/TestServer.h"

#include <QObject>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// One way of starting a request that waits on App/qiniu_grant_token; `done` counts its completions.
struct OwnedCall {
    const char* name;
    std::function<void(int& done, const QObject* owner)> start;
};

const KXAPIAction& grantRow() {
    static const KXAPIAction row{.controller = "App",
                                 .action = "qiniu_grant_token",
                                 .verb = KXVerb::Post,
                                 .keys = {"action", "query", "version"},
                                 .log = "getUploadToken"};
    return row;
}

const QList<OwnedCall>& ownedCalls() {
    static const QList<OwnedCall> calls{
        {"the road",
         [](int& done, const QObject* owner) {
             KXAPICore::send(
                 grantRow(), {{"action", "put"}, {"query", "q"}, {"version", 1}},
                 [&done](const KXAPIReply&) { ++done; }, owner);
         }},
        {"the road with a key list",
         [](int& done, const QObject* owner) {
             KXAPICore::send(
                 grantRow(), {{"action", "put"}, {"query", "q"}, {"version", 1}},
                 [&done](const KXAPIReply&) { ++done; }, QStringList{"action", "query", "version"}, owner);
         }},
        {"the sender beneath it",
         [](int& done, const QObject* owner) {
             KXAPICore::getInstance().callApi(
                 {{"action", "put"}, {"query", "q"}, {"version", 1}},
                 QStringList{"action", "query", "version"}, KXMethod::POST, grantRow().query(), std::nullopt,
                 [&done](const KXMappingResult&) { ++done; }, [&done](const KXError&) { ++done; }, owner);
         }},
        {"an action that hands its owner on to another",
         [](int& done, const QObject* owner) {
             KXAPI::getDeleteToken(
                 "app/comics/jsons/a.json", [&done](QString, std::optional<KXError>) { ++done; }, owner);
         }},
    };
    return calls;
}

class OwnerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.start()) << server.errorString().toStdString();
        Preferences::standard().setValue(QStringLiteral("KeyCountryCode"), QStringLiteral("US"));
        AppConfig::setOverride(QStringLiteral("api/overseas_base"), server.apiBase());
        Settings::removeInstallToken();
    }
    void TearDown() override {
        AppConfig::clearOverrides();
        Preferences::standard().remove(QStringLiteral("KeyCountryCode"));
        server.stop();
    }

    // Runs everything the main queue holds so far (a completion queued there would have run).
    static void drainMainQueue() {
        bool reached = false;
        Dispatch::main([&reached] { reached = true; });
        ASSERT_TRUE(TestSupport::waitUntil([&reached] { return reached; }));
    }

    qsizetype grantRequests() const { return server.requestsFor("App", "qiniu_grant_token").size(); }

    TestServer server;
};

TEST_F(OwnerTest, AnOwnerGoneBeforeTheReplyCancelsTheRequestOnTheWireAndCompletesNothing) {
    const struct {
        const char* name;
        TestReply reply;
    } replies[] = {
        {"a silent server", TestReply::silence()},
        {"a late reply", TestReply::ok(QJsonObject{{"auth_token", "t"}}).delayed(300)},
    };
    for (const auto& reply : replies) {
        for (const OwnedCall& call : ownedCalls()) {
            SCOPED_TRACE(std::string(reply.name) + ", " + call.name);
            server.clearRequests();
            server.setOverride("App", "qiniu_grant_token", reply.reply);
            int done = 0;
            auto owner = std::make_unique<QObject>();
            call.start(done, owner.get());
            ASSERT_TRUE(TestSupport::waitUntil([this] { return grantRequests() == 1; }));

            owner.reset();
            ASSERT_TRUE(TestSupport::waitUntil([this] {
                const auto request = server.lastRequest("App", "qiniu_grant_token");
                return request && request->closedUnanswered;
            }));
            drainMainQueue();
            EXPECT_EQ(done, 0);
        }
    }
}

TEST_F(OwnerTest, RequestsWhoseOwnerStaysOrWithoutOwnerCompleteExactlyOnce) {
    server.setOverride("App", "qiniu_grant_token",
                       TestReply::ok(QJsonObject{{"auth_token", "t"}}).delayed(100));
    for (const OwnedCall& call : ownedCalls()) {
        SCOPED_TRACE(call.name);
        server.clearRequests();
        // Beside them, a request whose owner goes: cancelling it touches no other request.
        int abandoned = 0;
        auto leaving = std::make_unique<QObject>();
        call.start(abandoned, leaving.get());

        QObject staying;
        int owned = 0;
        int ownerless = 0;
        call.start(owned, &staying);
        call.start(ownerless, nullptr);
        leaving.reset();

        ASSERT_TRUE(TestSupport::waitUntil([&] { return owned > 0 && ownerless > 0; }));
        drainMainQueue();
        EXPECT_EQ(owned, 1);
        EXPECT_EQ(ownerless, 1);
        EXPECT_EQ(abandoned, 0);
    }
}

TEST_F(OwnerTest, FailuresThatNeverReachTheServerAlsoSpareAGoneOwner) {
    const KXAPIAction needsId{
        .controller = "Comic", .action = "group_track", .keys = {"id"}, .requiredParameters = {"id"}};
    const struct {
        const char* name;
        QString base;
    } cases[] = {
        {"a missing required parameter", server.apiBase()},
        {"a host outside the rule", QStringLiteral("http://example.invalid/secure/")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppConfig::setOverride(QStringLiteral("api/overseas_base"), c.base);
        const QVariantMap parameters = c.base == server.apiBase() ? QVariantMap() : QVariantMap{{"id", 1}};
        int gone = 0;
        int kept = 0;
        int none = 0;
        auto owner = std::make_unique<QObject>();
        QObject staying;
        KXAPICore::send(
            needsId, parameters, [&gone](const KXAPIReply&) { ++gone; }, owner.get());
        KXAPICore::send(
            needsId, parameters, [&kept](const KXAPIReply&) { ++kept; }, &staying);
        KXAPICore::send(needsId, parameters, [&none](const KXAPIReply&) { ++none; });
        owner.reset(); // before the event loop turns, as a screen closed at once would be
        drainMainQueue();
        EXPECT_EQ(gone, 0);
        EXPECT_EQ(kept, 1);
        EXPECT_EQ(none, 1);
    }
    EXPECT_EQ(server.requestCount(), 0);
}

} // namespace
