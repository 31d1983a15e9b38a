/*
 * Shows one comic at a time in a web view whose page comes from the local command server. In
 * "published" mode the comic is fetched by id and gets a menu; a draft preview is drawn from the
 * model handed in, with a publish button when an exit delegate is set. Each comic gets a fresh web
 * view: setupNewComicWith clears the old state with reset, destroy and dropMenu, then setupWebView
 * injects the page script and startWebPage loads it. The page answers through named script
 * messages, which didReceiveScriptMessage routes unless m_destroyed is set. Closing asks the exit
 * delegate first, which may take over, before onBack pops or dismisses.
 */
#include "reader/H5ViewController.h"

#include "api/KXAPI.h"
#include "core/AnimationClock.h"
#include "core/Device.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "foundation/KXLinks.h"
#include "foundation/KXNumber.h"
#include "foundation/Settings.h"
#include "reader/KXGiftView.h"
#include "reader/KXReaderRoutes.h"
#include "reader/KXReaderTemplate.h"
#include "reader/KXWKWebViewUIDelegate.h"
#include "store/JSComic.h"
#include "store/JSUserProfile.h"
#include "ui/AlertController.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "uikit/KXNavigationBarStyle.h"
#include "uikit/KXPopupView.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"
#include "web/CommandServer.h"
#include "web/WebView.h"

#include <QEvent>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>

namespace {

// The content controller holds its handlers strongly; this one reaches the screen without keeping
// it alive, so closing the screen releases it. A page that was replaced (next or previous comic) may
// still post while it is torn down; only the page on show speaks to the screen.
class LeakAvoider : public ScriptMessageHandler {
  public:
    explicit LeakAvoider(H5ViewController* delegate) : m_delegate(delegate) {}
    void setPage(WebView* page) { m_page = page; }
    void didReceiveScriptMessage(const ScriptMessage& message) override {
        // Messages from a page that next or previous already replaced are dropped, because
        // webView() no longer returns it.
        if (m_delegate && m_page && m_delegate->webView() == m_page)
            m_delegate->didReceiveScriptMessage(message);
    }

  private:
    QPointer<H5ViewController> m_delegate;
    QPointer<WebView> m_page;
};

constexpr int kMaskWidth = 20;
const char* const kPagePath = "/mobile/index.html";

QString environmentName() {
    const KXLinks::ServerLink& server = KXLinks::server();
    // Each server check is a function that may be unset and is tested before being called.
    // Anything not reported as UAT or staging counts as production.
    if (server.isUATServer && server.isUATServer())
        return QStringLiteral("uat");
    if (server.isStagingServer && server.isStagingServer())
        return QStringLiteral("staging");
    return QStringLiteral("production");
}

QString linkValue(const std::function<QString()>& link) {
    // An unset link function yields an empty string.
    return link ? link() : QString();
}

bool isLocalHost(const QString& host) {
    // Only these three loopback names count as local; any other host name is not.
    return host == QLatin1String("localhost") || host == QLatin1String("127.0.0.1") ||
           host == QLatin1String("::1");
}

} // namespace

H5ViewController::H5ViewController(QObject* parent) : BaseViewController(parent) {}

H5ViewController::~H5ViewController() {
    // destroy cancels pending clock calls and releases the web view before the members go. The
    // popup pointers may already be null, in which case delete does nothing.
    destroy();
    dropMenu();
    delete m_popupView.data();
    delete m_popupLoadingView.data();
}

// ---- setters --------------------------------------------------------------------------------------

void H5ViewController::onJSComicIDUpdated(qint64 comicId) {
    m_comicID = comicId;
}

void H5ViewController::onJSComicModeUpdated(const QString& mode) {
    m_mode = mode;
}

void H5ViewController::onJSComicModelUpdated(const std::shared_ptr<JSComic>& comic) {
    m_data = comic;
    // A null model leaves m_comicID as it was.
    if (!m_data)
        return;
    m_data->checkValueNull();
    // m_comicID follows the model, so a later fetch asks for this comic.
    m_comicID = m_data->comicId();
}

WebView* H5ViewController::webView() const {
    return m_webView;
}

