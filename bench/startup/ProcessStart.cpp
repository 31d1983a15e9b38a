/*
 * Spawns the program under test on a home prepared for a returning user, reads its standard error
 * until it prints the first-frame line, and turns that line and the log's time stamps into
 * benchmark counters. ReturningHome signs the user in, writes the configuration and starts the
 * program once, so later runs find the state an earlier run left. It is built on the first call of
 * processStart and then kept, so all nine repetitions share one home. Each repetition is a single
 * iteration timed by hand with the wall time that spawn measured.
 */
#include "ProcessStart.h"

#include "testserver/TestServer.h"
#include "testserver/TestServerAppHome.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The spawn loop's wait for the first-frame line stops after this long.
constexpr qint64 kReturningUser = 1001; // a demo user, with comics and follows
constexpr int kTimeoutMs = 60000;

// The launch's steps, by the first log line that shows each has happened.
struct Mark {
    const char* counter;
    const char* line;
};
// Named in order, as the counters are printed by name.
const Mark kMarks[] = {
    {"2 store open ms", "AppDelegate didFinishLaunchingWithOptions() managed object context"},
    {"3 start screen ms", "KXUtil prepare mobile h5 dir"},
    {"4 reader app ms", "KXUtil prepare document cache dir"},
    {"5 sync answered ms", "KXAPI sync() success"},
    {"6 tab bar made ms", "HomeTabController viewDidLoad"},
};

// ok is set only once the first-frame line was seen. marks keeps the order of kMarks, and a step
// whose line is missing or has no readable stamp is left out.
struct Run {
    bool ok = false;
    QString failure;
    double wallMs = 0;
    double afterMainMs = 0;
    double cpuMs = 0;
    QList<QPair<const char*, double>> marks;
    QByteArray log;
};

// The program timed: the build's, or $TESSEL_BENCH_APP (another build of it, to compare).
QString appPath() {
    // An unset or empty variable falls back to the executable given at build time.
    const QString chosen = qEnvironmentVariable("TESSEL_BENCH_APP");
    return chosen.isEmpty() ? QStringLiteral(TESSEL_APP_EXE) : chosen;
}

// Milliseconds since the epoch of a log line's stamp ("yyyy-MM-dd HH:mm:ss.zzz "), or -1.
qint64 stampOf(const QByteArray& line) {
    // The stamp format is exactly 23 characters long (10 for the date, 1 space, 12 for the time).
    // A shorter line or a line that does not start with a stamp parses as invalid and yields -1.
    const QDateTime at =
        QDateTime::fromString(QString::fromLatin1(line.left(23)), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    return at.isValid() ? at.toMSecsSinceEpoch() : -1;
}

Run spawn(const QString& home) {
    Run run;
    QProcess app;
    app.setProcessChannelMode(QProcess::SeparateChannels);
    app.setReadChannel(QProcess::StandardError); // where the app logs
    // Log stamps are epoch times, so the marks are measured from this epoch reading. The
    // QElapsedTimer gives the steady wall time. For example, a stamp 1250 ms after spawnedAt
    // becomes a mark of 1250.
    const qint64 spawnedAt = QDateTime::currentMSecsSinceEpoch();
    QElapsedTimer timer;
    timer.start();
    app.start(appPath(), {QStringLiteral("--home"), home, QStringLiteral("--quit-after-first-frame")});
    static const QRegularExpression result(QStringLiteral("first frame of the tab bar (\\d+) ms after main, "
                                                          "(\\d+) ms CPU"));
    QRegularExpressionMatch found;
    // The whole log is matched again after each read, because the first-frame line can arrive
    // split across two chunks. Each wait gets only what is left of the time budget, and a failed
    // wait (timeout or exit) ends the loop.
    while (!found.hasMatch() && timer.elapsed() < kTimeoutMs) {
        if (!app.waitForReadyRead(int(kTimeoutMs - timer.elapsed())))
            break;
        run.log += app.readAllStandardError();
        found = result.match(QString::fromUtf8(run.log));
    }
    // The wall time is taken as soon as the line matches, so the program's shutdown is not
    // counted.
    run.wallMs = double(timer.nsecsElapsed()) / 1e6;
    // The program quits by itself after its first frame. If it has not exited within 10 s it is
    // killed and waited for again, and the rest of its standard error is read so that the log is
    // complete.
    if (!app.waitForFinished(10000))
        app.kill();
    app.waitForFinished(10000);
    run.log += app.readAllStandardError();
    if (!found.hasMatch()) {
        run.failure = QStringLiteral("no first frame (exit code %1)").arg(app.exitCode());
        return run;
    }
    run.afterMainMs = found.captured(1).toDouble();
    run.cpuMs = found.captured(2).toDouble();
    // kMarks is the outer loop so the counters come out in its order. Only the first line
    // containing a step's text is used, even if that line has no readable stamp.
    for (const Mark& mark : kMarks) {
        for (const QByteArray& line : run.log.split('\n')) {
            if (!line.contains(mark.line))
                continue;
            if (const qint64 stamp = stampOf(line); stamp >= 0)
                run.marks.append({mark.counter, double(stamp - spawnedAt)});
            break;
        }
    }
    run.ok = true;
    return run;
}

// A returning user's home: signed in on both sides, and started once, so that the store, the
// folders and the unpacked reader application are there as after any earlier run.
struct ReturningHome {
    QTemporaryDir dir;
    QString failure;

    // If writeConfig fails, no first start is made. A failed first start leaves its reason in
    // failure, which processStart reports as a skip.
    explicit ReturningHome(TestServer& server) {
        TestServerAppHome::signIn(server, dir.path(), kReturningUser);
        if (!TestServerAppHome::writeConfig(server, dir.path())) {
            failure = QStringLiteral("the home's configuration could not be written");
            return;
        }
        const Run first = spawn(dir.path());
        if (!first.ok)
            failure = QStringLiteral("the first start failed: ") + first.failure;
    }
};

void processStart(benchmark::State& state, TestServer* server) {
    // The home is static, so its construction (a full first launch) happens once and is not timed
    // by any repetition.
    static std::unique_ptr<ReturningHome> home;
    if (!home)
        home = std::make_unique<ReturningHome>(*server);
    if (!home->failure.isEmpty()) {
        state.SkipWithError(home->failure.toUtf8().constData());
        return;
    }
    for (auto _ : state) {
        const Run run = spawn(home->dir.path());
        if (!run.ok) {
            state.SkipWithError(run.failure.toUtf8().constData());
            break;
        }
        // Each run's log is appended to the file, followed by a "----" separator line.
        if (const QByteArray path = qgetenv("TESSEL_BENCH_APP_LOG"); !path.isEmpty()) {
            QFile file(QString::fromLocal8Bit(path));
            if (file.open(QIODevice::WriteOnly | QIODevice::Append))
                file.write(run.log + "----\n");
        }
        // Manual time is in seconds. The time before main is the wall time less the program's own
        // figure. For example, a wall time of 480 ms and 350 ms after main gives 130 ms.
        state.SetIterationTime(run.wallMs / 1000);
        state.counters["1 before main ms"] = run.wallMs - run.afterMainMs;
        state.counters["CPU ms"] = run.cpuMs;
        for (const auto& [name, ms] : run.marks)
            state.counters[name] = ms;
    }
}

} // namespace

void ProcessStart::registerBenchmarks(TestServer& server) {
    benchmark::RegisterBenchmark("BM_ProcessToFirstFrame", processStart, &server)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(9)
        ->ReportAggregatesOnly(true);
}
