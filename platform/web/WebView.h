#pragma once
// A web view on Qt WebEngine, made fresh for each page (on the spare page made ahead, when there is
// one): the process's off-the-record profile, user scripts, named message handlers reached as
// window.webkit.messageHandlers.<name>.postMessage(body), script evaluation with a completion, and
// the app's delegates for dialogs and navigation.
#include "core/KXError.h"
#include "web/WebDelegates.h"
#include "web/WebViewConfiguration.h"

#include <QJsonValue>
#include <QWebEngineView>
#include <functional>
#include <memory>
#include <optional>

class QWebChannel;
class QWebEnginePage;
class QWebEngineProfile;
class ScriptBridge;
class WebPage;

class WebView : public QWebEngineView {
    Q_OBJECT
  public:
    static inline const QString kErrorDomain = QStringLiteral("WebView");
    enum ErrorCode {
        JavaScriptException = 1,
        JavaScriptResultUnsupported = 2,
        EvaluationFailed = 3,
        NavigationCancelled = 4
    };

    // Message handler names and scripts are taken from the configuration now; later changes to it
    // do not reach this view.
    explicit WebView(const WebViewConfiguration& configuration = WebViewConfiguration(),
                     QWidget* parent = nullptr);
    ~WebView() override;

    const WebViewConfiguration& configuration() const { return m_configuration; }

    // Delegates are held weakly: a destroyed delegate is never called.
    void setUIDelegate(WebUIDelegate* delegate);
    WebUIDelegate* uiDelegate() const;
    void setNavigationDelegate(WebNavigationDelegate* delegate);
    WebNavigationDelegate* navigationDelegate() const;

    // Runs the script in the page's own world; the completion gets the script's value as JSON
    // (null for undefined or a function) or the error the script threw. Dropped when the view is gone.
    using EvaluationCompletion = std::function<void(const QJsonValue& result, std::optional<KXError> error)>;
    void evaluateJavaScript(const QString& script, EvaluationCompletion completion = {});

    // Whether a page at this address may reach the message handlers.
    bool isTrustedOrigin(const QUrl& url) const;

    // The off-the-record profile every web view of the process uses.
    static QWebEngineProfile* sharedProfile();
    // Makes a page ahead of need, its renderer process started (a script run in its first, empty
    // document: no navigation, nothing in its history), which the next web view made takes, ready
    // or still starting, instead of starting a renderer of its own: that start is most of a page's
    // load. One spare at a time; it starts the engine when it is not running yet. The spare, or
    // null; whether its renderer is up.
    static void prepareSparePage();
    static QWebEnginePage* sparePage();
    static bool isSparePageReady();

  private:
    friend class WebPage;
    void receiveScriptMessage(const QString& name, const QJsonValue& body);
    // The page's channel exists only in documents of trusted origins: it is set or taken away
    // before each main-frame navigation is allowed.
    void prepareForNavigation(const QUrl& url);
    // A main-frame navigation the delegate refused: the engine still starts and stops it, which the
    // delegate hears of neither.
    void noteRefusedNavigation(const QUrl& url) { m_refusedNavigation = url; }
    void handleLoadingChanged(int status, const QUrl& url, const KXError& error);

    WebViewConfiguration m_configuration;
    QWebEngineProfile* m_profile = nullptr;
    WebPage* m_page = nullptr;
    QWebChannel* m_channel = nullptr;
    ScriptBridge* m_bridge = nullptr;
    bool m_channelInstalled = false;
    QUrl m_refusedNavigation;
    WebUIDelegate* m_uiDelegate = nullptr;
    std::weak_ptr<void> m_uiDelegateToken;
    WebNavigationDelegate* m_navigationDelegate = nullptr;
    std::weak_ptr<void> m_navigationDelegateToken;
};