QUrl H5ViewController::pageURL() const {
    CommandServer* server = CommandServer::sharedInstance();
    // Gives an empty URL while the server is down.
    if (!server->isRunning())
        return {};
    // kPagePath + 1 skips its leading '/', so the path is appended directly to localURL, followed
    // by the "#/home" fragment.
    return QUrl(server->localURL() + QString::fromLatin1(kPagePath + 1) + QStringLiteral("#/home"));
}

H5ViewControllerExitDelegate* H5ViewController::exitDelegate() const {
    return dynamic_cast<H5ViewControllerExitDelegate*>(m_exitDelegate.data());
}

// ---- life cycle -----------------------------------------------------------------------------------

void H5ViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    KXUtil::clickEvent(QStringLiteral("UM_ANYPAGE_OPENWORK"));
    // Cleared first, so showServerMissing or a failed load can set m_destroyed again for this
    // appearance.
    m_destroyed = false;
    m_complete = false;
    // An opener that sets no mode gets the published reader.
    if (m_mode.isEmpty())
        m_mode = kModePublished;
    // The filter on its own view lets resizes reach resizeContent.
    view()->installEventFilter(this);
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, true);

    // The page and its pictures come from the local web server: without it there is nothing to show.
    if (!CommandServer::sharedInstance()->isRunning()) {
        showServerMissing();
        return;
    }
    m_localUrl = CommandServer::sharedInstance()->localURL();
    // A published comic is fetched by id, and nothing is fetched when the id is 0. A draft is
    // drawn at once from m_data. A draft without a model shows nothing.
    if (isPublished()) {
        callComicInfo();
        // The engine and the page's renderer start while the comic is on its way.
        WebView::prepareSparePage();
    } else if (m_data) {
        setupWebView();
        startWebPage();
    }
    // A model handed in is bookmarked here; a comic that arrives later from a fetch is bookmarked
    // in setupNewComicWith.
    if (m_data)
        addBookmarkWithComic(m_data);
}

void H5ViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // The back item is rebuilt on every appearance; its tap goes through the exit delegate before
    // onBack.
    BarButtonItem* back = KXReaderRoutes::barButton(QStringLiteral("BackButton"), KXLocalizedString("Back"),
                                                    [this]() { handleClosePreviewButtonClicked(); });
    back->setObjectName(QStringLiteral("readerBack"));
    navigationItem()->setLeftBarButtonItem(back);
    if (isPublished()) {
        BarButtonItem* menu = KXReaderRoutes::barButton(QStringLiteral("H5_menu"), KXLocalizedString("More"),
                                                        [this]() { onRightBarButton(); });
        menu->setObjectName(QStringLiteral("readerMenu"));
        navigationItem()->setRightBarButtonItem(menu);
    } else if (exitDelegate()) {
        // A draft's preview publishes through the screen that opened it; alone it has nothing to do.
        auto* publish = new BarButtonItem(KXLocalizedString("PUBLISH"));
        // Publish appears only with an exit delegate; handlePublishButtonClicked does nothing
        // without one.
        publish->setObjectName(QStringLiteral("readerPublish"));
        publish->setAction([this]() { handlePublishButtonClicked(); });
        navigationItem()->setRightBarButtonItem(publish);
    }
    KXNavigationBarStyle::configNavigationBar(this);
    // Begin and end use the same mode-dependent page name, so the two logs stay paired.
    KXUtil::beginLogPageView(isPublished() ? QStringLiteral("看漫画") : QStringLiteral("预览"));
}

void H5ViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    KXUtil::endLogPageView(isPublished() ? QStringLiteral("看漫画") : QStringLiteral("预览"));
}

bool H5ViewController::eventFilter(QObject* watched, QEvent* event) {
    // Only resizes of this controller's own view relayout the content.
    if (watched == view() && event->type() == QEvent::Resize)
        resizeContent();
    return BaseViewController::eventFilter(watched, event);
}

