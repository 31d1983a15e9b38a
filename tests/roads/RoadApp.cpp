/*
 * Drives the whole app the way a user would, for the road tests: one test server per process holds
 * the data, and every host the app calls is pointed at it. Taps, drags and keys land on window
 * points after checks that the target can be seen and is not covered; a failure returns false or
 * nullptr and leaves its reason in m_failure. The animation clock runs by hand, and each action
 * ends in settle(), which advances that clock frame by frame, waits for live HTTP requests, marks
 * the widgets under the resting pointer and hands new layout faults to the shared handler. The
 * server can keep its state in a folder and be restarted, and relaunch() starts the app again on
 * the same home.
 */
#include "RoadApp.h"

#include "core/AnimationClock.h"
#include "core/AppConfig.h"
#include "foundation/Settings.h"
#include "net/HttpClient.h"
#include "reader/H5ViewController.h"
#include "scene/SceneAudio.h"
#include "scene/SceneNode.h"
#include "scene/SceneView.h"
#include "services/AppServices.h"
#include "services/PushRelay.h"
#include "shell/AppDelegate.h"
#include "shell/HomeTabController.h"
#include "shell/KXIntroView.h"
#include "support/FakeShareClient.h"
#include "support/ServerReplies.h"
#include "support/UrlRecorder.h"
#include "ui/Button.h"
#include "ui/LayoutAudit.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TabBarController.h"
#include "ui/UiDriver.h"
#include "uikit/SubSegmentedControl.h"
#include "web/CommandServer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QTest>
#include <future>

namespace {

// One frame of the clock a turn of the event loop: transitions and delayed calls move as the
// road waits, without real time passing for them.
constexpr int kFrameMs = 16;

// Spins the event loop without moving the clock until the condition holds or the time is up.
bool waitUntilRealTime(const std::function<bool()>& condition, int timeoutMs) {
    // Measures real time; the animation clock is left where it is.
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < timeoutMs)
        TestSupport::waitTurn();
    // The condition is asked once more, so one that turns true just as time runs out still counts.
    return condition();
}

// A single handler for every RoadApp in the process; it starts empty, and while it is empty
// auditLayout does nothing.
RoadApp::LayoutFaultHandler& layoutFaultHandler() {
    static RoadApp::LayoutFaultHandler handler;
    return handler;
}

