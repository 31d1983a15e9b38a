/*
 * Opens every storyboard scene and every settings sub-page in the app, signed in as the demo user,
 * and saves one PNG and one GalleryShot for each. run() launches the app and makes sure the
 * built-in packages are merged. It then calls shoot() and closeAll() in turn, so each screen
 * starts from the Home tab with nothing pushed or presented. shoot() opens a screen as its route
 * would (as a tab, pushed, or presented), hands it values, waits until requests, pictures and web
 * loads are quiet, then saves the window and audits its layout. While a shot is made, Capture
 * routes warnings, missed hand-offs and failed-call log lines into it through file-level state
 * guarded by one mutex.
 */
#include "ScreenGallery.h"

#include "RoadApp.h"
#include "core/Handoff.h"
#include "core/KXLog.h"
#include "editor/KXDrawSettingsPopup.h"
#include "editor/KXDrawTopBar.h"
#include "editor_screen/DrawViewController.h"
#include "editor_screen/KXDrawScene.h"
#include "foundation/Settings.h"
#include "materials/KXPackageMerge.h"
#include "net/ImageDownloader.h"
#include "reader/H5ViewController.h"
#include "ui/LayoutAudit.h"
#include "ui/NavigationController.h"
#include "ui/Storyboard.h"
#include "ui/TabBarController.h"
#include "ui/UiDriver.h"
#include "uikit/KXBaseNavigationController.h"
#include "uikit/KXMallNavigationController.h"
#include "uikit/KXScreenIds.h"
#include "uikit/SettingController.h"
#include "web/WebView.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMutex>
#include <cstdio>

namespace {

// The tabs of the root tab bar, in their order.
const QStringList& tabIdentifiers() {
    // The position in this list is the tab bar's index, so the order must match the tab bar's;
    // shoot() passes indexOf straight to setSelectedIndex.
    static const QStringList tabs{KXScreenIds::kHomeViewController, KXScreenIds::kSquareViewController,
                                  KXScreenIds::kCreateViewController, KXScreenIds::kDailyViewController,
                                  KXScreenIds::kMeViewController};
    return tabs;
}

// Screens their routes present rather than push: the create flow's (in a plain navigation), the
// sign-in screens (in the app's navigation), the game house and the personality quiz (as they are).
enum class Presentation { Pushed, InNavigation, InAppNavigation, AsItIs };

// An identifier found in none of the lists is pushed onto the Home tab's navigation.
Presentation presentationOf(const QString& identifier) {
    static const QStringList createFlow{KXScreenIds::kDrawViewController,
                                        KXScreenIds::kCharactersViewController,
                                        KXScreenIds::kSPDIYCharactersViewController,
                                        KXScreenIds::kDIYViewController,
                                        KXScreenIds::kSPDIYViewController,
                                        KXScreenIds::kSPDIYShopViewController};
    static const QStringList signIn{KXScreenIds::kLoginViewControllerScene,
                                    KXScreenIds::kRegisterViewController,
                                    KXScreenIds::kStartVCRegistViewController};
    if (createFlow.contains(identifier))
        return Presentation::InNavigation;
    if (signIn.contains(identifier))
        return Presentation::InAppNavigation;
    if (identifier == KXScreenIds::kGameViewController || identifier == KXScreenIds::kAbilityTestController)
        return Presentation::AsItIs;
    return Presentation::Pushed;
}

// The screen a container shows (a navigation's top), else the screen itself.
ViewController* contentOf(ViewController* screen) {
    // Only a navigation that has a top screen is unwrapped; an empty navigation, a tab bar or a
    // plain screen is returned unchanged.
    if (auto* navigation = qobject_cast<NavigationController*>(screen);
        navigation && navigation->topViewController())
        return navigation->topViewController();
    return screen;
}

// ---- what is logged while a screen shows ----

QMutex captureMutex;
// The shot being made, or null between shots. galleryMessages reads it from whatever thread logs,
// so it is only touched under captureMutex.
GalleryShot* capturing = nullptr;
QtMessageHandler previousHandler = nullptr;

void galleryMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // Debug and info messages are not recorded. Every message, recorded or not, still goes on to
    // the handler that was installed before, so normal console output is kept.
    if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) {
        QMutexLocker lock(&captureMutex);
        if (capturing)
            capturing->warnings << message;
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

// Collects into the shot while it lives.
class Capture {
  public:
    // The shot receives output from three sources: Qt messages through capturing, missed hand-offs
    // through the observer, and log lines through the sink.
    explicit Capture(GalleryShot* shot) {
        {
            QMutexLocker lock(&captureMutex);
            capturing = shot;
        }
        // The observer and the sink hold the raw shot pointer. Each caller declares its Capture
        // right after its shot, so the Capture is destroyed first and removes them while the shot
        // still exists.
        m_previousObserver = Handoff::setMissObserver([shot](const QString& description) {
            QMutexLocker lock(&captureMutex);
            shot->warnings << QStringLiteral("Missed hand-off: %1").arg(description);
        });
        m_sink = KXLogging::addSink([shot](const QString& line) {
            // Only log lines containing " failure error: " count as failed calls; all other lines
            // are ignored here.
            if (line.contains(QLatin1String(" failure error: "))) {
                QMutexLocker lock(&captureMutex);
                shot->failedCalls << line;
            }
        });
    }
    // Takes down the sink and the observer first and clears capturing last, so no callback writes
    // into the shot after this point.
    ~Capture() {
        KXLogging::removeSink(m_sink);
        Handoff::setMissObserver(m_previousObserver);
        QMutexLocker lock(&captureMutex);
        capturing = nullptr;
    }
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

  private:
    Handoff::MissObserver m_previousObserver;
    // The handle returned by addSink; removeSink needs it to take the sink down again.
    int m_sink = 0;
};

// A storyboard S with identifier X gives "S_X.png". The name is relative to the output directory,
// and the index links to it unchanged.
QString fileNameFor(const QString& storyboard, const QString& identifier) {
    return QStringLiteral("%1_%2.png").arg(storyboard, identifier);
}

} // namespace

