#pragma once
// The series screens with their real parts: the test server as API and cloud store, a fresh object store,
// a window with a navigation stack, the clock stepped by hand, and screens that stand for the reader, the
// comic editor and another user's page (they keep what they were handed).
#include "api/KXAPI.h"
#include "core/AnimationClock.h"
#include "core/AppConfig.h"
#include "core/NotificationCenter.h"
#include "core/Preferences.h"
#include "foundation/KXLinks.h"
#include "foundation/Settings.h"
#include "series/KXSeriesScreens.h"
#include "services/AppServices.h"
#include "store/JSUserProfile.h"
#include "store/KXComic.h"
#include "store/KXCoreDataController.h"
#include "store/KXGroup.h"
#include "store/KXModelSchema.h"
#include "store/StoreCoordinator.h"
#include "support/AnalyticsRecorder.h"
#include "support/FakeShareClient.h"
#include "support/ServerReplies.h"
#include "support/TestHome.h"
#include "testserver/TestServer.h"
#include "ui/AlertController.h"
#include "ui/NavigationController.h"
#include "ui/Storyboard.h"
#include "ui/UiDriver.h"
#include "ui/UiRecorder.h"
#include "ui/Window.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXScreenIds.h"
#include "uikit/ProgressHUD.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The reader, the comic editor and a user page as the series screens open them.
class SeriesReceiverScreen : public ViewController,
                             public KXComicReceiver,
                             public KXCreateDirectlyReceiver,
                             public KXDrawSeriesReceiver,
                             public KXDrawComicReceiver,
                             public KXUserReceiver {
    Q_OBJECT
  public:
    explicit SeriesReceiverScreen(const QString& kind) { setObjectName(kind); }
    // Each receiver setter only records its argument in the matching public field for the test to
    // read back.
    void onJSComicIDUpdated(qint64 comicId) override { comic = comicId; }
    void onJSComicModeUpdated(const QString& m) override { mode = m; }
    void setCreateDirectly(bool c) override { createDirectly = c; }
    void setGroup_id(qint64 g) override { groupId = g; }
    void setGroupEditDelegate(QObject* d) override { editDelegate = d; }
    void onComicModelUpdated(qint64 id) override { storedComic = id; }
    void setUserId(qint64 id) override { user = id; }
    // These fields stay zero, empty or null until the matching setter runs.
    qint64 comic = 0;
    QString mode;
    bool createDirectly = false;
    qint64 groupId = 0;
    QObject* editDelegate = nullptr;
    qint64 storedComic = 0;
    qint64 user = 0;
};

class SeriesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Switched to manual first, so animations started during setup wait for finishAll()
        // instead of running on their own.
        AnimationClock::setManual(true);
        ASSERT_TRUE(server.start()) << server.errorString().toStdString();
        Preferences::standard().setValue(QStringLiteral("KeyCountryCode"), QStringLiteral("US"));
        AppConfig::setOverride(QStringLiteral("api/overseas_base"), server.apiBase());
        AppConfig::setOverride(QStringLiteral("api/upload_url"), server.uploadUrl());
        KXLinks::reset();
        // File URLs resolve against the test server's user files, which is where addComic stores
        // each comic's JSON.
        KXLinks::server().qiniuServer = [this] { return server.userFilesBase(); };
        profile = std::make_shared<JSUserProfile>();
        // Both lambdas capture this and read profile and signedIn at call time, so a later
        // signIn() changes what the client sees.
        KXLinks::account().currentProfile = [this] { return profile; };
        KXLinks::account().isLogin = [this] { return signedIn; };
        ASSERT_TRUE(storeDir.isValid());
        coordinator = StoreCoordinator::create(KXModelSchema::makeCurrentModel());
        KXError error;
        // The store file lives in the per-test temporary directory, so every test starts with an
        // empty object store.
        ASSERT_TRUE(coordinator->addStore(storeDir.filePath(QStringLiteral("KXModel.sqlite")), {}, &error));
        context = coordinator->mainContext();
        // The main context is cleared again in TearDown, so no test reaches a store whose
        // directory is already gone.
        KXCoreDataController::setMainContext(context);
        share = std::make_shared<FakeShareClient>();
        AppServices::setShareClient(share);
        Settings::setDIYMergeStatus(true);
        Settings::setImportState(false);
        JSUserProfile::removeAllBookmark();

        for (const QString& id : {KXScreenIds::kH5ViewController, KXScreenIds::kDrawViewController,
                                  KXScreenIds::kSomeoneViewController})
            Storyboard::registerViewController(KXScreenIds::kMainStoryboard, id,
                                               [id] { return new SeriesReceiverScreen(id); });
        KXSeriesScreens::registerScreens();
        KXProgressHUD::reset();
        ProgressHUD::shared()->dismiss();
        window = std::make_unique<Window>();
        // A plain root controller sits under everything pushed, so top() returns root when no
        // screen has been pushed.
        root = new ViewController();
        navigation = new NavigationController(root);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        recorder = std::make_unique<UiRecorder>();
        // Settles the animations started by showing the window before the test body begins.
        AnimationClock::finishAll();
    }

    void TearDown() override {
        // The observer is removed first, so nothing posted during teardown is added to posted.
        NotificationCenter::defaultCenter().removeObserver(&observer);
        AnimationClock::finishAll();
        recorder.reset();
        window.reset();
        // The app's requests to this server done first: a reply it takes later would land in the next test.
        TestSupport::waitForRequestsDone(server);
        AnimationClock::finishAll();
        TestSupport::settle(50);
        ProgressHUD::shared()->dismiss();
        Storyboard::clear(KXScreenIds::kMainStoryboard);
        KXCoreDataController::setMainContext(nullptr);
        AppServices::setShareClient(nullptr);
        AnimationClock::setManual(false);
        server.stop();
        AppConfig::clearOverrides();
        KXLinks::reset();
        // These remove the token and user id that signIn() wrote, along with the country code set
        // in SetUp.
        Settings::removeInstallToken();
        Settings::removeUserId();
        Preferences::standard().remove(QStringLiteral("KeyCountryCode"));
    }

    // A session of the user on the server, known to the client as the signed-in user.
    void signIn(qint64 userId) {
        // Each call creates a fresh install on the server and binds it to the user. The client's
        // settings and profile take the same token and id, so requests run as that user.
        const QString token = server.state().createInstall(QJsonObject{{"device_type", "test"}});
        server.state().setSessionUser(token, userId);
        Settings::setInstallToken(token);
        Settings::setUserId(userId);
        profile->user_id = userId;
        // This flips the isLogin lambda installed in SetUp.
        signedIn = true;
    }

    // A published comic of the server's comics table.
    void addComic(qint64 id, qint64 authorId, qint64 groupId, const QJsonObject& extra = {}) {
        // These are the defaults of a published comic (state 1) with derived paths and title. The
        // day of last_updated is 10 + id % 10, so id 81 gives 11 and id 89 gives 19.
        QJsonObject row{{"id", id},
                        {"author_id", authorId},
                        {"title", QStringLiteral("Comic %1").arg(id)},
                        {"data_json", QStringLiteral("app/comics/jsons/c%1.json").arg(id)},
                        {"title_image", QStringLiteral("app/comics/titles/c%1.jpg").arg(id)},
                        {"block_count", 2},
                        {"group_id", groupId},
                        {"state", 1},
                        {"likes", 5},
                        {"views", 9},
                        {"last_updated", QStringLiteral("2026-11-%1 10:00:00").arg(10 + id % 10)}};
        // Keys of extra replace the defaults of the same name or add new ones.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            row.insert(it.key(), it.value());
        // The insert must return the requested id, so tests can address the row by it. A failed
        // ASSERT here returns only from this helper, not from the test.
        ASSERT_EQ(server.state().insert("comics", row), id);
        // A comic's data_json path has to point at an existing file; this one holds an empty block
        // list.
        ASSERT_TRUE(
            server.putUserFile(QStringLiteral("app/comics/jsons/c%1.json").arg(id), "{\"blocks\":[]}"));
    }

    // A series of the user with its comics in series order (first episode first).
    void addSeries(qint64 id, qint64 userId, const QList<qint64>& comics, const QJsonObject& extra = {}) {
        // Each comic gets the series as its group_id and the series owner as its author. Ids go
        // into comic_ids in the order given.
        QJsonArray ids;
        for (qint64 c : comics) {
            addComic(c, userId, id);
            ids.append(c);
        }
        // Tests rely on these defaults, for example the name "Series 9800" and the summary "About
        // it" for id 9800.
        QJsonObject row{
            {"id", id},         {"user_id", userId}, {"name", QStringLiteral("Series %1").arg(id)},
            {"comic_ids", ids}, {"status", 1},       {"summary", "About it"},
            {"views", 100},     {"fans", 3}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            row.insert(it.key(), it.value());
        ASSERT_EQ(server.state().insert("series", row), id);
    }

    void push(ViewController* screen) {
        navigation->pushViewController(screen, false);
        AnimationClock::finishAll();
    }

    // This returns every request the server recorded for this action of the Comic module.
    QList<RecordedRequest> requests(const char* action) const {
        return server.requestsFor(QStringLiteral("Comic"), QLatin1String(action));
    }
    // Waits until `count` requests of the action have been answered, and their replies have landed.
    bool waitForAnswers(const char* action, qsizetype count) {
        // The last argument bounds the wait. On timeout this returns false, but animations are
        // still finished.
        const bool answered =
            TestSupport::waitForReplies(server, QStringLiteral("Comic"), QLatin1String(action), count, 60);
        AnimationClock::finishAll();
        return answered;
    }
    // Waits until the page has taken the series' group_info reply (the server records its answer a moment
    // before the client reads it).
    template <class Page> bool waitForInfo(Page* page) {
        // Polls until the page holds a group model, so callers can read groupInfo() right after it
        // returns true.
        const bool taken = TestSupport::waitUntil([page] { return page->groupInfo() != nullptr; });
        AnimationClock::finishAll();
        return taken;
    }
    // Returns what UiDriver::tap reported, after letting any animation the tap started finish.
    bool tap(QWidget* root, const QString& name) {
        const bool tapped = UiDriver::tap(root, name);
        AnimationClock::finishAll();
        return tapped;
    }
    ViewController* top() const { return navigation->topViewController(); }
    // This is null whenever the topmost presented controller is not an alert.
    AlertController* alert() const { return qobject_cast<AlertController*>(window->topmostViewController()); }
    // Taps the presented alert's action with this title.
    bool tapAlertAction(const QString& title) {
        // Only the first action whose title matches exactly is tapped. The result is false when no
        // alert is shown or no title matches.
        AlertController* shown = alert();
        if (!shown)
            return false;
        const QList<AlertAction> actions = shown->actions();
        for (int i = 0; i < actions.size(); ++i)
            if (actions.at(i).title == title) {
                shown->tapAction(i);
                AnimationClock::finishAll();
                return true;
            }
        return false;
    }
    void observe(const QString& name) {
        // The observer object is the key that TearDown removes. Each posting appends the name
        // once, so posted.count(name) gives how many times it was posted.
        NotificationCenter::defaultCenter().addObserver(
            &observer, name, [this, name](const Notification&) { posted << name; });
    }

    TestServer server;
    QTemporaryDir storeDir;
    std::shared_ptr<StoreCoordinator> coordinator;
    ManagedObjectContextPtr context;
    std::shared_ptr<JSUserProfile> profile;
    std::shared_ptr<FakeShareClient> share;
    bool signedIn = false;
    std::unique_ptr<Window> window;
    // These are raw pointers into the window's hierarchy; the fixture never deletes them.
    ViewController* root = nullptr;
    NavigationController* navigation = nullptr;
    // Collects the toasts the tests look for; it is reset before the window in TearDown.
    std::unique_ptr<UiRecorder> recorder;
    AnalyticsRecorder analytics;
    QObject observer;
    QStringList posted;
};