void H5ViewController::resizeContent() {
    QRect area = view()->rect();
    // A visible toolbar takes 45 from the bottom. For a 375x667 view, the bar is at y 622, the web
    // view is 375x622 and the mask is 20x622.
    if (m_toolBar && m_toolBar->isVisible()) {
        m_toolBar->setGeometry(0, area.height() - H5ToolBarView::kHeight, area.width(),
                               H5ToolBarView::kHeight);
        area.setHeight(area.height() - H5ToolBarView::kHeight);
    }
    if (m_webView)
        m_webView->setGeometry(area);
    // A clear strip along the leading edge: a press there starts the back swipe, not the page.
    if (m_maskView) {
        m_maskView->setGeometry(0, 0, kMaskWidth, area.height());
        // Raised so the mask stays above a web view created after it.
        m_maskView->raise();
    }
    if (m_errorLabel)
        m_errorLabel->setGeometry(area.adjusted(24, 0, -24, 0));
}

void H5ViewController::showServerMissing() {
    KXLog("H5ViewController local web server is not running");
    // Marked destroyed, so no script message is acted on while this error shows.
    m_destroyed = true;
    m_errorLabel =
        new QLabel(KXLocalizedString("Comics cannot be shown right now. Please restart the app."), view());
    m_errorLabel->setObjectName(QStringLiteral("readerError"));
    m_errorLabel->setAlignment(Qt::AlignCenter);
    m_errorLabel->setWordWrap(true);
    m_errorLabel->show();
    resizeContent();
}

// ---- comics ---------------------------------------------------------------------------------------

void H5ViewController::callComicInfo() {
    // An id of 0 means no comic, and nothing is fetched.
    if (m_comicID == 0)
        return;
    // The id is copied so the callback compares against what was asked for, not a later m_comicID.
    const qint64 requested = m_comicID;
    KXAPI::getComicInfoWithID(
        QString::number(requested),
        [this, requested](std::shared_ptr<JSComic> comic, std::optional<KXError> error) {
            if (error || !comic) {
                KXUtil::showAlertToastWithMessage(error ? error->localizedDescription : QString());
                // A step along the series that could not be fetched stays on the comic shown.
                if (m_data && m_data->comicId() != requested) {
                    // Example: comic 7 is shown and the user steps to 8. If the fetch fails,
                    // m_comicID returns to 7 and the series is placed on 7 again.
                    m_comicID = m_data->comicId();
                    if (m_series.isLoaded())
                        m_series.placeOn(m_comicID);
                }
                return;
            }
            // A model handed in for this comic sees the fresh counts; the comic being left (previous or
            // next) keeps its own.
            std::shared_ptr<JSComic> shown = comic;
            // Only when the request matches the model already held is that same object updated and
            // reused; otherwise the fresh object is shown.
            if (m_data && m_data->comicId() == requested) {
                m_data->updateFromComic(*comic);
                shown = m_data;
            }
            setupNewComicWith(shown);
        },
        this);
}

void H5ViewController::setupNewComicWith(const std::shared_ptr<JSComic>& comic) {
    // Order matters here. reset clears the id and model, destroy tears down the old page and its
    // pending calls, and only then is the new model installed for setupWebView to read.
    reset();
    destroy();
    dropMenu(); // the menu shows the state of the comic it was built for
    onJSComicModelUpdated(comic);
    // contains compares shared pointers, so a different object for the same comic id is appended
    // again.
    if (!m_comicList.contains(comic))
        m_comicList.append(comic);
    setupWebView();
    startWebPage();
    addBookmarkWithComic(comic);
}

void H5ViewController::reset() {
    m_comicID = 0;
    m_data.reset();
    m_commentsLoaded = false;
}

void H5ViewController::destroy() {
    // Scheduled start calls belong to the old page and are cancelled so they cannot run against
    // the next one.
    for (int id : std::as_const(m_pendingCalls))
        AnimationClock::instance()->cancel(id);
    m_pendingCalls.clear();
    // Pieces of a picture belong to the page that sent them.
    m_pictureParts.clear();
    if (m_webView) {
        // Both delegates are cleared before deletion so the dying view cannot call back.
        // deleteLater lets the view finish any callback it is in.
        m_webView->setNavigationDelegate(nullptr);
        m_webView->setUIDelegate(nullptr);
        m_webView->hide();
        m_webView->deleteLater();
        m_webView = nullptr;
    }
    // The UI delegate is released only after the web view no longer points at it.
    m_uiDelegate.reset();
    // Messages are ignored until setupWebView clears this flag for the next page.
    m_destroyed = true;
    m_complete = false;
}

