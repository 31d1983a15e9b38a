// Tessel: starts the app in a window showing one phone screen.
//
//   tessel [--home DIR] [--screen WxH]     runs the app
//   tessel [--home DIR] --push PAYLOAD     hands a push payload to the running app and exits
//   tessel ... --quit-after-first-frame    quits once the tab bar has painted (FirstFrameExit.h)
#include "FirstFrameExit.h"
#include "core/AppPaths.h"
#include "services/PushRelay.h"
#include "shell/AppDelegate.h"
#include "ui/Screen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <cstdio>

namespace {

// The value after `--name` or in `--name=value`; empty when absent.
QString optionValue(const QStringList& arguments, const QString& name, bool* present) {
    *present = false;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == name && i + 1 < arguments.size()) {
            *present = true;
            return arguments.at(i + 1);
        }
        if (argument.startsWith(name + QLatin1Char('='))) {
            *present = true;
            return argument.mid(name.size() + 1);
        }
    }
    return {};
}

} // namespace

int main(int argc, char** argv) {
    QElapsedTimer sinceMain;
    sinceMain.start();
    // No Qt::AA_ShareOpenGLContexts here: the GL context the web engine shares with the window is
    // made when the first web view loads the engine (web/WebEngineSetup.h), not before the first frame.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessel"));
    const QStringList arguments = QApplication::arguments();
    AppPaths::initFromArguments(arguments);

    bool pushGiven = false;
    const QString payload = optionValue(arguments, QStringLiteral("--push"), &pushGiven);
    if (pushGiven) {
        const bool accepted = PushRelay::send(PushRelay::serverName(), payload.toUtf8());
        std::fprintf(stderr, "%s\n",
                     accepted ? "push payload delivered" : "push payload refused (is Tessel running?)");
        return accepted ? 0 : 1;
    }

    if (const std::optional<QSize> size = Screen::sizeFromArguments(arguments))
        Screen::setSize(*size);

    if (FirstFrameExit::requested(arguments))
        FirstFrameExit::install(sinceMain);

    AppDelegate delegate;
    delegate.didFinishLaunching();
    return app.exec();
}
