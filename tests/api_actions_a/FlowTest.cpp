// Flows through the test server's state, as the app runs them: install, sign in, follow a user and
// see it on the user's page; edit the profile; claim a task; sign in for the day; read messages.
#include "ActionsServer.h"

#include "api/KXAPI.h"
#include "store/JSAchievement.h"
#include "store/JSAvatarDecorate.h"
#include "store/JSLoginUserInfo.h"
#include "store/JSMessage.h"
#include "store/JSMyAccountEg.h"
#include "store/JSUserInfo.h"
#include "store/JSUserProfile.h"
#include "store/KXAsset.h"
#include "store/KXTask.h"

#include <QJsonArray>

namespace {

// Each helper starts one action, waits for its callback and hands back what arrived. The base
// fixture starts a new TestServer for every test.
class Flows : public ActionsServerTest {
  protected:
    void install() {
        int calls = 0;
        KXAPI::install(
            [&](QJsonValue data, std::optional<KXError> e) {
                ++calls;
                ASSERT_FALSE(e.has_value());
                // What the start screen keeps of the reply.
                Settings::setInstallToken(data.toObject().value("install_token").toString());
                Settings::setUserId(data.toObject().value("user_id").toInteger());
            },
            {{"device_brand", "apple"},
             {"device_token", "7d1f6c1e-demo"},
             {"device_type", "1"},
             {"device_model", "Tessel Desktop"},
             {"language", "zh-cn"}});
        ASSERT_TRUE(waitFor(calls));
        ASSERT_FALSE(Settings::getInstallToken().isEmpty());
    }

    // Uses EXPECT rather than ASSERT, because ASSERT can only be used in functions returning void.
    // The helper returns null when no record or no profile arrived.
    std::shared_ptr<JSUserProfile> signIn(const QString& user, const QString& password) {
        int calls = 0;
        std::shared_ptr<JSLoginUserInfo> record;
        KXAPI::userLoginWithParameter(
            {{"user", user}, {"password", password}},
            [&](std::shared_ptr<JSLoginUserInfo> r, auto, std::optional<KXError> e) {
                ++calls;
                record = r;
                EXPECT_FALSE(e.has_value());
            });
        EXPECT_TRUE(waitFor(calls));
        return record ? record->profile : nullptr;
    }

    // Returns null if the callback never ran or delivered no user; the callers check for this.
    std::shared_ptr<JSUserInfo> userPage(qint64 userId) {
        int calls = 0;
        std::shared_ptr<JSUserInfo> user;
        KXAPI::getUserInfo(
            [&](std::shared_ptr<JSUserInfo> u, std::optional<KXError> e) {
                ++calls;
                user = u;
                EXPECT_FALSE(e.has_value());
            },
            {{"user_id", userId}});
        EXPECT_TRUE(waitFor(calls));
        return user;
    }

    // Returns only the error. Both data results are ignored.
    std::optional<KXError> follow(const QString& query, const QVariantMap& parameters) {
        int calls = 0;
        std::optional<KXError> error;
        KXAPI::followOrNot(query, parameters, [&](auto, auto, std::optional<KXError> e) {
            ++calls;
            error = e;
        });
        EXPECT_TRUE(waitFor(calls));
        return error;
    }

    // Collects user ids in reply order. A user without an id is collected as 0.
    QList<qint64> listOf(int flag, const QVariantMap& parameters, const QStringList& keys) {
        int calls = 0;
        QList<qint64> ids;
        KXAPI::getListOf(flag, parameters, keys,
                         [&](QList<std::shared_ptr<JSUserInfo>> users, std::optional<KXError> e) {
                             ++calls;
                             EXPECT_FALSE(e.has_value());
                             for (const auto& u : users)
                                 ids << u->user_id.value_or(0);
                         });
        EXPECT_TRUE(waitFor(calls));
        return ids;
    }