void H5ViewController::setupWebView() {
    m_destroyed = false;
    // Requires m_data to be set. Both callers ensure that: viewDidLoad checks m_data, and
    // setupNewComicWith always passes a non-null comic.
    setTitle(m_data->title.value_or(QString()));

    KXReaderTemplate::Context context;
    context.environment = environmentName();
    context.appVersion = Device::appVersion();
    context.localURL = m_localUrl;
    context.userFilesBase = linkValue(KXLinks::server().qiniuServer);
    context.publicFilesBase = linkValue(KXLinks::server().qiniuPubilc);
    context.locale = Device::preferredLanguages().value(0);
    context.signedInUserId = Settings::getUserId();
    // The series position is passed to the page only once the series is loaded.
    if (m_series.isLoaded())
        context.seriesPlace = qMakePair(m_series.currentIndex(), m_series.count());

    WebViewConfiguration configuration;
    // The server's origins feed isTrustedOrigin, which decidePolicyForNavigationAction checks for
    // every load.
    configuration.trustedOrigins = CommandServer::sharedInstance()->origins();
    // One weak handler serves every bridge message name, so the content controller does not keep
    // this screen alive.
    auto handler = std::make_shared<LeakAvoider>(this);
    for (const QString& name : KXReaderBridge::messageNames())
        configuration.userContentController->addScriptMessageHandler(handler, name);
    UserScript script;
    script.source = KXReaderTemplate::script(*m_data, m_mode, context);
    // Injected at document start in the main frame only, so the comic data and context exist
    // before the page's own scripts run.
    script.injectionTime = UserScript::InjectionTime::AtDocumentStart;
    script.forMainFrameOnly = true;
    configuration.userContentController->addUserScript(script);

    m_webView = new WebView(configuration, view());
    // The handler learns its page only after creation; it ignores everything until then.
    handler->setPage(m_webView);
    m_webView->setObjectName(QStringLiteral("readerWebView"));
    m_uiDelegate = std::make_unique<KXWKWebViewUIDelegate>(m_data->title.value_or(QString()), this);
    m_webView->setUIDelegate(m_uiDelegate.get());
    m_webView->setNavigationDelegate(this);
    m_webView->show();
    setupToolBar();
    // The edge mask is created once and reused for every later comic.
    if (!m_maskView) {
        m_maskView = new QWidget(view());
        m_maskView->setObjectName(QStringLiteral("readerEdgeMask"));
    }
    m_maskView->show();
    resizeContent();
    // Emitted after layout, carrying the id that onJSComicModelUpdated set.
    emit comicShown(m_comicID);
}

void H5ViewController::startWebPage() {
    // Without a web view, e.g. when the server was missing, nothing loads.
    if (!m_webView)
        return;
    m_webView->load(pageURL());
}

// ---- web view -------------------------------------------------------------------------------------

void H5ViewController::didFinishNavigation(WebView* webView) {
    // Events from a page that was already replaced are ignored.
    if (webView != m_webView)
        return;
    m_complete = true;
    // The start call and the group menu load both wait kStartDelayMs. Their ids are kept so
    // destroy can cancel them.
    m_pendingCalls.append(AnimationClock::after(this, kStartDelayMs, [this]() {
        // Checked again because the page may be gone by the time the delay ends.
        if (m_webView)
            evaluate(KXReaderBridge::startCall());
    }));
    m_pendingCalls.append(AnimationClock::after(this, kStartDelayMs, [this]() { loadGroupMenuList(); }));
}

void H5ViewController::didFailNavigation(WebView* webView, const KXError& error) {
    if (webView != m_webView)
        return;
    KXLog("H5ViewController didFailNavigation %@", error);
    // After a failed load, the page's later messages are ignored.
    m_destroyed = true;
}

