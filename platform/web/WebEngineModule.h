#pragma once
// The contract between the app and the web engine module (platform/web/engine/, built as
// tessel_web_engine.so beside the executables). Qt WebEngine lives only in that module, which
// WebEngineSetup::module() loads when the first web view is made: the engine's libraries cost a few
// hundred milliseconds to load at process start, and the GL context it shares most of a second on a
// real display, while the first screens need neither.
//
// Only Qt types and these interfaces cross: the module links no code of the app, so nothing of the
// app exists twice. A WebView (web/WebView.h) is the WebEngineViewClient of the view the module makes
// for it; the view is a QWebEngineView, a child widget of the WebView, on the process's one
// off-the-record profile.
#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <optional>

class QObject;
class QWidget;

// What the engine asks of the app, on the main thread. The answers that the engine needs at once
// are returned (a local event loop may run meanwhile).
class WebEngineViewClient {
  public:
    enum class Navigation { LinkActivated, Typed, FormSubmitted, BackForward, Reload, Redirect, Other };
    enum class Loading { Started, Stopped, Succeeded, Failed };
    struct Credential {
        QString user;
        QString password;
    };

    virtual ~WebEngineViewClient() = default;
    // Whether a navigation may go on.
    virtual bool acceptNavigation(const QUrl& url, Navigation type, bool isMainFrame) = 0;
    virtual void scriptAlert(const QUrl& origin, const QString& message) = 0;
    virtual bool scriptConfirm(const QUrl& origin, const QString& message) = 0;
    // Nothing answers null to the page.
    virtual std::optional<QString> scriptPrompt(const QUrl& origin, const QString& message,
                                                const QString& defaultText) = 0;
    // Nothing cancels the challenge.
    virtual std::optional<Credential> authenticate(const QUrl& url, const QString& host, const QString& realm,
                                                   bool proxy) = 0;
    // A main-frame load's progress; errorDomain, errorCode and errorText describe a failure.
    virtual void loadingChanged(Loading status, const QUrl& url, const QString& errorDomain, int errorCode,
                                const QString& errorText) = 0;
    // The view's own load signals, as the engine gives them.
    virtual void engineLoadStarted() = 0;
    virtual void engineLoadFinished(bool ok) = 0;
};

// A web view of the engine: its widget and what the app does with its page.
class WebEngineView {
  public:
    virtual ~WebEngineView() = default;
    // The QWebEngineView, a child of the parent given at its making; it goes with this object.
    virtual QWidget* widget() = 0;
    // Scripts run in the page's main world, at document creation or once the document is ready.
    virtual void addUserScript(const QString& name, const QString& source, bool atDocumentCreation,
                               bool subFrames) = 0;
    virtual void setJavaScriptEnabled(bool enabled) = 0;
    // Whether the page's web channel (with the object given at the making) reaches the main world.
    virtual void setChannelInstalled(bool installed) = 0;
    virtual void load(const QUrl& url) = 0;
    virtual void setHtml(const QString& html, const QUrl& baseUrl) = 0;
    virtual QUrl url() const = 0;
    virtual void setZoomFactor(qreal factor) = 0;
    virtual qreal zoomFactor() const = 0;
    // Runs the script in the main world; `done` gets its value (also when the view is gone by then:
    // the caller guards its own objects).
    virtual void runJavaScript(const QString& script, std::function<void(const QVariant&)> done) = 0;
};

// The spare page a view takes instead of making its own (WebView::prepareSparePage).
enum class WebEngineSparePage { None, Starting, Ready };

// What the module hands over through its one exported function, kWebEngineModuleEntry.
struct WebEngineModule {
    int version = 0; // kWebEngineModuleVersion of the build that made it; another is refused
    // A view for the client, its channel publishing `channelObject` as `channelName`; on the spare
    // page when there is one.
    WebEngineView* (*createView)(WebEngineViewClient* client, QObject* channelObject,
                                 const QString& channelName, QWidget* parent) = nullptr;
    // Makes the spare page unless there is one, and says how it is.
    void (*prepareSparePage)() = nullptr;
    WebEngineSparePage (*sparePage)() = nullptr;
};

inline constexpr int kWebEngineModuleVersion = 2;
inline constexpr const char* kWebEngineModuleEntry = "tesselWebEngineModule";
using WebEngineModuleEntry = const WebEngineModule* (*)();
