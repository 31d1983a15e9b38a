// Reward parsing: records out of a reply's data, merged alerts, stored sign-in records, assets and the
// profile notification, all on the real preference store.
#include "api/KXAchievementManager.h"
#include "api/JSResponse.h"
#include "core/Clock.h"
#include "core/NotificationCenter.h"
#include "core/Preferences.h"
#include "foundation/KXFoundationNotifications.h"
#include "foundation/KXLinks.h"
#include "foundation/Settings.h"
#include "store/JSAchievement.h"
#include "store/JSUserProfile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QObject>
#include <gtest/gtest.h>

namespace {

// The preference keys that the reward code writes in these tests. `clear()` removes each of them
// before and after every test, and the empty-data test checks that none is set.
const char* const kKeys[] = {"KeyDaySign", "KeyDaySignRewardData", "KeySevenDayRewardData", "taskSignDays",
                             "todayTaskDict"};

// Serves a profile with 10 coins and 2 gems through `KXLinks`. `profileNotes` counts the
// `UserProfileChanged` notifications that reach `owner`.
class RewardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        clear();
        profile = std::make_shared<JSUserProfile>();
        profile->coins = 10;
        profile->gems = 2;
        // The lambda copies the `shared_ptr`, so the test reads the same object that the parsing
        // code updates.
        KXLinks::account().currentProfile = [p = profile] { return p; };
        // `owner` keys the observer. `TearDown` removes it, so the lambda that captures `this`
        // cannot run after the fixture is gone.
        NotificationCenter::defaultCenter().addObserver(&owner, KXFoundationNotification::UserProfileChanged,
                                                        [this](const Notification&) { ++profileNotes; });
    }
    void TearDown() override {
        NotificationCenter::defaultCenter().removeObserver(&owner);
        KXLinks::reset();
        Clock::setSource(nullptr);
        clear();
    }
    static void clear() {
        for (const char* key : kKeys)
            Preferences::standard().remove(QString::fromLatin1(key));
    }
    static QJsonObject json(const char* text) { return QJsonDocument::fromJson(text).object(); }
    static QVariantMap stored(const char* key) {
        return Preferences::standard().value(QString::fromLatin1(key)).toMap();
    }

    std::shared_ptr<JSUserProfile> profile;
    QObject owner;
    int profileNotes = 0;
};

// Wrong shapes count as missing: alerts as an object, achievement as an array, achievements as a
// string and assets as a number. Each gives no record, no profile change and no stored key.
TEST_F(RewardTest, DataWithoutARewardPartGivesNothing) {
    for (const char* data :
         {R"({})", R"({"comics": [1, 2]})",
          R"({"alerts": {"type": "x"}, "achievement": [1], "achievements": "no", "assets": 5})"}) {
        SCOPED_TRACE(data);
        EXPECT_EQ(KXAchievementManager::parseAchievementWith(json(data)), nullptr);
    }
    EXPECT_EQ(profileNotes, 0);
    EXPECT_EQ(profile->coins.value_or(0), 10);
    for (const char* key : kKeys)
        EXPECT_FALSE(Preferences::standard().value(QString::fromLatin1(key)).isValid()) << key;
}

// Assets replace the values rather than adding to them: coins go from 10 to 55 and gems from 2 to
// 7. This single assets object is expected to raise two profile notifications.
TEST_F(RewardTest, AssetsUpdateTheProfileAndNotifyTwice) {
    EXPECT_EQ(KXAchievementManager::parseAchievementWith(json(R"({"assets": {"coins": 55, "gems": 7}})")),
              nullptr);
    EXPECT_EQ(profile->coins.value_or(0), 55);
    EXPECT_EQ(profile->gems.value_or(0), 7);
    EXPECT_EQ(profileNotes, 2);
}

