#include "web/WebEngineSetup.h"

#include <QGuiApplication>

#include <unistd.h>

void WebEngineSetup::prepare() {
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    // The engine's sandbox cannot run as root; anywhere else it stays on.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        return;
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--disable-gpu"))
        flags += flags.isEmpty() ? "--disable-gpu" : " --disable-gpu";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}
