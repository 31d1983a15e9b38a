#pragma once
// The whole app in-process, for road tests: a user's way through the screens of the running app.
//
// Each road test runs in a process of its own (one CTest test per road), so it starts as a user's
// first launch on this device would: an empty home, the test server seeded with the demo data that
// `scripts/run` serves, a 375×667 window and a manual animation clock. The road then taps what a user
// taps, at its on-screen point through the window, so a control covered by an overlay, outside the
// screen, hidden or unconnected fails the road; typing goes to the widget that has the keyboard focus.
//
//     RoadApp app;
//     app.launchSignedIn(RoadApp::kDemoUser);       // or app.launchFresh() for a first start
//     ASSERT_TRUE(app.tapText("Square"));
//     auto* reader = app.waitForScreen<H5ViewController>();
//
// Ownership: RoadApp owns the application delegate (and through it the window); the test server is
// one per process and outlives every RoadApp. Screens found by the helpers belong to the app: hold
// them in QPointer when a road goes on after a transition.
//
// After every step (each settle, so each tap, drag and key too) the window is looked over for what a user
// takes for a layout fault (ui/LayoutAudit.h: a text cut, elided or over another, a picture cut); each
// fault goes once to the handler the road tests set (setLayoutFaultHandler), which fails the running road.
//
// The pointer of the desktop the app runs on stays where the last tap or drag left it, and whatever comes
// to lie under it is under the mouse, as in a window of `scripts/run` (a control lit up by a hover shows).
//
// tools/screen-gallery runs the app through this class too: keep it free of GoogleTest.
#include "testserver/TestServer.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <QJsonValue>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class AppDelegate;
class FakeShareClient;
class H5ViewController;
class QWidget;
class UrlRecorder;
class WebView;
class SceneNode;

class RoadApp {
  public:
    // 小鹿酱, 320 coins, the author of the demo comics 5001…; the user `scripts/run` suggests.
    static constexpr qint64 kDemoUser = 1001;
    static constexpr const char* kDemoPhone = "13800000001";
    static constexpr const char* kDemoPassword = "deer-2026";

    static TestServer& server();
    // From now on the server keeps its state and the users' uploaded files in `folder`, as
    // `scripts/run` does for a kept home (the server starts again there: from the state kept in the
    // folder, or seeded from the demo data when the folder is new). False when it did not start.
    static bool keepServerIn(const QString& folder);
    // Stops the server and starts it again from what it kept, on a new port, as a second
    // `scripts/run` does; the app's host settings follow. Quit the app first.
    static bool restartServer();

    RoadApp();
    ~RoadApp();
    RoadApp(const RoadApp&) = delete;
    RoadApp& operator=(const RoadApp&) = delete;

    // ---- launching ----
    // A first start on this device: nobody signed in; the road goes through the intro and the
    // registration start screen.
    void launchFresh();
    // A returning user, signed in on the server (a session of its own) and on the device, on the
    // running version: the launch ends on the tab bar once the profile came.
    bool launchSignedIn(qint64 userId = kDemoUser);
    // A first start on this device through the intro, up to the registration start screen.
    bool launchToStartScreen();
    // Quits the app (the delegate and its window go) and starts it again on the same home, as a
    // user who closes and reopens the app; true once the tab bar shows again.
    bool relaunch();
    // Quits the app: the delegate and its window go.
    void quit();

    Window* window() const;
    // The phone's social apps: every share a road makes reaches them and succeeds (a road may set
    // shareError), recorded in order.
    FakeShareClient& shareClient() const { return *m_share; }
    // The system's browser: the web addresses the app hands over (it opens "http" pages there).
    QList<QUrl> openedInBrowser() const;
    // The screen the user sees: the top of the presentation chain, through tab bars and
    // navigation stacks.
    ViewController* visibleScreen() const;
    template <class Screen> Screen* waitForScreen(int timeoutMs = 10000) {
        Screen* found = nullptr;
        waitUntil([this, &found] { return (found = qobject_cast<Screen*>(visibleScreen())) != nullptr; },
                  timeoutMs);
        return found;
    }

    // The reader once it shows a comic and its page has drawn it (the comic's id when given);
    // null when that did not happen in time.
    H5ViewController* waitForReader(qint64 comicId = 0, int timeoutMs = 45000);

