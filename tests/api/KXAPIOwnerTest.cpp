// Requests owned by a screen: when the owner goes before the reply, the request is cancelled on the
// wire and nothing is completed; requests without an owner complete exactly once. Requests that change
// the server's state outlive their owner: the model part of their completion runs, the screen part not.
#include "api/KXAPI.h"
#include "api/KXAPINotifications.h"
#include "core/AppConfig.h"
#include "core/Dispatch.h"
#include "core/NotificationCenter.h"
#include "core/Preferences.h"
#include "foundation/KXLinks.h"
#include "foundation/Settings.h"
#include "store/JSUserProfile.h"
#include "support/ServerReplies.h"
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
    // start gets the counter and the owner; every lambda captures done by reference, so the
    // counter must stay alive until the request has settled, as each test's wait and drain make
    // sure.
    std::function<void(int& done, const QObject* owner)> start;
};

// Built once; all four calls in ownedCalls end on this App/qiniu_grant_token row, so
// grantRequests() counts them alike.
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
             // Separate success and failure callbacks both count, so a completion of either kind
             // shows up in done.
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
    // Requests go to the test server through the overseas base, with the country set to US and no
    // install token.
    void SetUp() override {
        ASSERT_TRUE(server.start()) << server.errorString().toStdString();
        Preferences::standard().setValue(QStringLiteral("KeyCountryCode"), QStringLiteral("US"));
        AppConfig::setOverride(QStringLiteral("api/overseas_base"), server.apiBase());
        Settings::removeInstallToken();
    }
    void TearDown() override {
        // The app's requests to this server done first: a reply it takes later would land in the next test.
        TestSupport::waitForRequestsDone(server);
        KXLinks::reset();
        AppConfig::clearOverrides();
        Preferences::standard().remove(QStringLiteral("KeyCountryCode"));
        server.stop();
    }

    // Runs everything the main queue holds so far (a completion queued there would have run).
    static void drainMainQueue() {
        bool reached = false;
        Dispatch::main([&reached] { reached = true; });
        // An ASSERT inside this void helper ends only the helper on failure; the calling test goes
        // on.
        ASSERT_TRUE(TestSupport::waitUntil([&reached] { return reached; }));
    }

    // Counts what the server recorded for the grant row since the last clearRequests().
    qsizetype grantRequests() const { return server.requestsFor("App", "qiniu_grant_token").size(); }

    TestServer server;
};

// Two replies times four calls: eight runs, each dropping the owner only after its request has
// reached the server, so the cancel happens on an open connection.
TEST_F(OwnerTest, AnOwnerGoneBeforeTheReplyCancelsTheRequestOnTheWireAndCompletesNothing) {
    const struct {
        const char* name;
        TestReply reply;
    } replies[] = {
        {"a silent server", TestReply::silence()},
        {"a late reply", TestReply::ok(QJsonObject{{"auth_token", "t"}}).heldBack()},
    };
    for (const auto& reply : replies) {
        for (const OwnedCall& call : ownedCalls()) {
            SCOPED_TRACE(std::string(reply.name) + ", " + call.name);
            server.clearRequests();
            server.setOverride("App", "qiniu_grant_token", reply.reply);
            int done = 0;
            auto owner = std::make_unique<QObject>();
            call.start(done, owner.get());
            // Exactly one, since clearRequests() ran at the top of this pass.
            ASSERT_TRUE(TestSupport::waitUntil([this] { return grantRequests() == 1; }));

            owner.reset();
            ASSERT_TRUE(TestSupport::waitUntil([this] {
                const auto request = server.lastRequest("App", "qiniu_grant_token");
                return request && request->closedUnanswered;
            }));
            // Draining makes sure a completion already queued would have run before done is
            // checked.
            drainMainQueue();
            EXPECT_EQ(done, 0);
        }
    }
}

