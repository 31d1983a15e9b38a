/*
 * Tests QRCode::image and QRCode::read. image turns text into a square black-and-white code image
 * and reports failures through an optional KXError. read finds and decodes a code in an image when
 * the build has a reader. Round trips go through both functions, including a code pasted into a
 * larger picture and a code whose light modules are transparent. Builds without a reader check the
 * ReaderUnavailable error and skip.
 */
#include "services/QRCode.h"

#include <gtest/gtest.h>

namespace {

TEST(QRCode, MakesAnImageWithQuietZone) {
    std::optional<KXError> error;
    const QImage image = QRCode::image(QStringLiteral("http://127.0.0.1/share/app?uid=1234"), 4, 4, &error);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(error, std::nullopt);
    EXPECT_EQ(image.width(), image.height());
    EXPECT_EQ(image.width() % 4, 0);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(16, 16), QColor(Qt::black)); // the finder pattern's corner
}

TEST(QRCode, RefusesEmptyAndOverlongText) {
    // Both the empty string and 5000 characters fail with EncodeFailed and a null image.
    for (const QString& text : {QString(), QString(5000, QLatin1Char('x'))}) {
        std::optional<KXError> error;
        EXPECT_TRUE(QRCode::image(text, 8, 4, &error).isNull());
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->code, QRCode::EncodeFailed);
    }
}

TEST(QRCode, ReadsBackWhatItMakes) {
    if (!QRCode::canRead()) {
        std::optional<KXError> error;
        // Without a reader, read still answers, with empty text and ReaderUnavailable.
        EXPECT_TRUE(QRCode::read(QRCode::image(QStringLiteral("x")), &error).isEmpty());
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->code, QRCode::ReaderUnavailable);
        GTEST_SKIP() << "built without a QR reader";
    }
    for (const QString& text : {QStringLiteral("http://127.0.0.1/share/app?uid=1234"),
                                QStringLiteral("用户 1234 的分享页"), QString(600, QLatin1Char('z'))}) {
        std::optional<KXError> error;
        EXPECT_EQ(QRCode::read(QRCode::image(text), &error), text);
        EXPECT_EQ(error, std::nullopt);
    }
    // Also inside a larger picture, scaled.
    const QImage code = QRCode::image(QStringLiteral("uid=42"), 3, 4);
    // The code is copied pixel for pixel into a light blue 400×300 picture at (100, 50), so read
    // must find it among other pixels.
    QImage photo(400, 300, QImage::Format_ARGB32);
    photo.fill(QColor(200, 220, 240));
    for (int y = 0; y < code.height(); ++y)
        for (int x = 0; x < code.width(); ++x)
            photo.setPixelColor(100 + x, 50 + y, code.pixelColor(x, y));
    EXPECT_EQ(QRCode::read(photo), QStringLiteral("uid=42"));

    std::optional<KXError> error;
    QImage blank(200, 200, QImage::Format_RGB32);
    blank.fill(Qt::white);
    // A white image holds no code and gives NotFound, and a null image must also set an error.
    EXPECT_TRUE(QRCode::read(blank, &error).isEmpty());
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code, QRCode::NotFound);
    EXPECT_TRUE(QRCode::read(QImage(), &error).isEmpty());
    EXPECT_TRUE(error.has_value());
}

} // namespace

namespace {

TEST(QRCode, HigherLevelsMakeMoreModulesAndStillRead) {
    const QString text = QStringLiteral("http://127.0.0.1/shareApp.html?user_id=1001");
    const QImage low = QRCode::image(text, QRCode::Level::L, 1, 0);
    const QImage medium = QRCode::image(text, 1, 0);
    const QImage high = QRCode::image(text, QRCode::Level::H, 1, 0);
    ASSERT_FALSE(low.isNull());
    ASSERT_FALSE(high.isNull());
    EXPECT_LT(low.width(), high.width());
    // The three-argument call matches Level::M in width, so M is the level it uses. L gives a
    // narrower image than H for the same text.
    EXPECT_EQ(medium.width(), QRCode::image(text, QRCode::Level::M, 1, 0).width());
    EXPECT_LE(medium.width(), high.width());
    if (QRCode::canRead())
        EXPECT_EQ(QRCode::read(QRCode::image(text, QRCode::Level::H)), text);
}

TEST(QRCode, ReadsACodeWhoseLightModulesAreTransparent) {
    if (!QRCode::canRead())
        GTEST_SKIP() << "built without a QR reader";
    const QImage code = QRCode::image(QStringLiteral("user::12"), QRCode::Level::H, 6, 4);
    // Dark modules opaque grey, light ones fully transparent with no colour of their own.
    QImage clear(code.size(), QImage::Format_ARGB32);
    for (int y = 0; y < code.height(); ++y)
        for (int x = 0; x < code.width(); ++x)
            clear.setPixel(x, y, code.pixelColor(x, y) == QColor(Qt::black) ? qRgba(30, 30, 30, 255) : 0);
    EXPECT_EQ(QRCode::read(clear), QStringLiteral("user::12"));
}

} // namespace