    // Counts matching rows in the server's own follows table rather than asking the client. This
    // lets a duplicate follow row show up as a count of two.
    int followRows(qint64 from, qint64 to) const {
        return server->state()
            .find("follows",
                  [from, to](const QJsonObject& r) {
                      return r.value("user_id").toInteger() == from &&
                             r.value("following_id").toInteger() == to;
                  })
            .size();
    }
};

TEST_F(Flows, InstallSignInFollowAndSeeItOnTheUsersPage) {
    install();
    auto me = signIn("13800000001", "deer-2026");
    ASSERT_NE(me, nullptr);
    // value_or(0) means a missing id fails instead of comparing an empty optional.
    EXPECT_EQ(me->user_id.value_or(0), 1001);
    EXPECT_EQ(me->nickname.value_or(QString()), QStringLiteral("Little Deer"));

    auto before = userPage(1004);
    ASSERT_NE(before, nullptr);
    // The -1 default keeps a missing field apart from a real 0.
    EXPECT_EQ(before->has_follow.value_or(-1), 0);
    EXPECT_EQ(before->fans_count.value_or(-1), 0);

    // A user_id in the parameters does not choose who follows: the session does.
    EXPECT_FALSE(follow(KXAPI::kFollowQuery, {{"following_id", "1004"}, {"user_id", "1002"}}).has_value());
    EXPECT_EQ(followRows(1001, 1004), 1);
    // No row exists for 1002 following 1004, although 1002 was sent as user_id.
    EXPECT_EQ(followRows(1002, 1004), 0);

    auto after = userPage(1004);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->has_follow.value_or(-1), 1);
    EXPECT_EQ(after->fans_count.value_or(-1), 1);
    // The fans of 1004 are exactly the signed-in user and nobody else.
    EXPECT_EQ(
        listOf(1, {{"page", "1"}, {"pagesize", "15"}, {"user_id", "1004"}}, {"page", "pagesize", "user_id"}),
        (QList<qint64>{1001}));
    // Flag 0 without a user_id lists the signed-in user's followings.
    EXPECT_TRUE(listOf(0, {{"page", "1"}, {"pagesize", "15"}}, {"page", "pagesize"}).contains(1004));

    // Following twice keeps one follow; unfollowing removes it.
    EXPECT_FALSE(follow(KXAPI::kFollowQuery, {{"following_id", "1004"}}).has_value());
    // The second follow leaves the row count at one instead of two.
    EXPECT_EQ(followRows(1001, 1004), 1);
    EXPECT_FALSE(follow(KXAPI::kUnfollowQuery, {{"following_id", "1004"}}).has_value());
    EXPECT_EQ(followRows(1001, 1004), 0);
    // With the row removed, the fan count drops back to zero.
    EXPECT_EQ(userPage(1004)->fans_count.value_or(-1), 0);
}

// Signed in as another user, every listed comic belongs to 1001 and carries no comic_token key.
TEST_F(Flows, AnotherUsersPageListsTheirComicsWithoutEditTokens) {
    install();
    ASSERT_NE(signIn("13800000004", "lemon-tea"), nullptr);
    auto page = userPage(1001);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->comics.has_value());
    const QJsonArray comics = page->comics->toArray();
    ASSERT_FALSE(comics.isEmpty());
    for (const QJsonValue& c : comics) {
        EXPECT_EQ(c.toObject().value("author_id").toInteger(), 1001);
        EXPECT_FALSE(c.toObject().contains("comic_token"));
    }
}

TEST_F(Flows, FollowWithoutASessionIsRefused) {
    // No install and no sign-in happen first, so the request goes without a session.
    const auto error = follow(KXAPI::kFollowQuery, {{"following_id", "1004"}, {"user_id", "1001"}});
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code, 888);
    // Nothing is written, even though the parameters name user 1001 as the follower.
    EXPECT_EQ(followRows(1001, 1004), 0);
}

