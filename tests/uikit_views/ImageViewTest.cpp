// The URL image view (placeholder, picture, failure, a view gone before its picture, a picture set
// while a load is out), its spin,
// and the image-and-title button layouts.
#include "ViewsTestSupport.h"

#include "foundation/KXLinks.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/ViewAnimation.h"
#include "uikit/KXButtonImageTitle.h"
#include "uikit/KXImageViewRotate.h"

#include <QLabel>
#include <numbers>

using TestSupport::waitUntil;
using ViewsTest::picture;

namespace {
// Fixture for the image-view tests: each test gets the base fixture's picture store and
// downloader, with a 20x10 red picture at /p.png, so a size check alone tells the 4x4 placeholder,
// the 8x8 direct picture and the downloaded picture apart.
class ImageViewTest : public ViewsTest::ResourcesFixture {
  protected:
    void SetUp() override {
        ResourcesFixture::SetUp();
        pictures.add("/p.png", picture(Qt::red, 20, 10));
    }
    void TearDown() override {
        // The joined-path test points KXLinks::server().qiniuServer at a lambda that captures this
        // fixture, so reset runs here to keep that lambda from outliving the test.
        KXLinks::reset();
        ResourcesFixture::TearDown();
    }
};
} // namespace

// Three loads on one view with the same 4x4 placeholder: a success replaces the placeholder, a
// failure puts it back, and an empty URL starts no load.
TEST_F(ImageViewTest, PlaceholderThenPictureAndFailuresKeepThePlaceholder) {
    ImageView view;
    view.setImageDownloader(&downloader);
    const QImage placeholder = picture(Qt::gray, 4, 4);
    std::optional<KXError> failure;
    int completions = 0;
    view.setImageWithURL(pictures.url("/p.png"), placeholder,
                         [&](const QImage&, std::optional<KXError> error) {
                             ++completions;
                             failure = error;
                         });
    // The placeholder is already shown when setImageWithURL returns, before any reply arrives.
    EXPECT_EQ(view.image().size(), QSize(4, 4));
    EXPECT_TRUE(view.hasPendingLoad());
    // The assertion stops the test if the callback never runs, so the later checks never see a
    // half-finished load.
    ASSERT_TRUE(waitUntil([&] { return completions == 1; }));
    EXPECT_FALSE(failure.has_value());
    EXPECT_EQ(view.image().size(), QSize(20, 10));
    EXPECT_FALSE(view.hasPendingLoad());

    // /missing.png was never added, so the callback gets an error, and the view shows the 4x4
    // placeholder again, not the 20x10 picture from the first load.
    view.setImageWithURL(pictures.url("/missing.png"), placeholder,
                         [&](const QImage&, std::optional<KXError> error) {
                             ++completions;
                             failure = error;
                         });
    ASSERT_TRUE(waitUntil([&] { return completions == 2; }));
    EXPECT_TRUE(failure.has_value());
    EXPECT_EQ(view.image().size(), QSize(4, 4));

    // No callback is passed and no request is made, so completions stays at 2 and the placeholder
    // alone is shown.
    view.setImageWithURL(QUrl(), placeholder);
    EXPECT_FALSE(view.hasPendingLoad());
    EXPECT_EQ(view.image().size(), QSize(4, 4));
}

// With hold set, the server keeps the reply back, so the view can be destroyed while its load is
// still out.
TEST_F(ImageViewTest, AViewGoneBeforeItsPictureTakesNothing) {
    pictures.hold = true;
    int completions = 0;
    auto view = std::make_unique<ImageView>();
    view->setImageDownloader(&downloader);
    view->setImageWithURL(pictures.url("/p.png"), QImage(),
                          [&](const QImage&, std::optional<KXError>) { ++completions; });
    // Waiting until the server holds the request means the view dies with a load truly in flight,
    // not before the load has started.
    ASSERT_TRUE(waitUntil([&] { return pictures.server.heldCount() == 1; }));
    view.reset();
    pictures.server.releaseAll();
    // The released reply gets 200 ms to be delivered; the count staying 0 shows the callback went
    // away with the view.
    ViewsTest::settle(200);
    EXPECT_EQ(completions, 0);
}

