// The cloud upload client against a loopback store that parses the multipart body like the real one.
#include "support/TestHome.h"
#include "support/TestHttpServer.h"

#include "core/Digest.h"
#include "net/NetError.h"
#include "net/UploadClient.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using TestSupport::waitUntil;

namespace {

// Records what an upload completion saw: how many times it ran, whether every run was on the
// application's main thread, and the last reply and error. Tests wait for calls to become
// positive, then check that it equals 1 to prove a single delivery.
struct UploadOutcome {
    int calls = 0;
    bool onMain = true;
    QJsonObject reply;
    std::optional<KXError> error;

    UploadCompletion completion() {
        // The lambda captures this, so the outcome must outlive the upload; each test keeps it on
        // the stack past its waitUntil.
        return [this](const QJsonObject& r, std::optional<KXError> e) {
            ++calls;
            // The AND makes onMain stick at false after any delivery off the main thread.
            onMain = onMain && QThread::currentThread() == QCoreApplication::instance()->thread();
            reply = r;
            error = e;
        };
    }
};

// The store: fields token, key and file; answers {"key", "hash"} or a 401 for a bad token.
TestResponse storeReply(const TestRequest& request, QList<QList<MultipartPart>>* seen) {
    // The body is parsed with the test server's multipart parser. Appending the parts to seen lets
    // tests check field names, order, file names and content types.
    const QList<MultipartPart> parts =
        TestHttpServer::parseMultipart(request.header("Content-Type"), request.body);
    if (seen)
        seen->append(parts);
    QByteArray token, key, data;
    // A later part with the same name overwrites an earlier one. A missing field stays empty, so a
    // request without a token is answered as a bad token.
    for (const MultipartPart& part : parts) {
        if (part.name == "token")
            token = part.data;
        if (part.name == "key")
            key = part.data;
        if (part.name == "file")
            data = part.data;
    }
    TestResponse r;
    r.addHeader("Content-Type", "application/json");
    // Any token other than exactly good-token gets a 401 whose error text the client surfaces as
    // localizedDescription, as tested below.
    if (token != "good-token") {
        r.status = 401;
        r.body = R"({"error":"bad token"})";
        return r;
    }
    // The reply echoes the key and gives the MD5 of the received file bytes, so a test can prove
    // the bytes arrived unchanged.
    r.body =
        QJsonDocument(QJsonObject{{"key", QString::fromUtf8(key)}, {"hash", Digest::md5Hex(data)}}).toJson();
    return r;
}

class UploadClientTest : public ::testing::Test {
  protected:
    QList<QList<MultipartPart>> seen;
    // Members are built in declaration order: seen exists before the handler can append to it, and
    // server is running before client asks it for its URL.
    TestHttpServer server{[this](const TestRequest& request) { return storeReply(request, &seen); }};
    UploadClient client{server.url("/upload")};
};

TEST_F(UploadClientTest, PostsTokenKeyAndFileAsMultipartAndHandsBackTheStoresReply) {
    QByteArray bytes;
    // Since 7 is odd, char(i * 7) cycles through all 256 byte values, including NUL, CR and LF,
    // across the 200000 bytes.
    for (int i = 0; i < 200000; ++i)
        bytes += char(i * 7);
    bytes += "\r\n--not-a-boundary\r\n"; // bytes that look like multipart syntax travel unchanged

    QList<double> fractions;
    UploadOptions options;
    options.mimeType = "image/jpeg";
    // Progress reports carry the upload key and a fraction. The test requires a non-decreasing
    // sequence ending at exactly 1.0.
    options.progress = [&fractions](const QString& key, double fraction) {
        EXPECT_EQ(key, QStringLiteral("app/users/avatars/avatar_1234_20160301090507.jpg"));
        fractions.append(fraction);
    };
    UploadOutcome outcome;
    client.putData(bytes, "app/users/avatars/avatar_1234_20160301090507.jpg", "good-token", options,
                   outcome.completion());
    ASSERT_TRUE(waitUntil([&] { return outcome.calls > 0; }));

    EXPECT_TRUE(outcome.onMain);
    // The streamed description is evaluated only when the assertion fails, which is exactly when
    // error holds a value.
    ASSERT_FALSE(outcome.error.has_value()) << outcome.error->description().toStdString();
    EXPECT_EQ(outcome.reply.value("key").toString(),
              QStringLiteral("app/users/avatars/avatar_1234_20160301090507.jpg"));
    EXPECT_EQ(outcome.reply.value("hash").toString(), Digest::md5Hex(bytes));

    ASSERT_EQ(server.requestCount(), 1);
    EXPECT_EQ(server.requests().first().method, QByteArray("POST"));
    EXPECT_EQ(server.requests().first().path(), QByteArray("/upload"));
    EXPECT_TRUE(
        server.requests().first().header("Content-Type").startsWith("multipart/form-data; boundary="));
    ASSERT_EQ(seen.size(), 1);
    const QList<MultipartPart>& parts = seen.first();
    // There are exactly three parts in the order token, key, file. The file part carries the key's
    // last path segment as its file name and the mimeType option as its content type.
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[0].name, QByteArray("token"));
    EXPECT_EQ(parts[0].data, QByteArray("good-token"));
    EXPECT_EQ(parts[1].name, QByteArray("key"));
    EXPECT_EQ(parts[1].data, QByteArray("app/users/avatars/avatar_1234_20160301090507.jpg"));
    EXPECT_EQ(parts[2].name, QByteArray("file"));
    EXPECT_EQ(parts[2].fileName, QByteArray("avatar_1234_20160301090507.jpg"));
    EXPECT_EQ(parts[2].contentType, QByteArray("image/jpeg"));
    EXPECT_EQ(parts[2].data, bytes);

