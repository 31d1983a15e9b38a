#pragma once
// The page behind a WebView: hands script dialogs, navigation decisions and authentication to
// the view's delegates.
#include <QPointer>
#include <QWebEnginePage>

class WebView;

class WebPage : public QWebEnginePage {
    Q_OBJECT
  public:
    // A page without a view yet (a spare, made ahead of need) has no delegates and no owner.
    WebPage(QWebEngineProfile* profile, WebView* view);
    // The view takes the page: its child from now on, and its delegates answer.
    void adopt(WebView* view);

  protected:
    void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& msg, const QString& defaultValue,
                          QString* result) override;
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int lineNumber,
                                  const QString& sourceID) override;

  private:
    void handleAuthentication(const QUrl& url, QAuthenticator* authenticator, bool proxy,
                              const QString& host);

    QPointer<WebView> m_view;
};
