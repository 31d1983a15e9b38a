// The card game's scene at 375 × 667 through 100-coin games: the spin with its sparkle and the
// turning emblem, the reveal, and the count-up under a rain of 100 coins. Each frame is the
// scene's update and tick plus an offscreen render of the whole scene. Draws are answered at
// once with a prize of 100 (no server). Reports the time per frame and the node count after the
// games against the count before them.
#include "BenchSupport.h"
#include "core/Clock.h"
#include "editor/KXDrawSpriteButton.h"
#include "foundation/Settings.h"
#include "games/KXCardScene.h"
#include "scene/SceneAudio.h"

#include <QApplication>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>

namespace {

constexpr QSizeF kScreen(375, 667);

int nodeCount(const SceneNode& node) {
    int count = 1;
    for (const auto& child : node.children())
        count += nodeCount(*child);
    return count;
}

struct Game {
    std::shared_ptr<KXCardScene> scene;
    QImage frame{kScreen.toSize(), QImage::Format_ARGB32_Premultiplied};
    qint64 coins = 1000;

    Game() {
        scene = KXGameScene::create<KXCardScene>(KXCardScene::kSceneName, kScreen);
        scene->preload();
        scene->gotoCardGame();
    }
    void frameStep() {
        scene->tick(1.0 / 30);
        QPainter painter(&frame);
        scene->render(painter, QRectF(QPointF(0, 0), kScreen));
    }
    // One whole game; returns the frames it took.
    int play() {
        int frames = 0;
        scene->onPlayTouched();
        while (scene->state() == 1 && frames < 1000)
            frameStep(), ++frames;
        for (int i = 0; i < 10; ++i)
            frameStep(), ++frames;
        scene->onCard2Touched();
        while (scene->state() != 0 && frames < 2000)
            frameStep(), ++frames;
        // The rain fades out after the game.
        for (int i = 0; i < 30; ++i)
            frameStep(), ++frames;
        return frames;
    }
};

void installDraws(qint64& coins) {
    KXCardScene::setDrawSource([&coins](KXCardScene::DrawDone done) {
        coins += 100;
        done(QJsonObject{{"number", 100},
                         {"asset", QJsonObject{{"coins", coins}, {"gems", 0}}},
                         {"lty_free_time", 1},
                         {"lty_pay_time", 2},
                         {"lty_nxt_coin", 10},
                         {"isFreeGame", true}},
             std::nullopt);
    });
}

void BM_CardGameFrame(benchmark::State& state) {
    Random::seed(1);
    Game game;
    installDraws(game.coins);
    game.play(); // the faces dealt once stay on their cards
    const int idle = nodeCount(*game.scene);
    qint64 frames = 0;
    int grown = 0;
    for (auto _ : state) {
        frames += game.play();
        if (nodeCount(*game.scene) != idle)
            ++grown;
    }
    state.SetItemsProcessed(frames);
    state.counters["frames_per_game"] = double(frames) / double(state.iterations());
    state.counters["ms_per_frame"] =
        benchmark::Counter(double(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["games_not_back_to_idle"] = grown;
    state.counters["idle_nodes"] = idle;
    KXCardScene::setDrawSource({});
}
BENCHMARK(BM_CardGameFrame)->Iterations(100)->Unit(benchmark::kMillisecond);

// The busiest frames alone: the count-up under the rain of 100 coins.
void BM_CoinRainFrame(benchmark::State& state) {
    Random::seed(2);
    Game game;
    installDraws(game.coins);
    game.scene->onPlayTouched();
    while (game.scene->state() == 1)
        game.frameStep();
    for (int i = 0; i < 10; ++i)
        game.frameStep();
    game.scene->onCard2Touched();
    while (game.scene->state() == 3)
        game.frameStep();
    for (int i = 0; i < 30; ++i) // the rain at full strength
        game.frameStep();
    for (auto _ : state) {
        if (game.scene->state() != 4)
            state.SkipWithError("the count-up ended before the measure");
        game.frameStep();
    }
    KXCardScene::setDrawSource({});
}
BENCHMARK(BM_CoinRainFrame)->Iterations(40)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    BenchSupport::UserFolders userFolders; // first, and gone last
    BenchSupport::useOffscreenByDefault();
    // The sign-in and sound preferences go to a home of the bench's own.
    QTemporaryDir home;
    qputenv("TESSEL_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    SceneAudio::setMuted(true);
    Settings::setSettingsSFX(false);
    Settings::setLogin(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
