// The reader on the real web engine, headless, against the in-process test server: pushing the
// reader (comic_info over loopback, the page served by the local web server, the document and its
// pictures fetched) until the page reports its first page drawn, for a comic of 4 pages with 10
// pictures each (half in the material library, half public), split into its steps (ReaderOpen.h).
// Each open is measured beside a bare QWebEngineView loading the drawn page saved without its
// scripts (the same size, the same pictures from the same servers): warm opens one after the
// other in this process, first opens (the engine starting) each in a process of its own
// (`--first-open=reader|bare`). The bare view links the engine into this program, so its libraries
// load with it: these first opens leave their loading out (the app loads them with its first web
// view; bench/startup counts them). Then one 640 × 400 page exported: the page call until the JPEG is
// decoded natively, beside a plain QImage JPEG encode of a picture that size.
// Goals: a warm open under 250 ms, a first open under 500 ms, the export under 150 ms.
#include "BenchSupport.h"
#include "ReaderOpen.h"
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
#include "web/WebEngineSetup.h"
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
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <unistd.h>

namespace {

TestServer* g_server = nullptr;
Window* g_window = nullptr;
NavigationController* g_navigation = nullptr;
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

// The static page of the same size as the drawn reader page, with its servers' addresses as
// placeholders so that another process can serve it from its own.
const QString kLocalPlaceholder = QStringLiteral("@LOCAL@");
const QString kPublicPlaceholder = QStringLiteral("@PUBLIC@");
const QString kStaticPage = QStringLiteral("bench-static.html");

QString staticPageTemplate() {
    H5ViewController* reader = nullptr;
    if (ReaderOpen::openReader(g_navigation, 1, &reader).complete < 0)
        return {};
    QString page = ReaderOpen::snapshot(reader);
    page.replace(CommandServer::sharedInstance()->localURL(), kLocalPlaceholder);
    page.replace(g_server->publicFilesBase(), kPublicPlaceholder);
    return page;
}

// Writes the static page for this process's servers; its address.
QUrl serveStaticPage(QString page) {
    page.replace(kLocalPlaceholder, CommandServer::sharedInstance()->localURL());
    page.replace(kPublicPlaceholder, g_server->publicFilesBase());
    QFile out(Settings::getMobileDirectory() + "/" + kStaticPage);
    if (!out.open(QIODevice::WriteOnly))
        return {};
    out.write(page.toUtf8());
    return QUrl(CommandServer::sharedInstance()->localURL() + "mobile/" + kStaticPage);
}

QString g_staticPage;     // the template, made by the warm-up open
QString g_staticPageFile; // where the children read it
QVector<ReaderOpen::Steps> g_warmReader, g_firstReader;
QVector<double> g_warmBare, g_firstBare;

// Each warm iteration opens the reader and then the bare view on the static page.
void BM_WarmOpen(benchmark::State& state) {
    const QUrl bare = serveStaticPage(g_staticPage);
    for (auto _ : state) {
        const ReaderOpen::Steps steps = ReaderOpen::openReader(g_navigation, 1);
        if (steps.complete < 0)
            state.SkipWithError("the page never drew");
        state.SetIterationTime(steps.complete / 1000);
        g_warmReader.append(steps);
        g_warmBare.append(ReaderOpen::openBare(g_navigation, bare));
    }
}

// One first open in a process of its own: "reader" or "bare". Prints "first-open " and its steps.
QJsonObject runChild(const QString& kind) {
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.setStandardErrorFile(QProcess::nullDevice());
    child.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--first-open=") + kind, QStringLiteral("--static-page=") + g_staticPageFile});
    if (!child.waitForFinished(120000)) {
        child.kill();
        child.waitForFinished();
        return {};
    }
    for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
        if (line.startsWith("first-open "))
            return QJsonDocument::fromJson(line.mid(11)).object();
    return {};
}

QJsonObject stepsJson(const ReaderOpen::Steps& s) {
    return QJsonObject{{"filled", s.filled},   {"loaded", s.loaded},     {"warmed", s.warmed},
                       {"started", s.started}, {"document", s.document}, {"firstPage", s.firstPage},
                       {"painted", s.painted}, {"complete", s.complete}, {"paintTimedOut", s.paintTimedOut}};
}

ReaderOpen::Steps stepsFrom(const QJsonObject& o) {
    ReaderOpen::Steps s;
    const auto v = [&](const char* key) { return o.value(QLatin1String(key)).toDouble(-1); };
    s.filled = v("filled");
    s.loaded = v("loaded");
    s.warmed = v("warmed");
    s.started = v("started");
    s.document = v("document");
    s.firstPage = v("firstPage");
    s.painted = v("painted");
    s.complete = v("complete");
    s.paintTimedOut = o.value("paintTimedOut").toBool();
    return s;
}

// Each iteration starts two processes, one opening the reader first, one the bare view.
void BM_FirstOpen(benchmark::State& state) {
    g_navigation->popToRootViewController(false);
    for (auto _ : state) {
        const ReaderOpen::Steps steps = stepsFrom(runChild(QStringLiteral("reader")));
        if (steps.complete < 0)
            state.SkipWithError("the page never drew");
        state.SetIterationTime(steps.complete / 1000);
        g_firstReader.append(steps);
        g_firstBare.append(runChild(QStringLiteral("bare")).value("bare").toDouble(-1));
    }
}

void BM_ExportPage(benchmark::State& state) {
    H5ViewController* reader = nullptr;
    if (ReaderOpen::openReader(g_navigation, 2, &reader).complete < 0 || !reader) {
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

void printSteps(const char* name, const QVector<ReaderOpen::Steps>& opens) {
    QString line = QStringLiteral("%1 %2").arg(QLatin1String(name), -6).arg(opens.size(), 3);
    // A step no open reached before its page was complete (the pictures asked for ahead) shows "-".
    for (double ReaderOpen::Steps::*step :
         {&ReaderOpen::Steps::filled, &ReaderOpen::Steps::loaded, &ReaderOpen::Steps::warmed,
          &ReaderOpen::Steps::started, &ReaderOpen::Steps::document, &ReaderOpen::Steps::firstPage,
          &ReaderOpen::Steps::painted, &ReaderOpen::Steps::complete}) {
        QVector<double> values;
        for (const ReaderOpen::Steps& s : opens)
            values.append(s.*step);
        const double m = ReaderOpen::median(values);
        line += QStringLiteral(" %1").arg(m < 0 ? QStringLiteral("-") : QString::number(m, 'f', 0), 8);
    }
    int timedOut = 0;
    for (const ReaderOpen::Steps& s : opens)
        timedOut += s.paintTimedOut ? 1 : 0;
    if (timedOut)
        line += QStringLiteral("  (%1 painted by the fallback timer)").arg(timedOut);
    std::printf("%s\n", qPrintable(line));
}

void printRatio(const char* name, const QVector<ReaderOpen::Steps>& reader, const QVector<double>& bare,
                double goal) {
    QVector<double> complete;
    for (const ReaderOpen::Steps& s : reader)
        complete.append(s.complete);
    const double r = ReaderOpen::median(complete);
    const double b = ReaderOpen::median(bare);
    if (r < 0 || b <= 0)
        return;
    std::printf("%s open: %.0f ms (goal: under %.0f ms); a bare web view on a static page of the same size "
                "%.0f ms; ratio %.2f\n",
                name, r, goal, b, r / b);
}

void printSummary(double inProcessFirst) {
    std::printf(
        "\nreader open, medians in ms after the push (filled: template filled and web view made; "
        "loaded: page load finished; warmed: the pictures asked for after the load all came; started: "
        "Jstart ran; document: document arrived; first: first page's pictures settled; painted: the "
        "frame after; complete: JIcomplete at the screen)\n");
    std::printf("%-6s %3s %8s %8s %8s %8s %8s %8s %8s %8s\n", "", "n", "filled", "loaded", "warmed",
                "started", "document", "first", "painted", "complete");
    if (!g_firstReader.isEmpty())
        printSteps("first", g_firstReader);
    if (!g_warmReader.isEmpty())
        printSteps("warm", g_warmReader);
    if (inProcessFirst > 0)
        std::printf("(this process's own first open, before the benchmarks: %.0f ms)\n", inProcessFirst);
    printRatio("first", g_firstReader, g_firstBare, 500);
    printRatio("warm", g_warmReader, g_warmBare, 250);
}

// The servers, the comics and the window, for the benchmarks and for a child's first open.
struct Setup {
    QTemporaryDir home;
    TestServer server;
    Window* window = nullptr;
    bool start() {
        AppPaths::setHome(home.path());
        const QString mobile = Settings::getMobileDirectory();
        if (ZipArchive::extract(Bundle::pathForResource("mobile", "zip"), mobile) ||
            CommandServer::sharedInstance()->initialize(Settings::getDocumentDirectory(), 0)) {
            std::fprintf(stderr, "bench_reader: the reader application could not be served\n");
            return false;
        }
        if (!server.start())
            return false;
        g_server = &server;
        Preferences::standard().setValue(QStringLiteral("KeyCountryCode"), QStringLiteral("US"));
        AppConfig::setOverride(QStringLiteral("api/overseas_base"), server.apiBase());
        KXLinks::server().qiniuServer = [this] { return server.userFilesBase(); };
        KXLinks::server().qiniuPubilc = [this] { return server.publicFilesBase(); };
        addComic(1, 4, 10);
        addComic(2, 1, 10);
        window = new Window();
        g_window = window;
        g_navigation = new NavigationController(new ViewController());
        window->setRootViewController(g_navigation);
        window->makeKeyAndVisible();
        return true;
    }
    ~Setup() { delete window; }
};

// A child's one first open: the reader's steps, or the bare view's time, on standard output.
int firstOpen(const QString& kind, const QString& staticPageFile) {
    if (kind == QLatin1String("reader")) {
        const ReaderOpen::Steps steps = ReaderOpen::openReader(g_navigation, 1);
        std::printf("first-open %s\n",
                    QJsonDocument(stepsJson(steps)).toJson(QJsonDocument::Compact).constData());
        return steps.complete < 0 ? 1 : 0;
    }
    QFile in(staticPageFile);
    if (!in.open(QIODevice::ReadOnly))
        return 1;
    const QUrl url = serveStaticPage(QString::fromUtf8(in.readAll()));
    const double ms = ReaderOpen::openBare(g_navigation, url);
    std::printf("first-open %s\n",
                QJsonDocument(QJsonObject{{"bare", ms}}).toJson(QJsonDocument::Compact).constData());
    return ms < 0 ? 1 : 0;
}

} // namespace

BENCHMARK(BM_WarmOpen)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstOpen)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportPage)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainJpegEncode)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    BenchSupport::UserFolders userFolders; // first, and gone last
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    WebEngineSetup::prepare(); // the bare view's engine as the app's: software drawing offscreen
    // Our own options: a child process's first open.
    QString firstOpenKind, staticPageFile;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg.startsWith(QLatin1String("--first-open=")))
            firstOpenKind = arg.mid(13);
        else if (arg.startsWith(QLatin1String("--static-page=")))
            staticPageFile = arg.mid(14);
        else
            argv[kept++] = argv[i];
    }
    argc = kept;

    Setup setup;
    if (!setup.start())
        return 1;
    if (!firstOpenKind.isEmpty())
        return firstOpen(firstOpenKind, staticPageFile);

    benchmark::Initialize(&argc, argv);
    // The engine starts with this open; the drawn page becomes the bare view's static page.
    QElapsedTimer warmUp;
    warmUp.start();
    g_staticPage = staticPageTemplate();
    const double inProcessFirst = double(warmUp.nsecsElapsed()) / 1e6;
    g_staticPageFile = setup.home.filePath(QStringLiteral("static-page.html"));
    QFile out(g_staticPageFile);
    if (g_staticPage.isEmpty() || !out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "bench_reader: the reader never drew its page\n");
        return 1;
    }
    out.write(g_staticPage.toUtf8());
    out.close();

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary(inProcessFirst);
    if (g_exportMs > 0)
        std::printf("export of one page: %.0f ms (goal: under 150 ms)\n", g_exportMs);
    return 0;
}
