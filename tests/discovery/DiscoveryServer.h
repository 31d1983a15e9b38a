#pragma once
// Discovery's screens against the test server: the material library's server fixture (store, test
// server with its drawn and demo files, Wi-Fi), a signed-in profile, a phone-sized window on a manual
// clock, recorders of toasts, notifications and analytics, and recording screens under the
// identifiers discovery opens (reader, user page, web page) that keep what they were handed.
#include "materials/MaterialsScreenFixture.h"

#include "core/NotificationCenter.h"
#include "store/JSUserProfile.h"
#include "ui/Storyboard.h"
#include "ui/UiDriver.h"
#include "uikit/BaseViewController.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXScreenIds.h"

#include <QAbstractButton>
#include <QJsonArray>

namespace DiscoveryTest {

// A screen that keeps every value a route hands it.
class RecordingScreen : public BaseViewController,
                        public KXComicReceiver,
                        public KXUserReceiver,
                        public KXNewsContentReceiver,
                        public KXWebPageReceiver,
                        public KXTopicReceiver,
                        public KXCreateDirectlyReceiver {
    Q_OBJECT
  public:
    void onJSComicIDUpdated(qint64 comicId) override { setProperty("comic_id", comicId); }
    void onJSComicModeUpdated(const QString& mode) override { setProperty("mode", mode); }
    void setUserId(qint64 userId) override { setProperty("userId", userId); }
    void setContent(const QVariantMap& content) override { setProperty("content", content); }
    void setUrlString(const QString& url) override { setProperty("urlString", url); }
    void initWithTopicId(qint64 topicId) override { setProperty("topic_id", topicId); }
    void setCreateDirectly(bool createDirectly) override { setProperty("createDirectly", createDirectly); }
};

class Fixture : public MaterialsTest::ScreenFixture {
  protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        for (const QString& id : {KXScreenIds::kH5ViewController, KXScreenIds::kSomeoneViewController,
                                  KXScreenIds::kWebViewController, KXScreenIds::kTopicDetailController,
                                  KXScreenIds::kDrawViewController}) {
            Storyboard::registerViewController(KXScreenIds::kMainStoryboard, id,
                                               [] { return new RecordingScreen; });
        }
        signInAs(1001);
        for (const char* name :
             {"TopicFollowNotification", "TopicUnFollowNotification", "ReloadDaily_notification",
              "UserProfileChangedNotificaiton", "ComicRankNotification"})
            discoveryTokens.append(NotificationCenter::defaultCenter().addObserver(
                nullptr, QLatin1String(name), [this](const Notification& n) {
                    posted.append({n.name, n.object});
                }));
    }
    void TearDown() override {
        for (quint64 token : discoveryTokens)
            NotificationCenter::defaultCenter().removeObserver(token);
        ScreenFixture::TearDown();
    }

    void signInAs(qint64 userId) {
        Settings::setInstallToken(server.signIn(userId));
        profile = std::make_shared<JSUserProfile>();
        profile->user_id = userId;
        profile->follows_count = 3;
        KXLinks::account().currentProfile = [this]() { return profile; };
        KXLinks::account().currentUserId = [this]() { return profile->user_id.value_or(0); };
        KXLinks::account().isLogin = [this]() { return signedIn; };
    }
    // The parameters of the last request of an action as "k=v&…" in wire order (query, else form),
    // without the action's own m, c and a.
    QString sentParameters(const QString& controller, const QString& action) const {
        const auto request = server.lastRequest(controller, action);
        if (!request)
            return {};
        QStringList parts;
        for (const auto& [key, value] : request->method == "POST" ? request->form : request->query)
            if (key != QLatin1String("m") && key != QLatin1String("c") && key != QLatin1String("a"))
                parts.append(key + QLatin1Char('=') + value);
        return parts.join(QLatin1Char('&'));
    }
    // The parameters of every request of an action, each as sentParameters gives them, sorted: for
    // requests sent at once, which arrive in either order.
    QStringList sentParametersOfEach(const QString& controller, const QString& action) const {
        QStringList sent;
        for (const auto& request : server.requestsFor(controller, action)) {
            QStringList parts;
            for (const auto& [key, value] : request.method == "POST" ? request.form : request.query)
                if (key != QLatin1String("m") && key != QLatin1String("c") && key != QLatin1String("a"))
                    parts.append(key + QLatin1Char('=') + value);
            sent.append(parts.join(QLatin1Char('&')));
        }
        sent.sort();
        return sent;
    }
    QStringList postedNames() const {
        QStringList names;
        for (const auto& p : posted)
            names.append(p.first);
        return names;
    }
    int readersOnStack() const {
        int n = 0;
        for (ViewController* screen : navigation->viewControllers())
            n += screen->storyboardIdentifier() == KXScreenIds::kH5ViewController ? 1 : 0;
        return n;
    }
    // A page of the clock as the app's frame timer would run it, then the event loop.
    void step(int ms = 16) {
        AnimationClock::advance(ms);
        QCoreApplication::processEvents();
    }

    std::shared_ptr<JSUserProfile> profile;
    bool signedIn = true;
    QList<quint64> discoveryTokens;
    QList<std::pair<QString, QVariant>> posted;
};

} // namespace DiscoveryTest
