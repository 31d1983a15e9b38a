#pragma once
// A web view, made fresh for each page (its page may be the spare made ahead): the engine's view
// (WebEngineModule.h, loaded with the first web view) as its one child, user scripts, named message handlers
// reached as window.webkit.messageHandlers.<name>.postMessage(body), script evaluation with a completion, and
// the app's delegates for dialogs and navigation. When the engine cannot be loaded the view stays
// empty, and every load fails and every evaluation reports an error.
#include "core/KXError.h"
#include "web/WebDelegates.h"
#include "web/WebEngineModule.h"
#include "web/WebViewConfiguration.h"

#include <QJsonValue>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class ScriptBridge;

class WebView : public QWidget, private WebEngineViewClient {
    Q_OBJECT
  public:
    static inline const QString kErrorDomain = QStringLiteral("WebView");
    enum ErrorCode {
        JavaScriptException = 1,
        JavaScriptResultUnsupported = 2,
        EvaluationFailed = 3,
        NavigationCancelled = 4,
        EngineUnavailable = 5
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

    void load(const QUrl& url);
    void setHtml(const QString& html, const QUrl& baseUrl = QUrl());
    QUrl url() const;
    void setZoomFactor(qreal factor);
    qreal zoomFactor() const;

    // Runs the script in the page's own world; the completion gets the script's value as JSON
    // (null for undefined or a function) or the error the script threw. Dropped when the view is gone.
    using EvaluationCompletion = std::function<void(const QJsonValue& result, std::optional<KXError> error)>;
    void evaluateJavaScript(const QString& script, EvaluationCompletion completion = {});

    // Whether a page at this address may reach the message handlers.
    bool isTrustedOrigin(const QUrl& url) const;

    // The engine's own view (a QWebEngineView) for code that links the engine itself, such as a
    // benchmark beside a bare view; null when the engine could not be loaded.
    QWidget* engineView() const { return m_engine ? m_engine->widget() : nullptr; }

    // Makes a page ahead of need, its renderer process started (no navigation: nothing of it reaches
    // a delegate or the history), which the next web view made takes, ready or still starting,
    // instead of starting a renderer of its own: that start is most of a page's load. One spare at a
    // time; the first loads the engine. Whether there is one (not yet taken), and whether its
    // renderer is up; neither loads the engine.
    static void prepareSparePage();
    static bool hasSparePage();
    static bool isSparePageReady();

  signals:
    // The engine view's own signals: every load it starts and ends, refused navigations included.
    void loadStarted();
    void loadFinished(bool ok);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    // ---- WebEngineViewClient ----
    bool acceptNavigation(const QUrl& url, Navigation type, bool isMainFrame) override;
    void scriptAlert(const QUrl& origin, const QString& message) override;
    bool scriptConfirm(const QUrl& origin, const QString& message) override;
    std::optional<QString> scriptPrompt(const QUrl& origin, const QString& message,
                                        const QString& defaultText) override;
    std::optional<Credential> authenticate(const QUrl& url, const QString& host, const QString& realm,
                                           bool proxy) override;
    void loadingChanged(Loading status, const QUrl& url, const QString& errorDomain, int errorCode,
                        const QString& errorText) override;
    void engineLoadStarted() override { emit loadStarted(); }
    void engineLoadFinished(bool ok) override { emit loadFinished(ok); }

    void receiveScriptMessage(const QString& name, const QJsonValue& body);
    // The page's channel exists only in documents of trusted origins: it is set or taken away
    // before each main-frame navigation is allowed.
    void prepareForNavigation(const QUrl& url);
    // Without an engine a load fails as a page that cannot be reached would.
    void failWithoutEngine(const QUrl& url);

    WebViewConfiguration m_configuration;
    std::unique_ptr<WebEngineView> m_engine;
    ScriptBridge* m_bridge = nullptr;
    bool m_channelInstalled = false;
    // A main-frame navigation the delegate refused: the engine still starts and stops it, which the
    // delegate hears of neither.
    QUrl m_refusedNavigation;
    WebUIDelegate* m_uiDelegate = nullptr;
    std::weak_ptr<void> m_uiDelegateToken;
    WebNavigationDelegate* m_navigationDelegate = nullptr;
    std::weak_ptr<void> m_navigationDelegateToken;
};
