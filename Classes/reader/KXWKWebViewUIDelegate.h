#pragma once
// Script dialogs of the reader page: alert, confirm and prompt become the app's own alerts, titled
// with the comic's title (by default the app's name) and presented on the reader screen (by default
// the window's root screen). The page waits for exactly one answer to each: a dialog that cannot be
// shown (the screen is gone, or already presents something) answers at once, as a cancel would.
#include "web/WebDelegates.h"

#include <QPointer>
#include <QString>

class AlertController;
class ViewController;

class KXWKWebViewUIDelegate : public WebUIDelegate {
  public:
    KXWKWebViewUIDelegate();
    explicit KXWKWebViewUIDelegate(const QString& title);
    // A title or controller that is empty or null keeps its default.
    KXWKWebViewUIDelegate(const QString& title, ViewController* viewController);

    QString title() const { return m_title; }
    ViewController* viewController() const { return m_viewController; }

    void runJavaScriptAlertPanel(WebView* webView, const QString& message, const QUrl& frameOrigin,
                                 std::function<void()> completionHandler) override;
    void runJavaScriptConfirmPanel(WebView* webView, const QString& message, const QUrl& frameOrigin,
                                   std::function<void(bool)> completionHandler) override;
    void runJavaScriptTextInputPanel(WebView* webView, const QString& prompt, const QString& defaultText,
                                     const QUrl& frameOrigin,
                                     std::function<void(std::optional<QString>)> completionHandler) override;

  private:
    void setUp(const QString& title, ViewController* viewController);
    // Presents the alert; false (the alert deleted) when it cannot be shown.
    bool present(AlertController* alert);

    QString m_title;
    QPointer<ViewController> m_viewController;
};
