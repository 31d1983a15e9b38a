// The server's tasks: every user's rows of the twelve kinds, today's kinds opening again on a new day
// of the server's clock, the coin figures, claims, the sign-in and its records, the feed tasks'
// states, and the actions that complete tasks. Handlers are called as the server calls them.
#include "HandlerCall.h"
#include "testserver/TestServer.h"
#include "testserver/handlers/TaskState.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// Fixture with a fresh TestServer per test. Helpers read statuses through the my_task handler or
// directly from TaskState rows.
class TaskHandlers : public ::testing::Test {
  protected:
    // Every call is sent as POST. The userId comes first because the tests switch between users.
    QJsonObject call(const char* controller, const char* action, qint64 userId,
                     const QList<QPair<QString, QString>>& params = {}) {
        return Harness::callHandler(server, controller, action, params, userId, "POST");
    }
    static bool ok(const QJsonObject& envelope) { return envelope.value("status").toString() == "ok"; }
    // kind -> status of the user's list.
    QMap<int, int> statuses(qint64 userId) {
        QMap<int, int> out;
        // Going through my_task also creates the user's task rows when they are missing. This is
        // why tests call statuses() before reading status() directly.
        for (const QJsonValue& t :
             call("Task", "my_task", userId).value("data").toObject().value("task_info").toArray())
            out.insert(t.toObject().value("type_id").toInt(), t.toObject().value("status").toInt());
        return out;
    }
    int status(qint64 userId, int kind) {
        // Reads the row straight from the state, so it shows what the handlers wrote, without a
        // handler in between.
        return TaskState::task(server.state(), userId, kind).value("status").toInt();
    }
    qint64 coins(qint64 userId) { return server.state().row("users", userId)->value("coins").toInteger(); }

    TestServer server;
};