    ASSERT_FALSE(fractions.isEmpty());
    EXPECT_DOUBLE_EQ(fractions.last(), 1.0);
    EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));
}

TEST_F(UploadClientTest, EmptyDataAndFilesFromDiskAreUploadedToo) {
    UploadOutcome empty;
    // Empty data with default options still sends a file part: it is empty, and its content type
    // falls back to application/octet-stream.
    client.putData({}, "app/characters/titles/t.png", "good-token", {}, empty.completion());
    ASSERT_TRUE(waitUntil([&] { return empty.calls > 0; }));
    ASSERT_FALSE(empty.error.has_value());
    ASSERT_EQ(seen.size(), 1);
    // QList::value returns a default part when fewer than three parts arrived, so a short list
    // fails these checks instead of indexing out of range.
    EXPECT_EQ(seen.last().value(2).name, QByteArray("file"));
    EXPECT_TRUE(seen.last().value(2).data.isEmpty());
    EXPECT_EQ(seen.last().value(2).contentType, QByteArray("application/octet-stream"));

    QTemporaryDir dir;
    const QString path = dir.filePath("title_5.jpg");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("jpeg bytes");
    file.close();
    UploadOutcome fromFile;
    // putFile sends the file's contents. Here the local file name and the key's last segment are
    // both title_5.jpg.
    client.putFile(path, "app/comics/titles/x/title_5.jpg", "good-token", {}, fromFile.completion());
    ASSERT_TRUE(waitUntil([&] { return fromFile.calls > 0; }));
    ASSERT_FALSE(fromFile.error.has_value());
    EXPECT_EQ(seen.last().value(1).data, QByteArray("app/comics/titles/x/title_5.jpg"));
    EXPECT_EQ(seen.last().value(2).fileName, QByteArray("title_5.jpg"));
    EXPECT_EQ(seen.last().value(2).data, QByteArray("jpeg bytes"));

    UploadOutcome missing;
    const int before = server.requestCount();
    // A missing file fails with FileUnreadable without any request reaching the server, and the
    // completion is still delivered later, not from inside putFile.
    client.putFile(dir.filePath("absent.jpg"), "app/comics/titles/absent.jpg", "good-token", {},
                   missing.completion());
    EXPECT_EQ(missing.calls, 0); // never inside the call
    ASSERT_TRUE(waitUntil([&] { return missing.calls > 0; }));
    ASSERT_TRUE(missing.error.has_value());
    EXPECT_EQ(missing.error->code, UploadClient::FileUnreadable);
    EXPECT_EQ(server.requestCount(), before);
}

TEST_F(UploadClientTest, StoreRefusalsAndUnreadableRepliesAreErrors) {
    UploadOutcome refused;
    // A refused token yields an error carrying the store's own error text and HTTP status 401,
    // with an empty reply object.
    client.putData("x", "app/comics/bgs/a.png", "stale-token", {}, refused.completion());
    ASSERT_TRUE(waitUntil([&] { return refused.calls > 0; }));
    ASSERT_TRUE(refused.error.has_value());
    EXPECT_EQ(refused.error->localizedDescription, QStringLiteral("bad token"));
    EXPECT_EQ(NetError::statusCode(*refused.error), 401);
    EXPECT_TRUE(refused.reply.isEmpty());

    // A 200 whose body is not JSON, such as an intermediary's HTML page, is reported as BadReply.
    server.setHandler([](const TestRequest&) { return TestResponse{200, {}, "<html>proxy page</html>"}; });
    UploadOutcome garbled;
    client.putData("x", "app/comics/bgs/a.png", "good-token", {}, garbled.completion());
    ASSERT_TRUE(waitUntil([&] { return garbled.calls > 0; }));
    ASSERT_TRUE(garbled.error.has_value());
    EXPECT_EQ(garbled.error->code, UploadClient::BadReply);
}

