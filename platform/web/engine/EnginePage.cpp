/*
 * Forwards a QWebEnginePage's script dialogs, navigation requests, server and proxy authentication
 * and load-status changes to a WebEngineViewClient, and prints console messages only when an
 * environment variable is set. Every path checks m_client first. With no client, alerts do
 * nothing, confirm and prompt answer false, every navigation is refused and authentication gets no
 * credential. Both authentication signals go to handleAuthentication, and only the proxy flag and
 * the host it passes on differ.
 */
#include "EnginePage.h"

#include <QAuthenticator>
#include <QWebEngineLoadingInfo>

EnginePage::EnginePage(QWebEngineProfile* profile, WebEngineViewClient* client, QObject* parent)
    : QWebEnginePage(profile, parent), m_client(client) {
    connect(this, &QWebEnginePage::authenticationRequired, this,
            [this](const QUrl& url, QAuthenticator* authenticator) {
                // For a server challenge, the host handed on is the requested URL's own host.
                handleAuthentication(url, authenticator, false, url.host());
            });
    connect(this, &QWebEnginePage::proxyAuthenticationRequired, this,
            [this](const QUrl& url, QAuthenticator* authenticator, const QString& proxyHost) {
                handleAuthentication(url, authenticator, true, proxyHost);
            });
    // Load statuses go to the client only while one is attached. Statuses with no case below are
    // dropped.
    connect(this, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        if (!m_client)
            return;
        using Loading = WebEngineViewClient::Loading;
        switch (info.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus:
            // Statuses other than a failure carry no error: an empty domain, code 0 and an empty
            // string.
            m_client->loadingChanged(Loading::Started, info.url(), {}, 0, {});
            break;
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            m_client->loadingChanged(Loading::Succeeded, info.url(), {}, 0, {});
            break;
        case QWebEngineLoadingInfo::LoadStoppedStatus:
            m_client->loadingChanged(Loading::Stopped, info.url(), {}, 0, {});
            break;
        case QWebEngineLoadingInfo::LoadFailedStatus:
            // The domain is the enum's integer after "WebEngine.", so a domain whose value is 3
            // becomes "WebEngine.3". The engine's code and text follow it.
            m_client->loadingChanged(Loading::Failed, info.url(),
                                     QStringLiteral("WebEngine.%1").arg(int(info.errorDomain())),
                                     info.errorCode(), info.errorString());
            break;
        }
    });
}

void EnginePage::javaScriptAlert(const QUrl& securityOrigin, const QString& msg) {
    if (m_client)
        m_client->scriptAlert(securityOrigin, msg);
}

bool EnginePage::javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) {
    // Without a client, confirm() in the page gets false, as if it had been cancelled.
    return m_client && m_client->scriptConfirm(securityOrigin, msg);
}

bool EnginePage::javaScriptPrompt(const QUrl& securityOrigin, const QString& msg, const QString& defaultValue,
                                  QString* result) {
    // A missing client and a client answering nullopt both end in false.
    const std::optional<QString> text =
        m_client ? m_client->scriptPrompt(securityOrigin, msg, defaultValue) : std::nullopt;
    if (!text)
        return false; // the page's prompt() returns null
    *result = *text;
    return true;
}

bool EnginePage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    // Without a client every request is refused, main frame or not.
    if (!m_client)
        return false;
    using Navigation = WebEngineViewClient::Navigation;
    // Navigation types not mapped below, and any added later, reach the client as Other.
    Navigation kind = Navigation::Other;
    switch (type) {
    case NavigationTypeLinkClicked:
        kind = Navigation::LinkActivated;
        break;
    case NavigationTypeTyped:
        kind = Navigation::Typed;
        break;
    case NavigationTypeFormSubmitted:
        kind = Navigation::FormSubmitted;
        break;
    case NavigationTypeBackForward:
        kind = Navigation::BackForward;
        break;
    case NavigationTypeReload:
        kind = Navigation::Reload;
        break;
    case NavigationTypeRedirect:
        kind = Navigation::Redirect;
        break;
    default:
        break;
    }
    return m_client->acceptNavigation(url, kind, isMainFrame);
}

void EnginePage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message,
                                          int lineNumber, const QString& sourceID) {
    // The level is ignored. A line reads "js: <source>:<line>: <message>".
    if (qEnvironmentVariableIsSet("TESSEL_WEB_CONSOLE"))
        qInfo("js: %s:%d: %s", qPrintable(sourceID), lineNumber, qPrintable(message));
}

void EnginePage::handleAuthentication(const QUrl& url, QAuthenticator* authenticator, bool proxy,
                                      const QString& host) {
    const std::optional<WebEngineViewClient::Credential> credential =
        m_client ? m_client->authenticate(url, host, authenticator->realm(), proxy) : std::nullopt;
    // A credential fills both user and password. The realm the client was shown comes from the
    // same authenticator.
    if (credential) {
        authenticator->setUser(credential->user);
        authenticator->setPassword(credential->password);
    } else {
        *authenticator = QAuthenticator(); // no credential: the request fails
    }
}
