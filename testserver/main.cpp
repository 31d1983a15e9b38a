// tessel-testserver --port N --data DIR [--files DIR] [--demo DIR] [--state FILE]: runs the test server
// until SIGINT or SIGTERM. Prints its base URL on one line once it listens. With --state it starts from
// the state kept in FILE and keeps it there (TestServerStateFile.h).
#include "core/AppPaths.h"
#include "testserver/TestServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tessel-testserver"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Loopback stand-in for the server API and cloud files."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port on 127.0.0.1 (0: free)."), QStringLiteral("N"),
                                        QStringLiteral("0"));
    const QCommandLineOption dataOption(QStringLiteral("data"), QStringLiteral("Fixture and state folder."),
                                        QStringLiteral("DIR"));
    const QCommandLineOption filesOption(QStringLiteral("files"),
                                         QStringLiteral("Folder for uploaded files (default: temporary)."),
                                         QStringLiteral("DIR"));
    const QCommandLineOption demoOption(QStringLiteral("demo"),
                                        QStringLiteral("Demo content folder (default: the build's)."),
                                        QStringLiteral("DIR"));
    const QCommandLineOption stateOption(
        QStringLiteral("state"), QStringLiteral("File the state is kept in between runs (default: none)."),
        QStringLiteral("FILE"));
    parser.addOptions({portOption, dataOption, filesOption, demoOption, stateOption});
    parser.process(app);

    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535) {
        std::fprintf(stderr, "tessel-testserver: invalid port\n");
        return 2;
    }
    TestServer::Options options;
    options.port = static_cast<quint16>(port);
    options.dataDir = parser.value(dataOption);
    options.filesDir = parser.value(filesOption);
    options.demoDir = parser.value(demoOption);
    options.stateFile = parser.value(stateOption);

    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return 1;
    QSocketNotifier notifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &app, [] {
        char byte = 0;
        [[maybe_unused]] const ssize_t got = ::read(signalPipe[0], &byte, 1);
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    // The server reads the keys it shares with the app through the app's settings, which live in a home
    // folder: the one TESSEL_HOME names when set (the app's own, as a kept `scripts/run` home gives both),
    // else a temporary one, never a folder of its own in the desktop user's data.
    QTemporaryDir ownHome;
    if (qEnvironmentVariableIsEmpty("TESSEL_HOME")) {
        if (!ownHome.isValid()) {
            std::fprintf(stderr, "tessel-testserver: cannot make a temporary home folder\n");
            return 1;
        }
        AppPaths::setHome(ownHome.path());
    }

    TestServer server(options);
    if (!server.start()) {
        std::fprintf(stderr, "tessel-testserver: cannot listen: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    std::printf("%s\n", qPrintable(server.baseUrl()));
    std::fflush(stdout);
    const int result = app.exec();
    server.stop();
    return result;
}