TEST_F(Flows, ProfileEditShowsInTheProfile) {
    install();
    ASSERT_NE(signIn("13800000004", "lemon-tea"), nullptr);
    int calls = 0;
    KXAPI::editUser(
        [&](QJsonValue, auto, std::optional<KXError> e) {
            ++calls;
            EXPECT_FALSE(e.has_value());
        },
        {{"nickname", "Lemon"}, {"intro", "周日更新"}, {"user_id", 1002}});
    ASSERT_TRUE(waitFor(calls));

    calls = 0;
    std::shared_ptr<JSUserProfile> profile;
    KXAPI::getUserProfile([&](std::shared_ptr<JSUserProfile> p, std::optional<KXError> e) {
        ++calls;
        profile = p;
        EXPECT_FALSE(e.has_value());
    });
    ASSERT_TRUE(waitFor(calls));
    ASSERT_NE(profile, nullptr);
    // The signed-in account is user 1004. The user_id 1002 in the edit parameters did not redirect
    // the edit.
    EXPECT_EQ(profile->user_id.value_or(0), 1004);
    EXPECT_EQ(profile->nickname.value_or(QString()), QStringLiteral("Lemon"));
    EXPECT_EQ(profile->intro.value_or(QString()), QStringLiteral("周日更新"));
    // Read straight from server state: user 1002's nickname is untouched by the edit.
    EXPECT_EQ(server->state().row("users", 1002)->value("nickname").toString(), QStringLiteral("Momo画画"));
}

TEST_F(Flows, DoneTaskIsClaimedOnce) {
    install();
    ASSERT_NE(signIn("13800000001", "deer-2026"), nullptr);
    // The starting coins are read from server state, so the reward check compares against the real
    // value.
    const qint64 coinsBefore = server->state().row("users", 1001)->value("coins").toInteger();

    int calls = 0;
    QList<std::shared_ptr<KXTask>> tasks;
    KXAPI::getTaskDataWith(
        {}, [&](std::shared_ptr<KXAsset> assets, QList<std::shared_ptr<KXTask>> t, std::optional<KXError> e) {
            ++calls;
            tasks = t;
            EXPECT_FALSE(e.has_value());
            ASSERT_NE(assets, nullptr);
            // The assets reply must agree with the coins the server holds.
            EXPECT_EQ(assets->my_coin.value_or(-1), coinsBefore);
        });
    ASSERT_TRUE(waitFor(calls));
    std::shared_ptr<KXTask> followTask;
    // Picks the task with type_id 9. If more than one matched, the last one would win.
    for (const auto& t : tasks)
        if (t->type_id.value_or(0) == 9)
            followTask = t;
    ASSERT_NE(followTask, nullptr);
    EXPECT_EQ(followTask->status.value_or(-1), 1);

    // Captures nothing and still calls waitFor, which is allowed because waitFor is a static
    // member of the fixture.
    auto claim = [](int typeId) {
        int n = 0;
        std::optional<KXError> error;
        KXAPI::upTaskMoneyDataWithParams({{"type_id", typeId}, {"version", 1}},
                                         [&](std::optional<KXError> e) {
                                             ++n;
                                             error = e;
                                         });
        EXPECT_TRUE(waitFor(n));
        return error;
    };
    EXPECT_FALSE(claim(9).has_value());
    EXPECT_EQ(server->state().row("users", 1001)->value("coins").toInteger(),
              coinsBefore + followTask->reward_num.value_or(0));
    EXPECT_TRUE(claim(9).has_value()) << "a claimed task cannot be claimed again";
    EXPECT_TRUE(claim(2).has_value()) << "an open task cannot be claimed";
    // Neither refused claim changed the coins.
    EXPECT_EQ(server->state().row("users", 1001)->value("coins").toInteger(),
              coinsBefore + followTask->reward_num.value_or(0));
}

