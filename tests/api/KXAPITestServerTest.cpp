// The road and the uploads against the in-process test server: signatures checked by the server,
// upload and download under the exact keys, removal, and uploads that run at the same time.
#include "api/KXAPI.h"
#include "api/KXUploadManager.h"
#include "core/AppConfig.h"
#include "core/Clock.h"
#include "core/Preferences.h"
#include "foundation/KXLinks.h"
#include "foundation/Settings.h"
#include "net/HttpClient.h"
#include "net/NetError.h"
#include "store/JSUserProfile.h"
#include "support/ServerReplies.h"
#include "support/TestHome.h"
#include "testserver/TestServer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Holds one upload completion. `done` is the flag the wait helpers poll. `error` stays empty on
// success, so tests assert on its `has_value`.
struct UploadResult {
    bool done = false;
    QJsonObject reply;
    std::optional<KXError> error;
};

// Returns a completion that writes into the caller's `UploadResult` by reference, so the result
// must outlive the upload. A second call fails the test through the `EXPECT` before it overwrites
// the first reply.
KXUploadCompletion into(UploadResult& result) {
    return [&result](const QJsonObject& reply, std::optional<KXError> error) {
        EXPECT_FALSE(result.done) << "completion called twice";
        result.done = true;
        result.reply = reply;
        result.error = error;
    };
}

class TestServerRoadTest : public ::testing::Test {
  protected:
    // Points the API base and the upload URL at the running test server through config overrides.
    // Removes any install token, so a test that needs one must call `install()`. Sets the long
    // 60000 ms title limit that most tests rely on.
    void SetUp() override {
        // If the server cannot start, the test stops here with the server's error text, before any
        // override points at an address that nothing serves.
        ASSERT_TRUE(server.start()) << server.errorString().toStdString();
        Preferences::standard().setValue(QStringLiteral("KeyCountryCode"), QStringLiteral("US"));
        AppConfig::setOverride(QStringLiteral("api/overseas_base"), server.apiBase());
        AppConfig::setOverride(QStringLiteral("api/upload_url"), server.uploadUrl());
        Settings::removeInstallToken();
        KXUploadManager::sharedInstance().setTitleTimeoutMs(60000);
    }
    // Undoes the globals that `SetUp` and the tests change (overrides, install token, links, clock
    // source, title limit, country code), so the next test starts from none of them.
    void TearDown() override {
        // The app's requests to this server done first: a reply it takes later would land in the next test.
        TestSupport::waitForRequestsDone(server);
        server.stop();
        AppConfig::clearOverrides();
        Settings::removeInstallToken();
        KXLinks::reset();
        Clock::setSource(nullptr);
        KXUploadManager::sharedInstance().setTitleTimeoutMs(60000);
        Preferences::standard().remove(QStringLiteral("KeyCountryCode"));
    }

    // Sends one action through `KXAPICore` and waits until its callback fires. If the wait times
    // out, the `EXPECT` records a failure and the default-constructed reply is returned, so the
    // caller's later assertions fail as well.
    KXAPIReply sendAndWait(const KXAPIAction& row, const QVariantMap& parameters) {
        bool done = false;
        KXAPIReply received;
        KXAPICore::send(row, parameters, [&done, &received](const KXAPIReply& reply) {
            done = true;
            received = reply;
        });
        EXPECT_TRUE(TestSupport::waitUntil([&done] { return done; }));
        return received;
    }

    // App/install, keeping the install token as the start screen does.
    void install() {
        // The keys list fixes which parameters are sent and signed, and in what order. The server
        // checks the signature against this order.
        const KXAPIAction row{
            .controller = "App",
            .action = "install",
            .verb = KXVerb::Post,
            .keys = {"device_brand", "device_token", "device_type", "device_model", "language"},
            .log = "install"};
        const KXAPIReply reply = sendAndWait(row, {{"device_brand", "apple"},
                                                   {"device_token", "5A1C-77"},
                                                   {"device_type", "1"},
                                                   {"device_model", "Desk"},
                                                   {"language", "en"}});
        // An `ASSERT_*` inside this helper returns only from `install()`, not from the calling
        // test. A failed install therefore surfaces later as a missing install token.
        ASSERT_FALSE(reply.error.has_value()) << reply.error->description().toStdString();
        const QString token = reply.value("data.install_token").toString();
        ASSERT_FALSE(token.isEmpty());
        // Stored so that later requests carry it. The sync test compares what the server received
        // against this value.
        Settings::setInstallToken(token);
    }

    // Allows 10000 ms per upload. That covers the 1500 ms delayed reply in the timer test with
    // room to spare.
    void wait(UploadResult& result) {
        ASSERT_TRUE(TestSupport::waitUntil([&result] { return result.done; }, 10000));
    }

    TestServer server;
};

