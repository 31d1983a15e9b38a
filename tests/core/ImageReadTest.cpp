// Pictures read by their own format: the decoder of the data's kind and no other image plugin.
#include "core/ImageRead.h"
#include "core/AppPaths.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

QByteArray encoded(const char* format) {
    QImage image(7, 5, QImage::Format_RGB32);
    image.fill(QColor(20, 140, 90));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QString written(const QString& name, const QByteArray& bytes) {
    const QString path = AppPaths::tmp() + QLatin1Char('/') + name;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

TEST(ImageReadTest, TheFormatComesFromTheFirstBytes) {
    struct Case {
        const char* name;
        QByteArray head;
        QByteArray format;
    };
    const Case cases[] = {
        {"png", encoded("PNG"), "png"},
        {"jpeg", encoded("JPEG"), "jpeg"},
        {"gif 89a", QByteArray("GIF89a\x07\x00", 8), "gif"},
        {"gif 87a", "GIF87a", "gif"},
        {"webp", QByteArray("RIFF\x10\x00\x00\x00WEBPVP8 ", 16), "webp"},
        {"riff of another kind", QByteArray("RIFF\x10\x00\x00\x00WAVEfmt ", 16), ""},
        {"png cut short", "\x89PNG", ""},
        {"text", "<svg xmlns=", ""},
        {"nothing", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ImageRead::formatOf(c.head), c.format);
    }
}

TEST(ImageReadTest, ReadsPicturesWhateverTheirNameAndRefusesOtherData) {
    // A name that says the wrong thing does not matter: the bytes do.
    const QImage png = ImageRead::fromFile(written("picture.jpg", encoded("PNG")));
    EXPECT_EQ(png.size(), QSize(7, 5));
    EXPECT_EQ(png.pixelColor(3, 2), QColor(20, 140, 90));
    EXPECT_EQ(ImageRead::fromFile(written("photo.png", encoded("JPEG"))).size(), QSize(7, 5));
    // Data of no known kind is left to Qt's own probing.
    EXPECT_EQ(ImageRead::fromFile(written("picture.bmp", encoded("BMP"))).size(), QSize(7, 5));
    EXPECT_TRUE(
        ImageRead::fromFile(written("broken.png", QByteArray("\x89PNG\r\n\x1a\nnot really"))).isNull());
    EXPECT_TRUE(ImageRead::fromFile(written("empty.png", QByteArray())).isNull());
    EXPECT_TRUE(ImageRead::fromFile(AppPaths::tmp() + "/missing.png").isNull());

    QBuffer buffer;
    buffer.setData(encoded("PNG"));
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    ImageRead::chooseFormat(reader);
    EXPECT_EQ(reader.format(), "png");
    EXPECT_EQ(reader.read().size(), QSize(7, 5));
}

bool imagePluginLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

const char* const kChildMark = "TESSEL_IMAGE_READ_CHILD";

// A process of its own, since a process loads each plugin once.
TEST(ImageReadTest, APictureOfAKnownKindLoadsNoImagePlugin) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Written here: encoding a picture may load plugins in the child.
    environment.insert(QString::fromLatin1(kChildMark), written("plain.png", encoded("PNG")));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=ImageReadChild.*"});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

TEST(ImageReadChild, ReadsAPngAndThenLetsQtProbe) {
    if (qEnvironmentVariableIsEmpty(kChildMark))
        GTEST_SKIP() << "runs as a child process only";
    const QString path = qEnvironmentVariable(kChildMark);
    ASSERT_FALSE(imagePluginLoaded());
    EXPECT_FALSE(ImageRead::fromFile(path).isNull());
    EXPECT_FALSE(imagePluginLoaded());
    // What Qt's reader does when told nothing: every plugin is asked.
    EXPECT_FALSE(QImage(path).isNull());
    EXPECT_TRUE(imagePluginLoaded());
}

} // namespace