TEST_F(Flows, DaySignCountsOncePerDay) {
    install();
    ASSERT_NE(signIn("13800000001", "deer-2026"), nullptr);
    auto sign = [] {
        int n = 0;
        qint64 days = -1;
        KXAPI::getSevenDaySignInfo(
            [&](QJsonValue data, auto, std::optional<KXError> e) {
                ++n;
                EXPECT_FALSE(e.has_value());
                // toInteger(-1) returns -1 when day_num is missing, so a reply without the field
                // fails the check below.
                days = data.toObject().value("day_num").toInteger(-1);
            },
            {{"user_id", "1001"}}, {"user_id"});
        EXPECT_TRUE(waitFor(n));
        return days;
    };
    const qint64 first = sign();
    EXPECT_EQ(first, 4); // three days signed up to yesterday in the demo data
    // Signing a second time on the same day returns the same count, not one more.
    EXPECT_EQ(sign(), first);
}

TEST_F(Flows, ReadingACategoryClearsItsCounter) {
    install();
    ASSERT_NE(signIn("13800000001", "deer-2026"), nullptr);
    auto unread = [] {
        int n = 0;
        QMap<int, int> counts;
        // Keys the counts by category type. QMap::value returns 0 for an absent type.
        KXAPI::messageListCompletion([&](QJsonValue status, std::optional<KXError> e) {
            ++n;
            EXPECT_FALSE(e.has_value());
            for (const QJsonValue& v : status.toArray())
                counts.insert(v.toObject().value("type").toInt(), v.toObject().value("count").toInt());
        });
        EXPECT_TRUE(waitFor(n));
        return counts;
    };
    EXPECT_EQ(unread().value(1), 2);

    int calls = 0;
    QList<std::shared_ptr<JSMessage>> messages;
    KXAPI::messageListOfCategoryAndParam(
        {{"page", 1}, {"pagesize", 20}, {"type", 1}},
        [&](QList<std::shared_ptr<JSMessage>> list, std::optional<KXError> e) {
            ++calls;
            messages = list;
            EXPECT_FALSE(e.has_value());
        });
    ASSERT_TRUE(waitFor(calls));
    // Exactly the two unread messages of type 1 come back.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages.at(0)->message_id.value_or(0), 9004); // newest first
    EXPECT_EQ(messages.at(0)->nickname.value_or(QString()), QStringLiteral("Kiki"));
    EXPECT_EQ(messages.at(1)->message_id.value_or(0), 9001);

    const auto after = unread();
    // After the list is read, the counter of type 1 is 0. It would also read 0 if the reply
    // dropped that type entirely.
    EXPECT_EQ(after.value(1), 0);
    EXPECT_EQ(after.value(2), 1) << "other categories stay unread";
}

TEST_F(Flows, GemsExchangeForCoinsWhileThereAreGems) {
    install();
    ASSERT_NE(signIn("13800000001", "deer-2026"), nullptr);
    auto balance = [] {
        int n = 0;
        QPair<qint64, qint64> coinsAndGems{-1, -1};
        KXAPI::getUserAccount(
            [&](std::shared_ptr<JSMyAccountEg> b, QList<std::shared_ptr<JSMyAccountEg>> scale,
                std::optional<KXError> e) {
                ++n;
                EXPECT_FALSE(e.has_value());
                // Every balance reply carries three exchange entries.
                EXPECT_EQ(scale.size(), 3);
                if (b)
                    coinsAndGems = {b->coin_num.value_or(-1), b->gem_num.value_or(-1)};
            },
            {{"user_id", 1001}});
        EXPECT_TRUE(waitFor(n));
        return coinsAndGems;
    };
    auto exchange = [](int gems) {
        int n = 0;
        std::optional<KXError> error;
        KXAPI::getAccountExchangeInfo(
            [&](QJsonValue, QJsonValue, std::optional<KXError> e) {
                ++n;
                error = e;
            },
            {{"user_id", 1001}, {"gem_num", gems}});
        EXPECT_TRUE(waitFor(n));
        return error;
    };
    EXPECT_EQ(balance(), (QPair<qint64, qint64>{320, 12}));
    EXPECT_FALSE(exchange(10).has_value());
    // Ten gems became 1200 coins: 320 + 10 × 120 = 1520, and 12 − 10 = 2 gems remain.
    EXPECT_EQ(balance(), (QPair<qint64, qint64>{1520, 2}));
    const auto refused = exchange(5);
    ASSERT_TRUE(refused.has_value());
    // Asking for 5 gems with only 2 left is refused with code 340, the same code the decoration
    // purchase uses for too few gems.
    EXPECT_EQ(refused->code, 340);
    EXPECT_EQ(balance(), (QPair<qint64, qint64>{1520, 2}));
}