ScreenGallery::ScreenGallery(const QString& outDir) : m_outDir(outDir) {
    // The previous handler is kept so galleryMessages can pass messages on to it and the
    // destructor can restore it.
    previousHandler = qInstallMessageHandler(galleryMessages);
}

ScreenGallery::~ScreenGallery() {
    // The app is torn down before the old handler comes back, so messages logged during teardown
    // still pass through galleryMessages, with nothing capturing them.
    m_app.reset();
    qInstallMessageHandler(previousHandler);
}

bool ScreenGallery::run(const QStringList& only) {
    QDir().mkpath(m_outDir);
    m_app = std::make_unique<RoadApp>();
    // The values are read from the server that the new app created, before any screen needs them.
    m_values = GalleryValues::fromServer(RoadApp::server());
    const bool all = only.isEmpty();
    // If sign-in fails, run() records why and stops before making any shot.
    if (!m_app->launchSignedIn()) {
        m_failure = QStringLiteral("the demo user could not sign in: %1").arg(m_app->lastFailure());
        return false;
    }
    m_app->settle(1000);
    // As after a first use of Create: the built-in character packages merged, which the editor and
    // the classic character screens expect.
    if (!Settings::getDIYMergeStatus()) {
        KXPackageMergeCover cover;
        KXPackageMerge merge(cover);
        bool merged = false;
        // merge() reports completion through its callback; waitUntil checks the flag for up to
        // 60000 ms.
        merge.merge([&merged] { merged = true; });
        if (!m_app->waitUntil([&merged] { return merged; }, 60000)) {
            m_failure = QStringLiteral("the built-in packages did not merge");
            return false;
        }
        m_app->settle(300);
    }
    for (const QString& storyboard : Storyboard::names()) {
        for (const QString& identifier : Storyboard::storyboardWithName(storyboard).identifiers()) {
            // The launch screen is skipped here and shot last by shootLaunch. The only filter
            // matches identifiers alone, so an identifier found in several storyboards is shot
            // once in each.
            if (identifier == KXScreenIds::kStartViewController || (!all && !only.contains(identifier)))
                continue;
            // The flush makes the name appear before the screen is opened, so a screen that hangs
            // can be identified.
            std::printf("%s/%s\n", qPrintable(storyboard), qPrintable(identifier));
            std::fflush(stdout);
            m_shots << shoot(storyboard, identifier);
            closeAll();
        }
    }
    // The settings sub-pages are page models, not scenes: each is shot in a settings screen of its own.
    for (const QString& page : SettingController::pageClassNames()) {
        // The entry named SettingController is skipped; only the sub-pages are shot, each filed
        // under the main storyboard.
        if (page == QLatin1String("SettingController") || (!all && !only.contains(page)))
            continue;
        std::printf("%s/%s\n", qPrintable(KXScreenIds::kMainStoryboard), qPrintable(page));
        std::fflush(stdout);
        m_shots << shoot(KXScreenIds::kMainStoryboard, page);
        closeAll();
    }
    if (all || only.contains(KXScreenIds::kStartViewController))
        shootLaunch();
    return true;
}

