#pragma once
// The process measure of start-up: the `tessel` executable spawned against the bench's test server
// on a returning signed-in user's home, timed from the spawn until it logs the first frame of the
// root tab bar (`--quit-after-first-frame`, app/FirstFrameExit.h). Each run reports, besides the wall
// time, the milliseconds the app spent before main, its CPU time, and when its own log lines of the
// launch's steps came (read from their time stamps), so the time can be placed. $TESSEL_BENCH_APP
// times another build of the program instead (to compare); $TESSEL_BENCH_APP_LOG appends every run's
// log to a file.
class TestServer;

namespace ProcessStart {

// Registers the measure; the server must outlive the benchmarks.
void registerBenchmarks(TestServer& server);

} // namespace ProcessStart