// The seed row of a demo user (its phone number and password as the demo data writes them).
QJsonObject demoUserRow(qint64 userId) {
    // Reads the seed users from the server's default data folder, not from a kept state file.
    QFile file(QDir(TestServer::defaultDataDir()).filePath(QStringLiteral("_state/users.json")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    // The seed file may be a bare array of rows or an object holding them under "rows".
    const QJsonArray rows =
        document.isArray() ? document.array() : document.object().value(QStringLiteral("rows")).toArray();
    for (const QJsonValue& row : rows) {
        if (row.toObject().value(QStringLiteral("id")).toInteger() == userId)
            return row.toObject();
    }
    // An empty object when the file is missing or unreadable or no row has that id; launchSignedIn
    // reports that as "no demo user".
    return {};
}

// The process's server, never destroyed at exit (the app's last requests may still be on their way).
std::unique_ptr<TestServer>& roadServer() {
    // A leaked heap object, so its destructor never runs at exit and the server stays up for any
    // request still in flight.
    static auto* server = new std::unique_ptr<TestServer>();
    return *server;
}

TestServer::Options& roadServerOptions() {
    // Kept across restarts: once keepServerIn sets the state file and files folder, every later
    // start uses them.
    static TestServer::Options options;
    return options;
}

// A new server from the options; the old one stops first (and writes what it keeps).
bool startRoadServer() {
    // The old server is reset before the new one is built, so it has stopped and written its state
    // before the new one reads it.
    roadServer().reset();
    roadServer() = std::make_unique<TestServer>(roadServerOptions());
    // The new server stays in place even if it fails to start, so server() does not try to start
    // it again.
    return roadServer()->start();
}

// The app's hosts: every one at the server.
void pointAppAtServer(const TestServer& s) {
    AppConfig::setOverride(QStringLiteral("api/config_host"), s.configHost());
    AppConfig::setOverride(QStringLiteral("api/production_api"), s.apiBase());
    AppConfig::setOverride(QStringLiteral("api/production_queue"), s.baseUrl().chopped(1));
    AppConfig::setOverride(QStringLiteral("api/production_user_files"), s.userFilesBase());
    AppConfig::setOverride(QStringLiteral("api/domestic_base"), s.apiBase());
    AppConfig::setOverride(QStringLiteral("api/overseas_base"), s.apiBase());
    AppConfig::setOverride(QStringLiteral("api/upload_url"), s.uploadUrl());
    AppConfig::setOverride(QStringLiteral("api/export_base"), s.baseUrl() + QStringLiteral("export/"));
    AppConfig::setOverride(QStringLiteral("app/websiteUrl"), s.baseUrl() + QStringLiteral("site/"));
}

} // namespace

TestServer& RoadApp::server() {
    // Started on first use with the options set so far.
    if (!roadServer())
        startRoadServer();
    return *roadServer();
}

bool RoadApp::keepServerIn(const QString& folder) {
    const QDir dir(folder);
    // The state file and the files folder both lie inside the given folder; startRoadServer then
    // replaces any running server with one that uses them.
    roadServerOptions().stateFile = dir.filePath(QStringLiteral("state.json"));
    roadServerOptions().filesDir = dir.filePath(QStringLiteral("files"));
    const bool started = startRoadServer();
    // The hosts are set again because the new server's addresses may differ from the old one's.
    pointAppAtServer(server());
    return started;
}

bool RoadApp::restartServer() {
    // Uses the same options as the last start, so a kept folder is read back in.
    const bool started = startRoadServer();
    pointAppAtServer(server());
    return started;
}

RoadApp::RoadApp() {
    TestServer& s = server();
    // Overrides, the request log and the config document are reset for each RoadApp, so the
    // requests a test counts are only its own.
    s.clearOverrides();
    s.clearRequests();
    s.resetConfigDocument();
    pointAppAtServer(s);
    Screen::setSize(Screen::kPhoneSize);
    // With a manual clock, animations and delayed calls move only when settle() or waitUntil()
    // advances it.
    AnimationClock::setManual(true);
    // The machines that run roads have no sound server: scene sounds and music are recorded, not
    // heard (probing for a device would only log its absence).
    SceneAudio::setMuted(true);
    m_browser = std::make_unique<UrlRecorder>(QStringList{QStringLiteral("http"), QStringLiteral("https")});
    m_share = std::make_shared<FakeShareClient>();
    AppServices::setShareClient(m_share);
    // Roads run side by side with other processes that serve a reader page: the local web server
    // takes a free port rather than the app's fixed one, and the app's own start then finds it running.
    CommandServer::sharedInstance()->initialize(Settings::getDocumentDirectory(), 0);
}

RoadApp::~RoadApp() {
    // The app goes first; pending animations are then run to their end before the clock returns to
    // real time and the fake share client is removed.
    m_delegate.reset();
    AnimationClock::finishAll();
    AnimationClock::setManual(false);
    AppServices::setShareClient(nullptr);
}

void RoadApp::launchFresh() {
    // Any earlier app instance is destroyed before the new delegate is built.
    m_delegate.reset();
    m_delegate = std::make_unique<AppDelegate>();
    m_delegate->didFinishLaunching();
    // The window is made active so focus and key events reach it.
    if (Window* w = window()) {
        w->activateWindow();
        QApplication::setActiveWindow(w);
    }
    settle(100);
}

bool RoadApp::launchSignedIn(qint64 userId) {
    // The row supplies the phone number and password typed below.
    const QJsonObject row = demoUserRow(userId);
    if (row.isEmpty()) {
        m_failure = QStringLiteral("no demo user %1").arg(userId);
        return false;
    }
    if (!launchToStartScreen())
        return false;
    if (!tap(UiDriver::findWidget(window(), QStringLiteral("goLoginButton"))))
        return false;
    settle();
    QWidget* phone = nullptr;
    // The phone field must exist and also be visible, not merely created.
    if (!waitUntil([this, &phone] {
            return (phone = UiDriver::findWidget(window(), QStringLiteral("loginPhoneField"))) &&
                   isOnScreen(phone);
        }))
        return m_failure = QStringLiteral("no sign-in screen"), false;
    if (!tap(phone) || !type(row.value(QStringLiteral("mobile")).toString()))
        return false;
    if (!tap(UiDriver::findWidget(window(), QStringLiteral("loginPasswordField"))) ||
        !type(row.value(QStringLiteral("password")).toString()))
        return false;
    if (!tap(UiDriver::findWidget(window(), QStringLiteral("loginButton"))))
        return false;
    // Signing in is done once the window's root controller is the tab bar controller; the wait
    // allows 15 s, scaled like every waitUntil.
    if (!waitUntil([this] { return qobject_cast<HomeTabController*>(window()->rootViewController()); },
                   15000))
        return m_failure = QStringLiteral("the tab bar never showed after signing in"), false;
    settle();
    return true;
}

bool RoadApp::launchToStartScreen() {
    launchFresh();
    // The intro: swipe to its last page and tap the enter button there.
    KXIntroView* intro = nullptr;
    if (!waitUntil([this, &intro] { return (intro = window()->findChild<KXIntroView*>()) != nullptr; })) {
        m_failure = QStringLiteral("the intro never showed");
        return false;
    }
    const QRect bounds = window()->rect();
    // At most eight right-to-left swipes across the middle, from four fifths to one fifth of the
    // width, e.g. x 300 to 75 on a 375-wide window, stopping as soon as the enter button shows.
    for (int page = 0; page < 8 && intro->enterButton() && !isOnScreen(intro->enterButton()); ++page) {
        dragPoints(QPoint(bounds.width() * 4 / 5, bounds.height() / 2),
                   QPoint(bounds.width() / 5, bounds.height() / 2));
        settle(400);
    }
    // If eight swipes did not bring the button on screen, tap fails and names the reason.
    if (!tap(intro->enterButton()))
        return false;
    settle(800);
    // The registration start screen (phone registration, or the sign-in screen behind its link).
    if (!waitUntil([this] { return UiDriver::findWidget(window(), QStringLiteral("goLoginButton")); }))
        return m_failure = QStringLiteral("no registration start screen"), false;
    return true;
}

void RoadApp::quit() {
    // The pointer is forgotten so restPointer does not mark widgets of an app that is gone.
    m_pointer.reset();
    m_underPointer.clear();
    m_delegate.reset();
    settle(100);
}

bool RoadApp::relaunch() {
    // No sign-in is done here: the app must find its session on the same home and go straight to
    // the tab bar.
    quit();
    launchFresh();
    return waitUntil([this] { return qobject_cast<HomeTabController*>(window()->rootViewController()); },
                     15000);
}

Window* RoadApp::window() const {
    // Null before the first launch and after quit().
    return m_delegate ? m_delegate->window() : nullptr;
}

ViewController* RoadApp::visibleScreen() const {
    // Descends from the root: a presented screen first, then a tab bar's selected screen, then a
    // navigation stack's top, stopping at a screen that leads to none of these.
    ViewController* screen = window() ? window()->rootViewController() : nullptr;
    while (screen) {
        if (ViewController* presented = screen->presentedViewController())
            screen = presented;
        else if (auto* tabs = qobject_cast<TabBarController*>(screen); tabs && tabs->selectedViewController())
            screen = tabs->selectedViewController();
        else if (auto* navigation = qobject_cast<NavigationController*>(screen);
                 navigation && navigation->topViewController())
            screen = navigation->topViewController();
        else
            break;
    }
    return screen;
}

H5ViewController* RoadApp::waitForReader(qint64 comicId, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    QPointer<H5ViewController> reader = waitForScreen<H5ViewController>(timeoutMs);
    if (!reader) {
        m_failure = QStringLiteral("no reader showed");
        return nullptr;
    }
    // The page tells it drew the comic ("JIcomplete") well after the reader showed: it loads first.
    const int left = int(qMax<qint64>(1000, timeoutMs - timer.elapsed()));
    const bool drawn = waitUntil(
        [&] { return !reader || (reader->isComplete() && (comicId == 0 || reader->comicID() == comicId)); },
        left);
    if (!reader || !drawn) {
        m_failure = QStringLiteral("the reader did not draw comic %1 (it shows %2)")
                        .arg(comicId)
                        .arg(reader ? reader->comicID() : 0);
        return nullptr;
    }
    return reader;
}

bool RoadApp::tap(QWidget* widget) {
    if (!widget) {
        m_failure = QStringLiteral("nothing to tap");
        return false;
    }
    if (!isOnScreen(widget)) {
        // The widget at its centre is looked up only for a visible widget, so the message can name
        // what covers it.
        const QWidget* hit = window() && widget->isVisible() ? widgetAt(centreOf(widget)) : nullptr;
        m_failure =
            QStringLiteral("%1 \"%2\" is not on screen%3")
                .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName(),
                     hit ? QStringLiteral(" (a %1 \"%2\" covers it)")
                               .arg(QString::fromLatin1(hit->metaObject()->className()), hit->objectName())
                         : QString());
        return false;
    }
    // The tap lands at the widget's centre, as the covering check assumed.
    tapPoint(centreOf(widget));
    return true;
}