void ScreenGallery::shootLaunch() {
    GalleryShot shot{KXScreenIds::kMainStoryboard, KXScreenIds::kStartViewController};
    shot.opened = QStringLiteral("laid out");
    Capture capture(&shot);
    // Shown, it would start the launch over and give way to the tab bar at once: its view is shot
    // as laid out in the window's size instead (what the launch shows first, without the status bar).
    std::unique_ptr<ViewController> start(Storyboard::storyboardWithName(KXScreenIds::kMainStoryboard)
                                              .instantiateViewController(KXScreenIds::kStartViewController));
    if (!start) {
        shot.problem = QStringLiteral("the storyboard made no screen");
    } else {
        shot.className = QString::fromLatin1(start->metaObject()->className());
        // The view is resized to the window's size so this PNG has the same size as the window
        // shots.
        start->view()->resize(m_app->window()->size());
        const QString name = fileNameFor(shot.storyboard, shot.identifier);
        if (UiDriver::saveScreenshot(start->view(), QDir(m_outDir).filePath(name)))
            shot.file = name;
        else
            shot.problem = QStringLiteral("the view could not be saved");
    }
    m_shots << shot;
}

int ScreenGallery::tabIndexOf(const QString& identifier) const {
    return tabIdentifiers().indexOf(identifier);
}

GalleryShot ScreenGallery::shoot(const QString& storyboard, const QString& identifier) {
    GalleryShot shot{storyboard, identifier};
    Capture capture(&shot);
    // The window's root must be the tab bar; closeAll restores its state after each shot, but this
    // check still catches a root that was replaced.
    auto* tabs = qobject_cast<TabBarController*>(m_app->window()->rootViewController());
    if (!tabs) {
        shot.problem = QStringLiteral("the tab bar is gone");
        return shot;
    }
    ViewController* screen = nullptr;
    // The tab bar itself is shot as it is, in the state the launch and the last closeAll left it.
    if (identifier == KXScreenIds::kHomeTabController) {
        screen = tabs;
        shot.opened = QStringLiteral("launch");
    } else if (const int tab = tabIndexOf(identifier);
               storyboard == KXScreenIds::kMainStoryboard && tab >= 0) {
        tabs->setSelectedIndex(tab);
        screen = contentOf(tabs->selectedViewController());
        shot.opened = QStringLiteral("tab");
    } else {
        const bool settingsPage = SettingController::pageClassNames().contains(identifier);
        // A settings sub-page is made as a settings scene, but handOff still gets the page's
        // identifier rather than the scene's.
        screen =
            Storyboard::storyboardWithName(storyboard)
                .instantiateViewController(settingsPage ? KXScreenIds::kSettingViewController : identifier);
        if (!screen) {
            shot.problem = QStringLiteral("the storyboard made no screen");
            return shot;
        }
        // Values are handed before open(), so they are in place when the screen first appears.
        shot.handed = GalleryHandoffs::handOff(contentOf(screen), identifier, m_values);
        open(screen, shot);
    }
    ViewController* shown = contentOf(screen);
    shot.className = QString::fromLatin1(shown->metaObject()->className());
    // A problem already recorded while opening is kept in place of this one, and the shot is saved
    // in either case.
    if (!waitUntilSettled(shown) && shot.problem.isEmpty())
        shot.problem = QStringLiteral("still waiting for replies or pictures when shot");
    save(shot);
    // The editor is left only after the window has been saved, so its quit popup never appears in
    // the shot.
    if (auto* editor = qobject_cast<DrawViewController*>(shown))
        leaveEditor(editor, shot);
    return shot;
}

