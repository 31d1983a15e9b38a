// The cloud file store (tokens, upload through the real upload client, download, delete, hostile keys),
// the configuration document, the share pages and the product's web site.
#include "TestServerHarness.h"

#include "core/Device.h"
#include "net/HttpClient.h"
#include "net/UploadClient.h"
#include "support/TestHome.h"

#include <QCryptographicHash>
#include <QJsonArray>

using namespace Harness;

namespace {

// Each signature is sent only with the one request it was made for: grant's upload body, grant's
// delete body, and the delete-file body in ServerSideRemovalAndUnknownTokens.
const QByteArray kGrantUploadSignature = "r0dHRE7WOFNySyEeTZY3vQqTA78=";
const QByteArray kGrantDeleteSignature = "njLB4L76MuT4o+l6m9o1UbSHBXk=";
const QByteArray kDeleteFileSignature = "MtuxN11qPHukNKoQKXYPrQGC4V8=";

// The upload callback fills this, setting done last, so a waiter that sees done already has reply
// and error in place; it is held by shared_ptr so the callback keeps it alive.
struct Outcome {
    bool done = false;
    QJsonObject reply;
    std::optional<KXError> error;
};

class FileStoreTest : public ::testing::Test {
  protected:
    // Each test gets a fresh server on port 0, with the real port read back through port(), plus a
    // registered install whose token signs the grants below; a failed ASSERT here ends SetUp and
    // the test is not run.
    void SetUp() override {
        server = std::make_unique<TestServer>(TestServer::Options{data.path(), {}, 0});
        ASSERT_TRUE(server->start());
        const RawReply installed =
            send(post("/secure/?m=Api&c=App&a=install", kInstallBody, auth(kInstallSignature)));
        // The token sits at data.install_token; any missing level yields an empty string, which
        // the next line turns into a failure.
        installToken = installed.json().value("data").toObject().value("install_token").toString().toLatin1();
        ASSERT_FALSE(installToken.isEmpty());
    }

    RawReply send(const QByteArray& bytes) { return exchange(server->port(), bytes); }

    // For grant("upload") the body is "action=upload&query=&version=1", signed with the install
    // token; the result is data.auth_token, or an empty string when the reply carries none.
    QString grant(const char* action) {
        const QByteArray body = QByteArray("action=") + action + "&query=&version=1";
        // Every action other than "upload" gets the delete signature, so only "upload" and
        // "delete" are meant to be passed.
        const QByteArray signature =
            qstrcmp(action, "upload") == 0 ? kGrantUploadSignature : kGrantDeleteSignature;
        const RawReply reply =
            send(post("/secure/?m=Api&c=App&a=qiniu_grant_token", body, auth(signature, installToken)));
        return reply.json().value("data").toObject().value("auth_token").toString();
    }

    // Starts the upload and returns at once without waiting; the caller must wait on outcome->done
    // before reading reply or error.
    std::shared_ptr<Outcome> upload(const QByteArray& bytes, const QString& key, const QString& token) {
        auto outcome = std::make_shared<Outcome>();
        UploadClient(QUrl(server->uploadUrl()))
            .putData(bytes, key, token, UploadOptions{},
                     [outcome](const QJsonObject& reply, std::optional<KXError> e) {
                         outcome->reply = reply;
                         outcome->error = e;
                         outcome->done = true;
                     });
        return outcome;
    }

    // Waits up to 10 seconds; on a timeout it records a failure but still returns the outcome,
    // with done still false.
    std::shared_ptr<Outcome> uploadAndWait(const QByteArray& bytes, const QString& key,
                                           const QString& token) {
        auto outcome = upload(bytes, key, token);
        EXPECT_TRUE(TestSupport::waitUntil([outcome] { return outcome->done; }, 10000));
        return outcome;
    }

    // The callback writes into locals captured by reference, so the wait must finish before they
    // go out of scope; the error argument is ignored and failure shows only in statusCode.
    HttpResponse download(const QString& url) {
        HttpResponse result;
        bool done = false;
        HttpRequestInfo info;
        info.url = QUrl(url);
        HttpRequest::start(info, [&](const HttpResponse& response, std::optional<KXError>) {
            result = response;
            done = true;
        });
        EXPECT_TRUE(TestSupport::waitUntil([&] { return done; }, 10000));
        return result;
    }