void RoadApp::tapPoint(const QPoint& windowPoint) {
    UiDriver::tapAt(window(), windowPoint);
    // Remembered so restPointer can mark what lies under the resting pointer.
    m_pointer = windowPoint;
    settle(100);
}

bool RoadApp::tapNode(const SceneNode* node) {
    if (!node || !node->scene()) {
        m_failure = QStringLiteral("no scene node to tap");
        return false;
    }
    // Any hidden or fully transparent node on the path to the root blocks the tap.
    for (const SceneNode* n = node; n; n = n->parent()) {
        if (n->isHidden() || n->alpha() <= 0) {
            m_failure = QStringLiteral("the scene node \"%1\" is hidden").arg(node->name());
            return false;
        }
    }
    // The first visible scene view showing the node's scene is used; the others are skipped.
    for (SceneView* view : window()->findChildren<SceneView*>()) {
        if (view->scene().get() != node->scene() || !view->isVisible())
            continue;
        const QRectF frame = node->calculateAccumulatedFrame();
        // The frame is in the parent's space, so its centre is taken to root scene coordinates
        // through the parent.
        const QPointF inScene =
            node->parent() ? node->parent()->convertPointToRoot(frame.center()) : frame.center();
        const QPoint point = view->mapTo(window(), view->convertPointFromScene(inScene).toPoint());
        // The point must fall inside both the scene view and the window.
        if (!view->rect().contains(view->mapFrom(window(), point)) || !window()->rect().contains(point)) {
            m_failure = QStringLiteral("the scene node \"%1\" lies outside its view").arg(node->name());
            return false;
        }
        // The widget hit at that point must be the scene view itself, not something laid over it.
        if (widgetAt(point) != view) {
            const QWidget* hit = widgetAt(point);
            m_failure = QStringLiteral("the scene node \"%1\" is covered by a %2 \"%3\"")
                            .arg(node->name(), QString::fromLatin1(hit->metaObject()->className()),
                                 hit->objectName());
            return false;
        }
        tapPoint(point);
        return true;
    }
    m_failure = QStringLiteral("no scene view on screen shows the node \"%1\"").arg(node->name());
    return false;
}

