// The account manager's profile upkeep against the test server: App/sync's flags and
// notifications, the avatar taken from an address, the nickname, and the avatar's key.
#include "AccountServerFixture.h"

#include "api/KXUploadManager.h"
#include "core/Clock.h"
#include "ui/UiRecorder.h"

namespace {

// Adds to the server fixture a record of three notification names, in the order they are posted,
// and an in-memory PNG maker for avatar files.
class AccountProfile : public AccountServerTest {
  protected:
    // Each posted name is appended to `posted`, so a test clears it just before the step it
    // checks.
    void SetUp() override {
        AccountServerTest::SetUp();
        for (const char* name :
             {"ReloadDaily_notification", "ShowDailyGiftViewNotifacation", "UserProfileChangedNotificaiton"})
            NotificationCenter::defaultCenter().addObserver(
                &owner, QLatin1String(name), [this](const Notification& n) { posted << n.name; });
    }
    // Encodes a solid picture of the given size as PNG bytes, so the server serves data that
    // decodes as an image.
    QByteArray pngOf(QSize size) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        return png;
    }
    // The key the observers are registered under.
    QObject owner;
    QStringList posted;
};

TEST_F(AccountProfile, SyncHandsOnTheDailyGiftAndTheShopFlags) {
    struct Case {
        const char* name;
        QJsonObject data;
        // The posted names that contain "Daily", in order. `out` and `in` are the stored flags
        // expected afterwards.
        QStringList expected;
        QVariant out, in; // invalid: removed
    };
    // Case 1: both flags at 1 and a day_sign alert with coins give the gift notification before
    // the reload one, and both flags are stored as 1. Case 2: only out=0 gives the reload alone,
    // stores out as 0 and removes the `in` that case 1 stored. Case 3: neither key, so both are
    // removed.
    const QList<Case> cases = {
        {"flags and a reward",
         QJsonObject{{"new_spdiy_out", 1},
                     {"new_spdiy_in", 1},
                     {"alerts", QJsonArray{QJsonObject{
                                    {"id", 1}, {"type", "day_sign"}, {"message", "签到"}, {"coins", 5}}}}},
         {"ShowDailyGiftViewNotifacation", "ReloadDaily_notification"},
         1,
         1},
        {"no reward, one flag",
         QJsonObject{{"new_spdiy_out", 0}},
         {"ReloadDaily_notification"},
         0,
         QVariant()},
        {"no flags", QJsonObject{{"day_num", 2}}, {"ReloadDaily_notification"}, QVariant(), QVariant()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        posted.clear();
        server->setOverride("App", "sync", TestReply::ok(c.data, "synced"));
        // Counting first lets the wait below see this case's request, not an earlier one.
        const auto before = server->requestsFor("App", "sync").size();
        manager().sync();
        ASSERT_TRUE(TestSupport::waitUntil(
            [this, before] { return server->requestsFor("App", "sync").size() > before; }));
        // Every accepted sync posts the reload notification, so its arrival marks the reply as
        // handled.
        ASSERT_TRUE(TestSupport::waitUntil([this] { return posted.contains("ReloadDaily_notification"); }));
        EXPECT_EQ(posted.filter("Daily"), c.expected);
        EXPECT_EQ(Preferences::standard().value("new_spdiy_out").isValid(), c.out.isValid());
        if (c.out.isValid())
            EXPECT_EQ(Preferences::standard().integerValue("new_spdiy_out"), c.out.toLongLong());
        // Only presence is checked for `in`, since no case expects a value other than the one case
        // 1 stores.
        EXPECT_EQ(Preferences::standard().value("new_spdiy_in").isValid(), c.in.isValid());
    }
    // A refused sync changes neither flags nor notifications.
    posted.clear();
    // Seeded so that a refused sync that cleared it would show.
    Preferences::standard().setValue("new_spdiy_in", 1);
    server->setOverride("App", "sync", TestReply::error("error_900", "busy"));
    manager().sync();
    // Nothing is posted to wait for, so a fixed pause gives the error reply time to be handled.
    TestSupport::settle(150);
    EXPECT_TRUE(posted.filter("Daily").isEmpty());
    EXPECT_EQ(Preferences::standard().integerValue("new_spdiy_in"), 1);
    // Removed so that later tests start without the flag.
    Preferences::standard().remove("new_spdiy_in");
}

TEST_F(AccountProfile, AnOutsideAvatarBecomesAnUploadedOneAndAKeyStaysAsItIs) {
    manager().loginWithUserName("13800000004", "lemon-tea");
    ASSERT_TRUE(waitForReports(1));
    // A real 64×40 picture on the server's public files is the "outside" avatar.
    server->putPublicFile("platform/face.png", pngOf(QSize(64, 40)));
    const QString outside = server->publicFilesBase() + "platform/face.png";

    // A value already shaped as an avatar key is kept: no upload token is asked for.
    manager().updateAvatarToQiNiuIfNeed(QStringLiteral("app/users/avatars/avatar_1004_1.jpg"));
    TestSupport::settle(150);
    EXPECT_TRUE(server->requestsFor("App", "qiniu_grant_token").isEmpty());

    posted.clear();
    // An outside URL is fetched, uploaded under a new key and announced by the profile-change
    // notification.
    manager().updateAvatarToQiNiuIfNeed(outside);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return posted.contains("UserProfileChangedNotificaiton"); }));
    const QString key = profile()->avatar.value_or(QString());
    // Only the prefix is checked, because the rest comes from the clock, e.g.
    // avatar_1004_20261213093001.jpg.
    EXPECT_TRUE(key.startsWith("app/users/avatars/avatar_1004_")) << key.toStdString();
    // The server's user row and its stored files must both hold the same key.
    EXPECT_EQ(serverUser(1004).value("avatar").toString(), key);
    EXPECT_TRUE(server->userFile(key).has_value());
    // Stored at once: a restart keeps the new key.
    manager().reset();
    EXPECT_EQ(profile()->avatar, key);
}

