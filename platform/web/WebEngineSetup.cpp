#include "web/WebEngineSetup.h"

#include <QGuiApplication>

void WebEngineSetup::prepare() {
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        return;
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--disable-gpu"))
        flags += flags.isEmpty() ? "--disable-gpu" : " --disable-gpu";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}