bool RoadApp::tapText(const QString& text) {
    QWidget* found = findText(text);
    if (!found) {
        m_failure = QStringLiteral("no \"%1\" on screen").arg(text);
        return false;
    }
    return tap(found);
}

bool RoadApp::tapBack() {
    QAbstractButton* leading = nullptr;
    for (QWidget* bar : onScreen<QWidget>()) {
        if (bar->objectName() != QStringLiteral("navigationBar"))
            continue;
        for (QAbstractButton* button : bar->findChildren<QAbstractButton*>()) {
            // The leftmost visible button across every widget named "navigationBar" is taken as
            // the back control.
            if (isOnScreen(button) && (!leading || centreOf(button).x() < centreOf(leading).x()))
                leading = button;
        }
    }
    if (!leading) {
        m_failure = QStringLiteral("no navigation bar with a back control on screen");
        return false;
    }
    return tap(leading);
}

bool RoadApp::tapSegment(const QString& title) {
    for (SubSegmentedControl* control : window()->findChildren<SubSegmentedControl*>()) {
        const int index = control->sectionTitles().indexOf(title);
        if (index < 0 || !control->isVisible())
            continue;
        // The segment's centre in control coordinates, less the scroll offset, e.g. x 120 and
        // width 60 with an offset of 40 give x 110, at half the control's height.
        const SubSegmentedGeometry geometry = control->geometryModel();
        const double offset = control->scrollView() ? control->scrollView()->contentOffset().x() : 0;
        const QPoint local(qRound(geometry.segmentX(index) + geometry.segmentW(index) / 2 - offset),
                           control->height() / 2);
        const QPoint point = control->mapTo(window(), local);
        QWidget* hit = widgetAt(point);
        bool reaches = false;
        // The hit widget or one of its ancestors must be the control; otherwise something covers
        // the segment.
        for (const QWidget* w = hit; w && !reaches; w = w->parentWidget())
            reaches = w == control;
        if (!reaches) {
            m_failure = QStringLiteral("the segment \"%1\" is covered").arg(title);
            return false;
        }
        tapPoint(point);
        return true;
    }
    m_failure = QStringLiteral("no segment \"%1\" on screen").arg(title);
    return false;
}