void H5ViewController::decidePolicyForNavigationAction(
    WebView* webView, const NavigationAction& action,
    std::function<void(NavigationActionPolicy)> decisionHandler) {
    const QUrl& url = action.url;
    // Local means plain http to a loopback host at an origin this view trusts.
    const bool local = url.scheme() == QLatin1String("http") && isLocalHost(url.host()) && webView &&
                       webView->isTrustedOrigin(url);
    // The main frame stays on the reader page; frames may show only what the local server has.
    const bool allowed = action.isMainFrame ? local && url.path() == QLatin1String(kPagePath)
                                            : local || url.toString() == QLatin1String("about:blank");
    // Example: the main frame may open /mobile/index.html on the local server but not /other.html,
    // while a subframe may also open about:blank.
    if (!allowed)
        KXLog("H5ViewController refused navigation to %@", url.toString());
    decisionHandler(allowed ? NavigationActionPolicy::Allow : NavigationActionPolicy::Cancel);
}

void H5ViewController::didReceiveAuthenticationChallenge(
    WebView*, const AuthenticationChallenge& challenge,
    std::function<void(AuthChallengeDisposition, const URLCredential&)> completionHandler) {
    // A password asked for over plain http would travel in clear: never asked for.
    if (challenge.url.scheme() != QLatin1String("https") || challenge.isProxy) {
        // Plain http and proxy challenges are cancelled without asking the user.
        completionHandler(AuthChallengeDisposition::CancelAuthenticationChallenge, {});
        return;
    }
    auto* alert =
        new AlertController(KXLocalizedString("Authentication Challenge"),
                            KXLocalizedString("%1 requires user name and password").arg(challenge.host));
    alert->addTextField([](QLineEdit* field) { field->setPlaceholderText(KXLocalizedString("User")); });
    alert->addTextField([](QLineEdit* field) {
        field->setPlaceholderText(KXLocalizedString("Password"));
        field->setEchoMode(QLineEdit::Password);
    });
    // The guard covers the alert being gone when OK runs. The credential is then empty but is
    // still offered.
    QPointer<AlertController> guard(alert);
    alert->addAction({KXLocalizedString("OK"), AlertAction::Style::Default,
                      [completionHandler, guard](const AlertAction&) {
                          const QList<QLineEdit*> fields = guard ? guard->textFields() : QList<QLineEdit*>();
                          URLCredential credential;
                          // Two fields are expected (user, password); with any other count an
                          // empty credential is offered.
                          if (fields.size() == 2)
                              credential = {fields.at(0)->text(), fields.at(1)->text()};
                          completionHandler(AuthChallengeDisposition::UseCredential, credential);
                      }});
    alert->addAction(
        {KXLocalizedString("Cancel"), AlertAction::Style::Default, [completionHandler](const AlertAction&) {
             completionHandler(AuthChallengeDisposition::CancelAuthenticationChallenge, {});
         }});
    presentViewController(alert, true);
    // If the alert was not presented, it is deleted and the challenge cancelled, so the completion
    // handler is still called.
    if (!alert->presentingViewController()) {
        delete alert;
        completionHandler(AuthChallengeDisposition::CancelAuthenticationChallenge, {});
    }
}

void H5ViewController::evaluate(const QString& call) {
    if (!m_webView)
        return;
    // Only the first 40 characters of the call are logged.
    m_webView->evaluateJavaScript(call, [call](const QJsonValue&, std::optional<KXError> error) {
        if (error)
            KXLog("H5ViewController evaluate %@ failure error: %@", call.left(40), *error);
        else
            KXLog("H5ViewController evaluate %@ success", call.left(40));
    });
}

// ---- back -----------------------------------------------------------------------------------------

void H5ViewController::handleClosePreviewButtonClicked() {
    // A delegate that returns true takes over the closing; false falls through to onBack.
    if (H5ViewControllerExitDelegate* delegate = exitDelegate())
        if (delegate->controllerRequestsExitBySender(this, navigationItem(), m_mode))
            return;
    onBack();
}

void H5ViewController::handlePublishButtonClicked() {
    if (H5ViewControllerExitDelegate* delegate = exitDelegate())
        delegate->controllerRequestsExitAndPublishBySender(this, navigationItem(), m_mode);
}