void ScreenGallery::leaveEditor(DrawViewController* editor, GalleryShot& shot) {
    // As a user leaves a new comic: the back button, then "quit without saving", which deletes the
    // comic started there. Closed any other way, its autosaved empty draft would show in the drafts'
    // shots.
    QPointer<DrawViewController> open(editor);
    // Without a scene, or if the settings tap fails, the editor stays presented until closeAll
    // dismisses it.
    if (!editor->scene() || !m_app->tapNode(editor->scene()->drawTopBar()->settingsButton().get())) {
        shot.problem = QStringLiteral("the editor could not be left: %1").arg(m_app->lastFailure());
        return;
    }
    const KXDrawSettingsPopupPtr popup = editor->scene()->drawPopup();
    // The QPointer turns null once the editor is deleted. The wait ends when the editor is gone,
    // or when the popup is visible and its quit button has fully faded in (alpha 1). No limit is
    // passed, so waitUntil's default applies.
    m_app->waitUntil([&] { return !open || (!popup->isHidden() && popup->quitButton()->alpha() == 1); });
    // The quit button is tapped only while the editor still exists; otherwise the code goes
    // straight to the 30 s wait for it to be gone.
    if (open && !m_app->tapNode(popup->quitButton().get()))
        shot.problem = QStringLiteral("the editor could not be left: %1").arg(m_app->lastFailure());
    else if (!m_app->waitUntil([&] { return !open; }, 30000))
        shot.problem = QStringLiteral("the editor did not close");
}

void ScreenGallery::open(ViewController* screen, GalleryShot& shot) {
    auto* tabs = qobject_cast<TabBarController*>(m_app->window()->rootViewController());
    const bool container =
        qobject_cast<NavigationController*>(screen) || qobject_cast<TabBarController*>(screen);
    // A navigation or tab bar that comes straight from the storyboard is presented unwrapped,
    // whatever its identifier.
    const Presentation presentation = container ? Presentation::AsItIs : presentationOf(shot.identifier);
    // The mall's pages live in the mall's own stack, presented over the tab bar.
    if (!container && shot.storyboard == KXScreenIds::kMallStoryboard) {
        tabs->presentViewController(new KXMallNavigationController(screen), true);
        shot.opened = QStringLiteral("presented");
        return;
    }
    if (presentation != Presentation::Pushed) {
        ViewController* presented = screen;
        if (presentation == Presentation::InNavigation)
            presented = new NavigationController(screen);
        else if (presentation == Presentation::InAppNavigation)
            presented = new KXBaseNavigationController(screen);
        tabs->presentViewController(presented, true);
        shot.opened = QStringLiteral("presented");
        return;
    }
    // After closeAll the selected tab is index 0, so pushed screens land on the Home tab's
    // navigation.
    auto* home = qobject_cast<NavigationController*>(tabs->selectedViewController());
    if (!home) {
        shot.problem = QStringLiteral("the Home tab has no navigation");
        // The screen was never shown and nothing else owns it, so it is deleted here.
        delete screen;
        return;
    }
    // The tab bar is hidden in the shot, as on a pushed screen.
    screen->setHidesBottomBarWhenPushed(true);
    home->pushViewController(screen, true);
    shot.opened = QStringLiteral("pushed");
}