void RoadApp::dragPoints(const QPoint& from, const QPoint& to, int durationMs, int steps) {
    UiDriver::drag(window(), from, to, durationMs, steps);
    // The drag's end point becomes the resting pointer.
    m_pointer = to;
    settle(100);
}

QWidget* RoadApp::focusWidget() const {
    QWidget* focus = QApplication::focusWidget();
    // Focus in a window other than the app's counts as no focus.
    return focus && focus->window() == window() ? focus : nullptr;
}

bool RoadApp::type(const QString& text) {
    QWidget* focus = focusWidget();
    if (!focus) {
        m_failure = QStringLiteral("nothing has the keyboard focus");
        return false;
    }
    UiDriver::typeKeys(text); // any text, as a keyboard with an input method types it
    settle(50);
    return true;
}

bool RoadApp::pressReturn() {
    return pressKey(Qt::Key_Return);
}

bool RoadApp::pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget* focus = focusWidget();
    if (!focus) {
        m_failure = QStringLiteral("nothing has the keyboard focus");
        return false;
    }
    // The key goes straight to the focused widget, not through the window.
    QTest::keyClick(focus, key, modifiers);
    settle(100);
    return true;
}

void RoadApp::settle(int ms) {
    // The clock moves in 16 ms frames while ms is not yet reached, e.g. settle(100) runs 7 frames
    // and advances it 112 ms, and settle(50) runs 4 frames for 64 ms.
    for (int moved = 0; moved < ms; moved += kFrameMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        AnimationClock::advance(kFrameMs);
    }
    // What the app asked meanwhile: the answers taken (a request held on purpose by an override is
    // given up after a while).
    waitUntilRealTime([] { return HttpRequest::liveCount() == 0; }, 3000);
    TestSupport::settle(100);
    // Pointer marks and the layout audit run only after events and replies are done, so they see
    // the settled screen.
    restPointer();
    auditLayout();
}

