// The avatar fetch on its own: which addresses are fetched, and what comes back of them.
#include "account/KXAvatarFetch.h"
#include "net/ImageCache.h"
#include "net/NetError.h"
#include "support/TestHome.h"
#include "testserver/TestServer.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

namespace {

TEST(KXAvatarFetch, OnlySecureOrLocalAddressesAreFetched) {
    struct Case {
        const char* url;
        bool accepted;
    };
    const Case cases[] = {
        {"https://cdn.example.com/a.png", true},
        {"http://127.0.0.1:8090/a.png", true},
        {"http://localhost/a.png", true},
        {"http://[::1]/a.png", true},
        {"http://example.com/a.png", false},
        {"http://10.0.0.2/a.png", false},
        {"ftp://example.com/a.png", false},
        {"file:///etc/passwd", false},
        {"https://user:pw@example.com/a.png", false},
        {"https:///a.png", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KXAvatarFetch::isAcceptableURL(QUrl(QString::fromLatin1(c.url))), c.accepted) << c.url;
}

// Each test gets its own test server, and SetUp stops the test if the server cannot start.
class AvatarFetchServer : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(server.start()); }
    struct Outcome {
        bool done = false;
        QByteArray jpeg;
        std::optional<KXError> error;
    };
    // The outcome lives in a shared_ptr captured by the callback, so it stays valid even if the
    // callback fires late. The helper waits up to 10 seconds for it.
    Outcome fetch(const QString& path, const KXAvatarFetch::Limits& limits = {}) {
        auto outcome = std::make_shared<Outcome>();
        KXAvatarFetch::fetch(
            QUrl(server.publicFilesBase() + path),
            [outcome](const QByteArray& jpeg, auto error) {
                outcome->done = true;
                outcome->jpeg = jpeg;
                outcome->error = error;
            },
            limits);
        // The callback must not fire inside fetch, even for errors found before any request is
        // made.
        EXPECT_FALSE(outcome->done); // never inside the call
        EXPECT_TRUE(TestSupport::waitUntil([outcome] { return outcome->done; }, 10000));
        return *outcome;
    }
    static QByteArray picture(QSize size, const char* format) {
        // A semi-transparent ARGB image saved as PNG, so a successful fetch must convert it to
        // JPEG.
        QImage image(size, QImage::Format_ARGB32);
        image.fill(QColor(10, 200, 30, 128));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return bytes;
    }
    TestServer server;
};

TEST_F(AvatarFetchServer, APictureComesBackAsJpegAndAnythingElseAsAnError) {
    server.putPublicFile("a/face.png", picture(QSize(30, 20), "PNG"));
    server.putPublicFile("a/page.html", "<html>not a picture</html>");
    // These 4096 bytes exceed the 1024-byte limit used below. Fetching them reports TooLarge, not
    // NotAnImage, so the size check wins.
    server.putPublicFile("a/big.png", QByteArray(4096, 'x'));
    // This reply never answers. With idleTimeoutMs at 200 the fetch reports TimedOut instead of
    // waiting forever.
    server.setPathOverride("/resources/a/slow.png", TestReply::silence());

    const Outcome ok = fetch("a/face.png");
    ASSERT_FALSE(ok.error.has_value());
    // The JPEG start-of-image marker, plus the decoded 30x20 size, shows the picture was converted
    // without resizing.
    EXPECT_TRUE(ok.jpeg.startsWith("\xFF\xD8"));
    EXPECT_EQ(ImageCache::decode(ok.jpeg).size(), QSize(30, 20));

    struct Case {
        const char* name;
        QString path;
        KXAvatarFetch::Limits limits;
        QString domain;
        int code;
    };
    KXAvatarFetch::Limits small;
    small.maxBytes = 1024;
    KXAvatarFetch::Limits quick;
    quick.idleTimeoutMs = 200;
    // Failures found by the fetch's own checks use its error domain. Transport and server failures
    // keep the network error domain, and a missing file gives BadServerResponse.
    const QList<Case> cases = {
        {"not a picture", "a/page.html", {}, KXAvatarFetch::kErrorDomain, KXAvatarFetch::NotAnImage},
        {"too large", "a/big.png", small, KXAvatarFetch::kErrorDomain, KXAvatarFetch::TooLarge},
        {"missing", "a/none.png", {}, NetError::kDomain, NetError::BadServerResponse},
        {"never answered", "a/slow.png", quick, NetError::kDomain, NetError::TimedOut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome failed = fetch(c.path, c.limits);
        ASSERT_TRUE(failed.error.has_value());
        EXPECT_EQ(failed.error->domain, c.domain);
        EXPECT_EQ(failed.error->code, c.code);
        // Any failure delivers empty bytes alongside the error.
        EXPECT_TRUE(failed.jpeg.isEmpty());
    }

    // A refused address is answered without a request.
    bool done = false;
    std::optional<KXError> refused;
    KXAvatarFetch::fetch(QUrl("http://example.com/face.png"), [&](const QByteArray&, auto error) {
        done = true;
        refused = error;
    });
    EXPECT_FALSE(done);
    ASSERT_TRUE(TestSupport::waitUntil([&done] { return done; }));
    EXPECT_EQ(refused->code, KXAvatarFetch::RefusedAddress);
}

} // namespace