// A 200 whose object names no stored key is no upload: a caller would otherwise pass on an empty key
// (an avatar set to nothing).
TEST_F(UploadClientTest, AStoreReplyWithoutAUsableKeyIsAnError) {
    // Each body is a 200 with no usable key: the key is missing, an empty string, null, a number,
    // an array, or the whole object is empty.
    const char* const replies[] = {
        R"({"hash":"d41d8cd98f00b204e9800998ecf8427e"})",
        R"({"key":"","hash":"d41d8cd98f00b204e9800998ecf8427e"})",
        R"({"key":null})",
        R"({"key":42})",
        R"({"key":["app/users/avatars/a.jpg"]})",
        R"({})",
    };
    for (const char* body : replies) {
        SCOPED_TRACE(body);
        // The lambda captures the pointer by value; the string literals have static storage, so
        // the pointer stays valid.
        server.setHandler([body](const TestRequest&) { return TestResponse{200, {}, body}; });
        UploadOutcome outcome;
        client.putData("x", "app/users/avatars/a.jpg", "good-token", {}, outcome.completion());
        ASSERT_TRUE(waitUntil([&] { return outcome.calls > 0; }));
        ASSERT_TRUE(outcome.error.has_value());
        EXPECT_EQ(outcome.error->domain, UploadClient::kErrorDomain);
        EXPECT_EQ(outcome.error->code, UploadClient::BadReply);
        EXPECT_FALSE(outcome.error->localizedDescription.isEmpty());
        EXPECT_TRUE(outcome.reply.isEmpty());
        // A fresh outcome in each iteration shows every bad reply is delivered exactly once.
        EXPECT_EQ(outcome.calls, 1);
    }
}

TEST_F(UploadClientTest, TwoUploadsRunIndependentlyAndCancellingOneLeavesTheOther) {
    // hold makes the server keep each response until releaseAll, so both uploads are in flight at
    // the same time.
    server.setHandler([this](const TestRequest& request) {
        TestResponse r = storeReply(request, &seen);
        r.hold = true;
        return r;
    });
    UploadOutcome first, second;
    // putData returns a QPointer to its request. The QPointer becomes null if the request object
    // is destroyed, which is why it is checked before cancel.
    QPointer<HttpRequest> a =
        client.putData("AAAA", "app/comics/jsons/a.json", "good-token", {}, first.completion());
    QPointer<HttpRequest> b =
        client.putData("BBBB", "app/comics/jsons/b.json", "good-token", {}, second.completion());
    ASSERT_TRUE(waitUntil([&] { return server.heldCount() == 2; }));
    ASSERT_TRUE(a);
    // Cancelling a delivers Cancelled to the first completion while the second request is still
    // held. The second then finishes normally with its own key and hash.
    a->cancel();
    ASSERT_TRUE(waitUntil([&] { return first.calls > 0; }));
    EXPECT_EQ(second.calls, 0);
    server.releaseAll();
    ASSERT_TRUE(waitUntil([&] { return second.calls > 0; }));
    ASSERT_TRUE(first.error.has_value());
    EXPECT_EQ(first.error->code, NetError::Cancelled);
    ASSERT_FALSE(second.error.has_value());
    EXPECT_EQ(second.reply.value("key").toString(), QStringLiteral("app/comics/jsons/b.json"));
    EXPECT_EQ(second.reply.value("hash").toString(), Digest::md5Hex("BBBB"));
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);
}

// cancellationSignal is polled while the request is pending. Once it returns true, the upload ends
// with Cancelled even though the store never answers.
TEST_F(UploadClientTest, CancellationSignalIsAskedWhileTheUploadRuns) {
    server.setHandler([](const TestRequest&) {
        TestResponse r;
        r.hold = true; // the store takes its time
        return r;
    });
    bool flag = false;
    int asked = 0;
    UploadOptions options;
    options.cancellationSignal = [&flag, &asked]() {
        ++asked;
        return flag;
    };
    UploadOutcome outcome;
    client.putData("title", "app/comics/titles/t.jpg", "good-token", options, outcome.completion());
    // Waiting until the request is held and the signal has been asked at least once while still
    // false shows the poll does not cancel by itself.
    ASSERT_TRUE(waitUntil([&] { return server.heldCount() == 1 && asked > 0; }));
    EXPECT_EQ(outcome.calls, 0);
    flag = true; // what the 60-second timer does
    ASSERT_TRUE(waitUntil([&] { return outcome.calls > 0; }));
    ASSERT_TRUE(outcome.error.has_value());
    EXPECT_EQ(outcome.error->code, NetError::Cancelled);
    server.releaseAll();
}

} // namespace
