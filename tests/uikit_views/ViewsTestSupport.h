#pragma once
// Pictures served over loopback, app-resource pictures in a temporary resources folder, and a
// window fixture whose animations finish when the test says so.
#include "support/TestHome.h"
#include "support/TestHttpServer.h"
#include "support/TestWaits.h"

#include "core/AnimationClock.h"
#include "core/Bundle.h"
#include "net/ImageCache.h"
#include "net/ImageDownloader.h"
#include "ui/Screen.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace ViewsTest {

inline QImage picture(const QColor& color, int w = 40, int h = 40) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

inline QByteArray pngOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

inline void settle(int ms = 100) {
    TestSupport::settle(ms);
}

// Serves PNG files by path; replies can be held until released.
class PictureServer {
  public:
    QMap<QByteArray, QByteArray> files;
    bool hold = false;
    TestHttpServer server{[this](const TestRequest& request) {
        TestResponse response;
        if (!files.contains(request.path())) {
            response.status = 404;
            return response;
        }
        response.body = files.value(request.path());
        response.addHeader("Content-Type", "image/png");
        response.hold = hold;
        return response;
    }};
    void add(const QByteArray& path, const QImage& image) { files.insert(path, pngOf(image)); }
    QUrl url(const QString& path) const { return server.url(path); }
    int requestsFor(const QByteArray& path) const {
        int count = 0;
        for (const TestRequest& request : server.requests())
            count += request.path() == path ? 1 : 0;
        return count;
    }
};

// A resources folder with the named pictures the widgets show.
class ResourcesFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        previousResources = Bundle::resourcesPath();
        Bundle::setResourcesPath(resources.path());
        AnimationClock::setManual(true);
        // The app's shared cache lives as long as the process: a picture an earlier test kept under
        // the same key would answer this test's load without a request.
        ImageDownloader::shared().cache().clearMemory();
        ImageDownloader::shared().cache().clearDisk();
    }
    void TearDown() override {
        AnimationClock::finishAll();
        AnimationClock::setManual(false);
        Bundle::setResourcesPath(previousResources);
        Screen::setSize(Screen::kPhoneSize);
    }
    void addResource(const QString& name, const QImage& image) {
        image.save(QDir(resources.path()).filePath(name + ".png"));
    }

    QTemporaryDir resources;
    QString previousResources;
    QTemporaryDir cacheDir;
    ImageCache cache{cacheDir.filePath("images")};
    ImageDownloader downloader{&cache};
    PictureServer pictures;
};

} // namespace ViewsTest