// Installs, then syncs. The server must have judged both signatures valid, refused neither
// request, and received the stored install token on sync.
TEST_F(TestServerRoadTest, TheServerAcceptsTheRoadsSignatures) {
    install();
    const KXAPIAction sync{
        .controller = "App", .action = "sync", .keys = {"version"}, .reward = KXReward::Pass, .log = "sync"};
    const KXAPIReply reply = sendAndWait(sync, {{"version", "1"}});
    EXPECT_FALSE(reply.error.has_value());

    // The pairs hold C strings, so `<< action` names the failing action in the message.
    for (const auto& [controller, action] : {std::pair{"App", "install"}, std::pair{"App", "sync"}}) {
        const auto recorded = server.lastRequest(controller, action);
        ASSERT_TRUE(recorded.has_value()) << action;
        EXPECT_TRUE(recorded->signatureValid) << action;
        EXPECT_TRUE(recorded->refusal.isEmpty()) << recorded->refusal.toStdString();
    }
    EXPECT_EQ(server.lastRequest("App", "sync")->installToken, Settings::getInstallToken());
}

// The same three parameters are signed under two key orders. `y, x, z` differs from the server's
// order, so the request is refused and the reply is an error whose domain is the API base. `z, x,
// y` matches, and the override's data comes through.
TEST_F(TestServerRoadTest, ASignatureOverAnotherKeyOrderIsRefusedAndReportedAsAnError) {
    // The server signs this action's GET keys as "z", "x", "y" (or in ascending order); the client
    // signs them as "y", "x", "z".
    server.setSignedKeys("Comic", "ordered", {"z", "x", "y"});
    // This gives the accepted request a body, so the test can read `data.fine` from it.
    server.setOverride("Comic", "ordered", TestReply::ok(QJsonObject{{"fine", true}}));
    const QVariantMap parameters{{"x", "1"}, {"y", "2"}, {"z", "3"}};
    const KXAPIAction wrongOrder{
        .controller = "Comic", .action = "ordered", .keys = {"y", "x", "z"}, .log = "ordered"};
    const KXAPIReply refused = sendAndWait(wrongOrder, parameters);
    ASSERT_TRUE(refused.error.has_value());
    EXPECT_EQ(refused.error->domain, server.apiBase());
    ASSERT_TRUE(server.lastRequest("Comic", "ordered").has_value());
    EXPECT_FALSE(server.lastRequest("Comic", "ordered")->signatureValid);

    const KXAPIAction rightOrder{
        .controller = "Comic", .action = "ordered", .keys = {"z", "x", "y"}, .log = "ordered"};
    const KXAPIReply accepted = sendAndWait(rightOrder, parameters);
    EXPECT_FALSE(accepted.error.has_value());
    EXPECT_TRUE(server.lastRequest("Comic", "ordered")->signatureValid);
    EXPECT_EQ(accepted.value("data.fine").toBool(), true);
}

// Each upload function receives only the last path segment of its expected key. For example,
// `section('/', -1)` turns `app/comics/bgs/bg_1.png` into `bg_1.png`, so each function must supply
// its own folder for the reply key to match.
TEST_F(TestServerRoadTest, UploadsLandUnderTheirKeysAndDownloadFromTheUserFileBase) {
    install();
    using Upload = void (*)(const QByteArray&, const QString&, KXUploadCompletion);
    const QList<std::pair<Upload, QString>> kinds = {
        {&KXUploadManager::uploadKXBackground, "app/comics/bgs/bg_1.png"},
        {&KXUploadManager::uploadComicJson, "app/comics/jsons/c_1.json"},
        {&KXUploadManager::uploadGroupTitleImageData, "app/users/groupTitleImage/g_1.jpg"},
        {&KXUploadManager::uploadCharacterJson, "app/characters/jsons/ch_1.json"},
        {&KXUploadManager::uploadCharacterThumbWith, "app/characters/titles/ch_1.png"},
    };
    for (const auto& [upload, key] : kinds) {
        SCOPED_TRACE(key.toStdString());
        // The bytes differ per kind, so a reply or a stored file from another upload would fail
        // the comparison.
        const QByteArray bytes = "bytes of " + key.toUtf8();
        UploadResult result;
        upload(bytes, key.section('/', -1), into(result));
        wait(result);
        ASSERT_FALSE(result.error.has_value()) << result.error->description().toStdString();
        EXPECT_EQ(result.reply.value("key").toString(), key);
        // The reply's hash must equal the hex MD5 of exactly the bytes that were sent.
        EXPECT_EQ(result.reply.value("hash").toString(),
                  QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex()));
        EXPECT_EQ(server.userFile(key).value_or(QByteArray()), bytes);

        // And back through the user file base.
        bool fetched = false;
        // Fetching through a fresh `HttpClient` at the user file base shows that the file is
        // served under its key, not merely stored.
        HttpClient(QUrl(server.userFilesBase()))
            .get(key, {}, [&](const HttpResponse& response, std::optional<KXError> error) {
                fetched = true;
                EXPECT_FALSE(error.has_value());
                EXPECT_EQ(response.body, bytes);
            });
        ASSERT_TRUE(TestSupport::waitUntil([&fetched] { return fetched; }));
    }
    // Every upload asked for its own token, with the upload parameters in their key order.
    const auto grants = server.requestsFor("App", "qiniu_grant_token");
    // One grant request per upload: five kinds give five grants.
    ASSERT_EQ(grants.size(), kinds.size());
    const QList<QPair<QString, QString>> expected = {{"action", "upload"}, {"query", ""}, {"version", "1"}};
    // Only the first grant's form is compared. The form is an ordered list of pairs, so the order
    // `action`, `query`, `version` is part of the check.
    EXPECT_EQ(grants.first().form, expected);
}

