// Start-up to the root tab bar, headless, against the in-process test server: a returning
// signed-in user (goal: under 400 ms) and the first-run road (install, profile, category list,
// intro entered at once). Each iteration builds a fresh application delegate and window.
// BM_ProcessToFirstFrame (ProcessStart.h) starts the `tessel` process itself (goal: under 500 ms).
#include "BenchSupport.h"
#include "ProcessStart.h"
#include "core/AnimationClock.h"
#include "core/AppConfig.h"
#include "core/AppPaths.h"
#include "core/Preferences.h"
#include "foundation/Settings.h"
#include "shell/AppDelegate.h"
#include "shell/HomeTabController.h"
#include "shell/KXIntroView.h"
#include "testserver/TestServer.h"
#include "testserver/TestServerAppHome.h"
#include "ui/Window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

TestServer* g_server = nullptr;

void pointAtServer() {
    for (const auto& [key, value] : TestServerAppHome::hostSettings(*g_server))
        AppConfig::setOverride(key, value);
}

// Spins the event loop until the tab bar is the window's root; false after 20 s.
bool runUntilTabBar(AppDelegate& delegate, bool enterIntro) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        Window* window = delegate.window();
        if (!window)
            continue;
        if (qobject_cast<HomeTabController*>(window->rootViewController()))
            return true;
        if (enterIntro)
            if (auto* intro = window->findChild<KXIntroView*>()) {
                intro->tapEnterButton();
                AnimationClock::finishAll();
            }
    }
    return false;
}

void returningUser() {
    Settings::registerDefaults();
    Settings::setInstallToken(QStringLiteral("bench-token"));
    Settings::setUserId(77);
    Settings::setLogin(true);
    Settings::setCurrentVersion(QStringLiteral("99.0.0"));
    Preferences::standard().setBool(QStringLiteral("KeyFirstTime"), false);
}

void firstRun() {
    Settings::removeInstallToken();
    Settings::removeUserId();
    // Signed in as far as the road is concerned once the intro is entered, so the tab bar ends it.
    Settings::setLogin(true);
    Preferences::standard().remove(QStringLiteral("KeyCurrentVersion"));
    Preferences::standard().remove(QStringLiteral("KeyFirstTime"));
}

void BM_ReturningStart(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        returningUser();
        state.ResumeTiming();
        AppDelegate delegate;
        delegate.didFinishLaunching();
        if (!runUntilTabBar(delegate, false))
            state.SkipWithError("the tab bar never showed");
        state.PauseTiming();
        AnimationClock::finishAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReturningStart)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_FirstRunRoad(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        firstRun();
        state.ResumeTiming();
        AppDelegate delegate;
        delegate.didFinishLaunching();
        if (!runUntilTabBar(delegate, true))
            state.SkipWithError("the tab bar never showed");
        state.PauseTiming();
        AnimationClock::finishAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstRunRoad)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    BenchSupport::UserFolders userFolders; // first, and gone last
    // The spawned app inherits the platform: QT_QPA_PLATFORM=xcb under a display times a real window.
    BenchSupport::useOffscreenByDefault();
    QApplication app(argc, argv);
    QTemporaryDir home;
    AppPaths::setHome(home.path());
    TestServer server;
    if (!server.start())
        return 1;
    g_server = &server;
    pointAtServer();
    ProcessStart::registerBenchmarks(server);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