TEST_F(OwnerTest, RequestsWhoseOwnerStaysOrWithoutOwnerCompleteExactlyOnce) {
    // The 100 ms delay keeps each reply behind the owner's reset below.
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
        // Reset after all three requests were started, so dropping it has to cancel just its own
        // request.
        leaving.reset();

        // Waiting for both and then draining means a second completion of either would already be
        // counted.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return owned > 0 && ownerless > 0; }));
        drainMainQueue();
        EXPECT_EQ(owned, 1);
        EXPECT_EQ(ownerless, 1);
        EXPECT_EQ(abandoned, 0);
    }
}

// First case: no id, so the row's required parameter is missing; second case: the id is given but
// the base is plain HTTP on a host that is not loopback. The ternary picks the parameters by which
// base is set.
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
        // Had the failure been completed inside send(), gone would already be 1 here, so the test
        // requires it to come later.
        owner.reset(); // before the event loop turns, as a screen closed at once would be
        drainMainQueue();
        EXPECT_EQ(gone, 0);
        EXPECT_EQ(kept, 1);
        EXPECT_EQ(none, 1);
    }
    // Neither case sent anything to the server.
    EXPECT_EQ(server.requestCount(), 0);
}

// A gift: it changes the server's state, and its reward part moves the signed-in user's coins.
const KXAPIAction& giftRow() {
    // changesState and EffectsOnly are what the tests below pair with the split completion: the
    // model part runs even when the owner has gone.
    static const KXAPIAction row{.controller = "User",
                                 .action = "gift_points",
                                 .verb = KXVerb::Post,
                                 .keys = {"coins", "to_user"},
                                 .requiredParameters = {"to_user"},
                                 .reward = KXReward::EffectsOnly,
                                 .changesState = true};
    return row;
}

// Counts the parts of one split completion.
struct Parts {
    int model = 0;
    int screen = 0;
    // The two lambdas capture this, so the Parts must outlive the request; the first is the model
    // part, the second the screen part.
    KXSplit<KXErrorCompletion> completion() {
        return {[this](std::optional<KXError>) { ++model; }, [this](std::optional<KXError>) { ++screen; }};
    }
};

// Coins start at 500 and the held reply carries assets with 390; the owner goes before the
// release, yet the model part runs, the screen part does not, and the connection is answered
// rather than cut.
TEST_F(OwnerTest, ARequestThatChangesTheServersStateOutlivesItsOwnerAndReachesTheModels) {
    auto profile = std::make_shared<JSUserProfile>();
    profile->coins = 500;
    KXLinks::account().currentProfile = [profile] { return profile; };
    server.setOverride("User", "gift_points",
                       TestReply::ok(QJsonObject{{"assets", QJsonObject{{"coins", 390}}}}).heldBack());
    const QVariantMap gift{{"coins", 110}, {"to_user", 7}};

    Parts leaving;
    auto owner = std::make_unique<QObject>();
    KXAPICore::send(giftRow(), gift, KXAPIAdapt::errorOnly(leaving.completion()), owner.get());
    ASSERT_TRUE(
        TestSupport::waitUntil([this] { return server.requestsFor("User", "gift_points").size() == 1; }));
    owner.reset();
    server.releaseHeld();
    ASSERT_TRUE(TestSupport::waitUntil([&leaving] { return leaving.model > 0; }));
    drainMainQueue();
    EXPECT_FALSE(server.lastRequest("User", "gift_points")->closedUnanswered);
    EXPECT_EQ(leaving.model, 1);
    EXPECT_EQ(leaving.screen, 0);
    EXPECT_EQ(profile->coins, 390); // the reply's reward part, applied by the road

    // An owner that stays gets both parts; a plain completion is a screen part alone.
    QObject staying;
    Parts kept;
    int plain = 0;
    auto leavingPlain = std::make_unique<QObject>();
    // Together with the first gift, three gift requests are now held, all released at once below.
    KXAPICore::send(giftRow(), gift, KXAPIAdapt::errorOnly(kept.completion()), &staying);
    KXAPICore::send(giftRow(), gift, KXAPIAdapt::errorOnly([&plain](std::optional<KXError>) { ++plain; }),
                    leavingPlain.get());
    // A plain errorOnly completion counts as a screen part only, so with its owner gone it must
    // never run.
    leavingPlain.reset();
    ASSERT_TRUE(
        TestSupport::waitUntil([this] { return server.requestsFor("User", "gift_points").size() == 3; }));
    server.releaseHeld();
    ASSERT_TRUE(TestSupport::waitUntil([&kept] { return kept.screen > 0; }));
    // Indexes 1 and 2 are the second and third gifts; a non-zero replyStatus means the server
    // answered them, and settle(150) then leaves room for a late completion.
    ASSERT_TRUE(TestSupport::waitUntil([this] {
        const auto sent = server.requestsFor("User", "gift_points");
        return sent.size() == 3 && sent.at(1).replyStatus != 0 && sent.at(2).replyStatus != 0;
    }));
    TestSupport::settle(150);
    EXPECT_EQ(kept.model, 1);
    EXPECT_EQ(plain, 0);
    for (const RecordedRequest& request : server.requestsFor("User", "gift_points"))
        EXPECT_FALSE(request.closedUnanswered);
}

