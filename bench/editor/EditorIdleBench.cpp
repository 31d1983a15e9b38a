// The editor screen at rest, shown offscreen as the app shows it (its scene view's own timer
// running, the in-process test server behind it, user 1001 signed in): the process's CPU time per
// second of the event loop, for a page of 100 props with nothing selected (goal: under 2 % of a
// core) and for a vertical page, whose scroll arrows pulse (goal: only what the pulse repaints).
// Each iteration is one second of the app's event loop; cpu_time is the process's CPU time (the
// machine may be busy: wall time says nothing), `core_pct` the same as a share of one core and
// `paints_per_s` the scene view's paint events.
#include "BenchSupport.h"
#include "core/AnimationClock.h"
#include "core/AppConfig.h"
#include "editor/KXDrawBlockCanvas.h"
#include "editor_screen/DrawViewController.h"
#include "editor_screen/KXDrawScene.h"
#include "foundation/KXLinks.h"
#include "foundation/Settings.h"
#include "scene/SceneView.h"
#include "store/KXCoreDataController.h"
#include "store/KXModelSchema.h"
#include "store/StoreCoordinator.h"
#include "testserver/TestServer.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonObject>
#include <QPaintEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <ctime>

namespace {

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void spinLoop(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

class PaintTally : public QObject {
  public:
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

QJsonObject propRecord(const QString& file, int w, int h, int id) {
    return QJsonObject{{"filename", file}, {"bound_x", w},      {"bound_y", h},    {"data", ""},
                       {"code", "prop"},   {"db_id", id},       {"res_id", id},    {"category_id", 23},
                       {"name", "Prop"},   {"publish_type", 0}, {"iscloud", false}};
}

void writePicture(const QString& relative, int w, int h, QColor a, QColor b) {
    const QString path = QDir(Settings::getResourcesDirectory()).filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    BenchSupport::gradientDisc(w, h, a, b).save(path);
}

// The editor on a new comic, its page filled with 100 props, in a window on screen.
struct EditorOnScreen {
    explicit EditorOnScreen(bool verticalPage) {
        if (!server.start())
            return;
        for (const char* key : {"api/production_api", "api/domestic_base", "api/overseas_base"})
            AppConfig::setOverride(QLatin1String(key), server.apiBase());
        AppConfig::setOverride(QStringLiteral("api/upload_url"), server.uploadUrl());
        Settings::setInstallToken(server.signIn(1001));
        Settings::setUserId(1001);
        KXLinks::server().qiniuServer = [this]() { return server.userFilesBase(); };
        coordinator = StoreCoordinator::create(KXModelSchema::makeCurrentModel());
        KXError error;
        if (!coordinator->addStore(dir.filePath(QStringLiteral("KXModel.sqlite")), {}, &error))
            return;
        KXCoreDataController::setMainContext(coordinator->mainContext());
        Screen::setSize(QSize(375, 667));
        KXEditorScreens::registerScreens();
        window = std::make_unique<Window>(QSize(375, 667));
        navigation = new NavigationController(new ViewController);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        editor = new DrawViewController;
        editor->setCreateDirectly(true);
        navigation->pushViewController(editor, false);
        AnimationClock::finishAll();
        spinLoop(300);
        const auto canvas = editor->scene()->drawWizard()->getBlockCanvas();
        const struct {
            const char* file;
            int w, h;
        } pictures[] = {
            {"bench/round.png", 160, 160}, {"bench/wide.png", 200, 120}, {"bench/tall.png", 120, 200}};
        writePicture("bench/round.png", 160, 160, Qt::red, Qt::yellow);
        writePicture("bench/wide.png", 200, 120, Qt::blue, Qt::cyan);
        writePicture("bench/tall.png", 120, 200, Qt::darkGreen, Qt::green);
        writePicture("bench/page.png", 640, verticalPage ? 800 : 400, QColor(250, 240, 200),
                     QColor(180, 200, 250));
        canvas->setBgImage(QDir(Settings::getResourcesDirectory()).filePath("bench/page.png"));
        for (int i = 0; i < 100; ++i) {
            const auto& p = pictures[i % 3];
            const auto element = canvas->addDrawEntityFromData(propRecord(p.file, p.w, p.h, 10 + i));
            if (!element)
                continue;
            element->setPosition(canvas->getCenterPosition() +
                                 QPointF((i % 10 - 4.5) * 30, (i / 10 - 4.5) * 18));
            element->setScale(0.3 + (i % 7) * 0.05);
            element->setRotation(i * 0.37);
        }
        canvas->unselectAllDrawEntities();
        spinLoop(1500); // the fade-ins end
        editor->skView()->installEventFilter(&tally);
        ready = true;
    }
    ~EditorOnScreen() {
        window.reset();
        QCoreApplication::processEvents();
        KXCoreDataController::setMainContext(nullptr);
        AppConfig::clearOverrides();
        KXLinks::reset();
        Settings::removeInstallToken();
        server.stop();
    }

    TestServer server;
    QTemporaryDir dir;
    std::shared_ptr<StoreCoordinator> coordinator;
    std::unique_ptr<Window> window;
    NavigationController* navigation = nullptr;
    DrawViewController* editor = nullptr;
    PaintTally tally;
    bool ready = false;
};

void runIdle(benchmark::State& state, bool verticalPage) {
    EditorOnScreen screen(verticalPage);
    if (!screen.ready) {
        state.SkipWithError("the editor did not open");
        return;
    }
    double cpu = 0, wall = 0;
    int paints = 0;
    for (auto _ : state) {
        screen.tally.paints = 0;
        const double cpu0 = processCpuSeconds();
        QElapsedTimer clock;
        clock.start();
        spinLoop(1000);
        cpu += processCpuSeconds() - cpu0;
        wall += clock.nsecsElapsed() / 1e9;
        paints += screen.tally.paints;
    }
    state.counters["core_pct"] = 100 * cpu / wall;
    state.counters["paints_per_s"] = paints / wall;
}

void BM_IdleEditorPage(benchmark::State& state) {
    runIdle(state, false);
}
BENCHMARK(BM_IdleEditorPage)
    ->Iterations(5)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

void BM_PulsingEditorPage(benchmark::State& state) {
    runIdle(state, true);
}
BENCHMARK(BM_PulsingEditorPage)
    ->Iterations(5)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
