// The start of the app as a process, as bench/startup times it: `tessel --quit-after-first-frame`
// on a returning signed-in user's home signs in against the test server, paints the tab bar, says
// so and quits; and the launch to that first frame neither loads nor links the web engine, which
// waits for the first web view, nor starts the network monitor, which waits for its first reader.
#include "LaunchHarness.h"

#include "net/Reachability.h"
#include "shell/HomeTabController.h"
#include "support/PaintCounter.h"
#include "support/TestWaits.h"
#include "testserver/TestServerAppHome.h"
#include "ui/TabBar.h"
#include "web/WebEngineSetup.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr qint64 kReturningUser = 1001;
const char* const kChildMark = "TESSEL_LAUNCH_ENGINE_CHILD";

TEST(FirstFrameTest, TheAppSignsAReturningUserInPaintsTheTabBarAndQuits) {
    TestServer server;
    ASSERT_TRUE(server.start()) << server.errorString().toStdString();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    TestServerAppHome::signIn(server, home.path(), kReturningUser);
    ASSERT_TRUE(TestServerAppHome::writeConfig(server, home.path()));
    const auto count = [&server](const char* action) {
        return server.requestsFor(QStringLiteral("App"), QString::fromLatin1(action)).size();
    };
    const qsizetype syncsBefore = count("sync");
    const qsizetype installsBefore = count("install");

    QProcess app;
    app.start(QStringLiteral(TESSEL_APP_EXE), {"--home", home.path(), "--quit-after-first-frame"});
    ASSERT_TRUE(app.waitForFinished(90000)) << "the app did not quit after its first frame";
    const QByteArray log = app.readAllStandardError();
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0) << log.toStdString();
    EXPECT_TRUE(log.contains("first frame of the tab bar")) << log.toStdString();

    // It went on as the user of the session it found, without installing again.
    ASSERT_EQ(count("sync"), syncsBefore + 1);
    EXPECT_EQ(server.lastRequest(QStringLiteral("App"), QStringLiteral("sync"))->userId, kReturningUser);
    EXPECT_EQ(count("install"), installsBefore);
}

bool webEngineMapped() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

// A process of its own, so that no earlier test of this binary has made a web view.
TEST(FirstFrameTest, TheLaunchToTheFirstFrameLeavesTheWebEngineAndTheNetworkMonitorAlone) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildMark), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=FirstFrameChild.*"});
    ASSERT_TRUE(child.waitForFinished(90000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

TEST(FirstFrameChild, LaunchesToThePaintedTabBarWithoutTheWebEngineOrTheNetworkMonitor) {
    if (qEnvironmentVariableIsEmpty(kChildMark))
        GTEST_SKIP() << "runs as a child process only";
    ASSERT_FALSE(webEngineMapped()) << "the test binary itself links the web engine";
    LaunchHarness app;
    LaunchHarness::makeReturningUser(true);
    app.launch();
    HomeTabController* tabs = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return (tabs = qobject_cast<HomeTabController*>(app.root())) != nullptr; }, 15000));
    PaintCounter paints(tabs->tabBar());
    tabs->tabBar()->update();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return paints.take() > 0; }, 15000));
    EXPECT_FALSE(WebEngineSetup::isLoaded());
    EXPECT_FALSE(webEngineMapped());
    // Becoming active asks a running monitor to look again; it makes none.
    ASSERT_TRUE(TestSupport::waitUntil(
        [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }, 15000));
    EXPECT_EQ(Reachability::running(), nullptr);
}

} // namespace
