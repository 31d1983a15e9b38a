// Solid-colour, rescaled and rounded copies of pictures, checked on their pixels.
#include "ViewsTestSupport.h"

#include "uikit/KXImage.h"

using ViewsTest::picture;

namespace {

// Four vertical bands, red | green | blue | yellow, so a crop shows where it was cut.
QImage bands(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32);
    const QColor colors[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            image.setPixelColor(x, y, colors[x * 4 / w]);
    return image;
}

bool clear(const QImage& image, int x, int y) {
    return image.pixelColor(x, y).alpha() == 0;
}

} // namespace

TEST(KXImage, PureColorIsOnePointAtTheScreenScale) {
    const QImage dot = KXImage::imageWithPureColor(Qt::red);
    EXPECT_EQ(dot.deviceIndependentSize(), QSizeF(1, 1));
    EXPECT_EQ(dot.devicePixelRatio(), KXImage::screenScale());
    EXPECT_EQ(dot.pixelColor(0, 0), QColor(Qt::red));

    const QImage rounded = KXImage::imageWithPureColor(Qt::blue, QSizeF(20, 20), 10);
    EXPECT_TRUE(clear(rounded, 0, 0));                       // outside the round corner
    EXPECT_EQ(rounded.pixelColor(10, 10), QColor(Qt::blue)); // inside
}

TEST(KXImage, ScalingGivesTheWorkedSizes) {
    struct Case {
        const char* what;
        QSize source;
        std::function<QImage(const QImage&)> scale;
        QSize expected;
    } cases[] = {
        {"aspect 100 on 400x200",
         {400, 200},
         [](const QImage& i) { return KXImage::imageScaleAspectToMaxSize(i, 100); },
         {100, 50}},
        {"aspect 100 enlarges 50x20",
         {50, 20},
         [](const QImage& i) { return KXImage::imageScaleAspectToMaxSize(i, 100); },
         {100, 40}},
        {"crop 120x80 on 400x200",
         {400, 200},
         [](const QImage& i) {
             return KXImage::imageScaleAndCropToMaxSize(i, {120, 80});
         },
         {120, 120}},
        {"proportional 100x100 on 400x200",
         {400, 200},
         [](const QImage& i) {
             return KXImage::scaleProportionalToSize(i, {100, 100});
         },
         {100, 50}},
        {"exact size truncates",
         {400, 200},
         [](const QImage& i) {
             return KXImage::scaleSize(i, {30.9, 10.2});
         },
         {30, 10}},
    };
    for (const Case& c : cases) {
        const QImage result = c.scale(bands(c.source.width(), c.source.height()));
        EXPECT_EQ(result.size(), c.expected) << c.what;
        EXPECT_EQ(result.devicePixelRatio(), 1.0) << c.what;
    }
}

TEST(KXImage, CropKeepsTheCentredSquare) {
    // 400x200 scaled to 240x120 (bands of 60); the square cut from x 60 to 180 holds exactly
    // the middle two bands.
    const QImage square = KXImage::imageScaleAndCropToMaxSize(bands(400, 200), {120, 80});
    ASSERT_EQ(square.size(), QSize(120, 120));
    EXPECT_EQ(square.pixelColor(1, 60), QColor(Qt::green));
    EXPECT_EQ(square.pixelColor(57, 60), QColor(Qt::green));
    EXPECT_EQ(square.pixelColor(63, 60), QColor(Qt::blue));
    EXPECT_EQ(square.pixelColor(118, 60), QColor(Qt::blue));
}

TEST(KXImage, RoundedCornersOnPixels) {
    const QImage red = picture(Qt::red, 30, 30);
    // All corners, radius 10, no border.
    const QImage all = KXImage::imageByRoundCornerRadius(red, 10);
    ASSERT_EQ(all.size(), QSize(30, 30));
    for (QPoint corner : {QPoint(0, 0), QPoint(29, 0), QPoint(0, 29), QPoint(29, 29)})
        EXPECT_TRUE(clear(all, corner.x(), corner.y())) << corner.x() << "," << corner.y();
    EXPECT_EQ(all.pixelColor(15, 15), QColor(Qt::red));
    EXPECT_EQ(all.pixelColor(15, 0), QColor(Qt::red)); // the straight edge reaches the border

    // Only the top-left corner is rounded, on the upright picture.
    const QImage topLeft =
        KXImage::imageByRoundCornerRadius(red, 10, KXImage::TopLeft, 0, QColor(), Qt::MiterJoin, {});
    EXPECT_TRUE(clear(topLeft, 0, 0));
    EXPECT_EQ(topLeft.pixelColor(29, 0), QColor(Qt::red));
    EXPECT_EQ(topLeft.pixelColor(0, 29), QColor(Qt::red));
    EXPECT_EQ(topLeft.pixelColor(29, 29), QColor(Qt::red));

    // The upper corners only.
    const QImage upper = KXImage::imageByRoundCornerRadius(red, 10, KXImage::TopLeft | KXImage::TopRight, 0,
                                                           QColor(), Qt::MiterJoin, {});
    EXPECT_TRUE(clear(upper, 0, 0));
    EXPECT_TRUE(clear(upper, 29, 0));
    EXPECT_EQ(upper.pixelColor(0, 29), QColor(Qt::red));
    EXPECT_EQ(upper.pixelColor(29, 29), QColor(Qt::red));
}

TEST(KXImage, BorderWidthClipsInsideAndDrawsTheLine) {
    const QImage red = picture(Qt::red, 30, 30);
    // Width 1 without a colour: a one-point clear margin and no line.
    const QImage margin = KXImage::imageByRoundCornerRadius(red, 0, 1, QColor());
    EXPECT_TRUE(clear(margin, 15, 0));
    EXPECT_TRUE(clear(margin, 0, 15));
    EXPECT_EQ(margin.pixelColor(15, 1), QColor(Qt::red));

    // With a colour the line is drawn over the edge.
    const QImage bordered = KXImage::imageByRoundCornerRadius(red, 0, 2, QColor(Qt::blue));
    EXPECT_EQ(bordered.pixelColor(15, 2), QColor(Qt::blue));
    EXPECT_EQ(bordered.pixelColor(15, 15), QColor(Qt::red));

    // A border of half the shorter side or more: nothing drawn.
    const QImage none = KXImage::imageByRoundCornerRadius(red, 5, KXImage::AllCorners, 20, QColor(Qt::blue),
                                                          Qt::MiterJoin, QSizeF(30, 30));
    ASSERT_EQ(none.size(), QSize(30, 30));
    for (int y = 0; y < 30; y += 3)
        for (int x = 0; x < 30; x += 3)
            ASSERT_TRUE(clear(none, x, y)) << x << "," << y;
}

TEST(KXImage, GivenSizeStretchesThePicture) {
    const QImage result = KXImage::imageByRoundCornerRadius(
        picture(Qt::green, 10, 10), 0, KXImage::AllCorners, 0, QColor(), Qt::MiterJoin, QSizeF(40, 20));
    EXPECT_EQ(result.deviceIndependentSize(), QSizeF(40, 20));
    EXPECT_EQ(result.pixelColor(39, 19), QColor(Qt::green));
}
