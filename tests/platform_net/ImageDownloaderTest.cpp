// The image cache and downloader against a loopback server: memory and disk hits, one transfer for
// overlapping requests, per-view loads cancelled on reuse, and hostile picture bytes.
#include "support/TestHome.h"
#include "support/TestHttpServer.h"

#include "core/Digest.h"
#include "net/ImageDownloader.h"
#include "net/NetError.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <gtest/gtest.h>

using TestSupport::waitUntil;

namespace {

using TestSupport::settle;
// Encodes an image to PNG bytes in memory, for the server to serve as a file body.
QByteArray pngOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The default 24x16 size is what the later size checks on red.png expect.
QImage picture(QColor color, int w = 24, int h = 16) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// Computes the CRC-32 that PNG chunks carry, bit by bit: start all ones, use the reflected
// polynomial 0xedb88320, then invert at the end. 0u - (crc & 1u) is all ones when the low bit is
// set and zero otherwise, so the polynomial is XORed in only in that case, without a branch.
quint32 crc32Of(const QByteArray& data) {
    quint32 crc = 0xffffffffu;
    for (const char byte : data) {
        crc ^= quint8(byte);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A valid PNG whose header claims the given size (its pixel data stays that of a tiny picture).
QByteArray pngClaiming(quint32 width, quint32 height) {
    // Starts from a real 2x2 PNG, so everything except the claimed size stays well formed.
    QByteArray bytes = pngOf(picture(Qt::red, 2, 2));
    // 8-byte signature, then IHDR: length(4) "IHDR"(4) width(4) height(4) ... crc after 13 data bytes.
    qToBigEndian(width, reinterpret_cast<uchar*>(bytes.data() + 16));
    qToBigEndian(height, reinterpret_cast<uchar*>(bytes.data() + 20));
    // The CRC covers the chunk type plus its data, 4 + 13 = 17 bytes from offset 12, and is stored
    // right after them at 12 + 17 = 29. Rewriting it keeps the chunk consistent, so only the
    // claimed size is out of range.
    qToBigEndian(crc32Of(bytes.mid(12, 17)), reinterpret_cast<uchar*>(bytes.data() + 29));
    return bytes;
}

// Same idea as the HTTP Outcome, plus whether the image came from the cache.
struct ImageOutcome {
    int calls = 0;
    bool onMain = true;
    QImage image;
    std::optional<KXError> error;
    bool fromCache = false;

    ImageCompletion completion() {
        return [this](const QImage& i, std::optional<KXError> e, bool cached) {
            ++calls;
            onMain = onMain && QThread::currentThread() == QCoreApplication::instance()->thread();
            image = i;
            error = e;
            fromCache = cached;
        };
    }
};

class ImageDownloaderTest : public ::testing::Test {
  protected:
    // The dimension cap is static and shared; it is reset on both sides so a test that lowers it
    // cannot affect another.
    void SetUp() override { ImageCache::setMaxDimension(8192); }
    void TearDown() override { ImageCache::setMaxDimension(8192); }

    // Read by the handler at request time, so a test must set it before it starts a download.
    bool holdReplies = false;
    // Served by path. corrupt.png has a PNG signature followed by text, html.png is not an image
    // at all, and huge.png claims 100000x100000, far over the 8192 cap.
    QMap<QByteArray, QByteArray> files{{"/img/red.png", pngOf(picture(Qt::red))},
                                       {"/img/blue.png", pngOf(picture(Qt::blue, 10, 30))},
                                       {"/img/corrupt.png", "\x89PNG\r\n\x1a\n this is not a picture"},
                                       {"/img/html.png", "<html>gateway error</html>"},
                                       {"/img/huge.png", pngClaiming(100000, 100000)}};
    // An unknown path gets a 404 with an empty body. The handler reads files, which is declared
    // before the server and so is built first.
    TestHttpServer server{[this](const TestRequest& request) {
        TestResponse r;
        if (!files.contains(request.path())) {
            r.status = 404;
            return r;
        }
        r.body = files.value(request.path());
        r.addHeader("Content-Type", "image/png");
        r.hold = holdReplies;
        return r;
    }};
    // Members are built in declaration order and destroyed in reverse: the directory exists before
    // the cache uses its path, and the downloader is destroyed before the cache it points to.
    QTemporaryDir dir;
    ImageCache cache{dir.filePath("images")};
    ImageDownloader downloader{&cache};
};

TEST_F(ImageDownloaderTest, SecondRequestIsServedFromMemoryThenFromDiskWithoutATransfer) {
    const QUrl url = server.url("/img/red.png");
    ImageOutcome first;
    downloader.download(url, ImageDownloader::NoOptions, first.completion());
    ASSERT_TRUE(waitUntil([&] { return first.calls > 0; }));
    ASSERT_FALSE(first.error.has_value());
    EXPECT_FALSE(first.fromCache);
    EXPECT_TRUE(first.onMain);
    EXPECT_EQ(first.image.size(), QSize(24, 16));
    EXPECT_EQ(first.image.pixelColor(3, 3), QColor(Qt::red));

    // On disk under the MD5 of the key.
    const QString key = ImageDownloader::cacheKeyForURL(url);
    // The disk file is named by the MD5 hex of the key's UTF-8 bytes, inside the cache directory.
    EXPECT_EQ(cache.diskPathForKey(key), dir.filePath("images") + "/" + Digest::md5Hex(key.toUtf8()));
    EXPECT_TRUE(QFile::exists(cache.diskPathForKey(key)));

    ImageOutcome memoryHit;
    downloader.download(url, ImageDownloader::NoOptions, memoryHit.completion());
    // Even a memory hit is delivered later from the event loop, never inside download().
    EXPECT_EQ(memoryHit.calls, 0); // never inside the call
    ASSERT_TRUE(waitUntil([&] { return memoryHit.calls > 0; }));
    EXPECT_TRUE(memoryHit.fromCache);
    EXPECT_EQ(memoryHit.image.size(), QSize(24, 16));

    // Drops only the memory copies; the file stays, so the next request is served from disk and
    // the server count remains 1.
    cache.clearMemory();
    ImageOutcome diskHit;
    downloader.download(url, ImageDownloader::NoOptions, diskHit.completion());
    ASSERT_TRUE(waitUntil([&] { return diskHit.calls > 0; }));
    EXPECT_TRUE(diskHit.fromCache);
    EXPECT_EQ(diskHit.image.pixelColor(3, 3), QColor(Qt::red));
    EXPECT_EQ(server.requestCount(), 1);

    // A refresh goes to the network again.
    ImageOutcome refreshed;
    // RefreshCached skips both cache levels, so the result is not marked as cached and a second
    // transfer happens.
    downloader.download(url, ImageDownloader::RefreshCached | ImageDownloader::LowPriority,
                        refreshed.completion());
    ASSERT_TRUE(waitUntil([&] { return refreshed.calls > 0; }));
    EXPECT_FALSE(refreshed.fromCache);
    EXPECT_EQ(server.requestCount(), 2);
}

TEST_F(ImageDownloaderTest, MemoryOnlyDownloadsLeaveNoDiskFile) {
    const QUrl url = server.url("/img/blue.png");
    ImageOutcome outcome;
    // CacheMemoryOnly keeps the picture in memory but writes no file.
    downloader.download(url, ImageDownloader::CacheMemoryOnly, outcome.completion());
    ASSERT_TRUE(waitUntil([&] { return outcome.calls > 0; }));
    ASSERT_FALSE(outcome.error.has_value());
    const QString key = ImageDownloader::cacheKeyForURL(url);
    EXPECT_FALSE(cache.imageFromMemory(key).isNull());
    EXPECT_FALSE(QFile::exists(cache.diskPathForKey(key)));
}

// Three requests for one URL share one transfer, even the third, which comes with another priority
// after the transfer has started. Each waiter still gets its own single completion, and none is
// marked as cached.
TEST_F(ImageDownloaderTest, OverlappingRequestsForOneURLShareOneTransfer) {
    holdReplies = true;
    const QUrl url = server.url("/img/red.png");
    ImageOutcome a, b, c;
    downloader.download(url, ImageDownloader::NoOptions, a.completion());
    downloader.download(url, ImageDownloader::NoOptions, b.completion());
    ASSERT_TRUE(waitUntil([&] { return server.heldCount() == 1; }));
    downloader.download(url, ImageDownloader::LowPriority, c.completion());
    settle();
    EXPECT_EQ(server.requestCount(), 1);
    // Counts transfers in flight, which drops back to 0 once the reply has been delivered.
    EXPECT_EQ(downloader.transferCount(), 1);
    server.releaseAll();
    ASSERT_TRUE(waitUntil([&] { return a.calls && b.calls && c.calls; }));
    for (const ImageOutcome* o : {&a, &b, &c}) {
        EXPECT_EQ(o->calls, 1);
        EXPECT_FALSE(o->error.has_value());
        EXPECT_FALSE(o->fromCache);
        EXPECT_EQ(o->image.size(), QSize(24, 16));
    }
    EXPECT_EQ(downloader.transferCount(), 0);
}

TEST_F(ImageDownloaderTest, AReusedViewCancelsItsPendingLoadWhoseCompletionNeverRuns) {
    holdReplies = true;
    QObject cell; // stands for a list cell that is reused
    ImageOutcome old, current;
    // Cancelling a cell that has no current load yet is allowed.
    ImageLoad::cancelCurrentLoad(&cell);
    ImageLoad::setCurrentLoad(&cell, downloader.download(server.url("/img/red.png"), {}, old.completion()));
    ASSERT_TRUE(waitUntil([&] { return server.heldCount() == 1; }));

    // Cancels the red load before the cell is reused. Since no other waiter wants it, its transfer
    // stops, its completion never runs and red is never cached.
    ImageLoad::cancelCurrentLoad(&cell); // reused for another row
    QPointer<ImageLoad> second = downloader.download(server.url("/img/blue.png"), {}, current.completion());
    ImageLoad::setCurrentLoad(&cell, second);
    EXPECT_EQ(ImageLoad::currentLoad(&cell), second.data());
    ASSERT_TRUE(waitUntil([&] { return server.heldCount() == 2; }));
    // Nobody else wanted the first picture: its transfer is stopped.
    ASSERT_TRUE(waitUntil([&] { return server.activeResponses() == 1; }));
    server.releaseAll();
    ASSERT_TRUE(waitUntil([&] { return current.calls > 0; }));
    settle();
    EXPECT_EQ(old.calls, 0);
    EXPECT_EQ(current.calls, 1);
    EXPECT_EQ(current.image.size(), QSize(10, 30));
    EXPECT_TRUE(cache.imageFromMemory(ImageDownloader::cacheKeyForURL(server.url("/img/red.png"))).isNull());
}

// Cancelling one of two waiters leaves the shared transfer running, so the other still gets the
// picture and the server sees only one request.
TEST_F(ImageDownloaderTest, CancellingOneOfTwoWaitersKeepsTheSharedTransferForTheOther) {
    holdReplies = true;
    const QUrl url = server.url("/img/red.png");
    ImageOutcome cancelled, kept;
    QPointer<ImageLoad> load = downloader.download(url, {}, cancelled.completion());
    downloader.download(url, {}, kept.completion());
    ASSERT_TRUE(waitUntil([&] { return server.heldCount() == 1; }));
    load->cancel();
    server.releaseAll();
    ASSERT_TRUE(waitUntil([&] { return kept.calls > 0; }));
    settle();
    EXPECT_EQ(cancelled.calls, 0);
    EXPECT_FALSE(kept.error.has_value());
    EXPECT_EQ(server.requestCount(), 1);
}

// Deleting the object tied to a load cancels that load and stops its transfer. After that, looking
// up the pointer finds no current load.
TEST_F(ImageDownloaderTest, AViewThatGoesAwayCancelsItsLoad) {
    holdReplies = true;
    auto* view = new QObject;
    ImageOutcome outcome;
    ImageLoad::setCurrentLoad(view,
                              downloader.download(server.url("/img/red.png"), {}, outcome.completion()));
    ASSERT_TRUE(waitUntil([&] { return server.heldCount() == 1; }));
    delete view;
    EXPECT_EQ(ImageLoad::currentLoad(view), nullptr);
    ASSERT_TRUE(waitUntil([&] { return server.activeResponses() == 0; }));
    server.releaseAll();
    settle();
    EXPECT_EQ(outcome.calls, 0);
}

TEST_F(ImageDownloaderTest, BadPicturesAndErrorRepliesGiveAnErrorAndCacheNothing) {
    struct Case {
        const char* path;
        QString domain;
        int code;
    };
    // Bad bytes give ImageCache errors: CorruptImage, or ImageTooLarge when the header claims too
    // much. A 404 gives a NetError BadServerResponse. In every case neither memory nor disk keeps
    // anything.
    const QList<Case> cases{
        {"/img/corrupt.png", ImageCache::kErrorDomain, ImageCache::CorruptImage},
        {"/img/html.png", ImageCache::kErrorDomain, ImageCache::CorruptImage},
        {"/img/huge.png", ImageCache::kErrorDomain, ImageCache::ImageTooLarge},
        {"/img/missing.png", NetError::kDomain, NetError::BadServerResponse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const QUrl url = server.url(QString::fromLatin1(c.path));
        ImageOutcome outcome;
        downloader.download(url, {}, outcome.completion());
        ASSERT_TRUE(waitUntil([&] { return outcome.calls > 0; }));
        EXPECT_TRUE(outcome.image.isNull());
        ASSERT_TRUE(outcome.error.has_value());
        EXPECT_EQ(outcome.error->domain, c.domain);
        EXPECT_EQ(outcome.error->code, c.code);
        const QString key = ImageDownloader::cacheKeyForURL(url);
        EXPECT_TRUE(cache.imageFromDisk(key).isNull());
        EXPECT_FALSE(QFile::exists(cache.diskPathForKey(key)));
    }
}

// The cap is checked against the size in the header and is inclusive: 101 wide fails with a cap of
// 100, while exactly 100x100 passes. A successful decode leaves the error empty, and empty bytes
// give CorruptImage.
TEST(ImageCacheTest, DecodeCapsDimensionsFromTheHeaderBeforeDecoding) {
    ImageCache::setMaxDimension(100);
    std::optional<KXError> error;
    EXPECT_TRUE(ImageCache::decode(pngOf(picture(Qt::green, 101, 5)), &error).isNull());
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code, ImageCache::ImageTooLarge);
    const QImage fits = ImageCache::decode(pngOf(picture(Qt::green, 100, 100)), &error);
    EXPECT_EQ(fits.size(), QSize(100, 100));
    EXPECT_FALSE(error.has_value());
    ImageCache::setMaxDimension(8192);
    EXPECT_TRUE(ImageCache::decode(QByteArray(), &error).isNull());
    EXPECT_EQ(error->code, ImageCache::CorruptImage);
}

TEST(ImageCacheTest, StoreLookUpAndRemoveByKeyKeepTransparencyOnDisk) {
    QTemporaryDir dir;
    ImageCache cache(dir.filePath("images"));
    QImage rounded(20, 20, QImage::Format_ARGB32);
    rounded.fill(Qt::transparent);
    rounded.setPixelColor(10, 10, QColor(255, 0, 0, 255));
    // The key holds braces, parentheses and spaces; the file is named by its MD5 hash, so any
    // characters work.
    const QString key =
        "http://x/a.png" + QStringLiteral("radiusWebCache_c0_s{40, 40}_b(null)_b1_c18446744073709551615");
    cache.store(rounded, key);
    EXPECT_TRUE(cache.diskImageExists(key));

    // A second cache on the same directory starts with empty memory. Reading from disk keeps the
    // alpha channel and promotes the image into memory.
    ImageCache reopened(dir.filePath("images")); // a new process: memory empty
    EXPECT_TRUE(reopened.imageFromMemory(key).isNull());
    const QImage fromDisk = reopened.imageFromDisk(key);
    ASSERT_FALSE(fromDisk.isNull());
    EXPECT_EQ(fromDisk.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(fromDisk.pixelColor(10, 10), QColor(255, 0, 0, 255));
    EXPECT_FALSE(reopened.imageFromMemory(key).isNull()); // promoted

    // remove deletes the disk file as well, which the first cache instance also sees through the
    // shared directory.
    reopened.remove(key);
    EXPECT_TRUE(reopened.imageFromDisk(key).isNull());
    EXPECT_FALSE(cache.diskImageExists(key));

    // A damaged cache file is a miss, and is cleared away.
    cache.store(rounded, "other");
    cache.clearMemory();
    QFile file(cache.diskPathForKey("other"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("garbage");
    file.close();
    EXPECT_TRUE(cache.imageFromDisk("other").isNull());
    EXPECT_FALSE(cache.diskImageExists("other"));
}

TEST(ImageCacheTest, MemoryCacheEvictsByByteCost) {
    QTemporaryDir dir;
    // Each 128x128 ARGB picture costs 128 * 128 * 4 = 65536 bytes, and two of them make 131072,
    // which is over the 102400-byte limit, so storing "b" evicts "a".
    ImageCache cache(dir.filePath("images"), 100 * 1024); // room for about one 128x128 ARGB picture (64 KB)
    cache.store(picture(Qt::red, 128, 128), "a", false);
    cache.store(picture(Qt::blue, 128, 128), "b", false);
    EXPECT_TRUE(cache.imageFromMemory("a").isNull());
    EXPECT_FALSE(cache.imageFromMemory("b").isNull());
}

} // namespace

// fetchData hands over both the decoded image and the bytes exactly as served. On failure it gives
// a null image and empty bytes, and it always reports later, never inside the call.
TEST_F(ImageDownloaderTest, FetchingDataGivesTheBytesAsSentPastTheCacheOrAnError) {
    struct Case {
        const char* path;
        bool ok;
    };
    const QList<Case> cases{{"/img/red.png", true},
                            {"/img/corrupt.png", false},
                            {"/img/html.png", false},
                            {"/img/huge.png", false},
                            {"/img/missing.png", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        int calls = 0;
        QImage image;
        QByteArray bytes;
        std::optional<KXError> error;
        downloader.fetchData(server.url(c.path),
                             [&](const QImage& i, const QByteArray& b, std::optional<KXError> e) {
                                 ++calls;
                                 image = i;
                                 bytes = b;
                                 error = e;
                             });
        EXPECT_EQ(calls, 0); // never inside the call
        ASSERT_TRUE(waitUntil([&] { return calls > 0; }));
        // A short settle shows that no second callback follows.
        settle(30);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(!error.has_value(), c.ok);
        if (c.ok) {
            EXPECT_EQ(bytes, files.value(c.path)); // unchanged, for a file kept as downloaded
            EXPECT_EQ(image.size(), QSize(24, 16));
        } else {
            EXPECT_TRUE(image.isNull());
            EXPECT_TRUE(bytes.isEmpty());
        }
    }
    // Past the cache both ways: every fetch is a transfer, and nothing is stored.
    const int before = server.requestCount();
    bool again = false;
    downloader.fetchData(server.url("/img/red.png"),
                         [&](const QImage&, const QByteArray&, std::optional<KXError>) { again = true; });
    ASSERT_TRUE(waitUntil([&] { return again; }));
    EXPECT_EQ(server.requestCount(), before + 1);
    EXPECT_FALSE(cache.diskImageExists(ImageDownloader::cacheKeyForURL(server.url("/img/red.png"))));
}