    DataDir data;
    std::unique_ptr<TestServer> server;
    QByteArray installToken;
};

// Round trip of one JSON file through upload, the store, the user file base and both kinds of
// removal, all under the same key.
TEST_F(FileStoreTest, UploadDownloadAndDeleteUnderTheExactKey) {
    const QString token = grant("upload");
    ASSERT_FALSE(token.isEmpty());
    const QString key = "app/comics/jsons/c1.json";
    const QByteArray bytes = R"({"pages": [1, 2, 3]})";
    auto outcome = uploadAndWait(bytes, key, token);
    ASSERT_FALSE(outcome->error.has_value()) << outcome->error->description().toStdString();
    EXPECT_EQ(outcome->reply.value("key").toString(), key);
    // The reply's hash is the lowercase hex MD5 of the uploaded bytes.
    EXPECT_EQ(outcome->reply.value("hash").toString(),
              QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex()));
    EXPECT_EQ(server->userFile(key), bytes);
    const auto recorded = server->lastRequest();
    ASSERT_TRUE(recorded.has_value());
    EXPECT_EQ(recorded->path, "/upload");
    // The upload request is recorded against the install that was granted the token.
    EXPECT_EQ(recorded->installToken, QString::fromLatin1(installToken));

    HttpResponse fetched = download(server->userFilesBase() + key);
    EXPECT_EQ(fetched.statusCode, 200);
    EXPECT_EQ(fetched.body, bytes);
    EXPECT_EQ(fetched.header("Content-Type"), "application/json");
    // Not under the public base.
    EXPECT_EQ(download(server->publicFilesBase() + key).statusCode, 404);

    // Zero bytes with an upload token blank the file; a delete token removes it.
    outcome = uploadAndWait(QByteArray(), key, token);
    ASSERT_FALSE(outcome->error.has_value());
    // Blanking leaves the file present but empty, which differs from the absent value expected
    // after the delete.
    EXPECT_EQ(server->userFile(key), QByteArray());
    const QString deleteToken = grant("delete");
    ASSERT_FALSE(deleteToken.isEmpty());
    outcome = uploadAndWait(QByteArray(), key, deleteToken);
    ASSERT_FALSE(outcome->error.has_value());
    EXPECT_FALSE(server->userFile(key).has_value());
    EXPECT_EQ(download(server->userFilesBase() + key).statusCode, 404);
}

// Covers the API-side delete, an upload with a token the server never issued, and a grant asked
// for with an install token it does not know.
TEST_F(FileStoreTest, ServerSideRemovalAndUnknownTokens) {
    ASSERT_TRUE(server->putUserFile("app/comics/jsons/c1.json", "old"));
    // The key is form-encoded, with each slash written as %2F.
    const RawReply removed =
        send(post("/secure/?m=Api&c=App&a=qiniu_delete_file", "key=app%2Fcomics%2Fjsons%2Fc1.json",
                  auth(kDeleteFileSignature, installToken)));
    EXPECT_EQ(removed.json().value("status").toString(), "ok");
    EXPECT_FALSE(server->userFile("app/comics/jsons/c1.json").has_value());

    auto outcome = uploadAndWait("x", "app/comics/bgs/b.png", "made-up-token");
    ASSERT_TRUE(outcome->error.has_value());
    // The server's refusal text reaches the caller in localizedDescription.
    EXPECT_EQ(outcome->error->localizedDescription, "invalid token");
    EXPECT_FALSE(server->userFile("app/comics/bgs/b.png").has_value());

    // Tokens are only granted to a known install.
    const RawReply refused =
        send(post("/secure/?m=Api&c=App&a=qiniu_grant_token", "action=upload&query=&version=1",
                  auth(kGrantUploadSignature, "unknown")));
    EXPECT_EQ(refused.json().value("status").toString(), "error");
}