void H5ViewController::onBack() {
    // The delegate gets the model before reset clears it.
    if (H5ViewControllerExitDelegate* delegate = exitDelegate())
        delegate->controllerDidUpdateComic(this, m_data);
    reset();
    NavigationController* navigation = navigationController();
    // A root or lone screen is dismissed; one with a screen beneath it in the stack is popped.
    if (!navigation || navigation->viewControllers().size() < 2)
        dismissViewController(true);
    else
        navigation->popViewController(true);
}

// ---- the bridge -----------------------------------------------------------------------------------

void H5ViewController::didReceiveScriptMessage(const ScriptMessage& message) {
    // Bodies that are not JSON objects, and every message after destroy or a failure, are ignored.
    // The payload is the body's "data" field.
    if (m_destroyed || !message.body.isObject())
        return;
    const QString& name = message.name;
    const QJsonValue data = message.body.toObject().value(QLatin1String("data"));
    if (name == QLatin1String("JIopenURL")) {
        openURL(data);
    } else if (name == QLatin1String("JIExportPNG")) {
        if (data.isString())
            saveBase64PNG(data.toString());
    } else if (name == QLatin1String("JIExportPNGPart")) {
        // Parts build up until the completion message; destroy throws away the parts of a replaced
        // page.
        if (data.isString())
            m_pictureParts.append(data.toString());
    } else if (name == QLatin1String("JIExportPNGPartComplete")) {
        // Saved only when complete() yields a picture.
        if (const std::optional<QString> picture = m_pictureParts.complete())
            saveBase64PNG(*picture);
    } else if (name == QLatin1String("JIgoBack")) {
        priorComic();
    } else if (name == QLatin1String("JIgoNext")) {
        nextComic();
    } else if (name == QLatin1String("JIgoMore")) {
        openSeries();
    } else if (name == QLatin1String("JIcomplete")) {
        m_complete = true;
        // On the page's completion message the group info is refreshed and pageDrawn is emitted
        // for the current id.
        updateGroupInfo();
        emit pageDrawn(m_comicID);
        // The next comic's renderer starts while this one is read.
        WebView::prepareSparePage();
    } else if (name == QLatin1String("JIgetComments")) {
        // Drafts have no comments to show.
        if (!isPublished())
            return;
        // The first request pushes the comment count and preview into the page; each later one
        // opens the full comment list.
        if (!m_commentsLoaded) {
            updateComments();
            m_commentsLoaded = true;
        } else {
            openCommentList();
        }
    } else if (name == QLatin1String("JIshowAuthor")) {
        showAuthor(data);
    } else if (name == QLatin1String("JIreplyComment")) {
        replyToComment(data);
    } else if (name == QLatin1String("JIfollow")) {
        followAuthor();
    } else if (name == QLatin1String("JIunfollow")) {
        unfollowAuthor();
    }
    // "JIsetViewHeight", "JIfavorite", "JIunfavorite", "JItrace": nothing.
}

void H5ViewController::updateComments() {
    if (!m_data)
        return;
    // A missing comment list counts as empty, and a missing count as 0.
    const auto all = m_data->commentArr.value_or(QList<std::shared_ptr<JSComicComment>>());
    evaluate(KXReaderBridge::updateCommentsCall(m_data->comments.value_or(0),
                                                KXReaderBridge::commentPreview(all)));
}

void H5ViewController::openURL(const QJsonValue& data) {
    if (!data.isString())
        return;
    const QUrl url(data.toString());
    const QString scheme = url.scheme().toLower();
    // Only web addresses leave the app, and only after the user agreed.
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return;
    KXUtil::showBAlertWith(
        KXLocalizedString("You are about to open an external link in Safari, please confirm "
                          "that that is ok."),
        KXLocalizedString("Warning"), KXLocalizedString("CANCEL"), KXLocalizedString("OK"),
        [url](int buttonIndex, const QString&, bool cancelled) {
            // The link opens only when the dialog was not cancelled and the second button, OK, was
            // chosen.
            if (!cancelled && buttonIndex == 1)
                KXUtil::openSafari(url.toString(QUrl::FullyEncoded));
        });
}
