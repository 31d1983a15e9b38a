/*
 * Hosts the engine's view inside a plain widget and serves as the engine's client. The engine
 * calls back through the WebEngineViewClient overrides for navigation, script dialogs,
 * authentication and load status, and each call is forwarded to the app's delegates. Construction
 * loads the engine module, creates the engine view, and installs the message-handler shim and the
 * user scripts. If the module cannot load, m_engine stays null and each entry point fails later,
 * from the event loop. Script messages reach handlers only from trusted origins, and the channel
 * is installed or removed as main-frame navigations cross between trusted and untrusted origins.
 */
#include "web/WebView.h"

#include "web/DelegateAnswer.h"
#include "web/ScriptBridge.h"
#include "web/WebEngineSetup.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>
#include <utility>

namespace {

// Runs the caller's text as a global script and reports its value or exception as JSON text,
// so that an exception is told apart from a script whose value is undefined.
QString wrapForEvaluation(const QString& script) {
    // Encoding the script as a one-element JSON array yields a correctly escaped JavaScript
    // literal, read back with [0]; for the script 1+1 the text is ["1+1"].
    const QString quoted =
        QString::fromUtf8(QJsonDocument(QJsonArray{script}).toJson(QJsonDocument::Compact));
    // Undefined and functions are turned into null because JSON.stringify({value: undefined})
    // gives {}, which the reader would take for a failed run; a value stringify rejects is
    // reported as unsupported.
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

bool sameOrigin(const QUrl& a, const QUrl& b) {
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(-1) == b.port(-1);
}

NavigationAction::Type actionType(WebEngineViewClient::Navigation type) {
    using Navigation = WebEngineViewClient::Navigation;
    switch (type) {
    case Navigation::LinkActivated:
        return NavigationAction::Type::LinkActivated;
    case Navigation::Typed:
        return NavigationAction::Type::Typed;
    case Navigation::FormSubmitted:
        return NavigationAction::Type::FormSubmitted;
    case Navigation::BackForward:
        return NavigationAction::Type::BackForward;
    case Navigation::Reload:
        return NavigationAction::Type::Reload;
    case Navigation::Redirect:
        return NavigationAction::Type::Redirect;
    case Navigation::Other:
        // Other falls through to the return below, which also catches any value outside the enum.
        break;
    }
    return NavigationAction::Type::Other;
}

} // namespace

WebView::WebView(const WebViewConfiguration& configuration, QWidget* parent)
    : QWidget(parent), m_configuration(configuration) {
    // A configuration without a controller gets an empty one, so later code can dereference
    // userContentController without a check.
    if (!m_configuration.userContentController)
        m_configuration.userContentController = std::make_shared<UserContentController>();
    QPointer<WebView> self(this);
    m_bridge = new ScriptBridge(
        [self](const QString& name, const QJsonValue& body) {
            // Delivered from the event loop, so that a handler may close this view.
            QTimer::singleShot(0, self, [self, name, body]() {
                // The timer's context is self, and self is checked again, so a message for a view
                // destroyed in the meantime is dropped.
                if (self)
                    self->receiveScriptMessage(name, body);
            });
        },
        this);
    const WebEngineModule* module = WebEngineSetup::module();
    // Without a module the constructor stops here with m_engine null, so load, setHtml and
    // evaluateJavaScript report failures instead.
    if (!module)
        return;
    m_engine.reset(module->createView(this, m_bridge, ScriptBridge::channelObjectName(), this));
    // The engine widget covers this widget's whole rect, here and in resizeEvent, and takes the
    // focus given to this view.
    m_engine->widget()->setGeometry(rect());
    setFocusProxy(m_engine->widget());
    m_engine->setJavaScriptEnabled(m_configuration.javaScriptEnabled);

    // The shim reads the channel's script, which the engine's libraries bring.
    const UserContentController& content = *m_configuration.userContentController;
    m_engine->addUserScript(QStringLiteral("tessel-message-handlers"),
                            ScriptBridge::shimSource(content.handlerNames()), true, true);
    // Each user script gets a unique name from its index, so the first is tessel-user-script-0;
    // the last flag is the inverse of forMainFrameOnly.
    int index = 0;
    for (const UserScript& script : content.userScripts())
        m_engine->addUserScript(QStringLiteral("tessel-user-script-%1").arg(index++), script.source,
                                script.injectionTime == UserScript::InjectionTime::AtDocumentStart,
                                !script.forMainFrameOnly);
}

WebView::~WebView() {
    m_engine.reset(); // its page calls back into this view until it is gone
}

void WebView::prepareSparePage() {
    if (const WebEngineModule* module = WebEngineSetup::module())
        module->prepareSparePage();
}

bool WebView::hasSparePage() {
    // isLoaded is checked first so that asking never loads the engine; once it is true, module()
    // returns the loaded module.
    return WebEngineSetup::isLoaded() && WebEngineSetup::module()->sparePage() != WebEngineSparePage::None;
}

bool WebView::isSparePageReady() {
    return WebEngineSetup::isLoaded() && WebEngineSetup::module()->sparePage() == WebEngineSparePage::Ready;
}

void WebView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_engine)
        m_engine->widget()->setGeometry(rect());
}

