#include "web/WebView.h"

#include "web/ScriptBridge.h"
#include "web/WebEngineSetup.h"
#include "web/WebPage.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QWebChannel>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

namespace {

QWebEngineScript makeScript(const QString& name, const QString& source,
                            QWebEngineScript::InjectionPoint point, bool subFrames) {
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setInjectionPoint(point);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(subFrames);
    return script;
}

// Runs the caller's text as a global script and reports its value or exception as JSON text,
// so that an exception is told apart from a script whose value is undefined.
QString wrapForEvaluation(const QString& script) {
    const QString quoted =
        QString::fromUtf8(QJsonDocument(QJsonArray{script}).toJson(QJsonDocument::Compact));
    return QStringLiteral(
               "(function () {"
               "  var value;"
               "  try { value = (0, eval)(%1[0]); }"
               "  catch (e) { return JSON.stringify({ error: String(e && e.message !== undefined ? e.message "
               ": e) }); }"
               "  if (value === undefined || typeof value === 'function') return JSON.stringify({ value: "
               "null });"
               "  try { var text = JSON.stringify({ value: value }); return text; }"
               "  catch (e) { return JSON.stringify({ unsupported: String(e && e.message || e) }); }"
               "})()")
        .arg(quoted);
}

QPointer<WebPage> g_sparePage;
bool g_spareReady = false; // its renderer is up: the script it was given came back

// The engine goes in a routine of the application's end; a page it finds still there warns of
// trouble. Routines run last added first, so this one, added after the engine started, runs before.
void dropSparePage() {
    delete g_sparePage.data();
}

bool sameOrigin(const QUrl& a, const QUrl& b) {
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(-1) == b.port(-1);
}

} // namespace

WebView::WebView(const WebViewConfiguration& configuration, QWidget* parent)
    : QWebEngineView(parent), m_configuration(configuration) {
    if (!m_configuration.userContentController)
        m_configuration.userContentController = std::make_shared<UserContentController>();
    WebEngineSetup::prepare();

    m_profile = sharedProfile();
    if (g_sparePage) {
        // Taken even while its renderer still starts: starting another would only compete with it.
        m_page = g_sparePage;
        g_sparePage = nullptr;
        m_page->adopt(this);
    } else {
        m_page = new WebPage(m_profile, this);
    }
    m_page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled,
                                     m_configuration.javaScriptEnabled);
    m_page->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);

    QPointer<WebView> self(this);
    m_bridge = new ScriptBridge(
        [self](const QString& name, const QJsonValue& body) {
            // Delivered from the event loop, so that a handler may close this view.
            QTimer::singleShot(0, self, [self, name, body]() {
                if (self)
                    self->receiveScriptMessage(name, body);
            });
        },
        this);
    m_channel = new QWebChannel(this);
    m_channel->registerObject(ScriptBridge::channelObjectName(), m_bridge);

    const UserContentController& content = *m_configuration.userContentController;
    QWebEngineScriptCollection& scripts = m_page->scripts();
    scripts.insert(makeScript(QStringLiteral("tessel-message-handlers"),
                              ScriptBridge::shimSource(content.handlerNames()),
                              QWebEngineScript::DocumentCreation, true));
    int index = 0;
    for (const UserScript& script : content.userScripts()) {
        const auto point = script.injectionTime == UserScript::InjectionTime::AtDocumentStart
                               ? QWebEngineScript::DocumentCreation
                               : QWebEngineScript::DocumentReady;
        scripts.insert(makeScript(QStringLiteral("tessel-user-script-%1").arg(index++), script.source, point,
                                  !script.forMainFrameOnly));
    }

    connect(m_page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        KXError error;
        if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus) {
            error = KXError(QStringLiteral("WebEngine.%1").arg(int(info.errorDomain())), info.errorCode(),
                            info.errorString());
        } else if (info.status() == QWebEngineLoadingInfo::LoadStoppedStatus) {
            error =
                KXError(kErrorDomain, NavigationCancelled, QStringLiteral("The page load was cancelled."));
        }
        handleLoadingChanged(int(info.status()), info.url(), error);
    });
    setPage(m_page);
}

WebView::~WebView() {
    setPage(nullptr);
    delete m_page;
    m_page = nullptr;
}