// Both uploads share one token and run at the same time; the 200000-byte one is far larger, so the
// two transfers overlap and each must land under its own key.
TEST_F(FileStoreTest, TwoUploadsAtOnceBothLand) {
    const QString token = grant("upload");
    auto first = upload(QByteArray(200000, 'a'), "app/comics/bgs/one.png", token);
    auto second = upload(QByteArray(1000, 'b'), "app/comics/bgs/two.png", token);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return first->done && second->done; }, 10000));
    EXPECT_FALSE(first->error.has_value());
    EXPECT_FALSE(second->error.has_value());
    EXPECT_EQ(server->userFile("app/comics/bgs/one.png"), QByteArray(200000, 'a'));
    EXPECT_EQ(server->userFile("app/comics/bgs/two.png"), QByteArray(1000, 'b'));
}

TEST_F(FileStoreTest, HostileKeysAreRefusedAndNothingLeavesTheStore) {
    const QString token = grant("upload");
    // The keys cover parent segments, an absolute path, a backslash, an empty segment, dot
    // segments and a newline.
    const QStringList keys = {"../escape.txt",   "app/../../escape.txt", "/etc/escape.txt",
                              "app\\escape.txt", "app//x.txt",           "./x.txt",
                              "app/.",           "app/x\n.txt"};
    for (const QString& key : keys) {
        SCOPED_TRACE(key.toStdString());
        auto outcome = uploadAndWait("bad", key, token);
        ASSERT_TRUE(outcome->error.has_value());
        EXPECT_EQ(outcome->error->localizedDescription, "invalid key");
        EXPECT_FALSE(server->userFile(key).has_value());
    }
    // Nothing was written beside or above the store's folder.
    const QDir files(server->filesDir());
    EXPECT_FALSE(QFileInfo::exists(files.filePath("escape.txt")));
    EXPECT_FALSE(QFileInfo::exists(files.filePath("../escape.txt")));
    EXPECT_FALSE(QFileInfo::exists("/etc/escape.txt"));

    // Downloads of encoded ".." (sent raw: a client would normalise the path) are refused too.
    ASSERT_TRUE(server->putUserFile("app/inside.txt", "inside"));
    // secret.txt sits at the data folder's root, beside _public, which is what /resources serves,
    // so decoding "..%2F" there would reach it.
    data.write("secret.txt", "outside the public folder");
    EXPECT_EQ(send(get("/files/app/..%2F..%2Fsecret.txt", QByteArray())).status, 400);
    EXPECT_EQ(send(get("/resources/..%2Fsecret.txt", QByteArray())).status, 400);
    // %5C is a backslash, refused here just as the raw backslash key is refused on upload.
    EXPECT_EQ(send(get("/files/app%5Cinside.txt", QByteArray())).status, 400);
    // A plain path under /files still serves the file, so the 400s above come from the encoded
    // parts alone.
    EXPECT_EQ(send(get("/files/app/inside.txt", QByteArray())).body, "inside");
}

// The public base serves files from the data folder's _public as well as those stored with
// putPublicFile.
TEST_F(FileStoreTest, PublicFilesComeFromTheDataFolderAndTheStore) {
    data.write("_public/packages/p1.zip", "zipbytes");
    ASSERT_TRUE(server->putPublicFile("images/a.png", "png"));
    const HttpResponse zip = download(server->publicFilesBase() + "packages/p1.zip");
    EXPECT_EQ(zip.statusCode, 200);
    EXPECT_EQ(zip.body, "zipbytes");
    EXPECT_EQ(download(server->publicFilesBase() + "images/a.png").body, "png");
    EXPECT_EQ(download(server->publicFilesBase() + "images/missing.png").statusCode, 404);
}