void WebView::setUIDelegate(WebUIDelegate* delegate) {
    m_uiDelegate = delegate;
    // The getter checks this weak token rather than the raw pointer, so the pointer is never
    // returned after the token expires.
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

void WebView::load(const QUrl& url) {
    if (m_engine)
        m_engine->load(url);
    else
        failWithoutEngine(url);
}

void WebView::setHtml(const QString& html, const QUrl& baseUrl) {
    if (m_engine)
        m_engine->setHtml(html, baseUrl);
    else
        failWithoutEngine(baseUrl);
}

QUrl WebView::url() const {
    return m_engine ? m_engine->url() : QUrl();
}

void WebView::setZoomFactor(qreal factor) {
    if (m_engine)
        m_engine->setZoomFactor(factor);
}

qreal WebView::zoomFactor() const {
    return m_engine ? m_engine->zoomFactor() : 1.0;
}

void WebView::failWithoutEngine(const QUrl& url) {
    QPointer<WebView> self(this);
    // The failure is deferred to the event loop, so signal connections and a delegate set right
    // after load still hear it: first loadFinished(false), then didFailNavigation with
    // EngineUnavailable.
    QTimer::singleShot(0, this, [self, url] {
        if (!self)
            return;
        emit self->loadFinished(false);
        if (WebNavigationDelegate* delegate = self->navigationDelegate())
            delegate->didFailNavigation(
                self, KXError(kErrorDomain, EngineUnavailable,
                              QStringLiteral("The web engine could not be started: ") + url.toString()));
    });
}

void WebView::evaluateJavaScript(const QString& script, EvaluationCompletion completion) {
    QPointer<WebView> self(this);
    if (!m_engine) {
        // The error arrives on a later event-loop turn, like a real result, and only when both the
        // view and a completion still exist.
        QTimer::singleShot(0, this, [self, completion] {
            if (self && completion)
                completion(QJsonValue(), KXError(kErrorDomain, EngineUnavailable,
                                                 QStringLiteral("The web engine could not be started.")));
        });
        return;
    }
    m_engine->runJavaScript(wrapForEvaluation(script), [self, completion](const QVariant& result) {
        if (!self || !completion)
            return;
        // The wrapper's JSON text picks the outcome. For 1+1 it is {"value":2}, so the completion
        // gets 2 and no error. An empty or unparsable result leaves an empty object and ends in
        // EvaluationFailed.
        const QJsonObject reply = QJsonDocument::fromJson(result.toString().toUtf8()).object();
        if (reply.contains(QLatin1String("value"))) {
            completion(reply.value(QLatin1String("value")), std::nullopt);
        } else if (reply.contains(QLatin1String("error"))) {
            completion(QJsonValue(), KXError(kErrorDomain, JavaScriptException,
                                             reply.value(QLatin1String("error")).toString()));
        } else if (reply.contains(QLatin1String("unsupported"))) {
            completion(QJsonValue(), KXError(kErrorDomain, JavaScriptResultUnsupported,
                                             QStringLiteral("The script's result cannot be returned: ") +
                                                 reply.value(QLatin1String("unsupported")).toString()));
        } else {
            completion(QJsonValue(),
                       KXError(kErrorDomain, EvaluationFailed, QStringLiteral("The script did not run.")));
        }
    });
}

bool WebView::isTrustedOrigin(const QUrl& url) const {
    // An empty trusted list trusts no page.
    for (const QUrl& origin : m_configuration.trustedOrigins) {
        if (sameOrigin(origin, url))
            return true;
    }
    return false;
}

void WebView::receiveScriptMessage(const QString& name, const QJsonValue& body) {
    // The origin is checked against the page shown when the deferred message is handled, not when
    // it was posted.
    const QUrl pageURL = url();
    if (!isTrustedOrigin(pageURL))
        return;
    const std::shared_ptr<ScriptMessageHandler> handler =
        m_configuration.userContentController->handler(name);
    // A name with no registered handler is dropped silently.
    if (!handler)
        return;
    handler->didReceiveScriptMessage(ScriptMessage{name, body, pageURL});
}

void WebView::prepareForNavigation(const QUrl& url) {
    const bool trusted = isTrustedOrigin(url);
    // The engine is touched only when trust changes between the current and the next page, and
    // never without an engine.
    if (trusted == m_channelInstalled || !m_engine)
        return;
    m_engine->setChannelInstalled(trusted);
    m_channelInstalled = trusted;
}

// ---- what the engine asks -------------------------------------------------------------------

bool WebView::acceptNavigation(const QUrl& url, Navigation type, bool isMainFrame) {
    WebNavigationDelegate* delegate = navigationDelegate();
    if (!delegate) {
        if (isMainFrame)
            prepareForNavigation(url);
        return true;
    }
    NavigationAction action;
    action.url = url;
    action.isMainFrame = isMainFrame;
    action.type = actionType(type);
    QPointer<WebView> self(this);
    const NavigationActionPolicy policy = DelegateAnswer::wait<NavigationActionPolicy>(
        NavigationActionPolicy::Cancel, [&](std::function<void(NavigationActionPolicy)> answer) {
            delegate->decidePolicyForNavigationAction(self, action, answer);
        });
    // The view may be destroyed while the delegate decides; then the navigation is refused without
    // touching members.
    if (!self)
        return false;
    if (policy != NavigationActionPolicy::Allow) {
        if (isMainFrame)
            m_refusedNavigation = url;
        return false;
    }
    if (isMainFrame)
        prepareForNavigation(url);
    return true;
}

void WebView::scriptAlert(const QUrl& origin, const QString& message) {
    WebUIDelegate* delegate = uiDelegate();
    if (!delegate)
        return;
    QPointer<WebView> self(this);
    DelegateAnswer::wait<bool>(true, [&](std::function<void(bool)> answer) {
        // The alert panel's completion takes no argument, so it is adapted to the bool answer wait
        // expects.
        delegate->runJavaScriptAlertPanel(self, message, origin, [answer]() { answer(true); });
    });
}

bool WebView::scriptConfirm(const QUrl& origin, const QString& message) {
    WebUIDelegate* delegate = uiDelegate();
    if (!delegate)
        return false;
    QPointer<WebView> self(this);
    return DelegateAnswer::wait<bool>(false, [&](std::function<void(bool)> answer) {
        delegate->runJavaScriptConfirmPanel(self, message, origin, answer);
    });
}

std::optional<QString> WebView::scriptPrompt(const QUrl& origin, const QString& message,
                                             const QString& defaultText) {
    WebUIDelegate* delegate = uiDelegate();
    if (!delegate)
        return std::nullopt;
    QPointer<WebView> self(this);
    return DelegateAnswer::wait<std::optional<QString>>(
        std::nullopt, [&](std::function<void(std::optional<QString>)> answer) {
            delegate->runJavaScriptTextInputPanel(self, message, defaultText, origin, answer);
        });
}

std::optional<WebEngineViewClient::Credential> WebView::authenticate(const QUrl& url, const QString& host,
                                                                     const QString& realm, bool proxy) {
    WebNavigationDelegate* delegate = navigationDelegate();
    if (!delegate)
        return std::nullopt;
    using Answer = std::pair<AuthChallengeDisposition, URLCredential>;
    const AuthenticationChallenge challenge{url, host, realm, proxy};
    QPointer<WebView> self(this);
    const Answer answer = DelegateAnswer::wait<Answer>(
        Answer{AuthChallengeDisposition::CancelAuthenticationChallenge, {}},
        [&](std::function<void(Answer)> reply) {
            delegate->didReceiveAuthenticationChallenge(
                self, challenge,
                [reply](AuthChallengeDisposition disposition, const URLCredential& credential) {
                    reply({disposition, credential});
                });
        });
    // Any disposition other than UseCredential gives the engine no credential.
    if (answer.first != AuthChallengeDisposition::UseCredential)
        return std::nullopt;
    return Credential{answer.second.user, answer.second.password};
}

void WebView::loadingChanged(Loading status, const QUrl& url, const QString& errorDomain, int errorCode,
                             const QString& errorText) {
    if (!m_refusedNavigation.isEmpty() && url == m_refusedNavigation) {
        if (status != Loading::Started)
            m_refusedNavigation.clear();
        return;
    }
    WebNavigationDelegate* delegate = navigationDelegate();
    if (!delegate)
        return;
    switch (status) {
    case Loading::Started:
        delegate->didStartProvisionalNavigation(this);
        break;
    case Loading::Succeeded:
        delegate->didFinishNavigation(this);
        break;
    case Loading::Stopped:
        // Stopped becomes a NavigationCancelled error in this view's domain, while Failed passes
        // the engine's own domain, code and text through.
        delegate->didFailNavigation(
            this, KXError(kErrorDomain, NavigationCancelled, QStringLiteral("The page load was cancelled.")));
        break;
    case Loading::Failed:
        delegate->didFailNavigation(this, KXError(errorDomain, errorCode, errorText));
        break;
    }
}