// Alerts of one type merge into one record. The two `like_comic_by` alerts give coins 5+5=10, gems
// 0+1=1 and `times` 2, and keep the first alert's message and id. The null entry and the
// empty-typed alert are dropped, leaving two records in first-seen order inside a `Wrapper`.
TEST_F(RewardTest, AlertsMergeByTypeAndComeFirstInAWrapper) {
    const QJsonObject data = json(R"({
        "alerts": [
            {"id": 1, "type": "like_comic_by", "coins": 5, "message": "first like", "created": "2026-12-13 08:00:00"},
            {"id": 2, "type": "follow_by", "coins": 3, "message": "a fan"},
            null,
            {"id": 3, "type": "like_comic_by", "coins": 5, "gems": 1, "message": "second like"},
            {"id": 4, "type": "", "coins": 99}
        ]})");
    auto record = KXAchievementManager::parseAchievementWith(data);
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->achievementType, JSAchievement::Wrapper);
    const auto records = record->achievements.value_or(QList<std::shared_ptr<JSAchievement>>{});
    ASSERT_EQ(records.size(), 2);
    const auto& like = records[0];
    EXPECT_EQ(like->type.value_or(""), "like_comic_by");
    EXPECT_EQ(like->coins.value_or(0), 10);
    EXPECT_EQ(like->gems.value_or(0), 1);
    EXPECT_EQ(like->times, 2);
    EXPECT_EQ(like->message.value_or(""), "first like");
    EXPECT_EQ(like->alerts_id.value_or(0), 1);
    EXPECT_EQ(records[1]->type.value_or(""), "follow_by");
    EXPECT_EQ(records[1]->times, 1);

    // With an achievement as well: three records, the alerts first.
    QJsonObject withAchievement = data;
    withAchievement.insert("achievement",
                           json(R"({"id": 9, "type": "register", "coins": 50, "message": "welcome"})"));
    auto wrapper = KXAchievementManager::parseAchievementWith(withAchievement);
    ASSERT_NE(wrapper, nullptr);
    const auto three = wrapper->achievements.value_or(QList<std::shared_ptr<JSAchievement>>{});
    ASSERT_EQ(three.size(), 3);
    EXPECT_EQ(three[2]->type.value_or(""), "register");
    EXPECT_EQ(three[2]->achievement_id.value_or(0), 9);
    EXPECT_EQ(three[2]->achievementType, JSAchievement::Achievement);
    EXPECT_EQ(three[2]->gems.value_or(-1), 0); // missing gems of an achievement count 0
}

// The stored task time falls on the clock's day, so a `comic_share` alert sets that task to "1"
// and leaves `follow_by` at "0". A single alert yields an `Alert` record, not a `Wrapper`.
TEST_F(RewardTest, AnAlertMarksItsTaskDoneToday) {
    Clock::setFixed(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
    Settings::saveMyTaskDirectly({{"comic_share", "0"}, {"follow_by", "0"}, {"time", "2026-12-13 08:00:00"}});
    auto record = KXAchievementManager::parseAchievementWith(
        json(R"({"alerts": [{"type": "comic_share", "coins": 2, "created": "2026-12-13 09:00:00"}]})"));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->achievementType, JSAchievement::Alert);
    const QVariantMap tasks = Settings::getMyTaskData().value_or(QVariantMap{});
    EXPECT_EQ(tasks.value("comic_share").toString(), "1");
    EXPECT_EQ(tasks.value("follow_by").toString(), "0");
}

// A one-day sign-in record and what it leaves in the store.
struct SignDayCase {
    const char* name;
    const char* data; // the achievement's "data"
    // The sign-day count saved before parsing.
    qint64 daysBefore;
    // The sign-day count expected after parsing.
    qint64 daysAfter;
};

// The cases trace how `data` becomes the day count: "7" gives 7, "0" gives 0, the number 5 gives
// 5, "4d" gives its leading 4, and 6.8 truncates to 6. "abc" has no number, so the earlier 3
// stays.
TEST_F(RewardTest, OneDaySignInRecordsAreStoredWithTheirDayCount) {
    const QList<SignDayCase> cases = {
        {"seven days", R"("7")", 3, 7},
        {"zero", R"("0")", 3, 0},
        {"not a number", R"("abc")", 3, 3},
        {"a json number", "5", 3, 5},
        {"a count with a suffix reads its leading integer", R"("4d")", 3, 4},
        {"a fractional number is truncated", "6.8", 3, 6},
    };
    for (const SignDayCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing between cases keeps a key left by the previous case from passing this case's
        // checks.
        clear();
        Settings::saveTaskSignDays(c.daysBefore);
        const QByteArray text =
            QByteArray(
                R"({"achievement": {"oneday_sign": {"id": 31, "type": "oneday_sign", "coins": 20, "message": "signed", "data": )") +
            c.data + R"(}}})";
        auto record = KXAchievementManager::parseAchievementWith(QJsonDocument::fromJson(text).object());
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->achievementType, JSAchievement::Achievement);
        EXPECT_EQ(Settings::getTaskSignDays(), c.daysAfter);

        const QVariantMap day = stored("KeyDaySign");
        // `QVariantMap` keeps its keys sorted. `created` and `gems` appear even though the input
        // has neither.
        EXPECT_EQ(day.keys(), QStringList({"achievement_id", "coins", "created", "data", "gems", "message",
                                           "state", "type"}));
        EXPECT_EQ(day.value("type").toString(), "oneday_sign");
        EXPECT_EQ(day.value("achievement_id").toLongLong(), 31);
        EXPECT_EQ(day.value("coins").toLongLong(), 20);
        EXPECT_EQ(day.value("created").toString(), ""); // an empty field is stored as ""
        EXPECT_EQ(day.value("state").toLongLong(), 0);
        // For a one-day sign, the day-sign key and its reward copy hold the same record, and the
        // seven-day copy stays empty.
        EXPECT_EQ(stored("KeyDaySignRewardData"), day);
        EXPECT_TRUE(stored("KeySevenDayRewardData").isEmpty());
    }
}

