// Bullet comments over a feed's covers: four 345 × 216 covers, each with a manager over 200
// comments, run for 60 s on the stepped clock. Per frame: one 16 ms clock step (timers, fades) and
// the four covers painted offscreen. Then the memory after 1,000 comments shown, beside the memory
// after the first 100: flat, since faded-out bubbles are reused.
// Goals: under 4 ms a frame; memory flat in the number of comments.
#include "BenchSupport.h"
#include "comments/KXBarrageManager.h"
#include "core/AnimationClock.h"
#include "core/AppPaths.h"
#include "foundation/Settings.h"
#include "store/JSComicComment.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr int kCovers = 4;
constexpr int kComments = 200;
// One clock step per frame. With Iterations(60000 / kFrameMs), that is 3750 frames, 60 s of
// simulated time.
constexpr int kFrameMs = 16;

// Reads the resident set size from /proc/self/status. A line "VmRSS:   123456 kB" yields 123456.
// Returns 0 when the file can't be opened or has no such line, so the memory counters then read 0.
long bulletsResidentKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Each comment gets a numbered message and an empty avatar. The one list is shared by all four
// managers.
QList<std::shared_ptr<JSComicComment>> bulletComments() {
    QList<std::shared_ptr<JSComicComment>> list;
    for (int i = 0; i < kComments; ++i) {
        auto comment = std::make_shared<JSComicComment>();
        comment->message = QStringLiteral("Comment number %1, quite a nice one").arg(i);
        comment->avatar = QString();
        list.append(comment);
    }
    return list;
}

struct Feed {
    std::vector<std::unique_ptr<QWidget>> covers;
    std::vector<std::unique_ptr<KXBarrageManager>> managers;
    qint64 shown = 0;

    Feed() {
        const auto comments = bulletComments();
        for (int i = 0; i < kCovers; ++i) {
            auto cover = std::make_unique<QWidget>();
            cover->resize(345, 216);
            auto manager = std::make_unique<KXBarrageManager>();
            manager->setContainerView(cover.get());
            // Seeds 1 to 4, one per cover, fixed so each run is repeatable.
            manager->setRandomSeed(quint32(i + 1));
            manager->setCommentArr(comments);
            // The lambda captures the Feed. The managers are Feed members and the connection's
            // context, so the counter dies with them.
            QObject::connect(manager.get(), &KXBarrageManager::bubbleShown, manager.get(),
                             [this](qsizetype, KXBarrageView*) { ++shown; });
            manager->startBarrage();
            covers.push_back(std::move(cover));
            managers.push_back(std::move(manager));
        }
    }
    // The clock is advanced before painting, so timers and fades due in this step have run. The
    // covers are all drawn over one another on the same canvas; only the drawing cost matters.
    void frame(QImage& canvas) {
        AnimationClock::advance(kFrameMs);
        for (const auto& cover : covers) {
            QPainter painter(&canvas);
            cover->render(&painter);
        }
    }
};

void BM_BulletFrames(benchmark::State& state) {
    Feed feed;
    QImage canvas(345, 216, QImage::Format_ARGB32_Premultiplied);
    qint64 frames = 0;
    for (auto _ : state) {
        feed.frame(canvas);
        ++frames;
    }
    state.counters["frames"] = double(frames);
    state.counters["bubbles_shown"] = double(feed.shown);
}
// 60 s of frames at 16 ms.
BENCHMARK(BM_BulletFrames)->Iterations(60'000 / kFrameMs)->Unit(benchmark::kMillisecond);

void BM_BulletMemory(benchmark::State& state) {
    for (auto _ : state) {
        Feed feed;
        QImage canvas(345, 216, QImage::Format_ARGB32_Premultiplied);
        long afterHundred = 0;
        // Runs until 1000 bubbles have been shown across the four covers. afterHundred is read
        // once, in the first frame where the count reaches 100.
        while (feed.shown < 1000) {
            feed.frame(canvas);
            if (afterHundred == 0 && feed.shown >= 100)
                afterHundred = bulletsResidentKilobytes();
        }
        state.counters["rss_after_100_kb"] = double(afterHundred);
        state.counters["rss_after_1000_kb"] = double(bulletsResidentKilobytes());
        // Uses a third read, so it can differ slightly from the after-1000 counter minus the
        // after-100 one.
        state.counters["rss_growth_kb"] = double(bulletsResidentKilobytes() - afterHundred);
        // Bubbles alive means those on screen plus those queued for reuse. A small number beside
        // 1000 shown means faded bubbles were reused.
        qsizetype bubbles = 0;
        for (const auto& manager : feed.managers)
            bubbles += manager->usingViews().size() + manager->dequeueViews().size();
        state.counters["bubbles_alive"] = double(bubbles);
    }
}
BENCHMARK(BM_BulletMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    BenchSupport::UserFolders userFolders; // first, and gone last
    BenchSupport::useOffscreenByDefault();
    QApplication app(argc, argv);
    // A temporary home, so the settings write below and anything the managers store land in a
    // folder removed at exit.
    QTemporaryDir home;
    AppPaths::setHome(home.path());
    // With the manual clock, time moves only through advance() in frame(), so frame timings don't
    // depend on wall time.
    AnimationClock::setManual(true);
    // Bullet comments are switched on before any manager is made.
    Settings::saveDanMaKuStatus(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Restores the real clock after the runs.
    AnimationClock::setManual(false);
    return 0;
}
