/*
 * Turns the web view's script dialogs into the app's alerts. Every constructor goes through setUp,
 * which settles the title and the presenting screen once. Each panel method builds an alert with
 * its buttons, each button calling the page's completion handler, and passes it to present. When
 * present refuses, the panel method answers the handler itself.
 */
#include "reader/KXWKWebViewUIDelegate.h"

#include "core/KXLog.h"
#include "core/Localization.h"
#include "ui/AlertController.h"
#include "ui/Window.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <memory>

KXWKWebViewUIDelegate::KXWKWebViewUIDelegate() {
    setUp(QString(), nullptr);
}

KXWKWebViewUIDelegate::KXWKWebViewUIDelegate(const QString& title) {
    setUp(title, nullptr);
}

KXWKWebViewUIDelegate::KXWKWebViewUIDelegate(const QString& title, ViewController* viewController) {
    setUp(title, viewController);
}

void KXWKWebViewUIDelegate::setUp(const QString& title, ViewController* viewController) {
    // Defaults come first (the app's display name, the key window's root screen), then a non-empty
    // title or non-null controller overrides them. With no key window and no controller, the
    // screen stays null and every dialog answers at once.
    m_title = QGuiApplication::applicationDisplayName();
    if (Window* window = Window::keyWindow())
        m_viewController = window->rootViewController();
    if (!title.isEmpty())
        m_title = title;
    if (viewController)
        m_viewController = viewController;
}

bool KXWKWebViewUIDelegate::present(AlertController* alert) {
    // The alert was never handed on, so it is deleted here rather than leaked.
    if (!m_viewController || m_viewController->presentedViewController()) {
        KXLog("KXWKWebViewUIDelegate cannot show %@", alert->message());
        delete alert;
        return false;
    }
    m_viewController->presentViewController(alert, true);
    // Asking is not enough: only a non-null presenting screen afterwards shows that the alert
    // really went up.
    if (!alert->presentingViewController()) { // refused: something else is presented up the chain
        delete alert;
        return false;
    }
    return true;
}

void KXWKWebViewUIDelegate::runJavaScriptAlertPanel(WebView*, const QString& message, const QUrl&,
                                                    std::function<void()> completionHandler) {
    auto* alert = new AlertController(m_title, message);
    alert->addAction({KXLocalizedString("OK"), AlertAction::Style::Default,
                      [completionHandler](const AlertAction&) { completionHandler(); }});
    // An alert that never showed has no button to tap, so the page is answered here, once.
    if (!present(alert))
        completionHandler();
}

void KXWKWebViewUIDelegate::runJavaScriptConfirmPanel(WebView*, const QString& message, const QUrl&,
                                                      std::function<void(bool)> completionHandler) {
    auto* alert = new AlertController(m_title, message);
    alert->addAction({KXLocalizedString("OK"), AlertAction::Style::Default,
                      [completionHandler](const AlertAction&) { completionHandler(true); }});
    alert->addAction({KXLocalizedString("Cancel"), AlertAction::Style::Default,
                      [completionHandler](const AlertAction&) { completionHandler(false); }});
    // A confirm that cannot show answers false, as Cancel does.
    if (!present(alert))
        completionHandler(false);
}

void KXWKWebViewUIDelegate::runJavaScriptTextInputPanel(
    WebView*, const QString& prompt, const QString& defaultText, const QUrl&,
    std::function<void(std::optional<QString>)> completionHandler) {
    auto* alert = new AlertController(m_title, prompt);
    alert->addTextField([defaultText](QLineEdit* field) { field->setText(defaultText); });
    // The OK button reads the text field only after the tap. The guard turns to null if the alert
    // has been deleted by then, and the answer becomes an empty string, still a value rather than
    // nullopt.
    QPointer<AlertController> guard(alert);
    alert->addAction({KXLocalizedString("OK"), AlertAction::Style::Default,
                      [completionHandler, guard](const AlertAction&) {
                          const QList<QLineEdit*> fields = guard ? guard->textFields() : QList<QLineEdit*>();
                          completionHandler(fields.isEmpty() ? QString() : fields.first()->text());
                      }});
    alert->addAction({KXLocalizedString("Cancel"), AlertAction::Style::Default,
                      [completionHandler](const AlertAction&) { completionHandler(std::nullopt); }});
    // A prompt that cannot show answers nullopt, as Cancel does.
    if (!present(alert))
        completionHandler(std::nullopt);
}
