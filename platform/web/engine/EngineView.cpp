// The web engine module's views: a QWebEngineView with an EnginePage (the spare one made ahead, when
// there is one) on the process's one off-the-record profile, user scripts and a web channel, behind
// the WebEngineView interface (web/WebEngineModule.h). The module's one export hands them out.
#include "EnginePage.h"
#include "web/WebEngineModule.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQuickWindow>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

QWebEngineProfile* sharedProfile() {
    // One off-the-record profile (no storage name) for every view: making a profile per view cost
    // about a third of a page's load. Views share its memory cache and session cookies; nothing is
    // kept on disk. It goes with the application, after the views.
    static QPointer<QWebEngineProfile> profile;
    if (!profile) {
        profile = new QWebEngineProfile(QCoreApplication::instance());
        profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    }
    return profile;
}

// What the engine itself does when it is loaded before the application: the scene graph of its
// views draws with OpenGL unless another hardware interface was asked for.
void chooseGraphics() {
    static const bool chosen = [] {
        const auto api = QQuickWindow::graphicsApi();
        if (api != QSGRendererInterface::OpenGL && api != QSGRendererInterface::Vulkan &&
            api != QSGRendererInterface::Metal && api != QSGRendererInterface::Direct3D11)
            QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
        return true;
    }();
    (void)chosen;
}

// The spare page: made ahead of need, its renderer started by a script run in its first, empty
// document (a navigation to about:blank instead raced the view's own first load, which then never
// came); the next view takes it, ready or still starting, since starting another renderer would only
// compete with it.
QPointer<EnginePage> g_spare;
bool g_spareReady = false;
// Which spare the start script's answer belongs to (0: none). The engine answers pending scripts
// from the page's destructor, where the page is no longer an EnginePage: the answer compares numbers,
// never the page.
quint64 g_spareSerial = 0;

// The engine goes in a routine of the application's end and warns of pages still there; routines
// run last added first, and this one is added after the engine started.
void dropSparePage() {
    g_spareSerial = 0;
    delete g_spare.data();
}

void prepareSparePage() {
    if (g_spare)
        return;
    chooseGraphics();
    QWebEngineProfile* profile = sharedProfile();
    static const bool routine = (qAddPostRoutine(dropSparePage), true);
    (void)routine;
    static quint64 made = 0;
    const quint64 serial = ++made;
    g_spare = new EnginePage(profile, nullptr, nullptr);
    g_spareReady = false;
    g_spareSerial = serial;
    g_spare->runJavaScript(QStringLiteral("0"), QWebEngineScript::MainWorld, [serial](const QVariant&) {
        if (serial == g_spareSerial)
            g_spareReady = true;
    });
}

WebEngineSparePage sparePage() {
    if (!g_spare)
        return WebEngineSparePage::None;
    return g_spareReady ? WebEngineSparePage::Ready : WebEngineSparePage::Starting;
}

EnginePage* takeSparePage(WebEngineViewClient* client, QObject* owner) {
    EnginePage* page = g_spare;
    g_spare = nullptr;
    g_spareSerial = 0;
    if (page)
        page->attach(client, owner);
    return page;
}

class EngineView final : public QWebEngineView, public WebEngineView {
  public:
    EngineView(WebEngineViewClient* client, QObject* channelObject, const QString& channelName,
               QWidget* parent)
        : QWebEngineView(parent), m_client(client) {
        m_page = takeSparePage(client, this);
        if (!m_page)
            m_page = new EnginePage(sharedProfile(), client, this);
        m_page->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        m_channel = new QWebChannel(this);
        m_channel->registerObject(channelName, channelObject);
        connect(this, &QWebEngineView::loadStarted, this, [this] {
            if (m_client)
                m_client->engineLoadStarted();
        });
        connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) {
            if (m_client)
                m_client->engineLoadFinished(ok);
        });
        connect(m_page, &QWebEnginePage::contentsSizeChanged, this, [this](const QSizeF& size) {
            if (m_client)
                m_client->engineContentsSizeChanged(size);
        });
        setPage(m_page);
    }
    ~EngineView() override {
        m_client = nullptr;
        m_page->detach();
        setPage(nullptr);
        delete m_page;
    }

    QWidget* widget() override { return this; }
    void addUserScript(const QString& name, const QString& source, bool atDocumentCreation,
                       bool subFrames) override {
        QWebEngineScript script;
        script.setName(name);
        script.setSourceCode(source);
        script.setInjectionPoint(atDocumentCreation ? QWebEngineScript::DocumentCreation
                                                    : QWebEngineScript::DocumentReady);
        script.setWorldId(QWebEngineScript::MainWorld);
        script.setRunsOnSubFrames(subFrames);
        m_page->scripts().insert(script);
    }
    void setJavaScriptEnabled(bool enabled) override {
        m_page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, enabled);
    }
    void setChannelInstalled(bool installed) override {
        m_page->setWebChannel(installed ? m_channel : nullptr, QWebEngineScript::MainWorld);
    }
    void load(const QUrl& url) override { QWebEngineView::load(url); }
    void setHtml(const QString& html, const QUrl& baseUrl) override {
        QWebEngineView::setHtml(html, baseUrl);
    }
    QUrl url() const override { return QWebEngineView::url(); }
    void setZoomFactor(qreal factor) override { QWebEngineView::setZoomFactor(factor); }
    qreal zoomFactor() const override { return QWebEngineView::zoomFactor(); }
    QSizeF contentsSize() const override { return m_page->contentsSize(); }
    void runJavaScript(const QString& script, std::function<void(const QVariant&)> done) override {
        m_page->runJavaScript(script, QWebEngineScript::MainWorld, std::move(done));
    }

  private:
    WebEngineViewClient* m_client;
    EnginePage* m_page = nullptr;
    QWebChannel* m_channel = nullptr;
};

WebEngineView* createView(WebEngineViewClient* client, QObject* channelObject, const QString& channelName,
                          QWidget* parent) {
    chooseGraphics();
    return new EngineView(client, channelObject, channelName, parent);
}

const WebEngineModule kModule{kWebEngineModuleVersion, &createView, &prepareSparePage, &sparePage};

} // namespace

extern "C" Q_DECL_EXPORT const WebEngineModule* tesselWebEngineModule() {
    return &kModule;
}