bool ScreenGallery::waitUntilSettled(ViewController* screen) {
    // A web page loads and lays itself out in real time, beside the clock: its loads are counted.
    auto loading = std::make_shared<int>(0);
    const QList<WebView*> webViews =
        screen && screen->isViewLoaded() ? screen->view()->findChildren<WebView*>() : QList<WebView*>();
    for (WebView* web : webViews) {
        QObject::connect(web, &WebView::loadStarted, web, [loading] { ++*loading; });
        QObject::connect(web, &WebView::loadFinished, web,
                         [loading] { *loading = std::max(0, *loading - 1); });
    }
    QElapsedTimer timer;
    timer.start();
    m_app->settle(800);
    // A reader also waits for its comic, and gives up the whole wait if the comic is not ready
    // within 30 s.
    if (auto* reader = qobject_cast<H5ViewController*>(screen)) {
        if (!m_app->waitForReader(reader->comicID(), 30000))
            return false;
    }
    // Quiet for a while: nothing asked, everything answered, no picture or page loading. A web page
    // draws what it fetched in real time, so it gets longer.
    const qint64 quietMs = webViews.isEmpty() ? 600 : 2500;
    // Example with 600 ms of quiet: if the last busy round ends at 1100 ms, the quiet rounds end
    // near 1400 and 1700 ms, and the wait returns true at about 1700 ms, once 600 ms have passed
    // since the last busy round.
    qint64 lastBusy = timer.elapsed();
    qsizetype asked = RoadApp::server().requestCount();
    while (timer.elapsed() < 30000) {
        m_app->settle(300);
        const auto requests = RoadApp::server().requests();
        const bool answered = std::all_of(requests.begin(), requests.end(),
                                          [](const RecordedRequest& r) { return r.replyStatus != 0; });
        // A new request makes a round busy even when it is already answered, because the count
        // differs from the previous round's.
        const bool quiet = answered && requests.size() == asked && *loading == 0 &&
                           ImageDownloader::shared().transferCount() == 0;
        asked = requests.size();
        if (!quiet)
            lastBusy = timer.elapsed();
        else if (timer.elapsed() - lastBusy >= quietMs)
            return true;
    }
    // After 30 s in total, counted from before the first settle, the screen is reported as
    // unsettled.
    return false;
}

void ScreenGallery::save(GalleryShot& shot) {
    const QString name = fileNameFor(shot.storyboard, shot.identifier);
    // The whole window is saved, so the tab bar and any presented screen appear in the PNG.
    if (UiDriver::saveScreenshot(m_app->window(), QDir(m_outDir).filePath(name)))
        shot.file = name;
    else if (shot.problem.isEmpty())
        shot.problem = QStringLiteral("the window could not be saved");
    // The layout audit runs even when saving failed.
    for (const LayoutAudit::Finding& finding : LayoutAudit::auditWindow(m_app->window()))
        shot.layoutFaults << LayoutAudit::describe(finding);
}

void ScreenGallery::closeAll() {
    auto* tabs =
        m_app->window() ? qobject_cast<TabBarController*>(m_app->window()->rootViewController()) : nullptr;
    if (!tabs)
        return;
    // Only the screen presented over the tab bar is dismissed, without animation.
    if (tabs->presentedViewController())
        tabs->dismissViewController(false);
    for (ViewController* tab : tabs->viewControllers()) {
        if (auto* navigation = qobject_cast<NavigationController*>(tab))
            navigation->popToRootViewController(false);
    }
    // Index 0 is the Home tab, which shoot() and open() expect to find selected.
    tabs->setSelectedIndex(0);
    // Called from here, outside the event loop, what the screens release with deleteLater (the
    // shop's coin badge over the window, ...) would wait for an exec() that never comes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The settle lets the closed screens' deferred work run before the next screen opens.
    m_app->settle(300);
}
