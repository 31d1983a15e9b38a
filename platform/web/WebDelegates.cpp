/*
 * Default answers of the delegates, each given at once. An alert is dismissed, a confirm answers
 * no and a prompt answers null. Every navigation is allowed, and an authentication challenge gets
 * default handling with an empty credential.
 */
#include "web/WebDelegates.h"

void WebUIDelegate::runJavaScriptAlertPanel(WebView*, const QString&, const QUrl&,
                                            std::function<void()> completionHandler) {
    completionHandler();
}

void WebUIDelegate::runJavaScriptConfirmPanel(WebView*, const QString&, const QUrl&,
                                              std::function<void(bool)> completionHandler) {
    completionHandler(false);
}

void WebUIDelegate::runJavaScriptTextInputPanel(
    WebView*, const QString&, const QString&, const QUrl&,
    std::function<void(std::optional<QString>)> completionHandler) {
    completionHandler(std::nullopt);
}

void WebNavigationDelegate::decidePolicyForNavigationAction(
    WebView*, const NavigationAction&, std::function<void(NavigationActionPolicy)> decisionHandler) {
    // Any type of navigation, in any frame, is allowed here.
    decisionHandler(NavigationActionPolicy::Allow);
}

void WebNavigationDelegate::didReceiveAuthenticationChallenge(
    WebView*, const AuthenticationChallenge&,
    std::function<void(AuthChallengeDisposition, const URLCredential&)> completionHandler) {
    completionHandler(AuthChallengeDisposition::PerformDefaultHandling, {});
}
