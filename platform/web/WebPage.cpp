/*
 * Connects the engine page's callbacks to the owning WebView's delegates. Script alerts, confirms
 * and prompts go to the UI delegate, and navigation and authentication requests go to the
 * navigation delegate. Each callback finds the view through m_view, a QPointer, so a page whose
 * view is gone, or a spare page not yet adopted, finds no delegate and uses its fixed fallback.
 * Each delegate answers through a callback, and DelegateAnswer::wait turns that answer into the
 * value the engine override returns.
 */
#include "web/WebPage.h"

#include "web/DelegateAnswer.h"
#include "web/WebView.h"

#include <QAuthenticator>
#include <utility>

WebPage::WebPage(QWebEngineProfile* profile, WebView* view) : QWebEnginePage(profile, view), m_view(view) {
    // Both authentication signals share one handler: a server challenge passes the URL's host, a
    // proxy challenge passes the proxy's host, and the flag tells the delegate which one it is.
    connect(this, &QWebEnginePage::authenticationRequired, this,
            [this](const QUrl& url, QAuthenticator* authenticator) {
                handleAuthentication(url, authenticator, false, url.host());
            });
    connect(this, &QWebEnginePage::proxyAuthenticationRequired, this,
            [this](const QUrl& url, QAuthenticator* authenticator, const QString& proxyHost) {
                handleAuthentication(url, authenticator, true, proxyHost);
            });
}

void WebPage::adopt(WebView* view) {
    // Reparenting hands the page's lifetime to the view, and resetting m_view lets later callbacks
    // reach that view's delegates.
    setParent(view);
    m_view = view;
}

void WebPage::javaScriptAlert(const QUrl& securityOrigin, const QString& msg) {
    WebUIDelegate* delegate = m_view ? m_view->uiDelegate() : nullptr;
    if (!delegate)
        return;
    // The delegate gets a QPointer rather than the raw pointer, so a delegate that keeps it sees
    // null once the view is destroyed.
    QPointer<WebView> view = m_view;
    DelegateAnswer::wait<bool>(true, [&](std::function<void(bool)> answer) {
        // The alert panel's completion takes no argument, so it is adapted to the bool answer that
        // wait expects.
        delegate->runJavaScriptAlertPanel(view, msg, securityOrigin, [answer]() { answer(true); });
    });
}

bool WebPage::javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) {
    WebUIDelegate* delegate = m_view ? m_view->uiDelegate() : nullptr;
    // With no delegate the confirm is declined, so the page's confirm() gets false.
    if (!delegate)
        return false;
    QPointer<WebView> view = m_view;
    return DelegateAnswer::wait<bool>(false, [&](std::function<void(bool)> answer) {
        delegate->runJavaScriptConfirmPanel(view, msg, securityOrigin, answer);
    });
}

bool WebPage::javaScriptPrompt(const QUrl& securityOrigin, const QString& msg, const QString& defaultValue,
                               QString* result) {
    WebUIDelegate* delegate = m_view ? m_view->uiDelegate() : nullptr;
    if (!delegate)
        return false;
    QPointer<WebView> view = m_view;
    const std::optional<QString> text = DelegateAnswer::wait<std::optional<QString>>(
        std::nullopt, [&](std::function<void(std::optional<QString>)> answer) {
            delegate->runJavaScriptTextInputPanel(view, msg, defaultValue, securityOrigin, answer);
        });
    if (!text)
        return false; // the page's prompt() returns null
    *result = *text;
    return true;
}

bool WebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    WebNavigationDelegate* delegate = m_view ? m_view->navigationDelegate() : nullptr;
    if (!delegate) {
        // With no navigation delegate every navigation is allowed, but a main-frame one still
        // prepares the view for the new address first.
        if (isMainFrame && m_view)
            m_view->prepareForNavigation(url);
        return true;
    }
    NavigationAction action;
    action.url = url;
    action.isMainFrame = isMainFrame;
    switch (type) {
    case NavigationTypeLinkClicked:
        action.type = NavigationAction::Type::LinkActivated;
        break;
    case NavigationTypeTyped:
        action.type = NavigationAction::Type::Typed;
        break;
    case NavigationTypeFormSubmitted:
        action.type = NavigationAction::Type::FormSubmitted;
        break;
    case NavigationTypeBackForward:
        action.type = NavigationAction::Type::BackForward;
        break;
    case NavigationTypeReload:
        action.type = NavigationAction::Type::Reload;
        break;
    case NavigationTypeRedirect:
        action.type = NavigationAction::Type::Redirect;
        break;
    // Any navigation type not listed above becomes Other.
    default:
        action.type = NavigationAction::Type::Other;
        break;
    }
    QPointer<WebView> view = m_view;
    const NavigationActionPolicy policy = DelegateAnswer::wait<NavigationActionPolicy>(
        NavigationActionPolicy::Cancel, [&](std::function<void(NavigationActionPolicy)> answer) {
            delegate->decidePolicyForNavigationAction(view, action, answer);
        });
    // Any policy other than Allow refuses the navigation, and a refused main-frame address is
    // noted on the view.
    if (policy != NavigationActionPolicy::Allow) {
        if (isMainFrame && m_view)
            m_view->noteRefusedNavigation(url);
        return false;
    }
    if (isMainFrame && m_view)
        m_view->prepareForNavigation(url);
    return true;
}

void WebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int lineNumber,
                                       const QString& sourceID) {
    // Console output is logged only when TESSEL_WEB_CONSOLE is set; otherwise it is dropped, and
    // the level is never used.
    if (qEnvironmentVariableIsSet("TESSEL_WEB_CONSOLE"))
        qInfo("js: %s:%d: %s", qPrintable(sourceID), lineNumber, qPrintable(message));
}

void WebPage::handleAuthentication(const QUrl& url, QAuthenticator* authenticator, bool proxy,
                                   const QString& host) {
    WebNavigationDelegate* delegate = m_view ? m_view->navigationDelegate() : nullptr;
    using Answer = std::pair<AuthChallengeDisposition, URLCredential>;
    // Cancel with an empty credential is both the answer when there is no delegate and the value
    // handed to wait with the request.
    Answer answer{AuthChallengeDisposition::CancelAuthenticationChallenge, {}};
    if (delegate) {
        AuthenticationChallenge challenge;
        challenge.url = url;
        challenge.host = host;
        challenge.realm = authenticator->realm();
        challenge.isProxy = proxy;
        QPointer<WebView> view = m_view;
        answer = DelegateAnswer::wait<Answer>(answer, [&](std::function<void(Answer)> reply) {
            delegate->didReceiveAuthenticationChallenge(
                view, challenge,
                [reply](AuthChallengeDisposition disposition, const URLCredential& credential) {
                    reply({disposition, credential});
                });
        });
    }
    // Only UseCredential fills in a user and password; every other disposition leaves the
    // authenticator reset.
    if (answer.first == AuthChallengeDisposition::UseCredential) {
        authenticator->setUser(answer.second.user);
        authenticator->setPassword(answer.second.password);
    } else {
        *authenticator = QAuthenticator(); // no credential: the request fails
    }
}
