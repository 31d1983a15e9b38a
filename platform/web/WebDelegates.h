#pragma once
// The app's side of a web view: script dialogs (WebUIDelegate) and navigation (WebNavigationDelegate).
// Every method has a default; each completion must be called once, and a completion that is
// dropped without a call answers as the default does (no to a confirm, null to a prompt, cancel
// to a challenge).
#include "core/KXError.h"

#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class WebView;

// Lets a web view hold a delegate weakly without the delegate being a QObject.
class WebDelegateBase {
  public:
    virtual ~WebDelegateBase() = default;
    std::weak_ptr<void> lifetimeToken() const { return m_token; }

  private:
    std::shared_ptr<int> m_token = std::make_shared<int>(0);
};

class WebUIDelegate : public WebDelegateBase {
  public:
    virtual void runJavaScriptAlertPanel(WebView* webView, const QString& message, const QUrl& frameOrigin,
                                         std::function<void()> completionHandler);
    virtual void runJavaScriptConfirmPanel(WebView* webView, const QString& message, const QUrl& frameOrigin,
                                           std::function<void(bool)> completionHandler);
    // An empty optional answers null to the page (cancel); an empty string is an answer.
    virtual void runJavaScriptTextInputPanel(WebView* webView, const QString& prompt,
                                             const QString& defaultText, const QUrl& frameOrigin,
                                             std::function<void(std::optional<QString>)> completionHandler);
};

struct NavigationAction {
    enum class Type { LinkActivated, Typed, FormSubmitted, BackForward, Reload, Redirect, Other };
    QUrl url;
    Type type = Type::Other;
    bool isMainFrame = true;
};
enum class NavigationActionPolicy { Cancel, Allow };

struct AuthenticationChallenge {
    QUrl url;
    QString host;
    QString realm;
    bool isProxy = false;
};
struct URLCredential {
    QString user;
    QString password;
};
enum class AuthChallengeDisposition { UseCredential, PerformDefaultHandling, CancelAuthenticationChallenge };

class WebNavigationDelegate : public WebDelegateBase {
  public:
    virtual void didStartProvisionalNavigation(WebView*) {}
    virtual void didFinishNavigation(WebView*) {}
    virtual void didFailNavigation(WebView*, const KXError&) {}
    virtual void decidePolicyForNavigationAction(WebView* webView, const NavigationAction& action,
                                                 std::function<void(NavigationActionPolicy)> decisionHandler);
    virtual void didReceiveAuthenticationChallenge(
        WebView* webView, const AuthenticationChallenge& challenge,
        std::function<void(AuthChallengeDisposition, const URLCredential&)> completionHandler);
};