TEST_F(Flows, AnUnownedDecorationIsBoughtWhenTheBalanceAllowsAndOwnedOnesAreWornFree) {
    install();
    ASSERT_NE(signIn("13800000001", "deer-2026"), nullptr);
    int calls = 0;
    QMap<QString, QList<std::shared_ptr<JSAvatarDecorate>>> lists;
    KXAPI::getAvatarDecorateList(
        [&](auto l, auto, std::optional<KXError> e) {
            ++calls;
            lists = l;
            EXPECT_FALSE(e.has_value());
        },
        {{"user_id", 1001}, {"page_id", 1}});
    ASSERT_TRUE(waitFor(calls));
    QStringList owned;
    // Flattens every list into "p_id:have_flag" strings. QMap iterates in key order, so the list
    // order follows the sorted key names.
    for (const auto& list : lists)
        for (const auto& d : list)
            owned << QStringLiteral("%1:%2").arg(d->p_id.value_or(0)).arg(d->have_flag.value_or(-1));
    EXPECT_EQ(owned, (QStringList{"22:1", "23:0", "21:0",
                                  "24:0"})); // "data.nor_list" sorts before "data.recom_list"

    auto wear = [](int id) {
        int n = 0;
        std::optional<KXError> error;
        KXAPI::putOnDecorate(
            [&](QJsonValue, std::optional<KXError> e) {
                ++n;
                error = e;
            },
            {{"user_id", 1001}, {"p_id", id}});
        EXPECT_TRUE(waitFor(n));
        return error;
    };
    // 23 costs 5 diamonds: refused while the user has fewer, bought once they have them.
    server->state().update("users", 1001, {{"gems", 4}});
    // With 4 diamonds, one short of the price, the purchase is refused.
    const std::optional<KXError> short_ = wear(23);
    ASSERT_TRUE(short_.has_value()) << "not enough diamonds";
    EXPECT_EQ(short_->code, 340);
    // wear_p_id stays 0, the value OffDecorate restores at the end, meaning nothing is worn.
    EXPECT_EQ(server->state().row("users", 1001)->value("wear_p_id").toInteger(), 0);
    server->state().update("users", 1001, {{"gems", 5}});
    // With exactly 5 diamonds the purchase succeeds, and the check below shows it spends all of
    // them.
    EXPECT_FALSE(wear(23).has_value());
    EXPECT_EQ(server->state().row("users", 1001)->value("gems").toInteger(), 0);
    const qint64 coins = server->state().row("users", 1001)->value("coins").toInteger();
    EXPECT_FALSE(wear(22).has_value());
    EXPECT_EQ(server->state().row("users", 1001)->value("wear_p_id").toInteger(), 22);
    // Wearing the owned decoration 22 switches wear_p_id to it without touching the coins.
    EXPECT_EQ(server->state().row("users", 1001)->value("coins").toInteger(), coins);

    calls = 0;
    KXAPI::OffDecorate([&](QJsonValue, std::optional<KXError> e) {
        ++calls;
        EXPECT_FALSE(e.has_value());
    });
    ASSERT_TRUE(waitFor(calls));
    // Taking a decoration off returns wear_p_id to 0.
    EXPECT_EQ(server->state().row("users", 1001)->value("wear_p_id").toInteger(), 0);
}

} // namespace