TEST_F(AccountProfile, AvatarsThatAreNoPictureOrRefusedChangeNothing) {
    manager().loginWithUserName("13800000004", "lemon-tea");
    ASSERT_TRUE(waitForReports(1));
    const QString before = profile()->avatar.value_or(QString());
    server->putPublicFile("platform/not-a-picture.png", "<html>hello</html>");
    struct Case {
        const char* name;
        QString url;
        std::function<void()> arrange;
    };
    // Each case must leave the avatar as it was and post no profile change.
    const QList<Case> cases = {
        {"not a picture", server->publicFilesBase() + "platform/not-a-picture.png", [] {}},
        {"plain http to another machine", "http://example.com/face.png", [] {}},
        {"missing", server->publicFilesBase() + "platform/none.png", [] {}},
        {"refused by the server", server->publicFilesBase() + "platform/face.png",
         [this] {
             // This picture is valid, so only the server refusing user_edit_avatar stops the
             // change.
             server->putPublicFile("platform/face.png", pngOf(QSize(8, 8)));
             server->setOverride("User", "user_edit_avatar", TestReply::error("error_900", "no"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        posted.clear();
        c.arrange();
        // A URL with an empty nickname asks for the avatar alone.
        manager().updateUserAvatar(c.url, {});
        // A longer pause here leaves room for a download and an upload attempt before the check.
        TestSupport::settle(300);
        EXPECT_EQ(profile()->avatar.value_or(QString()), before);
        EXPECT_FALSE(posted.contains("UserProfileChangedNotificaiton"));
    }
}

TEST_F(AccountProfile, ANicknameAloneSendsOnlyTheNickname) {
    manager().loginWithUserName("13800000004", "lemon-tea");
    ASSERT_TRUE(waitForReports(1));
    // An empty URL with a nickname must reach neither the upload token nor the avatar edit.
    manager().updateUserAvatar({}, QStringLiteral("Lemon"));
    ASSERT_TRUE(TestSupport::waitUntil([this] { return profile()->nickname == QStringLiteral("Lemon"); }));
    EXPECT_EQ(serverUser(1004).value("nickname").toString(), QStringLiteral("Lemon"));
    EXPECT_TRUE(server->requestsFor("App", "qiniu_grant_token").isEmpty());
    EXPECT_TRUE(server->requestsFor("User", "user_edit_avatar").isEmpty());

    // A refused nickname (the server takes no blank one) leaves the old one.
    manager().updateUserAvatar({}, QStringLiteral("   "));
    // A refusal posts nothing to wait for, so the test pauses for a fixed time.
    TestSupport::settle(150);
    EXPECT_EQ(profile()->nickname, QStringLiteral("Lemon"));
}

// The purchase list, the comic group count and the toast reach their services through
// JSUserProfile's links, which the fixture installs.
TEST_F(AccountProfile, TheProfilesServicesReachTheServerOnceInstalled) {
    manager().loginWithUserName("13800000001", "deer-2026");
    ASSERT_TRUE(waitForReports(1));
    // Cleared so that the "if not exist" call has to ask the server. It is cleared again at the
    // end for later tests.
    JSUserProfile::removePurchaseList();
    bool listed = false;
    std::optional<QJsonObject> list;
    JSUserProfile::getPurchasedListIfNotExistRequestWith(
        [&](std::optional<QJsonObject> l, std::optional<KXError> e) {
            EXPECT_FALSE(e.has_value());
            list = l;
            listed = true;
        });
    ASSERT_TRUE(TestSupport::waitUntil([&listed] { return listed; }));
    // Exactly one request for one call.
    EXPECT_EQ(server->requestsFor("Item", "purchase_list").size(), 1);
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(JSUserProfile::getPurchasedList(), list); // kept for the next time

    // Only the request's arrival is checked, not what is done with the count.
    JSUserProfile::updateComicGroupCountFromNet();
    ASSERT_TRUE(TestSupport::waitUntil(
        [this] { return !server->requestsFor("Comic", "myComicGroupCount").isEmpty(); }));
    // Records the toasts shown while it exists.
    UiRecorder toasts;
    JSUserProfile::links().showToast(QStringLiteral("完成任务"));
    EXPECT_EQ(toasts.toasts(), QStringList{QStringLiteral("完成任务")});
    JSUserProfile::removePurchaseList();
}

TEST(KXUploadManagerAvatar, TheKeyCarriesTheWhole64BitUserId) {
    Clock::setFixed(QDateTime(QDate(2026, 12, 13), QTime(9, 30, 1)));
    // 4294967297 is 2^32 + 1, so an id cut to 32 bits would show as 1 in the key. With the fixed
    // clock, the time part reads 20261213093001.
    EXPECT_EQ(KXUploadManager::avatarKey(Q_INT64_C(4294967297)),
              QStringLiteral("app/users/avatars/avatar_4294967297_20261213093001.jpg"));
    // Restores the clock source, so later tests see the real time.
    Clock::setSource(nullptr);
}

} // namespace