    // ---- what a user sees ----
    // Whether the widget shows on screen at its centre: visible, inside the window and not covered
    // there by another widget that takes the touch (a widget that lets touches through counts when
    // the touch reaches what holds it).
    bool isOnScreen(const QWidget* widget) const;
    // Whether the whole widget shows: its centre, corners and edges' middles (3 points in) are inside
    // the window and take a touch for it (a widget laid partly under a bar or a button is not).
    bool isWhollyOnScreen(const QWidget* widget) const;
    // How well the widget's title or icon stands out: the largest distance (in RGB, 0 to 441) of a pixel of
    // the middle of its place in the window from that middle's most common colour; a white title on a white
    // bar, or on a white panel raised under it, is near 0.
    int inkContrast(const QWidget* widget) const;
    // The widget a touch at a window point reaches (the deepest one that takes touches).
    QWidget* widgetAt(const QPoint& windowPoint) const;
    // The widget's centre in window coordinates.
    QPoint centreOf(const QWidget* widget) const;
    // The first label or button on screen whose text is `text` (a button's "&" and a leading "‹ "
    // ignored); null when none shows.
    QWidget* findText(const QString& text) const;
    // The text of the toast or progress box showing now; empty when none shows.
    QString toast() const;
    // The texts of the labels and buttons on screen (empty ones left out), in the window's child order.
    QStringList textsOnScreen() const;
    // The texts of the elements a CSS selector finds in the reader's page (what the page itself draws:
    // its tags, counters), in page order; empty when the page has none or does not answer.
    QStringList readerTexts(H5ViewController* reader, const QString& selector);
    // The same for any web view's page (a news or web site page).
    QStringList pageTexts(WebView* view, const QString& selector);
    // The texts of the reader page's elements a selector finds whose text its box cuts (the text drawn
    // wider or taller than the box lets show), in page order.
    QStringList readerCutTexts(H5ViewController* reader, const QString& selector);
    // Every widget of the type on screen, in the window's child order.
    template <class W> QList<W*> onScreen() const {
        QList<W*> out;
        if (!window())
            return out;
        for (W* w : window()->findChildren<W*>()) {
            if (isOnScreen(w))
                out.append(w);
        }
        return out;
    }

    // ---- what a user does ----
    // Taps the widget at its on-screen centre through the window. False (with the reason in
    // lastFailure()) when it is not on screen or something else covers that point.
    bool tap(QWidget* widget);
    // Taps a point of the window (for what the scene draws: the editor's buttons, elements).
    void tapPoint(const QPoint& windowPoint);
    // Taps a node a scene draws (a scene button) at its centre through the window. False (with the
    // reason in lastFailure()) when it or a parent is hidden, no scene view on screen shows its scene,
    // or a widget covers that point.
    bool tapNode(const SceneNode* node);
    // Where a node a scene draws (with its children) shows in the window; empty when no scene view on
    // screen shows its scene.
    QRect nodeFrame(const SceneNode* node) const;
    // The first node of that name in the scenes that the scene views on screen show (what tapNode
    // takes for scene-drawn buttons found by name); null when none has it.
    SceneNode* findNode(const QString& name) const;
    // Finds the text on screen and taps it.
    bool tapText(const QString& text);
    // Taps the leading control of the navigation bar on screen: its back button, or the left item a
    // screen puts there instead (the reader's close arrow).
    bool tapBack();
    // Hands the running app a push payload as a second `tessel --push PAYLOAD` does (through the push
    // relay's local socket, sent from another thread while the app runs); true when it was accepted.
    bool push(const QByteArray& payload);
    // Taps the segment with this title of a segmented control on screen (they draw their titles).
    bool tapSegment(const QString& title);
    // Drags between window points.
    void dragPoints(const QPoint& from, const QPoint& to, int durationMs = 300, int steps = 8);
    // Types through the keyboard into the widget with the focus; false when nothing has it.
    bool type(const QString& text);
    bool pressReturn();
    // A key (with modifiers: Ctrl+A selects all of a field) to the widget with the focus.
    bool pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The widget that gets typed keys, or null.
    QWidget* focusWidget() const;

    // ---- layout faults ----
    struct LayoutFault {
        QString screen;      // the class of the screen that showed it
        QString description; // LayoutAudit::describe
        QString shot;        // the window as it showed the fault (screenshot())
    };
    using LayoutFaultHandler = std::function<void(const LayoutFault&)>;
    // Takes each layout fault the window shows after a step, once per fault and app (a fault that stays
    // over several steps is handed over once). Without a handler (the screen gallery, which audits its
    // shots itself) the window is not audited after steps.
    static void setLayoutFaultHandler(LayoutFaultHandler handler);
    // The faults the window shows now, one description each.
    QStringList layoutFaults() const;

    // ---- time ----
    // Lets the app run: processes events and moves the animation clock in frames, so transitions,
    // toasts and delayed calls of `ms` milliseconds happen.
    void settle(int ms = 600);
    // Spins events (the clock moving a frame a turn) until the condition holds.
    bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 10000);
    // Waits until `count` replies of the action came and the app took them.
    bool waitForReplies(const QString& controller, const QString& action, qsizetype count = 1);

    // Saves the window as it shows to <build>/road-shots/<name>.png (for looking at a failing road).
    QString screenshot(const QString& name) const;
    QString lastFailure() const { return m_failure; }

  private:
    void prepareHome();
    QJsonValue evaluateInPage(WebView* view, const QString& script);
    void auditLayout();
    void restPointer();

    std::unique_ptr<AppDelegate> m_delegate;
    std::shared_ptr<FakeShareClient> m_share;
    std::unique_ptr<UrlRecorder> m_browser;
    QString m_failure;
    QSet<QString> m_reportedFaults;
    // Where the last tap or drag left the desktop's pointer, and the widgets under it now.
    std::optional<QPoint> m_pointer;
    QList<QPointer<QWidget>> m_underPointer;
};
