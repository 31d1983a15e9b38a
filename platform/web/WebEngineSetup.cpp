#include "web/WebEngineSetup.h"

#include "core/KXLog.h"
#include "web/WebEngineModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibrary>
#include <QOpenGLContext>

#include <unistd.h>

// Qt's own way to the context every GL context of the process shares (the application makes it
// when Qt::AA_ShareOpenGLContexts is set before it; the engine does the same when it is loaded first).
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace {

const WebEngineModule* g_module = nullptr;
bool g_tried = false;
QOpenGLContext* g_shareContext = nullptr;

void deleteShareContext() {
    if (QOpenGLContext::globalShareContext() == g_shareContext)
        qt_gl_set_global_share_context(nullptr);
    delete g_shareContext;
    g_shareContext = nullptr;
}

// The engine's views draw in GL contexts shared with this one, which the engine looks for when it is
// loaded. (Qt::AA_ShareOpenGLContexts, which would have the application make it, cannot be set once
// the application exists; the engine needs only the context.) Post routines run while the platform
// that made it still exists.
void makeShareContext() {
    if (QOpenGLContext::globalShareContext())
        return;
    g_shareContext = new QOpenGLContext;
    g_shareContext->create();
    qt_gl_set_global_share_context(g_shareContext);
    qAddPostRoutine(deleteShareContext);
}

QStringList modulePaths() {
    if (const QString chosen = qEnvironmentVariable("TESSEL_WEB_ENGINE"); !chosen.isEmpty())
        return {chosen};
    const QString name = QFileInfo(QStringLiteral(TESSEL_WEB_ENGINE_MODULE)).fileName();
    return {QDir(QCoreApplication::applicationDirPath()).filePath(name),
            QStringLiteral(TESSEL_WEB_ENGINE_MODULE)};
}

} // namespace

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

const WebEngineModule* WebEngineSetup::module() {
    if (g_tried)
        return g_module;
    g_tried = true;
    prepare();
    makeShareContext();
    QString failure;
    for (const QString& path : modulePaths()) {
        if (!QFileInfo::exists(path))
            continue;
        QLibrary library(path);
        // Loaded for the rest of the process: the engine cannot be unloaded.
        library.setLoadHints(QLibrary::PreventUnloadHint);
        const auto entry = reinterpret_cast<WebEngineModuleEntry>(library.resolve(kWebEngineModuleEntry));
        const WebEngineModule* module = entry ? entry() : nullptr;
        if (module && module->version == kWebEngineModuleVersion && module->createView) {
            g_module = module;
            return g_module;
        }
        failure = entry ? QStringLiteral("%1 is of another build").arg(path) : library.errorString();
    }
    KXLog("WebEngineSetup the web engine could not be loaded: %@",
          failure.isEmpty() ? QStringLiteral("no module") : failure);
    return nullptr;
}

bool WebEngineSetup::isLoaded() {
    return g_module != nullptr;
}