// followOrNot gets a model and a screen callback plus an owner that leaves before the held reply
// is released; the model part runs once without error, the screen part never, and one ReloadDaily
// is posted.
TEST_F(OwnerTest, AnActionThatChangesTheServersStateKeepsItsOwnEffectsWhenTheOwnerHasGone) {
    server.setOverride("User", "follow", TestReply::ok().heldBack());
    int reloads = 0;
    QObject observer;
    NotificationCenter::defaultCenter().addObserver(&observer, KXAPINotification::ReloadDaily,
                                                    [&reloads](const Notification&) { ++reloads; });
    int model = 0;
    int screen = 0;
    auto owner = std::make_unique<QObject>();
    KXAPI::followOrNot(KXAPI::kFollowQuery, {{"following_id", "7"}},
                       {[&model](auto, auto, std::optional<KXError> error) { model += error ? 0 : 1; },
                        [&screen](auto, auto, std::optional<KXError>) { ++screen; }},
                       owner.get());
    ASSERT_TRUE(TestSupport::waitUntil([this] { return server.requestsFor("User", "follow").size() == 1; }));
    owner.reset();
    server.releaseHeld();
    ASSERT_TRUE(TestSupport::waitUntil([&reloads] { return reloads > 0; }));
    drainMainQueue();
    EXPECT_EQ(model, 1);
    EXPECT_EQ(screen, 0);
    EXPECT_EQ(reloads, 1);
    // Removed so the counter captured above is not called by later tests.
    NotificationCenter::defaultCenter().removeObserver(&observer);
}

// The same two local failures as for the ordinary row, but here the gone owner's model part still
// runs with the error, while its screen part does not.
TEST_F(OwnerTest, AFailureOfAStateChangingRowThatNeverLeftTheProcessStillReachesTheModelPart) {
    const struct {
        const char* name;
        QString base;
        QVariantMap parameters;
    } cases[] = {
        {"a missing required parameter", server.apiBase(), {{"coins", 1}}},
        {"a host outside the rule", QStringLiteral("http://example.invalid/secure/"), {{"to_user", 7}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppConfig::setOverride(QStringLiteral("api/overseas_base"), c.base);
        Parts gone;
        Parts kept;
        auto owner = std::make_unique<QObject>();
        QObject staying;
        KXAPICore::send(giftRow(), c.parameters, KXAPIAdapt::errorOnly(gone.completion()), owner.get());
        KXAPICore::send(giftRow(), c.parameters, KXAPIAdapt::errorOnly(kept.completion()), &staying);
        owner.reset();
        drainMainQueue();
        EXPECT_EQ(gone.model, 1);
        EXPECT_EQ(gone.screen, 0);
        EXPECT_EQ(kept.model, 1);
        EXPECT_EQ(kept.screen, 1);
    }
    EXPECT_EQ(server.requestCount(), 0);
}

} // namespace