QWebEngineProfile* WebView::sharedProfile() {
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

void WebView::prepareSparePage() {
    if (g_sparePage)
        return;
    WebEngineSetup::prepare();
    QWebEngineProfile* profile = sharedProfile();
    static const bool dropped = (qAddPostRoutine(dropSparePage), true);
    (void)dropped;
    g_sparePage = new WebPage(profile, nullptr);
    g_spareReady = false;
    // A script run in the page's first, empty document starts its renderer without a navigation.
    g_sparePage->runJavaScript(QStringLiteral("0"), [page = QPointer<WebPage>(g_sparePage)](const QVariant&) {
        if (page && page == g_sparePage)
            g_spareReady = true;
    });
}

QWebEnginePage* WebView::sparePage() {
    return g_sparePage;
}

bool WebView::isSparePageReady() {
    return g_sparePage && g_spareReady;
}

void WebView::setUIDelegate(WebUIDelegate* delegate) {
    m_uiDelegate = delegate;
    m_uiDelegateToken = delegate ? delegate->lifetimeToken() : std::weak_ptr<void>();
}

WebUIDelegate* WebView::uiDelegate() const {
    return m_uiDelegateToken.expired() ? nullptr : m_uiDelegate;
}

void WebView::setNavigationDelegate(WebNavigationDelegate* delegate) {
    m_navigationDelegate = delegate;
    m_navigationDelegateToken = delegate ? delegate->lifetimeToken() : std::weak_ptr<void>();
}

WebNavigationDelegate* WebView::navigationDelegate() const {
    return m_navigationDelegateToken.expired() ? nullptr : m_navigationDelegate;
}

void WebView::evaluateJavaScript(const QString& script, EvaluationCompletion completion) {
    QPointer<WebView> self(this);
    m_page->runJavaScript(
        wrapForEvaluation(script), QWebEngineScript::MainWorld, [self, completion](const QVariant& result) {
            if (!self || !completion)
                return;
            const QJsonObject reply = QJsonDocument::fromJson(result.toString().toUtf8()).object();
            if (reply.contains(QLatin1String("value"))) {
                completion(reply.value(QLatin1String("value")), std::nullopt);
            } else if (reply.contains(QLatin1String("error"))) {
                completion(QJsonValue(), KXError(kErrorDomain, JavaScriptException,
                                                 reply.value(QLatin1String("error")).toString()));
            } else if (reply.contains(QLatin1String("unsupported"))) {
                completion(QJsonValue(), KXError(kErrorDomain, JavaScriptResultUnsupported,
                                                 QStringLiteral("The script's result cannot be "
                                                                "returned: ") +
                                                     reply.value(QLatin1String("unsupported")).toString()));
            } else {
                completion(QJsonValue(), KXError(kErrorDomain, EvaluationFailed,
                                                 QStringLiteral("The script did not run.")));
            }
        });
}

bool WebView::isTrustedOrigin(const QUrl& url) const {
    for (const QUrl& origin : m_configuration.trustedOrigins) {
        if (sameOrigin(origin, url))
            return true;
    }
    return false;
}

void WebView::receiveScriptMessage(const QString& name, const QJsonValue& body) {
    const QUrl pageURL = m_page->url();
    if (!isTrustedOrigin(pageURL))
        return;
    const std::shared_ptr<ScriptMessageHandler> handler =
        m_configuration.userContentController->handler(name);
    if (!handler)
        return;
    handler->didReceiveScriptMessage(ScriptMessage{name, body, pageURL});
}

void WebView::prepareForNavigation(const QUrl& url) {
    const bool trusted = isTrustedOrigin(url);
    if (trusted == m_channelInstalled)
        return;
    m_page->setWebChannel(trusted ? m_channel : nullptr, QWebEngineScript::MainWorld);
    m_channelInstalled = trusted;
}

void WebView::handleLoadingChanged(int status, const QUrl& url, const KXError& error) {
    if (!m_refusedNavigation.isEmpty() && url == m_refusedNavigation) {
        if (status != QWebEngineLoadingInfo::LoadStartedStatus)
            m_refusedNavigation.clear();
        return;
    }
    WebNavigationDelegate* delegate = navigationDelegate();
    if (!delegate)
        return;
    switch (status) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        delegate->didStartProvisionalNavigation(this);
        break;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        delegate->didFinishNavigation(this);
        break;
    default:
        delegate->didFailNavigation(this, error);
        break;
    }
}