TEST_F(ImageViewTest, APictureSetDirectlyIsNotReplacedByAnEarlierLoadThatLandsLate) {
    // A reused cell: the load for its previous item is still out when the new item's own picture
    // (a file here) is set.
    pictures.hold = true;
    int completions = 0;
    ImageView view;
    view.setImageDownloader(&downloader);
    view.setImageWithURL(pictures.url("/p.png"), QImage(),
                         [&](const QImage&, std::optional<KXError>) { ++completions; });
    ASSERT_TRUE(waitUntil([&] { return pictures.server.heldCount() == 1; }));
    // A direct setImage ends the pending load at once: hasPendingLoad is false before the held
    // reply is released.
    view.setImage(picture(Qt::green, 8, 8));
    EXPECT_FALSE(view.hasPendingLoad());
    pictures.server.releaseAll();
    // Waiting for zero active responses means the stale reply has gone out, so the checks below
    // run after it could have landed.
    ASSERT_TRUE(waitUntil([&] { return pictures.server.activeResponses() == 0; }));
    ViewsTest::settle(200);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(view.image().size(), QSize(8, 8));
    EXPECT_EQ(view.image().pixelColor(1, 1), QColor(Qt::green));

    // A load started after the direct picture still lands.
    pictures.hold = false;
    // hold is off, so this load finishes; completions reaching 1 also shows the earlier held load
    // never counted.
    view.setImageWithURL(pictures.url("/p.png"), QImage(),
                         [&](const QImage&, std::optional<KXError>) { ++completions; });
    ASSERT_TRUE(waitUntil([&] { return completions == 1; }));
    EXPECT_EQ(view.image().size(), QSize(20, 10));
}

TEST_F(ImageViewTest, ContentModesPlaceThePicture) {
    ImageView view;
    view.resize(100, 100);
    view.setImage(picture(Qt::red, 50, 25));
    // A 50x25 picture in a 100x100 view. AspectFit scales by min(100/50, 100/25) = 2 to 100x50,
    // centred at y = 25. AspectFill scales by max = 4 to 200x100, centred at x = (100 - 200) / 2 =
    // -50. Center keeps 50x25 at ((100 - 50) / 2, (100 - 25) / 2) = (25, 37.5).
    const struct {
        ImageView::ContentMode mode;
        QRectF rect;
    } cases[] = {
        {ImageView::ContentMode::ScaleToFill, {0, 0, 100, 100}},
        {ImageView::ContentMode::ScaleAspectFit, {0, 25, 100, 50}},
        {ImageView::ContentMode::ScaleAspectFill, {-50, 0, 200, 100}},
        {ImageView::ContentMode::Center, {25, 37.5, 50, 25}},
    };
    for (const auto& c : cases) {
        view.setContentMode(c.mode);
        // The mode is streamed as an int so a failure names the case.
        EXPECT_EQ(view.imageRect(), c.rect) << int(c.mode);
    }
}

TEST_F(ImageViewTest, SpinTurnsCountsPausesAndStops) {
    ImageView view;
    view.resize(40, 40);
    view.setImage(picture(Qt::red, 40, 40));
    // One turn per 1.0 s, two turns. The test advances AnimationClock by hand, so the angles are
    // exact: after 500 ms the turn is half done, which is pi.
    KXImageViewRotate::rotate360WithDuration(&view, 1.0, 2);
    AnimationClock::advance(500);
    EXPECT_NEAR(KXImageViewRotate::currentAngle(&view), std::numbers::pi, 1e-6);
    // Paused: the angle holds while time passes, then goes on from there.
    KXImageViewRotate::pauseAnimations(&view);
    AnimationClock::advance(5000);
    EXPECT_NEAR(KXImageViewRotate::currentAngle(&view), std::numbers::pi, 1e-6);
    KXImageViewRotate::resumeAnimations(&view);
    AnimationClock::advance(250);
    // Only running time counts: 500 + 250 = 750 ms, which is three quarters of a turn, or 1.5 pi.
    // The 5000 ms paused added nothing.
    EXPECT_NEAR(KXImageViewRotate::currentAngle(&view), 1.5 * std::numbers::pi, 1e-6);
    EXPECT_TRUE(KXImageViewRotate::isSpinning(&view));
    // Two turns in all: done after 2 s of running time, upright again.
    AnimationClock::advance(1300);
    EXPECT_FALSE(KXImageViewRotate::isSpinning(&view));
    EXPECT_TRUE(ViewAnimation::transform(&view).isIdentity());

    // Count 0 spins without end until stopped.
    KXImageViewRotate::rotate360WithDuration(&view, 1.0, 0);
    // After 60 s, sixty full turns, a spin with count 0 is still running; the angle read after 250
    // ms more is 0.5 pi, measured within the current turn.
    AnimationClock::advance(60000);
    EXPECT_TRUE(KXImageViewRotate::isSpinning(&view));
    AnimationClock::advance(250);
    EXPECT_NEAR(KXImageViewRotate::currentAngle(&view), 0.5 * std::numbers::pi, 1e-6);
    // The drawn picture is turned: a quarter turn of a left-red/right-blue picture puts red on top.
    QImage halves(40, 40, QImage::Format_ARGB32);
    halves.fill(Qt::blue);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 20; ++x)
            halves.setPixelColor(x, y, Qt::red);
    view.setImage(halves);
    const QImage shot = view.grab().toImage();
    EXPECT_EQ(shot.pixelColor(20, 5), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(20, 35), QColor(Qt::blue));
    // Stopping ends even an endless spin and puts the transform back to identity.
    KXImageViewRotate::stopAllAnimations(&view);
    EXPECT_FALSE(KXImageViewRotate::isSpinning(&view));
    EXPECT_TRUE(ViewAnimation::transform(&view).isIdentity());
}

