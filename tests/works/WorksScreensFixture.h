/*
 * Sets up a fixture that opens a works screen as the root of a new NavigationController in a
 * 375×667 window and drives it through UiDriver taps against the MaterialsTest server. Editor and
 * reader pushes are caught by WorksDestination, which keeps what the screens pass in. Helpers seed
 * rows on the server (serverComic) or drafts in the local store (storedDraft), and count the
 * "Comic" requests the screens send.
 */
#pragma once
// The works screens in a window against the test server, user 1001 signed in, the editor and the
// reader under stand-ins that keep what they are handed.
#include "account/KXAccountManager.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "materials/MaterialsServer.h"
#include "series/GroupTableViewController.h"
#include "series/KXSeriesCover.h"
#include "series/KXSeriesNotifications.h"
#include "services/AppServices.h"
#include "social/KXMessageManager.h"
#include "store/JSComic.h"
#include "store/JSComicGroup.h"
#include "store/JSUserProfile.h"
#include "store/KXComic.h"
#include "store/KXCoreDataController.h"
#include "store/KXGroup.h"
#include "support/FakeShareClient.h"
#include "ui/AlertController.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/RefreshControl.h"
#include "ui/Storyboard.h"
#include "ui/TableView.h"
#include "ui/UiDriver.h"
#include "ui/UiRecorder.h"
#include "ui/Window.h"
#include "uikit/FixedImageCell.h"
#include "uikit/KXBadgeBarButtonItem.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXScreenIds.h"
#include "works/KXDraftCollectionController.h"
#include "works/KXMyViewController.h"
#include "works/KXWorksCells.h"
#include "works/KXWorksScreens.h"
#include "works/WorksViewController.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

namespace WorksTest {

// The editor and the reader as the works screens reach them: the values handed over, kept.
class WorksDestination : public ViewController,
                         public KXComicReceiver,
                         public KXCreateDirectlyReceiver,
                         public KXDrawRecordReceiver {
  public:
    // Keeps the handed comic so a test can check which record the screen passed on.
    void onComicModelUpdated(const std::shared_ptr<KXComic>& comic) override { record = comic; }
    // Stored as dynamic properties, so a test can tell "never set" (an invalid QVariant) from a
    // value of zero or false.
    void onJSComicIDUpdated(qint64 comicId) override { setProperty("comic_id", comicId); }
    void onJSComicModeUpdated(const QString& mode) override { setProperty("mode", mode); }
    void setCreateDirectly(bool createDirectly) override { setProperty("createDirectly", createDirectly); }
    std::shared_ptr<KXComic> record;
};

class WorksScreens : public MaterialsTest::ServerFixture {
  protected:
    void SetUp() override {
        ServerFixture::SetUp();
        // With a manual clock, animations advance only when a test calls finishAll or advance, so
        // pushes and alerts settle where the test chooses.
        AnimationClock::setManual(true);
        KXLinks::account().isLogin = [] { return true; };
        KXAccountManager::installLinks();
        // Assigned again after installLinks, so the always-signed-in lambda is the last value
        // written, whatever installLinks assigns.
        KXLinks::account().isLogin = [] { return true; };
        KXWorksScreens::registerScreens();
        Settings::setDIYMergeStatus(true); // the tests of the merge clear it
        // Pushes to the editor and the reader get a WorksDestination. A subclass whose SetUp runs
        // after this one can register over it.
        for (const QString& id : {KXScreenIds::kDrawViewController, KXScreenIds::kH5ViewController})
            Storyboard::registerViewController(KXScreenIds::kMainStoryboard, id,
                                               [] { return new WorksDestination; });
        window = std::make_unique<Window>(QSize(375, 667));
    }
    void TearDown() override {
        // The screens are destroyed before the clock is drained and the posted deletions are run,
        // so nothing pending outlives the fixture.
        window.reset();
        AnimationClock::finishAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        KXProgressHUD::reset();
        Storyboard::clear(KXScreenIds::kMainStoryboard);
        ServerFixture::TearDown();
    }
    template <class T> T* open(const QString& identifier) {
        // Gives nullptr when the identifier builds a screen of another type. Callers check the
        // result.
        auto* screen = dynamic_cast<T*>(Storyboard::storyboardWithName(KXScreenIds::kMainStoryboard)
                                            .instantiateViewController(identifier));
        // Each call replaces navigation and the window's root, so a test that opens a second
        // screen drives only the newest one.
        navigation = new NavigationController(screen);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        return screen;
    }
    bool waitFor(const std::function<bool()>& condition) { return TestSupport::waitUntil(condition); }
    // Counts only "Comic" requests, all the fixture's server has recorded so far, so tests compare
    // against a count taken earlier.
    int count(const QString& action) const { return int(server.requestsFor("Comic", action).size()); }
    // A comic of user 1001 on the server.
    qint64 serverComic(qint64 state, const QString& updated, qint64 group = 0) {
        // Returns the id the server gives the new row. The title is built from the timestamp, so
        // each row can be told apart.
        return server.state().insert("comics", QJsonObject{{"author_id", 1001},
                                                           {"title", QStringLiteral("Work %1").arg(updated)},
                                                           {"state", state},
                                                           {"group_id", group},
                                                           {"data_json", "app/comics/jsons/w.json"},
                                                           {"last_updated", updated}});
    }
    // A draft stored on this device; mode 1 when the server has never seen it.
    std::shared_ptr<KXComic> storedDraft(qint64 comicId, const QString& title, bool onlyHere) {
        const auto context = KXCoreDataController::mainContext();
        auto comic = context->insertNewObject<KXComic>(KXComic::entityName());
        comic->setComic_id(comicId);
        comic->setTitle(title);
        comic->setState(0);
        // State 0 keeps the record a draft. The current UTC time makes it the newest stored
        // record.
        comic->setMode(onlyHere ? 1 : 0);
        comic->setLast_updated(QDateTime::currentDateTimeUtc());
        // A failed save is reported, but the record is still returned.
        EXPECT_TRUE(context->save());
        return comic;
    }
    bool answer(const QString& button) {
        // Finishes the alert's entry animation first, so its button can be found and tapped.
        AnimationClock::finishAll();
        return UiDriver::tap(window.get(), KXLocalizedString(button));
    }

    std::unique_ptr<Window> window;
    NavigationController* navigation = nullptr;
    // Collects the toasts the screens show, for tests to check.
    UiRecorder recorder;
};

} // namespace WorksTest