void RoadApp::restPointer() {
    // Whatever comes to lie under the pointer is under the mouse, as Qt marks it for a resting pointer.
    QList<QPointer<QWidget>> under;
    // The widget under the pointer and each of its ancestors count as under the mouse.
    if (m_pointer && window())
        for (QWidget* w = widgetAt(*m_pointer); w; w = w->parentWidget())
            under.append(w);
    // Widgets no longer under the pointer lose the mark and are repainted.
    for (const QPointer<QWidget>& w : std::as_const(m_underPointer))
        if (w && !under.contains(w)) {
            w->setAttribute(Qt::WA_UnderMouse, false);
            w->update();
        }
    // Only widgets newly under the pointer are marked and repainted.
    for (const QPointer<QWidget>& w : std::as_const(under))
        if (!w->testAttribute(Qt::WA_UnderMouse)) {
            w->setAttribute(Qt::WA_UnderMouse, true);
            w->update();
        }
    m_underPointer = under;
}

void RoadApp::setLayoutFaultHandler(LayoutFaultHandler handler) {
    layoutFaultHandler() = std::move(handler);
}

QStringList RoadApp::layoutFaults() const {
    QStringList out;
    // Returns every current finding, whether or not a handler is set or the fault was handed over
    // before.
    for (const LayoutAudit::Finding& finding : LayoutAudit::auditWindow(window()))
        out << LayoutAudit::describe(finding);
    return out;
}

void RoadApp::auditLayout() {
    // No handler, no window or a hidden window means no audit at all.
    if (!layoutFaultHandler() || !window() || !window()->isVisible())
        return;
    ViewController* screen = visibleScreen();
    const QString screenName = screen ? QString::fromLatin1(screen->metaObject()->className()) : QString();
    for (const LayoutAudit::Finding& finding : LayoutAudit::auditWindow(window())) {
        // One fault seen over several steps (a list scrolled, so its place moved) is handed over once.
        const QString key =
            QStringLiteral("%1|%2|%3").arg(int(finding.kind)).arg(finding.text, finding.where);
        if (m_reportedFaults.contains(key))
            continue;
        m_reportedFaults.insert(key);
        // Each shot is named after the process id and the count of faults so far, e.g.
        // layout-fault-4242-3.
        const QString shot = screenshot(QStringLiteral("layout-fault-%1-%2")
                                            .arg(QCoreApplication::applicationPid())
                                            .arg(m_reportedFaults.size()));
        layoutFaultHandler()({screenName, LayoutAudit::describe(finding), shot});
    }
}

bool RoadApp::waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    // The timeout is multiplied by waitScale, e.g. 5000 ms times 2 gives 10000 ms.
    const qint64 limit = qint64(timeoutMs) * TestSupport::waitScale();
    while (!condition()) {
        // The condition is checked before the time, so one already true returns at once without
        // waiting.
        if (timer.elapsed() > limit)
            return false;
        // A short sleep when nothing is pending: the clock still runs many times faster than real time.
        TestSupport::waitTurn(1);
        // Each turn moves the clock one 16 ms frame.
        AnimationClock::advance(kFrameMs);
    }
    return true;
}

bool RoadApp::push(const QByteArray& payload) {
    // The relay answers on this thread: the blocking send runs on another one meanwhile.
    const QString name = PushRelay::serverName();
    // The send runs on a separate thread while this thread spins the event loop.
    std::future<bool> sent =
        std::async(std::launch::async, [name, payload] { return PushRelay::send(name, payload); });
    // Spins the loop for up to 10 s until the send has finished.
    waitUntil([&sent] { return sent.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 10000);
    const bool accepted =
        sent.valid() && sent.wait_for(std::chrono::seconds(5)) == std::future_status::ready && sent.get();
    if (!accepted)
        m_failure = QStringLiteral("the push payload was not accepted");
    settle();
    return accepted;
}

bool RoadApp::waitForReplies(const QString& controller, const QString& action, qsizetype count) {
    return TestSupport::waitForReplies(server(), controller, action, count, 200);
}

QString RoadApp::screenshot(const QString& name) const {
    // Shots go to a road-shots folder beside the test binary's folder; the cleaned path is
    // returned for failure messages.
    const QString path = QDir(QCoreApplication::applicationDirPath())
                             .filePath(QStringLiteral("../road-shots/%1.png").arg(name));
    UiDriver::saveScreenshot(window(), path);
    return QDir::cleanPath(path);
}