TEST_F(ImageViewTest, BottomTitleLayoutPutsTheImageOverTheTitle) {
    Button button;
    button.move(7, 9);
    const QFont font("DejaVu Sans", 11);
    // The button is sized from the picture and the title, with 15 as the space between them. Its
    // origin (7, 9) does not move.
    KXButtonImageTitle::setImageWithBottomTitle(&button, picture(Qt::red, 50, 50), "Title", font, 15,
                                                Button::Normal);
    const QSizeF title = KXButtonImageTitle::titleSize(&button, "Title", font);
    EXPECT_EQ(button.pos(), QPoint(7, 9)); // same origin
    EXPECT_EQ(button.width(), 50);
    // The height is rounded up: with a title 13.2 high it would be ceil(13.2 + 50 + 15) = 79.
    EXPECT_EQ(button.height(), int(std::ceil(title.height() + 50 + 15)));
    EXPECT_LE(button.imageView()->geometry().bottom(), button.titleLabel()->geometry().top());
    // The title is centred under the 50-wide picture, at x = 25, with a 1.5 tolerance for
    // rounding.
    EXPECT_NEAR(button.titleLabel()->geometry().center().x(), 25, 1.5);

    // The full-image form sizes the button to both.
    Button full;
    KXButtonImageTitle::setFullImage(&full, picture(Qt::red, 80, 30), "Go", font, 4, Button::Normal);
    const QSizeF go = KXButtonImageTitle::titleSize(&full, "Go", font);
    EXPECT_EQ(full.width(), 80);
    // The width is the 80 picture width; the height is ceil(30 + title height + 4).
    EXPECT_EQ(full.height(), int(std::ceil(30 + go.height() + 4)));

    // The top-image form: 5 points between image and title, both centred.
    Button top;
    top.resize(100, 100);
    KXButtonImageTitle::setTopImage(&top, picture(Qt::red, 40, 40), "Top", font, 99, 6);
    // QRect::bottom() is top + height - 1, so adding 1 gives the first row below the image; the
    // gap left is 5. The image's left edge at 30 = (100 - 40) / 2 shows it is centred.
    EXPECT_EQ(top.titleLabel()->geometry().top() - (top.imageView()->geometry().bottom() + 1), 5);
    EXPECT_EQ(top.imageView()->geometry().left(), 30);
    EXPECT_DOUBLE_EQ(top.cornerRadius(), 6);
}

TEST_F(ImageViewTest, ImageUrlButtonsJoinPathsToTheFileBase) {
    // A relative address is joined to the base this lambda returns.
    KXLinks::server().qiniuServer = [this]() { return pictures.url("/base/").toString(); };
    pictures.add("/base/dir/q.png", picture(Qt::green, 50, 50));
    Button button;
    // An empty address does nothing at all: not even the title.
    KXButtonImageTitle::setImageUrl(&button, QString(), "Nothing", std::nullopt, 15, Button::Normal);
    EXPECT_TRUE(button.currentTitle().isEmpty());

    KXButtonImageTitle::setImageUrl(&button, "dir/q.png", "Joined", std::nullopt, 15, Button::Normal);
    EXPECT_EQ(button.currentTitle(), "Joined");
    ASSERT_TRUE(waitUntil([&] { return !button.currentImage().isNull(); }));
    // "dir/q.png" joined to "/base/" is fetched once, at /base/dir/q.png.
    EXPECT_EQ(pictures.requestsFor("/base/dir/q.png"), 1);

    // A failed download keeps the image the button had.
    Button failing;
    failing.setImage(picture(Qt::gray, 50, 50));
    // An absolute URL is requested as it is: it reaches /none/x.png even though the base is still
    // set.
    KXButtonImageTitle::setImageUrl(&failing, pictures.url("/none/x.png").toString(), "Kept", std::nullopt,
                                    15, Button::Normal);
    ASSERT_TRUE(waitUntil([&] { return pictures.requestsFor("/none/x.png") == 1; }));
    // The request has arrived, and settle lets the failed reply be handled before the checks.
    ViewsTest::settle();
    EXPECT_EQ(failing.currentImage().pixelColor(1, 1), QColor(Qt::gray));
    // The title is set at once, whether or not the download succeeds.
    EXPECT_EQ(failing.currentTitle(), "Kept");
}
