// Reward records: constructors, the big-reward rule and the reward dictionary.
#include "ModelFixtures.h"
#include "net/JSONMapper.h"
#include "store/JSAchievement.h"
#include "store/KXTaskAlerts.h"

using ModelFixtures::load;
using ModelFixtures::parse;

namespace {

// Pins each property list in exact order. Day-sign keys carry "achievement_id" where achievement
// keys carry "user_id". The list mapping must name only properties the type knows.
TEST(RewardModels, KeyLists) {
    EXPECT_EQ(JSAchievement::getDaySignProperties(), (QStringList{"type", "achievement_id", "coins", "gems",
                                                                  "message", "created", "data", "state"}));
    EXPECT_EQ(JSAchievement::getAchievementProperties(),
              (QStringList{"type", "user_id", "num", "unit", "data", "message", "state", "created"}));
    EXPECT_TRUE(JSAchievement::achievementListMapping().unknownProperties().isEmpty());
    EXPECT_EQ(KXTaskAlerts::getProperties(),
              (QStringList{"type", "id", "coins", "gems", "message", "created"}));
}

// An alert dictionary puts "id" into alerts_id, leaves achievement_id empty and sets times to 1.
// The unknown key "bogus" is dropped, so getRewards reports only coins and times, here {"coins":
// 5, "times": 1}.
TEST(RewardModels, AlertRecord) {
    auto a = JSAchievement::initWithAlertDictionary(
        parse(R"({"id": 7, "type": "comic_share", "coins": 5, "message": "Shared", "bogus": 1})"));
    EXPECT_EQ(a->alerts_id, 7);
    EXPECT_FALSE(a->achievement_id.has_value());
    EXPECT_EQ(a->coins, 5);
    EXPECT_EQ(a->times, 1);
    EXPECT_TRUE(a->isAlert());
    EXPECT_FALSE(a->isAchievement());
    EXPECT_FALSE(a->gems.has_value());
    EXPECT_FALSE(a->state.has_value());
    EXPECT_TRUE(a->valueForKey("bogus").isUndefined());
    EXPECT_EQ(a->getRewards(), parse(R"({"coins": 5, "times": 1})"));
}

// An achievement dictionary puts "id" into achievement_id. State and gems start at 0, coins stays
// empty and times is 0. getRewards then gives {"coins": 0}, so empty coins reads as zero and zero
// gems do not appear.
TEST(RewardModels, AchievementRecordDefaultsStateAndGemsButNotCoins) {
    auto a =
        JSAchievement::initWithAchievementDictionary(parse(R"({"id": 9, "type": "day_sign", "data": 4})"));
    EXPECT_EQ(a->achievement_id, 9);
    EXPECT_TRUE(a->isAchievement());
    EXPECT_EQ(a->state, 0);
    EXPECT_EQ(a->gems, 0);
    EXPECT_FALSE(a->coins.has_value());
    EXPECT_EQ(a->data, QStringLiteral("4")); // signed days as text
    EXPECT_EQ(a->times, 0);
    EXPECT_EQ(a->getRewards(), parse(R"({"coins": 0})"));
}

// Each row gives the input, the expected rewards and the expected coins and gems. "num" lands in
// the property named by "unit": unit "gems" with num 3 gives gems 3 and rewards {"gems": 3}. The
// unknown unit "stars" shows up only in rewards, as {"stars": 3}. A missing unit or a null num
// falls back to {"coins": 0}.
TEST(RewardModels, NumFillsThePropertyNamedByUnit) {
    const struct {
        const char* dictionary;
        const char* rewards;
        std::optional<qint64> coins;
        std::optional<qint64> gems;
    } cases[] = {
        {R"({"num": 3, "unit": "gems"})", R"({"gems": 3})", std::nullopt, 3},
        {R"({"num": 5, "unit": "coins"})", R"({"coins": 5})", 5, 0},
        {R"({"num": 3, "unit": "stars"})", R"({"stars": 3})", std::nullopt, 0},
        {R"({"num": 3})", R"({"coins": 0})", std::nullopt, 0},
        {R"({"num": null, "unit": "coins"})", R"({"coins": 0})", std::nullopt, 0},
    };
    // Each failure message carries the row's dictionary so the failing case is visible.
    for (const auto& c : cases) {
        auto a = JSAchievement::initWithAchievementDictionary(parse(c.dictionary));
        EXPECT_EQ(a->coins, c.coins) << c.dictionary;
        EXPECT_EQ(a->gems, c.gems) << c.dictionary;
        EXPECT_EQ(a->getRewards(), parse(c.rewards)) << c.dictionary;
    }
}

// JSON null leaves a field as it was. Alert fields stay empty, and an achievement keeps its
// default 0 for state and gems rather than being cleared.
TEST(RewardModels, NullNeverOverwrites) {
    auto a = JSAchievement::initWithAlertDictionary(parse(R"({"id": null, "coins": null, "type": null})"));
    EXPECT_FALSE(a->alerts_id.has_value());
    EXPECT_FALSE(a->coins.has_value());
    EXPECT_FALSE(a->type.has_value());
    auto b =
        JSAchievement::initWithAchievementDictionary(parse(R"({"id": null, "state": null, "gems": null})"));
    EXPECT_FALSE(b->achievement_id.has_value());
    EXPECT_EQ(b->state, 0);
    EXPECT_EQ(b->gems, 0);
}

// Huge means coins above 10 (11, or the string "12"), gems above zero, or one of the types
// "edit_intro", "edit_avatar" and "edit_nickname" matched exactly ("edit_nicknames" is not huge).
// Coins of 10 with zero gems, or an empty dictionary, are not huge.
TEST(RewardModels, HugeRewardRule) {
    const struct {
        const char* dictionary;
        bool huge;
    } cases[] = {
        {R"({"coins": 10, "gems": 0, "type": "comic_publish"})", false},
        {R"({"coins": 11})", true},
        {R"({"coins": 0, "gems": 1})", true},
        {R"({"coins": 0, "type": "edit_intro"})", true},
        {R"({"type": "edit_avatar"})", true},
        {R"({"type": "edit_nickname"})", true},
        {R"({"type": "edit_nicknames"})", false},
        {R"({"coins": "12"})", true},
        {R"({})", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JSAchievement::initWithAlertDictionary(parse(c.dictionary))->isHugeReward(), c.huge)
            << c.dictionary;
    }
}

// initWithAchievementArray keeps the records in the given order under type Wrapper, which is
// neither alert nor achievement. The wrapper's own counters stay empty, so it is not huge and its
// rewards are just {"coins": 0}, even though its first record alone would be huge with 20 coins.
TEST(RewardModels, WrapperKeepsTheRecordsInOrder) {
    auto first = JSAchievement::initWithAlertDictionary(parse(R"({"coins": 20})"));
    auto second = JSAchievement::initWithAchievementDictionary(parse(R"({"gems": 2})"));
    auto w = JSAchievement::initWithAchievementArray({first, second});
    EXPECT_EQ(w->achievementType, JSAchievement::Wrapper);
    EXPECT_FALSE(w->isAlert());
    EXPECT_FALSE(w->isAchievement());
    ASSERT_TRUE(w->achievements);
    ASSERT_EQ(w->achievements->size(), 2);
    EXPECT_EQ(w->achievements->at(0), first);
    EXPECT_EQ(w->achievements->at(1), second);
    EXPECT_EQ(w->times, 0);
    EXPECT_FALSE(w->coins.has_value());
    EXPECT_FALSE(w->isHugeReward());
    EXPECT_EQ(w->getRewards(), parse(R"({"coins": 0})"));
}

// Writing an achievement out through the day-sign key list stores its id under "achievement_id".
// The constructor reads the id back from that key. Coins and the text data survive the trip, and
// state returns at its default 0.
TEST(RewardModels, DaySignRecordRoundTripsThroughItsKeys) {
    auto a = JSAchievement::initWithAchievementDictionary(parse(
        R"({"id": 3, "type": "day_sign", "coins": 5, "data": "2", "message": "Day 2", "created": "2016-05-02 09:00:00"})"));
    const QJsonObject stored = a->dictionaryWithValuesForKeys(JSAchievement::getDaySignProperties());
    EXPECT_EQ(stored.value("achievement_id"), 3);
    auto back = JSAchievement::initWithAchievementDictionary(stored);
    EXPECT_EQ(back->achievement_id, 3);
    EXPECT_EQ(back->coins, 5);
    EXPECT_EQ(back->data, QStringLiteral("2"));
    EXPECT_EQ(back->state, 0);
}

// Maps the fixture's "data" array through the list mapping, which renames "id" to achievement_id.
// num and unit are copied as given.
TEST(RewardModels, AchievementListMappedWithIdRename) {
    auto list = JSONMapper::map<JSAchievement>(load("reward_achievements.json"), "data",
                                               JSAchievement::achievementListMapping())
                    .list;
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0]->achievement_id, 401);
    EXPECT_EQ(list[0]->num, 5);
    EXPECT_EQ(list[0]->unit, QStringLiteral("coins"));
    EXPECT_EQ(list[0]->data, QStringLiteral("3"));
    EXPECT_FALSE(list[0]->coins.has_value()); // the mapping does not apply the unit rule
    EXPECT_EQ(list[1]->achievement_id, 402);
    EXPECT_FALSE(list[1]->message.has_value());
    // state gets no default here, unlike after initWithAchievementDictionary.
    EXPECT_FALSE(list[1]->state.has_value());
}

// The string id "4" becomes the number 4 and the unknown "x" is skipped, so toJson holds only the
// three known keys that were set.
TEST(RewardModels, TaskAlertIgnoresUnknownKeys) {
    KXTaskAlerts t;
    t.setValuesForKeysWithDictionary(parse(R"({"type": "comic_share", "id": "4", "coins": 3, "x": 1})"));
    EXPECT_EQ(t.id, 4);
    EXPECT_EQ(t.coins, 3);
    EXPECT_EQ(t.toJson().size(), 3);
}

} // namespace