// The avatar key is built from the current profile's `user_id` and the clock. With user 1234 and a
// fixed clock, the key is `avatar_1234_` followed by the time as fourteen digits (year, month,
// day, hour, minute, second).
TEST_F(TestServerRoadTest, TheAvatarKeyNamesTheUserAndTheTime) {
    install();
    auto profile = std::make_shared<JSUserProfile>();
    profile->user_id = 1234;
    // The closure holds the `shared_ptr`, so the profile stays alive until `KXLinks::reset` in
    // `TearDown`.
    KXLinks::account().currentProfile = [profile] { return profile; };
    Clock::setFixed(QDateTime(QDate(2016, 3, 1), QTime(9, 5, 7)));

    UploadResult result;
    KXUploadManager::uploadUserAvatarWith("jpeg", into(result));
    wait(result);
    ASSERT_FALSE(result.error.has_value()) << result.error->description().toStdString();
    EXPECT_EQ(result.reply.value("key").toString(), "app/users/avatars/avatar_1234_20160301090507.jpg");
    EXPECT_EQ(server.userFile("app/users/avatars/avatar_1234_20160301090507.jpg").value_or(""), "jpeg");
}

// One file is written in the titles folder. Both `title_5.jpg` and `x/title_5.jpg` read it,
// because only the last name picks the file, while the stored key keeps the full name as given.
// The first argument, text or empty, does not change the outcome here.
TEST_F(TestServerRoadTest, APageTitleIsReadFromTheTitlesFolderByItsLastName) {
    install();
    QDir().mkpath(Settings::getTitlesDirectory());
    QFile file(QDir(Settings::getTitlesDirectory()).filePath("title_5.jpg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("title five");
    file.close();

    for (const QString& name : {QStringLiteral("title_5.jpg"), QStringLiteral("x/title_5.jpg")}) {
        UploadResult result;
        KXUploadManager::sharedInstance().uploadKXBlockTitle("ignored", name, into(result));
        wait(result);
        ASSERT_FALSE(result.error.has_value()) << result.error->description().toStdString();
        EXPECT_EQ(server.userFile("app/comics/titles/" + name).value_or(""), "title five");
    }

    // A name with no file in the folder completes with an error, and nothing is stored under its
    // key.
    UploadResult missing;
    KXUploadManager::sharedInstance().uploadKXBlockTitle({}, "title_404.jpg", into(missing));
    wait(missing);
    EXPECT_TRUE(missing.error.has_value());
    EXPECT_FALSE(server.userFile("app/comics/titles/title_404.jpg").has_value());
}

// Deleting an uploaded key asks for a grant with action `delete` and an empty query, and the key
// is gone afterwards. `deleteQiniuFile` then removes a file on the server side and hands back the
// server's text.
TEST_F(TestServerRoadTest, RemovalBlanksTheKeyWithADeleteToken) {
    install();
    UploadResult stored;
    // The data is the bytes `png` and the name is `t.png`, so the key becomes
    // `app/characters/titles/t.png`.
    KXUploadManager::uploadCharacterThumbWith("png", "t.png", into(stored));
    wait(stored);
    ASSERT_TRUE(server.userFile("app/characters/titles/t.png").has_value());

    UploadResult removed;
    KXUploadManager::deleteImageWithPath("app/characters/titles/t.png", into(removed));
    wait(removed);
    ASSERT_FALSE(removed.error.has_value()) << removed.error->description().toStdString();
    EXPECT_FALSE(server.userFile("app/characters/titles/t.png").has_value());
    const auto grant = server.lastRequest("App", "qiniu_grant_token");
    ASSERT_TRUE(grant.has_value());
    EXPECT_EQ(grant->formValue("action"), "delete");
    EXPECT_EQ(grant->formValue("query"), "");

    // The server-side removal action.
    ASSERT_TRUE(server.putUserFile("app/comics/titles/old.jpg", "old"));
    bool done = false;
    KXAPI::deleteQiniuFile(
        [&done](const QString& text, std::optional<KXError> error) {
            done = true;
            EXPECT_FALSE(error.has_value());
            EXPECT_EQ(text, "File removed successfully from qiniu.");
        },
        {{"key", "app/comics/titles/old.jpg"}});
    ASSERT_TRUE(TestSupport::waitUntil([&done] { return done; }));
    EXPECT_FALSE(server.userFile("app/comics/titles/old.jpg").has_value());
}

// Two failing grants: an ok reply whose `auth_token` is empty, and an error reply. Each must end
// the upload with an error in the API base's domain and send nothing to `/upload`.
TEST_F(TestServerRoadTest, ATokenFailureStartsNoUpload) {
    install();
    for (const TestReply& reply :
         {TestReply::ok(QJsonObject{{"auth_token", ""}}), TestReply::error("error_888", "no grant")}) {
        server.setOverride("App", "qiniu_grant_token", reply, 1);
        // Clearing the recorded requests limits the `/upload` check to this round's requests.
        server.clearRequests();
        UploadResult result;
        KXUploadManager::uploadComicJson("{}", "never.json", into(result));
        wait(result);
        ASSERT_TRUE(result.error.has_value());
        EXPECT_EQ(result.error->domain, server.apiBase());
        for (const RecordedRequest& request : server.requests())
            EXPECT_NE(request.path, "/upload");
    }
}

// Upload A gets no answer under a 200 ms limit and must end `Cancelled`. Upload B starts while A
// waits, under a 60000 ms limit, and is answered after 1500 ms, yet must succeed. This shows that
// each upload keeps the limit set when it started.
TEST_F(TestServerRoadTest, EachPageTitleUploadHasItsOwnTimer) {
    install();
    QDir().mkpath(Settings::getTitlesDirectory());
    // Each file's contents are its own name. The `QFile` closes at the end of each loop pass.
    for (const char* name : {"a.jpg", "b.jpg"}) {
        QFile file(QDir(Settings::getTitlesDirectory()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(name);
    }
    // Counts the recorded requests whose path is `/upload`.
    auto uploads = [this] {
        // One copy: the server thread may record a request between two calls of requests().
        const QList<RecordedRequest> requests = server.requests();
        return std::count_if(requests.cbegin(), requests.cend(),
                             [](const RecordedRequest& r) { return r.path == "/upload"; });
    };

    // A: the store never answers, and A's short time limit cancels it.
    server.setPathOverride("/upload", TestReply::silence(), 1);
    KXUploadManager::sharedInstance().setTitleTimeoutMs(200);
    UploadResult a;
    KXUploadManager::sharedInstance().uploadKXBlockTitle({}, "a.jpg", into(a));
    // Waiting until A's request has reached the server ensures that A took the silent override.
    // The delayed override set next can then only answer B.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return uploads() == 1; }));

    // B: started while A waits, answered late, long after A's limit has passed.
    server.setPathOverride(
        "/upload",
        TestReply::json(QJsonObject{{"key", "app/comics/titles/b.jpg"}, {"hash", "x"}}).delayed(1500), 1);
    KXUploadManager::sharedInstance().setTitleTimeoutMs(60000);
    UploadResult b;
    KXUploadManager::sharedInstance().uploadKXBlockTitle({}, "b.jpg", into(b));

    // A is awaited first because its 200 ms limit passes long before B's reply, which comes after
    // 1500 ms.
    wait(a);
    ASSERT_TRUE(a.error.has_value());
    EXPECT_EQ(a.error->code, NetError::Cancelled);
    wait(b);
    EXPECT_FALSE(b.error.has_value()) << b.error->description().toStdString();
    EXPECT_EQ(b.reply.value("key").toString(), "app/comics/titles/b.jpg");
}

// Two comic JSON uploads are started back to back with different sizes and fill bytes (200000 `a`
// and 150000 `b`). Any mixing of the two bodies would show in the stored files.
TEST_F(TestServerRoadTest, TwoUploadsAtOnceKeepTheirOwnBytes) {
    install();
    UploadResult first, second;
    KXUploadManager::uploadComicJson(QByteArray(200000, 'a'), "one.json", into(first));
    KXUploadManager::uploadComicJson(QByteArray(150000, 'b'), "two.json", into(second));
    wait(first);
    wait(second);
    ASSERT_FALSE(first.error.has_value());
    ASSERT_FALSE(second.error.has_value());
    EXPECT_EQ(server.userFile("app/comics/jsons/one.json").value_or(""), QByteArray(200000, 'a'));
    EXPECT_EQ(server.userFile("app/comics/jsons/two.json").value_or(""), QByteArray(150000, 'b'));
}

} // namespace
