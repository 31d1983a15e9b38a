// The reader on the real web engine, headless, against the in-process test server: pushing the
// reader (comic_info over loopback, the page served by the local web server, the document and its
// pictures fetched) until the page reports its first page drawn, for a comic of 4 pages with 10
// pictures each (half in the material library, half public); the first open (the engine starting)
// apart from warm opens. Then one 640 × 400 page exported: the page call until the JPEG is decoded
// natively, beside a plain QImage JPEG encode of a picture that size.
// Goals: a warm open under 400 ms, the export under 150 ms.
#include "core/AppConfig.h"
#include "core/AppPaths.h"
#include "core/Bundle.h"
#include "core/Preferences.h"
#include "core/ZipArchive.h"
#include "foundation/KXLinks.h"
#include "foundation/Settings.h"
#include "reader/H5ViewController.h"
#include "testserver/TestServer.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"
#include "web/CommandServer.h"
#include "web/WebView.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <unistd.h>

namespace {

TestServer* g_server = nullptr;
Window* g_window = nullptr;
NavigationController* g_navigation = nullptr;
double g_warmOpenMs = 0;
double g_exportMs = 0;

QByteArray pictureBytes(int n) {
    QImage image(96, 96, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor::fromHsv((n * 37) % 360, 160, 230));
    painter.drawEllipse(QRectF(8, 8, 80, 80));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QJsonObject element(const QString& fullpath, int n) {
    const double x = 20 + (n % 5) * 120;
    const double y = 40 + (n / 5 % 2) * 180;
    return QJsonObject{
        {"type", "entity"},
        {"fullpath", fullpath},
        {"code", "b"},
        {"data", ""},
        {"db_id", n},
        {"res_id", n},
        {"properties", QJsonObject{{"rotation", n * 7 % 40 - 20},
                                   {"scale", 1},
                                   {"width", 96},
                                   {"height", 96},
                                   {"flipped", n % 3 ? 1 : -1}}},
        {"origin", QJsonObject{{"x", x}, {"y", y}, {"z", n}}},
    };
}

// A comic of `pages` horizontal pages with `perPage` pictures each, half of them local.
void addComic(qint64 id, int pages, int perPage) {
    QJsonArray blocks;
    int n = 0;
    for (int p = 0; p < pages; ++p) {
        QJsonArray entities;
        for (int i = 0; i < perPage; ++i, ++n) {
            const QString path = QStringLiteral("bench/c%1/p%2.png").arg(id).arg(n);
            if (n % 2 == 0) {
                const QString file = Settings::getResourcesDirectory() + "/" + path;
                QDir().mkpath(QFileInfo(file).absolutePath());
                QFile out(file);
                if (out.open(QIODevice::WriteOnly))
                    out.write(pictureBytes(n));
            } else {
                g_server->putPublicFile(path, pictureBytes(n));
            }
            entities.append(element(path, n));
        }
        blocks.append(QJsonObject{
            {"type", "strip"},
            {"block_height", 400},
            {"bg", QJsonObject{{"colormatrix_r", 0.9}, {"colormatrix_g", 0.95}, {"colormatrix_b", 1}}},
            {"entities", entities}});
    }
    const QString key = QStringLiteral("app/comics/jsons/bench%1.json").arg(id);
    g_server->putUserFile(key, QJsonDocument(QJsonObject{{"blocks", blocks}}).toJson());
    g_server->state().insert("comics", QJsonObject{{"id", id},
                                                   {"author_id", 1001},
                                                   {"title", "Bench"},
                                                   {"data_json", key},
                                                   {"block_count", pages},
                                                   {"group_id", 0}});
}

void spinUntil(const std::function<bool()>& done, int limitMs = 60000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

// Pushes a reader on the comic; the milliseconds until its first page is drawn (-1: never).
double openReader(qint64 comicId, H5ViewController** shown) {
    g_navigation->popToRootViewController(false);
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    auto* reader = new H5ViewController();
    bool drawn = false;
    QObject::connect(reader, &H5ViewController::pageDrawn, reader, [&drawn]() { drawn = true; });
    reader->onJSComicIDUpdated(comicId);
    reader->onJSComicModeUpdated(H5ViewController::kModePublished);
    g_navigation->pushViewController(reader, false);
    spinUntil([&drawn] { return drawn; });
    if (shown)
        *shown = reader;
    return drawn ? timer.nsecsElapsed() / 1e6 : -1;
}

void BM_FirstOpen(benchmark::State& state) {
    for (auto _ : state) {
        const double ms = openReader(1, nullptr);
        if (ms < 0)
            state.SkipWithError("the page never drew");
        state.SetIterationTime(ms / 1000);
    }
}

void BM_WarmOpen(benchmark::State& state) {
    double total = 0;
    for (auto _ : state) {
        const double ms = openReader(1, nullptr);
        if (ms < 0)
            state.SkipWithError("the page never drew");
        state.SetIterationTime(ms / 1000);
        total += ms;
    }
    g_warmOpenMs = total / static_cast<double>(state.iterations());
}

void BM_ExportPage(benchmark::State& state) {
    H5ViewController* reader = nullptr;
    if (openReader(2, &reader) < 0 || !reader) {
        state.SkipWithError("the page never drew");
        return;
    }
    double total = 0;
    for (auto _ : state) {
        bool exported = false;
        QImage picture;
        const auto connection =
            QObject::connect(reader, &H5ViewController::pictureExported, reader, [&](const QImage& image) {
                picture = image;
                exported = true;
            });
        QElapsedTimer timer;
        timer.start();
        reader->webView()->evaluateJavaScript(QStringLiteral("TesselReader.exportPicture()"));
        spinUntil([&exported] { return exported; });
        const double ms = timer.nsecsElapsed() / 1e6;
        QObject::disconnect(connection);
        if (!exported || picture.size() != QSize(640, 400))
            state.SkipWithError("no 640 x 400 picture came back");
        state.SetIterationTime(ms / 1000);
        total += ms;
    }
    g_exportMs = total / static_cast<double>(state.iterations());
}

void BM_PlainJpegEncode(benchmark::State& state) {
    QImage image(640, 400, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor(230, 240, 255));
    for (int i = 0; i < 10; ++i)
        painter.drawImage(QPointF(20 + i % 5 * 120, 40 + i / 5 * 180), QImage::fromData(pictureBytes(i)));
    painter.end();
    for (auto _ : state) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG", 90);
        benchmark::DoNotOptimize(bytes.data());
    }
}

} // namespace

BENCHMARK(BM_FirstOpen)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WarmOpen)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportPage)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainJpegEncode)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QTemporaryDir home;
    AppPaths::setHome(home.path());
    benchmark::Initialize(&argc, argv);

    const QString mobile = Settings::getMobileDirectory();
    if (ZipArchive::extract(Bundle::pathForResource("mobile", "zip"), mobile) ||
        CommandServer::sharedInstance()->initialize(Settings::getDocumentDirectory(), 0)) {
        std::fprintf(stderr, "bench_reader: the reader application could not be served\n");
        return 1;
    }
    TestServer server;
    if (!server.start())
        return 1;
    g_server = &server;
    Preferences::standard().setValue(QStringLiteral("KeyCountryCode"), QStringLiteral("US"));
    AppConfig::setOverride(QStringLiteral("api/overseas_base"), server.apiBase());
    KXLinks::server().qiniuServer = [&server] { return server.userFilesBase(); };
    KXLinks::server().qiniuPubilc = [&server] { return server.publicFilesBase(); };
    addComic(1, 4, 10);
    addComic(2, 1, 10);

    Window window;
    g_window = &window;
    g_navigation = new NavigationController(new ViewController());
    window.setRootViewController(g_navigation);
    window.makeKeyAndVisible();

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_warmOpenMs > 0)
        std::printf("warm open: %.0f ms (goal: under 400 ms)\n", g_warmOpenMs);
    if (g_exportMs > 0)
        std::printf("export of one page: %.0f ms (goal: under 150 ms)\n", g_exportMs);
    return 0;
}