// A flat object under `achievement` is one record, and type `edit_avatar` stores no day sign.
// Under `achievements`, type `day_sign` is stored as the day sign and sets the count from its
// data, 2.
TEST_F(RewardTest, ASingleRecordAchievementIsOneRecordAndADaySignWhenItsTypeSaysSo) {
    auto plain = KXAchievementManager::parseAchievementWith(
        json(R"({"achievement": {"id": 4, "type": "edit_avatar", "coins": 10}})"));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->type.value_or(""), "edit_avatar");
    EXPECT_FALSE(Preferences::standard().value("KeyDaySign").isValid());

    auto sign = KXAchievementManager::parseAchievementWith(
        json(R"({"achievements": {"id": 5, "type": "day_sign", "data": "2"}})"));
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(stored("KeyDaySign").value("type").toString(), "day_sign");
    EXPECT_EQ(Settings::getTaskSignDays(), 2);
}

// With both one-day and seven-day records, the result is a `Wrapper`. The seven-day record takes
// `KeyDaySign`, the one-day record goes to `KeyDaySignRewardData`, and the count comes from the
// seven-day data, 7.
TEST_F(RewardTest, ASevenDayRecordWinsTheDaySignKey) {
    auto record = KXAchievementManager::parseAchievementWith(json(R"({"achievement": {
        "oneday_sign": {"id": 1, "type": "oneday_sign", "coins": 5, "data": "6"},
        "sevenday_sign": {"id": 2, "type": "sevenday_sign", "coins": 70, "data": "7"}}})"));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->achievementType, JSAchievement::Wrapper);
    EXPECT_EQ(stored("KeyDaySign").value("type").toString(), "sevenday_sign");
    EXPECT_EQ(stored("KeyDaySignRewardData").value("type").toString(), "oneday_sign");
    EXPECT_EQ(stored("KeySevenDayRewardData").value("coins").toLongLong(), 70);
    EXPECT_EQ(Settings::getTaskSignDays(), 7);
}

// `removeDaySignRecord` clears what `getDaySignFromLocal` reads. `getDaySignCoins` still returns
// the reward copy with id 8.
TEST_F(RewardTest, RemovingTheDaySignKeepsTheRewardCopy) {
    KXAchievementManager::parseAchievementWith(
        json(R"({"achievement": {"oneday_sign": {"id": 8, "type": "oneday_sign", "coins": 5}}})"));
    auto local = KXAchievementManager::getDaySignFromLocal();
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->achievement_id.value_or(0), 8);
    EXPECT_EQ(local->coins.value_or(0), 5);

    KXAchievementManager::removeDaySignRecord();
    EXPECT_EQ(KXAchievementManager::getDaySignFromLocal(), nullptr);
    EXPECT_EQ(KXAchievementManager::getDaySignCoins().value("achievement_id").toLongLong(), 8);
}

// An error status applies only the assets (coins become 80), with no record and no day sign. Data
// given as an array gives no record. An ok object is fully parsed into a `Wrapper` and sets the
// count to 3.
TEST_F(RewardTest, TheEnvelopeParsesOnlyTheAssetsOfAnErrorReply) {
    const QJsonObject data = json(R"({"alerts": [{"type": "comic_share", "coins": 2}],
                                      "achievement": {"oneday_sign": {"type": "oneday_sign", "data": "3"}},
                                      "assets": {"coins": 80, "gems": 4}})");
    auto failed = JSResponse::fromJson(QJsonObject{{"status", "error"}, {"data", data}});
    EXPECT_EQ(failed->parseAchievement(), nullptr);
    EXPECT_EQ(profile->coins.value_or(0), 80);
    EXPECT_FALSE(Preferences::standard().value("KeyDaySign").isValid());

    auto listData = JSResponse::fromJson(QJsonObject{{"status", "ok"}, {"data", QJsonArray{data}}});
    EXPECT_EQ(listData->parseAchievement(), nullptr);

    auto ok = JSResponse::fromJson(QJsonObject{{"status", "ok"}, {"data", data}});
    auto record = ok->parseAchievement();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->achievementType, JSAchievement::Wrapper);
    EXPECT_EQ(Settings::getTaskSignDays(), 3);
}

} // namespace
