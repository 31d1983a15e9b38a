// Rounded pictures in image views: drawn once per picture and parameter set, kept in the image
// cache, shown again without download; placeholders, reuse and local pictures.
#include "ViewsTestSupport.h"

#include "ui/ImageView.h"
#include "uikit/KXCornerImage.h"

#include <QDir>

using TestSupport::waitUntil;
using ViewsTest::picture;

namespace {

// Registers an 8×8 grey loading avatar and serves red a.png and blue b.png at 80×80. The 40×40
// view loads through the fixture's downloader.
class CornerImageTest : public ViewsTest::ResourcesFixture {
  protected:
    void SetUp() override {
        ResourcesFixture::SetUp();
        addResource(KXCornerImage::kLoadingAvatar, picture(Qt::gray, 8, 8));
        pictures.add("/a.png", picture(Qt::red, 80, 80));
        pictures.add("/b.png", picture(Qt::blue, 80, 80));
        view.setImageDownloader(&downloader);
        view.resize(40, 40);
    }
    // The null check comes first, so a wait on this stays false until some picture has arrived.
    bool shows(const QColor& color, int x = 20, int y = 20) const {
        return !view.image().isNull() && view.image().pixelColor(x, y) == color;
    }
    ImageView view;
};

} // namespace

TEST_F(CornerImageTest, CircleShowsThePlaceholderThenARoundedCopy) {
    CornerWebCache::setCircleImageWithURL(&view, pictures.url("/a.png"), QSizeF(40, 40));
    EXPECT_EQ(view.image().size(), QSize(8, 8)); // the loading avatar, at once
    // The download and the rounding run asynchronously, so the test waits for the red copy.
    ASSERT_TRUE(waitUntil([&] { return shows(Qt::red); }));
    const QImage circle = view.image();
    // The copy is 40×40 in points, whatever its pixel ratio.
    EXPECT_EQ(circle.deviceIndependentSize(), QSizeF(40, 40));
    EXPECT_EQ(circle.pixelColor(0, 0).alpha(), 0);  // outside the circle
    EXPECT_EQ(circle.pixelColor(20, 0).alpha(), 0); // the 1-point margin of the default border
    // Two points down from the top centre lies past the margin and inside the circle.
    EXPECT_EQ(circle.pixelColor(20, 2), QColor(Qt::red));
    EXPECT_EQ(circle.pixelColor(5, 5).alpha(), 0); // radius 20: the corner region is clear
}

TEST_F(CornerImageTest, SameParametersAreServedFromTheCacheWithoutDownloadOrDrawing) {
    const QUrl url = pictures.url("/a.png");
    // A null placeholder QImage.
    CornerWebCache::setCircleImageWithURL(&view, url, QImage(), QSizeF(40, 40));
    ASSERT_TRUE(waitUntil([&] { return shows(Qt::red); }));
    // The unrounded download is not kept; the rounded copy is, under its own key.
    EXPECT_TRUE(cache.imageFromMemory(ImageDownloader::cacheKeyForURL(url)).isNull());
    // The circle call stores its copy under radius 0, no colour, border width 1 and all corners,
    // so the key must be built with exactly these values.
    const QString key = KXCornerImage::cacheKey(url.toString(QUrl::FullyEncoded), 0, QSizeF(40, 40), QColor(),
                                                1, KXImage::AllCorners);
    EXPECT_FALSE(cache.imageFromDisk(key).isNull());

    ImageView second;
    second.setImageDownloader(&downloader);
    // A different view with the same URL and size.
    CornerWebCache::setCircleImageWithURL(&second, url, QImage(), QSizeF(40, 40));
    EXPECT_EQ(second.image().pixelColor(20, 20), QColor(Qt::red)); // at once
    // Settling gives any stray request time to arrive before the count is checked.
    ViewsTest::settle();
    EXPECT_EQ(pictures.requestsFor("/a.png"), 1);
}

TEST_F(CornerImageTest, EveryParameterIsPartOfTheKey) {
    const QString url = QStringLiteral("http://host/a.png");
    const QString base = KXCornerImage::cacheKey(url, 5, QSizeF(40, 40), QColor(), 1, KXImage::AllCorners);
    const QString variants[] = {
        KXCornerImage::cacheKey(url, 6, QSizeF(40, 40), QColor(), 1, KXImage::AllCorners),
        KXCornerImage::cacheKey(url, 5, QSizeF(40, 41), QColor(), 1, KXImage::AllCorners),
        KXCornerImage::cacheKey(url, 5, QSizeF(40, 40), QColor(Qt::red), 1, KXImage::AllCorners),
        KXCornerImage::cacheKey(url, 5, QSizeF(40, 40), QColor(), 2, KXImage::AllCorners),
        KXCornerImage::cacheKey(url, 5, QSizeF(40, 40), QColor(), 1, KXImage::TopLeft),
        KXCornerImage::cacheKey(QStringLiteral("http://host/b.png"), 5, QSizeF(40, 40), QColor(), 1,
                                KXImage::AllCorners),
    };
    // Each variant changes exactly one parameter: radius, size, colour, border width, corners or
    // URL.
    for (const QString& other : variants)
        EXPECT_NE(other, base);
    // The same parameters give the same key on every call.
    EXPECT_EQ(KXCornerImage::cacheKey(url, 5, QSizeF(40, 40), QColor(), 1, KXImage::AllCorners), base);

    // A different size is drawn again from a new download.
    CornerWebCache::setImageWithURL(&view, pictures.url("/a.png"), QImage(), 5, QSizeF(40, 40));
    ASSERT_TRUE(waitUntil([&] { return shows(Qt::red); }));
    // Size 30 misses the rounded cache, and the unrounded download was not kept, so the picture is
    // fetched a second time.
    CornerWebCache::setImageWithURL(&view, pictures.url("/a.png"), QImage(), 5, QSizeF(30, 30));
    ASSERT_TRUE(waitUntil([&] { return !view.image().isNull() && view.image().width() == 30; }));
    EXPECT_EQ(pictures.requestsFor("/a.png"), 2);
}