// The default document holds a single version entry whose URLs all point back at this server; then
// it is replaced, overridden and restored in that order.
TEST_F(FileStoreTest, ConfigurationDocumentPointsAtThisServerAndCanBeReplaced) {
    RawReply reply = send(get("/config/ios.json?number=123456", QByteArray()));
    ASSERT_EQ(reply.status, 200);
    const QJsonArray versions = reply.json().value("config").toObject().value("versions").toArray();
    ASSERT_EQ(versions.size(), 1);
    const QJsonObject entry = versions.at(0).toObject();
    EXPECT_EQ(entry.value("version").toString(), Device::appVersion());
    EXPECT_EQ(entry.value("environment").toString(), "production");
    EXPECT_EQ(entry.value("api").toString(), server->apiBase());
    EXPECT_EQ(entry.value("qiniu_server").toString(), server->userFilesBase());
    // The public base in the document is configHost followed by "resources/".
    EXPECT_EQ(entry.value("qiniu_public").toString(), server->configHost() + "resources/");
    EXPECT_EQ(entry.value("share_external").toString(), server->configHost());
    EXPECT_TRUE(server->apiBase().endsWith("/secure/"));

    const QJsonObject staging{
        {"config", QJsonObject{{"versions", QJsonArray{QJsonObject{{"environment", "staging"}}}}}}};
    server->setConfigDocument(staging);
    EXPECT_EQ(send(get("/config/ios.json", QByteArray())).json(), staging);
    // A path override wins over the document even with a query string, and with no count given it
    // stays until clearOverrides.
    server->setPathOverride("/config/ios.json", TestReply::raw(200, "not json"));
    EXPECT_EQ(send(get("/config/ios.json?number=1", QByteArray())).body, "not json");
    server->clearOverrides();
    // Both calls are needed to get back to the default: one drops the override, the other the
    // replaced document.
    server->resetConfigDocument();
    EXPECT_EQ(send(get("/config/ios.json", QByteArray())).json(), server->defaultConfigDocument());
}

// Each row's id must appear in the page text; the last row decodes to "<script>", which must come
// back escaped as "&lt;script&gt;".
TEST_F(FileStoreTest, SharePagesAreHtmlWithTheirParametersEscaped) {
    struct Row {
        QByteArray target;
        QByteArray expected;
    };
    const QList<Row> rows = {
        {"/shareApp.html?user_id=1001", "user 1001"},
        {"/shareTopic.html?topic_id=5&mode=uat", "topic 5 (uat)"},
        {"/?json_id=abc&locale=zh-cn", "comic abc"},
        {"/?group_id=9&mode=staging", "series 9"},
        {"/?news_id=3&mode=official", "news 3"},
        {"/?json_id=%3Cscript%3E", "comic &lt;script&gt;"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.target.toStdString());
        const RawReply reply = send(get(row.target, QByteArray()));
        EXPECT_EQ(reply.status, 200);
        EXPECT_TRUE(reply.head.contains("text/html"));
        EXPECT_TRUE(reply.body.contains(row.expected)) << reply.body.toStdString();
        EXPECT_FALSE(reply.body.contains("<script>"));
    }
    // The root path with no share parameters is not a page.
    EXPECT_EQ(send(get("/", QByteArray())).status, 404);
}

// Only .html files lying directly in _site are served; other types, subfolders, the bare folder,
// traversal and non-GET methods are refused.
TEST_F(FileStoreTest, SitePagesComeFromTheSiteFolderAndNothingElse) {
    data.write("_site/rules.html", "<h1>Rules</h1>");
    data.write("_site/notes.txt", "not a page");
    data.write("secret.html", "outside the site");
    struct Row {
        QByteArray target;
        bool found;
    };
    const QList<Row> rows = {
        {"/site/rules.html", true},
        {"/site/missing.html", false},
        {"/site/notes.txt", false},
        {"/site/../secret.html", false},
        {"/site/..%2Fsecret.html", false},
        {"/site/sub/rules.html", false},
        {"/site/", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.target.toStdString());
        const RawReply reply = send(get(row.target, QByteArray()));
        // Every row, refused ones included, must get an answer.
        ASSERT_TRUE(reply.answered);
        if (row.found)
            EXPECT_EQ(reply.status, 200);
        else
            EXPECT_GE(reply.status, 400);
        // These hold for the refused rows too, so an error reply must not carry the refused file's
        // contents.
        EXPECT_FALSE(reply.body.contains("outside the site"));
        EXPECT_FALSE(reply.body.contains("not a page"));
    }
    const RawReply page = send(get("/site/rules.html", QByteArray()));
    EXPECT_TRUE(page.head.contains("text/html"));
    EXPECT_EQ(page.body, "<h1>Rules</h1>");
    // POST to a page that exists gives 405 rather than the page.
    EXPECT_EQ(send(post("/site/rules.html", "a=1", QByteArray())).status, 405);
}

} // namespace
