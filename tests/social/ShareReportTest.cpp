// Reports of completed shares against the test server: a comic's (comic_share) and a series'
// (share_group), each followed by the daily tasks' reload and "Share success!"; a refused report
// shows nothing, and a series without an id sends nothing.
#include "api/KXAPINotifications.h"
#include "core/AppConfig.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "foundation/Settings.h"
#include "social/KXShareManager.h"
#include "support/ServerReplies.h"
#include "support/TestHome.h"
#include "testserver/TestServer.h"
#include "ui/UiRecorder.h"

#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

class ShareReports : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.start()) << server.errorString().toStdString();
        for (const char* key : {"api/production_api", "api/domestic_base", "api/overseas_base"})
            AppConfig::setOverride(QLatin1String(key), server.apiBase());
        Settings::setInstallToken(server.signIn(1001));
        token = NotificationCenter::defaultCenter().addObserver(nullptr, KXAPINotification::ReloadDaily,
                                                                [this](const Notification&) { ++reloads; });
    }
    void TearDown() override {
        // The app's requests to this server done first: a reply it takes later would land in the next test.
        TestSupport::waitForRequestsDone(server);
        NotificationCenter::defaultCenter().removeObserver(token);
        Settings::removeInstallToken();
        AppConfig::clearOverrides();
        server.stop();
    }
    int successToasts() const { return int(recorder.toasts().count(KXLocalizedString("Share success!"))); }

    TestServer server;
    UiRecorder recorder;
    quint64 token = 0;
    int reloads = 0;
};

TEST_F(ShareReports, ACompletedShareIsReportedThenTheDailyTasksReload) {
    const qint64 comic = server.state().insert("comics", QJsonObject{{"author_id", 1001}, {"state", 1}});
    const qint64 series = server.state().insert("series", QJsonObject{{"user_id", 1001}, {"name", "S"}});
    struct Case {
        const char* name;
        std::function<void()> report;
        const char* action;
        const char* key;
        qint64 id;
    };
    const Case cases[] = {
        {"comic", [&] { KXShareManager::shareComicID(comic, nullptr); }, "comic_share", "comic_id", comic},
        {"series", [&] { KXShareManager::sharedGroupWithGroupID(series); }, "share_group", "id", series},
    };
    int expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.report();
        ++expected;
        ASSERT_TRUE(TestSupport::waitUntil([&] { return successToasts() == expected; }));
        EXPECT_EQ(reloads, expected);
        const auto request = server.lastRequest("Comic", c.action);
        ASSERT_TRUE(request);
        const QString sent =
            request->formValue(c.key).isEmpty() ? request->queryValue(c.key) : request->formValue(c.key);
        EXPECT_EQ(sent, QString::number(c.id));
    }
}

TEST_F(ShareReports, ARefusedReportShowsNothingAndASeriesWithoutIdSendsNothing) {
    KXShareManager::sharedGroupWithGroupID(QVariant());
    // A comic the server does not have is refused.
    KXShareManager::shareComicID(987654, nullptr);
    ASSERT_TRUE(
        TestSupport::waitUntil([&] { return server.requestsFor("Comic", "comic_share").size() == 1; }));
    TestSupport::settle(150);
    EXPECT_EQ(successToasts(), 0);
    EXPECT_EQ(reloads, 0);
    EXPECT_TRUE(server.requestsFor("Comic", "share_group").isEmpty());
}

} // namespace