TEST_F(CornerImageTest, ZeroSizeKeepsThePlaceholder) {
    const QImage placeholder = picture(Qt::green, 8, 8);
    bool finished = false;
    // A zero size with a green placeholder.
    CornerWebCache::setImageWithURL(&view, pictures.url("/a.png"), placeholder, 4, QSizeF(0, 0));
    ASSERT_TRUE(waitUntil([&] {
        // Done once the request has been made and the view has no load left pending.
        finished = pictures.requestsFor("/a.png") == 1 && !view.hasPendingLoad();
        return finished;
    }));
    ViewsTest::settle();
    // Even after the download, the zero-size request leaves the placeholder showing.
    EXPECT_EQ(view.image().pixelColor(1, 1), QColor(Qt::green));
}

TEST_F(CornerImageTest, ANewRequestOnTheViewWinsOverAnEarlierOne) {
    // The server holds responses until released, so both requests are in flight together.
    pictures.hold = true;
    CornerWebCache::setImageWithURL(&view, pictures.url("/a.png"), QImage(), 4, QSizeF(40, 40));
    ASSERT_TRUE(waitUntil([&] { return pictures.server.heldCount() == 1; }));
    CornerWebCache::setImageWithURL(&view, pictures.url("/b.png"), QImage(), 4, QSizeF(40, 40));
    ASSERT_TRUE(
        waitUntil([&] { return pictures.server.heldCount() >= 1 && pictures.requestsFor("/b.png") == 1; }));
    // Both held responses go out now, so a.png's may arrive after b.png's.
    pictures.server.releaseAll();
    ASSERT_TRUE(waitUntil([&] { return shows(Qt::blue); }));
    ViewsTest::settle(200);
    // After settling, a late a.png does not replace the newer picture.
    EXPECT_TRUE(shows(Qt::blue));
}

TEST_F(CornerImageTest, MissingWebPictureLeavesThePlaceholder) {
    const QImage placeholder = picture(Qt::green, 8, 8);
    // The server has no picture at this path.
    CornerWebCache::setImageWithURL(&view, pictures.url("/missing.png"), placeholder, 4, QSizeF(40, 40));
    ASSERT_TRUE(
        waitUntil([&] { return pictures.requestsFor("/missing.png") == 1 && !view.hasPendingLoad(); }));
    ViewsTest::settle();
    EXPECT_EQ(view.image().size(), QSize(8, 8));
}

TEST_F(CornerImageTest, LocalPicturesAreRoundedInTheBackground) {
    addResource("cover", picture(Qt::magenta, 60, 60));
    const QImage before = picture(Qt::green, 8, 8);
    // Starts from an 8×8 green picture, so any change is visible.
    view.setImage(before);
    // A name the resources lack changes nothing.
    CornerCache::setImageWithLocalPath(&view, QStringLiteral("no-such-picture"), 5, QSizeF(40, 40));
    ViewsTest::settle();
    // After settling, the view still holds the 8×8 picture.
    EXPECT_EQ(view.image().size(), QSize(8, 8));

    // The local form shows no placeholder: the view keeps its picture until the copy is ready.
    CornerCache::setCircleImageWithLocalPath(&view, QStringLiteral("cover"), QSizeF(40, 40));
    ASSERT_TRUE(waitUntil([&] { return shows(Qt::magenta); }));
    EXPECT_EQ(view.image().pixelColor(0, 0).alpha(), 0);

    // A file path, with only the upper corners rounded.
    const QString file = QDir(resources.path()).filePath("file.png");
    // The file is written into the resources directory and passed by its full path.
    picture(Qt::cyan, 40, 40).save(file);
    // Radius 10, no border colour and border width 0, with only the top corners rounded.
    CornerCache::setImageWithLocalPath(&view, file, 10, QSizeF(40, 40), QColor(), 0,
                                       KXImage::TopLeft | KXImage::TopRight);
    ASSERT_TRUE(waitUntil([&] { return shows(Qt::cyan); }));
    EXPECT_EQ(view.image().pixelColor(0, 0).alpha(), 0);
    // The bottom-left pixel stays cyan because the lower corners are not rounded.
    EXPECT_EQ(view.image().pixelColor(0, 39), QColor(Qt::cyan));
}
