#pragma once
// The social screens in a window on the manual clock, against the test server (the account
// fixture's server, share fake and store), with the app's storyboard: a navigation controller at the
// window's root, helpers to sign a demo user in, push a screen, wait for requests, and the
// notifications the screens post.
#include "account/AccountScreenFixture.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "foundation/KXFoundationNotifications.h"
#include "shell/MainStoryboard.h"
#include "social/KXSocialNotifications.h"
#include "support/HandoffProbe.h"
#include "support/ListGestures.h"
#include "support/ServerReplies.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"
#include "ui/Storyboard.h"
#include "ui/UiDriver.h"
#include "ui/UiRecorder.h"
#include "ui/Window.h"
#include "uikit/KXBaseNavigationController.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXScreenIds.h"
#include "uikit/ProgressHUD.h"

#include <QJsonArray>

class SocialScreenTest : public AccountScreenFixture {
  public:
    struct Post {
        QString name;
        QVariant object;
    };

    void SetUp() override {
        AccountServerTest::SetUp();
        setUpScreens();
        MainStoryboard::registerAll();
        // The reader stands in: a comic opened from a list is recorded, not drawn by the web engine.
        Storyboard::registerViewController(KXScreenIds::kMainStoryboard, KXScreenIds::kH5ViewController,
                                           [] { return new HandoffProbe(QStringLiteral("Reader")); });
        window = std::make_unique<Window>(Screen::kPhoneSize);
        home = new ViewController();
        navigation = new KXBaseNavigationController(home);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        recorder = std::make_unique<UiRecorder>();
        for (const QString& name :
             {KXFoundationNotification::UserProfileChanged, KXFoundationNotification::FollowUser,
              KXFoundationNotification::UnfollowUser, KXSocialNotification::FollowStatusChanged})
            NotificationCenter::defaultCenter().addObserver(&observer, name,
                                                            [this, name](const Notification& n) {
                                                                posted.append({name, n.object});
                                                            });
        for (const char* key : {"KeyUnreadComment", "KeyUnreadLike", "KeyUnreadFollow", "KeyUnreadShare",
                                "KeyUnreadGift", "KeyUnreadSYSTEM", "KeyUnreadNotice", "KeyUnreadNumber"})
            Settings::setUnreadNumberWith(0, QString::fromLatin1(key));
    }
    void TearDown() override {
        tearDownScreens();
        Settings::setLogin(false);
        AccountServerTest::TearDown();
    }

    // A demo user signed in on this device, with the profile loaded.
    void signInAs(qint64 userId) {
        Settings::setInstallToken(server->signIn(userId));
        loadProfile();
        markSignedIn();
    }
    // Pushes the screen (made from the storyboard when given its identifier) and lets it load.
    template <class S> S* push(S* screen) {
        navigation->pushViewController(screen, false);
        AnimationClock::finishAll();
        return screen;
    }
    ViewController* make(const QString& identifier) {
        return Storyboard::storyboardWithName(KXScreenIds::kMainStoryboard)
            .instantiateViewController(identifier);
    }
    ViewController* top() const { return navigation->topViewController(); }

    qsizetype requestCount(const char* controller, const char* action) const {
        return server->requestsFor(QLatin1String(controller), QLatin1String(action)).size();
    }
    // Waits until `count` requests of the action were answered, then lets the replies land.
    bool waitForReplies(const char* controller, const char* action, qsizetype count) {
        const bool ok =
            TestSupport::waitForReplies(*server, QLatin1String(controller), QLatin1String(action), count);
        AnimationClock::finishAll();
        return ok;
    }
    // The query of the last request of the action, without m, c and a.
    QList<QPair<QString, QString>> lastQuery(const char* controller, const char* action) const {
        QList<QPair<QString, QString>> out;
        const auto request = server->lastRequest(QLatin1String(controller), QLatin1String(action));
        if (!request)
            return out;
        for (const auto& item : request->query)
            if (item.first != QLatin1String("m") && item.first != QLatin1String("c") &&
                item.first != QLatin1String("a"))
                out.append(item);
        return out;
    }
    // Scrolls a list to its very end, as a user's pull-up does, and lets what it asks for go out.
    static void scrollToEnd(ScrollView* scroll) { TestSupport::scrollToEnd(scroll); }
    // Drags a list down from its top past the refresh control's threshold.
    static void pullDown(ScrollView* scroll) { TestSupport::pullDown(scroll); }
    QStringList postedNames() const {
        QStringList out;
        for (const Post& p : posted)
            out << p.name;
        return out;
    }
    // Adds notifications of a category for a user, newest first by their dates.
    void addNotifications(qint64 userId, int type, int count, const QJsonObject& extra = {}) {
        for (int i = 0; i < count; ++i) {
            QJsonObject row{
                {"user_id", userId},
                {"type", type},
                {"title", QStringLiteral("message %1").arg(i)},
                {"content", QStringLiteral("text %1").arg(i)},
                {"data", 0},
                {"comic_id", 0},
                {"sender_id", 1002},
                {"sp_type", 0},
                {"news_id", 0},
                {"status", 0},
                {"created", QStringLiteral("2026-11-01 10:%1:00").arg(i, 2, 10, QLatin1Char('0'))}};
            for (auto it = extra.begin(); it != extra.end(); ++it)
                row.insert(it.key(), it.value());
            server->state().insert(QStringLiteral("notifications"), row);
        }
    }
    // The notifications table without its seeds, so a test knows every row.
    void clearNotifications() {
        server->state().removeWhere(QStringLiteral("notifications"), [](const QJsonObject&) { return true; });
    }

    ViewController* home = nullptr;
    NavigationController* navigation = nullptr;
    QList<Post> posted;
};
