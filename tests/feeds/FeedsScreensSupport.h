/*
 * Provides a fixture for feed screen tests. It runs the feeds in a phone-sized window against the
 * account fixture's test server and store. SetUp runs the base setup and screen setup, creates the
 * window and UI recorder, and starts observing three notifications into `posted`. It then
 * registers a RecordedScreen factory for each screen id the feeds may open, and only after that
 * registers the feed screens. TearDown undoes the screens before the base teardown. Tests sign in,
 * seed or clear comics on the server, show a page, and then inspect the pushed RecordedScreens,
 * the request counts, `posted` and `analytics`.
 */
#pragma once
// The feeds in a window on the manual clock, against the test server (the account fixture's server
// and store): a phone screen of 375 points, a signed-in member, recording screens under every
// identifier the feeds open (they keep what they were handed), the notifications posted and the
// analytics sent.
#include "account/AccountScreenFixture.h"
#include "api/KXAPINotifications.h"
#include "core/NotificationCenter.h"
#include "feeds/KXFeedsNotifications.h"
#include "feeds/KXFeedsScreens.h"
#include "foundation/KXFoundationNotifications.h"
#include "support/AnalyticsRecorder.h"
#include "support/ServerReplies.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/Storyboard.h"
#include "ui/UiDriver.h"
#include "ui/UiRecorder.h"
#include "ui/Window.h"
#include "uikit/KXBaseNavigationController.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXScreenIds.h"
#include "uikit/ProgressHUD.h"

#include <QJsonArray>

// A screen the feeds open: it keeps every value handed to it as a property.
class RecordedScreen : public ViewController,
                       public KXComicReceiver,
                       public KXTopicReceiver,
                       public KXComicGroupReceiver,
                       public KXNewsContentReceiver,
                       public KXPositionReceiver,
                       public KXPositionBannerReceiver,
                       public KXUserReceiver {
    Q_OBJECT
  public:
    // Each receiver callback below stores its argument under a property named for it, so a test
    // reads back what the feed passed through property() without a real screen.
    explicit RecordedScreen(const QString& identifier) { setProperty("identifier", identifier); }
    void onJSComicIDUpdated(qint64 comicId) override { setProperty("comic_id", comicId); }
    void onJSComicModeUpdated(const QString& mode) override { setProperty("mode", mode); }
    void initWithTopicId(qint64 topicId) override { setProperty("topic_id", topicId); }
    void initWithGroupId(qint64 groupId) override { setProperty("group_id", groupId); }
    void setContent(const QVariantMap& content) override { setProperty("content", content); }
    void setCategoryID(const QString& categoryId) override { setProperty("categoryID", categoryId); }
    void setBanner(const QString& banner) override { setProperty("banner", banner); }
    void setUserId(qint64 userId) override { setProperty("userId", userId); }
    QString identifier() const { return property("identifier").toString(); }
};

class FeedsScreenTest : public AccountScreenFixture {
  public:
    // The identifier list must be registered before KXFeedsScreens::registerScreens(), and each
    // factory captures its id so a created screen reports which identifier opened it.
    void SetUp() override {
        AccountServerTest::SetUp();
        setUpScreens();
        window = std::make_unique<Window>(Screen::kPhoneSize);
        recorder = std::make_unique<UiRecorder>();
        for (const QString& name : {KXAPINotification::ReloadDaily, KXFeedsNotification::ComicBeLiked,
                                    KXFoundationNotification::UserProfileChanged})
            NotificationCenter::defaultCenter().addObserver(&observer, name,
                                                            [this, name](const auto&) { posted << name; });
        for (const QString& id :
             {KXScreenIds::kH5ViewController, KXScreenIds::kTopicDetailController,
              KXScreenIds::kComicGroupViewController, KXScreenIds::kWebViewController,
              KXScreenIds::kNetCloudViewController, KXScreenIds::kTopicActivityViewController,
              KXScreenIds::kTopicComicViewController, KXScreenIds::kFavourAuthorViewController,
              KXScreenIds::kSerialComicCController, KXScreenIds::kSomeoneViewController,
              KXScreenIds::kSearchResultsController, KXScreenIds::kDrawTopicTableViewController,
              KXScreenIds::kRankTableViewController, KXScreenIds::kCategoryViewController})
            Storyboard::registerViewController(KXScreenIds::kMainStoryboard, id,
                                               [id] { return new RecordedScreen(id); });
        KXFeedsScreens::registerScreens();
    }
    void TearDown() override {
        tearDownScreens();
        AccountServerTest::TearDown();
    }

    // A member with a session on the server.
    void signInAs(qint64 userId) {
        // The install token comes from a server-side sign-in, so requests made afterwards carry a
        // session the server accepts.
        Settings::setInstallToken(server->signIn(userId));
        Settings::setUserId(userId);
        Settings::setLogin(true);
    }

    // The screen as the root of the window's navigation controller.
    template <class Page> Page* show(Page* page) {
        // The page becomes the root of a fresh navigation controller. Animations are finished
        // before returning, so the window is settled when the test starts checking.
        navigation = new KXBaseNavigationController(page);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        AnimationClock::finishAll();
        return page;
    }
    // The screen pushed last, if it is a recorded one.
    RecordedScreen* top() const {
        // Returns null before show() has run or when the top screen is not a recorded one.
        return navigation ? qobject_cast<RecordedScreen*>(navigation->topViewController()) : nullptr;
    }
    // Requires show() to have set `navigation`, since it is read without a null check.
    QList<RecordedScreen*> recordedOnStack() const {
        QList<RecordedScreen*> list;
        for (ViewController* c : navigation->viewControllers())
            if (auto* r = qobject_cast<RecordedScreen*>(c))
                list << r;
        return list;
    }

    qsizetype requestCount(const char* controller, const char* action) const {
        // Counts every request the server logged for this controller and action, answered or not.
        return server->requestsFor(QLatin1String(controller), QLatin1String(action)).size();
    }
    // Waits until `count` requests of the action have been answered.
    bool waitForAnswers(const char* controller, const char* action, qsizetype count) {
        return TestSupport::waitForReplies(*server, QLatin1String(controller), QLatin1String(action), count,
                                           0);
    }

    // A published comic row of the server's comics table.
    qint64 seedComic(const QJsonObject& fields) {
        // These defaults make a complete published row; any key in `fields` replaces the default
        // of the same name.
        QJsonObject row{{"author_id", 1002},
                        {"title", "seeded"},
                        {"title_image", "app/comics/titles/seeded.jpg"},
                        {"data_json", "app/comics/jsons/seeded.json"},
                        {"state", 1},
                        {"likes", 3},
                        {"comments", 0},
                        {"share", 0},
                        {"published", "2026-12-01 10:00:00"},
                        {"last_updated", "2026-12-01 10:00:00"}};
        for (auto it = fields.begin(); it != fields.end(); ++it)
            row.insert(it.key(), it.value());
        // Returns the id the store assigns to the inserted row.
        return server->state().insert(QStringLiteral("comics"), row);
    }
    void clearComics() {
        // The predicate accepts every row, so the comics table is emptied.
        server->state().removeWhere(QStringLiteral("comics"), [](const QJsonObject&) { return true; });
    }

    // Stays null until show() runs.
    NavigationController* navigation = nullptr;
    // Notification names in the order they were posted, duplicates included.
    QStringList posted;
    AnalyticsRecorder analytics;
};
