#pragma once
// The page behind an engine view: hands script dialogs, navigation decisions, authentication and the
// progress of main-frame loads to the view's client (the app's WebView).
#include "web/WebEngineModule.h"

#include <QWebEnginePage>

class EnginePage : public QWebEnginePage {
  public:
    // A page made ahead of need (a spare) has no client and no owner until a view takes it.
    EnginePage(QWebEngineProfile* profile, WebEngineViewClient* client, QObject* parent);
    void attach(WebEngineViewClient* client, QObject* owner) {
        setParent(owner);
        m_client = client;
    }
    // From now on nothing reaches the client (it is being destroyed).
    void detach() { m_client = nullptr; }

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

    WebEngineViewClient* m_client;
};