TEST_F(TaskHandlers, EveryUserHasTheTwelveKindsInOrderWithTheCoinFigures) {
    const QJsonObject reply = call("Task", "my_task", 1003);
    ASSERT_TRUE(ok(reply));
    const QJsonObject data = reply.value("data").toObject();
    QList<int> kinds;
    for (const QJsonValue& t : data.value("task_info").toArray())
        kinds << t.toObject().value("type_id").toInt();
    // All twelve kinds, in type_id order.
    EXPECT_EQ(kinds, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    const QJsonArray tasks = data.value("task_info").toArray();
    EXPECT_EQ(tasks.at(4).toObject().value("name").toString(), QStringLiteral("每日签到"));
    EXPECT_EQ(tasks.at(10).toObject().value("name").toString(), QStringLiteral("向朋友推荐Tessel"));
    // user_id is sent as a string, not a number.
    EXPECT_EQ(tasks.at(0).toObject().value("user_id").toString(), "1003");
    const QJsonObject asset = data.value("asset_info").toObject();
    EXPECT_EQ(asset.value("my_coin").toInteger(), coins(1003));
    // total_coin is the sum of the rewards: 10+15+20+10+5+5+20 = 85. surplus_coin equals it while
    // nothing is claimed.
    EXPECT_EQ(asset.value("total_coin").toInteger(), 10 + 15 + 20 + 10 + 5 + 5 + 20);
    EXPECT_EQ(asset.value("surplus_coin").toInteger(), asset.value("total_coin").toInteger());

    // A user the seed does not know gets rows too; nobody signed in gets none.
    EXPECT_EQ(statuses(1004).size(), 12);
    EXPECT_FALSE(ok(call("Task", "my_task", 0)));
}

TEST_F(TaskHandlers, ClaimsPayOnceAndOnlyDoneTasks) {
    const qint64 before = coins(1001);
    // Creates 1001's rows. In the seed, Comment is already done (status 1).
    statuses(1001);
    ASSERT_EQ(status(1001, TaskState::Comment), 1);
    // Claiming kind 8 pays 10 coins and moves the status from 1 to 2. The reply's assets.coins
    // carries the new balance.
    const QJsonObject claimed = call("Task", "task_receive", 1001, {{"type_id", "8"}, {"version", "1"}});
    ASSERT_TRUE(ok(claimed));
    EXPECT_EQ(coins(1001), before + 10);
    EXPECT_EQ(claimed.value("data").toObject().value("assets").toObject().value("coins").toInteger(),
              before + 10);
    EXPECT_EQ(status(1001, TaskState::Comment), 2);
    const QJsonObject asset =
        call("Task", "my_task", 1001).value("data").toObject().value("asset_info").toObject();
    // Surplus drops by the claimed reward: 85 - 10 = 75.
    EXPECT_EQ(asset.value("surplus_coin").toInteger(), asset.value("total_coin").toInteger() - 10);

    EXPECT_FALSE(ok(call("Task", "task_receive", 1001, {{"type_id", "8"}, {"version", "1"}})))
        << "claimed twice";
    EXPECT_FALSE(ok(call("Task", "task_receive", 1001, {{"type_id", "6"}, {"version", "1"}}))) << "not done";
    EXPECT_FALSE(ok(call("Task", "task_receive", 1001, {{"type_id", "99"}, {"version", "1"}})))
        << "no such kind";
    EXPECT_FALSE(ok(call("Task", "task_receive", 1001, {{"type_id", "x"}, {"version", "1"}})));
    EXPECT_EQ(coins(1001), before + 10);
}

TEST_F(TaskHandlers, ANewServerDayOpensTodaysKindsAndKeepsTheNewcomerOnes) {
    statuses(1001);
    ASSERT_EQ(status(1001, TaskState::Introduction), 1);
    ASSERT_EQ(status(1001, TaskState::Follow), 1);
    // game_house completes the GameHouse task for the current day.
    call("Task", "game_house", 1001);
    ASSERT_EQ(status(1001, TaskState::GameHouse), 1);
    // The same day again changes nothing.
    statuses(1001);
    EXPECT_EQ(status(1001, TaskState::Follow), 1);

    // Moves the server date stored in the state one day on. The next my_task resets kinds 5 to 12
    // to 0 and leaves Introduction done and FirstComic claimed.
    TaskState::setServerDate(server.state(), TaskState::serverDate(server.state()).addDays(1));
    const QMap<int, int> tomorrow = statuses(1001);
    for (int kind = 5; kind <= 12; ++kind)
        EXPECT_EQ(tomorrow.value(kind), 0) << kind;
    EXPECT_EQ(tomorrow.value(TaskState::Introduction), 1);
    EXPECT_EQ(tomorrow.value(TaskState::FirstComic), 2);
}

TEST_F(TaskHandlers, TheSignInPaysOncePerServerDayAndLeavesARecord) {
    const qint64 before = coins(1001);
    const QJsonObject first = call("App", "get_sevenday_sign", 1001, {{"user_id", "1001"}});
    ASSERT_TRUE(ok(first));
    const qint64 day = first.value("data").toObject().value("day_num").toInteger();
    // The seed holds three signed days in a row, so today's sign-in is day 4.
    EXPECT_EQ(day, 4); // three days in a row in the seed
    // The sign-in pays 20 coins and marks the SignIn task claimed (2) at once.
    EXPECT_EQ(coins(1001), before + 20);
    EXPECT_EQ(status(1001, TaskState::SignIn), 2);
    EXPECT_EQ(
        first.value("data").toObject().value("alerts").toArray().at(0).toObject().value("type").toString(),
        "day_sign");
    // A second sign-in on the same server day repeats day_num, has no alerts and pays nothing.
    const QJsonObject again = call("App", "get_sevenday_sign", 1001, {{"user_id", "1001"}});
    EXPECT_EQ(again.value("data").toObject().value("day_num").toInteger(), 4);
    EXPECT_FALSE(again.value("data").toObject().contains("alerts"));
    EXPECT_EQ(coins(1001), before + 20);

    // The records of a period: the seed's three and today's, oldest first; a period before them is empty.
    const QString today = TaskState::serverDate(server.state()).toString(Qt::ISODate);
    // Lists the _sign achievement records of user 1001 between from and to, sorted by created in
    // the given order. One page of 60 holds them all.
    const auto records = [this](const QString& from, const QString& to, const QString& order) {
        return call("User", "achievement_list", 1001,
                    {{"from", from},
                     {"order", order},
                     {"page", "1"},
                     {"pagesize", "60"},
                     {"sort", "created"},
                     {"to", to},
                     {"type", "_sign"}})
            .value("data")
            .toArray();
    };
    // Four records, the seed's three and today's. Their data fields run "1" to "4" from oldest to
    // newest.
    const QJsonArray all = records("2026-12-01 00:00:00", today + " 23:59:59", "ASC");
    ASSERT_EQ(all.size(), 4);
    EXPECT_EQ(all.at(0).toObject().value("data").toString(), "1");
    EXPECT_EQ(all.at(3).toObject().value("data").toString(), "4");
    EXPECT_EQ(
        records("2026-12-01 00:00:00", today + " 23:59:59", "DESC").at(0).toObject().value("data").toString(),
        "4");
    EXPECT_TRUE(records("2026-11-01 00:00:00", "2026-11-30 23:59:59", "ASC").isEmpty());
    // User 1002 has no sign-in records.
    EXPECT_TRUE(
        call("User", "achievement_list", 1002, {{"type", "_sign"}}).value("data").toArray().isEmpty());
}

TEST_F(TaskHandlers, FeedTaskStatesComeFromTheSameRows) {
    const QJsonObject states = call("User", "my_task", 1001).value("data").toObject();
    // The feed states are "0" or "1" strings keyed by feed names; follow_by and comment_by start
    // done for 1001.
    EXPECT_EQ(states, (QJsonObject{{"day_sign", "0"},
                                   {"comic_publish", "0"},
                                   {"comic_share", "0"},
                                   {"follow_by", "1"},
                                   {"comment_by", "1"},
                                   {"like_comic_by", "0"},
                                   {"shareApp", "0"}}));
    // A claimed Like task (2) still reads "1", so done and claimed look alike in this feed.
    TaskState::setStatus(server.state(), 1001, TaskState::Like, 2);
    EXPECT_EQ(call("User", "my_task", 1001).value("data").toObject().value("like_comic_by").toString(), "1");
    EXPECT_FALSE(ok(call("User", "my_task", 0)));
}

TEST_F(TaskHandlers, ActionsThatWentThroughCompleteTheirTasks) {
    statuses(1003);
    // Each case is an action, its params, and the task kinds it should complete for user 1003.
    struct Case {
        const char* controller;
        const char* action;
        QList<QPair<QString, QString>> params;
        QList<int> kinds;
    };
    const QList<Case> cases = {
        {"User", "follow", {{"following_id", "1002"}, {"version", "1"}}, {TaskState::Follow}},
        {"Comic", "like", {{"comic_id", "5002"}}, {TaskState::Like}},
        {"User", "user_edit", {{"nickname", "Deer"}, {"version", "1"}}, {TaskState::Nickname}},
        {"User", "user_edit", {{"intro", "Hello"}, {"version", "1"}}, {TaskState::Introduction}},
        {"User",
         "user_edit_avatar",
         {{"avatar", "app/users/avatars/a.jpg"}, {"version", "1"}},
         {TaskState::Avatar}},
        {"App", "shareApp", {{"version", "1"}}, {TaskState::Recommend}},
    };
    for (const Case& c : cases) {
        for (const int kind : c.kinds)
            ASSERT_EQ(status(1003, kind), 0) << c.action;
        const QJsonObject reply = call(c.controller, c.action, 1003, c.params);
        // Prints the whole reply on failure to show the error.
        EXPECT_TRUE(ok(reply)) << c.action << QJsonDocument(reply).toJson().constData();
        for (const int kind : c.kinds)
            EXPECT_EQ(status(1003, kind), 1) << c.action;
    }
    // An action that failed completes nothing: following oneself, an empty nickname.
    call("User", "follow", 1002, {{"following_id", "1002"}, {"version", "1"}});
    EXPECT_EQ(status(1002, TaskState::Follow), 0);
    call("User", "user_edit", 1002, {{"nickname", " "}, {"version", "1"}});
    // A blank nickname fails, and 1002's Nickname task keeps the claimed status 2 from the seed.
    EXPECT_EQ(status(1002, TaskState::Nickname), 2) << "the seed's claimed task stays claimed";
    call("User", "user_edit", 1003, {{"sex", "1"}, {"version", "1"}});
    // An edit of sex alone leaves the Publish task open.
    EXPECT_EQ(status(1003, TaskState::Publish), 0);
}

} // namespace
