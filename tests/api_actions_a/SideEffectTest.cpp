// What the actions do besides completing: the stored sign-in day record, the reward taken before the
// status, the install token of a sign-in, and the notifications around the completion.
#include "ActionsServer.h"

#include "api/KXAPI.h"
#include "store/JSAchievement.h"
#include "store/JSLoginUserInfo.h"
#include "store/JSUserAccount.h"
#include "store/JSUserProfile.h"

#include <QJsonArray>

namespace {

// The names are used exactly as written; the observer matches them as given.
const QString kReload = QStringLiteral("ReloadDaily_notification");
const QString kProfileChanged = QStringLiteral("UserProfileChangedNotificaiton");

// Every key is always written; a null data value is sent as null.
QJsonObject envelope(const QString& status, const QJsonValue& message, const QJsonValue& data) {
    return {{"status", status}, {"message", message}, {"data", data}};
}
// A refusal with key error_900 and an optional data object; the sync cases expect it to give code
// 900.
QJsonObject refusal(const QJsonValue& data = QJsonValue()) {
    return envelope("error", QJsonObject{{"message", "稍后再试"}, {"key", "error_900"}}, data);
}

// Each test starts with a stored day record of day_num 9, so any overwrite by a reply becomes
// visible.
class SideEffects : public ActionsServerTest {
  protected:
    void SetUp() override {
        ActionsServerTest::SetUp();
        Settings::saveSignDayCount({{"day_num", 9}});
    }
};

// Checks that neither a refusal, whatever its data, nor an ok reply without day_num replaces the
// stored record.
TEST_F(SideEffects, SyncKeepsTheDayRecordUnlessAnOkReplyCarriesOne) {
    struct Case {
        const char* what;
        QJsonObject reply;
        bool fails;
    };
    // A refusal fails even when its data carries a record. An ok reply without the record succeeds
    // but leaves the record alone.
    const QList<Case> cases{
        {"a refusal with a record", refusal(QJsonObject{{"day_num", 3}}), true},
        {"a refusal without data", refusal(), true},
        {"a refusal with empty data", refusal(QJsonObject{}), true},
        {"an ok reply without data", envelope("ok", "同步成功", QJsonValue()), false},
        {"an ok reply without the record", envelope("ok", "同步成功", QJsonObject{{"other", 1}}), false},
    };
    for (const Case& c : cases) {
        // Labels any failure with the case it happened in, since every case shares one test.
        SCOPED_TRACE(c.what);
        // Each iteration replaces the override, and calls and error start afresh, so no case's
        // result carries over.
        server->setOverride("App", "sync", TestReply::json(c.reply));
        int calls = 0;
        std::optional<KXError> error;
        KXAPI::sync([&](QJsonValue, std::shared_ptr<JSAchievement> reward, std::optional<KXError> e) {
            ++calls;
            error = e;
            // None of these replies carries assets, and the reward is expected to be null in each.
            EXPECT_EQ(reward, nullptr);
        });
        ASSERT_TRUE(waitFor(calls));
        EXPECT_EQ(error.has_value(), c.fails);
        if (error)
            EXPECT_EQ(error->code, 900);
        // The record must still be exactly day_num 9, with no key added.
        EXPECT_EQ(Settings::getSignDayCount(), (QVariantMap{{"day_num", 9}}));
    }
}

TEST_F(SideEffects, SyncOrdersTheWeekRewardsByDay) {
    // The reply lists the days out of order; the record keeps day order.
    const QJsonObject awards{{"dayseven", 100}, {"dayone", 10},  {"daythree", 20}, {"daytwo", 15},
                             {"daysix", 30},    {"dayfour", 25}, {"dayfive", 28}};
    server->setOverride(
        "App", "sync",
        TestReply::json(envelope("ok", "同步成功",
                                 QJsonObject{{"day_num", 4}, {"tessel_day", 4}, {"awardlist", awards}})));
    int calls = 0;
    QJsonValue data;
    // On an ok reply, the completion is expected to get the data object itself.
    KXAPI::sync([&](QJsonValue d, std::shared_ptr<JSAchievement>, std::optional<KXError> e) {
        ++calls;
        data = d;
        EXPECT_FALSE(e.has_value());
    });
    ASSERT_TRUE(waitFor(calls));
    EXPECT_EQ(data.toObject().value("day_num").toInt(), 4);
    // The stored record takes day_num and tessel_day from the reply and keeps the rewards in
    // awardArray.
    const QVariantMap record = Settings::getSignDayCount();
    EXPECT_EQ(record.value("day_num").toInt(), 4);
    EXPECT_EQ(record.value("tessel_day").toInt(), 4);
    QList<int> days;
    for (const QVariant& v : record.value("awardArray").toList())
        days << v.toInt();
    // The record holds the rewards of days one to seven in that order: 10, 15, 20, 25, 28, 30,
    // 100.
    EXPECT_EQ(days, (QList<int>{10, 15, 20, 25, 28, 30, 100}));
}

// A refusal carrying assets still posts the profile-changed notification, before the completion
// and with a null reward.
TEST_F(SideEffects, RewardIsTakenBeforeTheStatus) {
    QStringList log;
    // Only the profile-changed notification is observed, so the log holds just that name and the
    // completion's entry.
    NotificationLog observer(log, {kProfileChanged});
    server->setOverride(
        "User", "user_edit",
        TestReply::json(refusal(QJsonObject{{"assets", QJsonObject{{"coins", 7}, {"gems", 1}}}})));
    int calls = 0;
    KXAPI::editUser(
        [&](QJsonValue, std::shared_ptr<JSAchievement> reward, std::optional<KXError> e) {
            ++calls;
            log << QStringLiteral("completion");
            EXPECT_TRUE(e.has_value());
            EXPECT_EQ(reward, nullptr);
        },
        {{"nickname", "x"}});
    ASSERT_TRUE(waitFor(calls));
    ASSERT_FALSE(log.isEmpty());
    // The notification must come first and the completion last; the message shows the whole log.
    EXPECT_EQ(log.first(), kProfileChanged) << log.join(',').toStdString();
    EXPECT_EQ(log.last(), QStringLiteral("completion"));
}

// From an ok reply with alerts, the reward is expected to be built from the alert, here with its
// message.
TEST_F(SideEffects, RewardOfAnOkReplyIsHandedOn) {
    const QJsonObject data{{"alerts", QJsonArray{QJsonObject{{"id", 3001},
                                                             {"type", "follow"},
                                                             {"message", "关注画手，获得5金币"},
                                                             {"coins", 5},
                                                             {"gems", 0},
                                                             {"state", 1}}}}};
    server->setOverride("User", "user_edit_avatar", TestReply::json(envelope("ok", "修改成功", data)));
    int calls = 0;
    std::shared_ptr<JSAchievement> reward;
    std::shared_ptr<JSResponse> response;
    KXAPI::updateUserAvatarWithParameter(
        {{"avatar", "app/users/avatars/avatar_1001_1.jpg"}, {"version", 1}},
        [&](std::shared_ptr<JSResponse> r, std::shared_ptr<JSAchievement> a, std::optional<KXError> e) {
            ++calls;
            response = r;
            reward = a;
            EXPECT_FALSE(e.has_value());
        });
    ASSERT_TRUE(waitFor(calls));
    // The completion also gets the envelope, and it must report ok.
    ASSERT_NE(response, nullptr);
    EXPECT_TRUE(response->isOk());
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->message.value_or(QString()), QStringLiteral("关注画手，获得5金币"));
}

// The code request's completion has no reward parameter, but the assets in its reply must still
// post the profile-changed notification.
TEST_F(SideEffects, CodeRequestTakesTheRewardWithoutHandingItOn) {
    QStringList log;
    NotificationLog observer(log, {kProfileChanged});
    server->setOverride(
        "User", "get_verified",
        TestReply::json(envelope("ok", "验证码已发送",
                                 QJsonObject{{"assets", QJsonObject{{"coins", 12}, {"gems", 0}}}})));
    int calls = 0;
    KXAPI::RegisterByPhoneGetCheckCode({{"phone_num", "13800000009"}},
                                       [&](std::shared_ptr<JSResponse> r, std::optional<KXError> e) {
                                           ++calls;
                                           EXPECT_NE(r, nullptr);
                                           EXPECT_FALSE(e.has_value());
                                       });
    ASSERT_TRUE(waitFor(calls));
    EXPECT_TRUE(log.contains(kProfileChanged));
}

// Notifications around the completion, by reply.
struct OrderCase {
    const char* name;
    bool follow;                      // else bind
    std::optional<QJsonObject> reply; // none: HTTP 500
    QStringList expected;
};

// Prints the row's name in gtest failure messages.
void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.name;
}

class NotificationOrder : public ActionsServerTest, public ::testing::WithParamInterface<OrderCase> {};

// Serves the chosen reply to follow or bind and checks the exact order of the completion and the
// reload notification.
TEST_P(NotificationOrder, PostsAroundTheCompletion) {
    const OrderCase& c = GetParam();
    const QString action = c.follow ? QStringLiteral("follow") : QStringLiteral("bind_account");
    // An unset reply makes the server answer HTTP 500 with the body "down" in place of an
    // envelope.
    server->setOverride("User", action, c.reply ? TestReply::json(*c.reply) : TestReply::raw(500, "down"));
    QStringList log;
    NotificationLog observer(log, {kReload});
    int calls = 0;
    if (c.follow) {
        KXAPI::followOrNot(KXAPI::kFollowQuery, {{"following_id", "1004"}},
                           [&](auto, auto, auto) { ++calls, log << QStringLiteral("completion"); });
    } else {
        KXAPI::bindAccountWithParameter({{"name", "qq"}, {"username", "q1"}},
                                        [&](auto, auto) { ++calls, log << QStringLiteral("completion"); });
    }
    ASSERT_TRUE(waitFor(calls));
    // The whole log must match, so an extra or misplaced reload fails the case.
    EXPECT_EQ(log, c.expected);
}

// follow posts the reload only after an accepted reply, and after its completion. bind posts it
// before the completion for both an ok and an error envelope, but not when the server is
// unreachable.
INSTANTIATE_TEST_SUITE_P(
    ActionsA, NotificationOrder,
    ::testing::Values(OrderCase{"follow accepted: completion, then reload",
                                true,
                                envelope("ok", "关注成功", QJsonObject{}),
                                {"completion", kReload}},
                      OrderCase{"follow refused: no reload", true, refusal(), {"completion"}},
                      OrderCase{"follow unreachable: no reload", true, std::nullopt, {"completion"}},
                      OrderCase{"bind accepted: reload first",
                                false,
                                envelope("ok", "绑定成功", QJsonValue()),
                                {kReload, "completion"}},
                      OrderCase{"bind refused: reload first all the same",
                                false,
                                envelope("error", QJsonObject{{"message", "已绑定"}, {"key", "error_371"}},
                                         QJsonValue()),
                                {kReload, "completion"}},
                      OrderCase{"bind unreachable: no reload", false, std::nullopt, {"completion"}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return "row" + std::to_string(info.index); });

// The install token and the login record of the three sign-in replies.
class SignInReply : public ActionsServerTest {
  protected:
    // Signs in against the given reply and hands the error out through the pointer. It uses EXPECT
    // rather than ASSERT, because gtest's ASSERT needs a void function.
    std::shared_ptr<JSLoginUserInfo> signIn(const QJsonObject& reply, std::optional<KXError>* error) {
        server->setOverride("User", "login", TestReply::json(reply));
        int calls = 0;
        std::shared_ptr<JSLoginUserInfo> record;
        KXAPI::userLoginWithParameter(
            {{"user", "13800000001"}, {"password", "deer-2026"}},
            [&](std::shared_ptr<JSLoginUserInfo> r, auto, std::optional<KXError> e) {
                ++calls;
                record = r;
                *error = e;
            });
        EXPECT_TRUE(waitFor(calls));
        return record;
    }
    // The profile has a null intro, so tests can check that null values come out cleaned.
    const QJsonObject profile{{"user_id", 1001}, {"nickname", "小鹿酱"}, {"intro", QJsonValue()}};
};

// An accepted sign-in replaces the stored install token and builds the record with its profile and
// its bound accounts.
TEST_F(SignInReply, OkReplyStoresTheTokenAndBuildsTheRecord) {
    Settings::setInstallToken("install-before");
    std::optional<KXError> error;
    auto record = signIn(envelope("ok", "登录成功",
                                  QJsonObject{{"profile", profile},
                                              {"install_token", "session-1001"},
                                              {"accounts", QJsonArray{QJsonObject{{"name", "wechat"},
                                                                                  {"token", "wx-access"},
                                                                                  {"username", "wx_1"}}}}}),
                         &error);
    ASSERT_FALSE(error.has_value());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(Settings::getInstallToken(), QStringLiteral("session-1001"));
    ASSERT_NE(record->profile, nullptr);
    EXPECT_EQ(record->profile->nickname.value_or(QString()), QStringLiteral("小鹿酱"));
    EXPECT_EQ(record->profile->intro.value_or(QStringLiteral("null")), QString())
        << "null values are cleaned";
    ASSERT_TRUE(record->accounts.has_value());
    ASSERT_EQ(record->accounts->size(), 1);
    EXPECT_EQ(record->accounts->first()->token.value_or(QString()), QStringLiteral("wx-access"));
    EXPECT_EQ(record->accounts->first()->username.value_or(QString()), QStringLiteral("wx_1"));
}

// An empty install_token must not overwrite the stored one. With no accounts key, the record's
// account list stays unset.
TEST_F(SignInReply, EmptyTokenLeavesTheStoredOne) {
    Settings::setInstallToken("install-before");
    std::optional<KXError> error;
    auto record =
        signIn(envelope("ok", "登录成功", QJsonObject{{"profile", profile}, {"install_token", ""}}), &error);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(Settings::getInstallToken(), QStringLiteral("install-before"));
    EXPECT_FALSE(record->accounts.has_value()) << "no accounts in the reply: the list stays unset";
}

// An empty accounts array is expected as a set but empty list, unlike a missing key.
TEST_F(SignInReply, EmptyAccountListIsAnEmptyList) {
    std::optional<KXError> error;
    auto record = signIn(
        envelope("ok", "登录成功", QJsonObject{{"profile", profile}, {"accounts", QJsonArray{}}}), &error);
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(record->accounts.has_value());
    EXPECT_TRUE(record->accounts->isEmpty());
}

// A refusal yields no record and code 888, and the token in its data ("stolen") must not replace
// the stored one.
TEST_F(SignInReply, RefusalKeepsTheSignedInState) {
    Settings::setInstallToken("install-before");
    std::optional<KXError> error;
    auto record = signIn(envelope("error", QJsonObject{{"message", "wrong"}, {"key", "error_303"}},
                                  QJsonObject{{"install_token", "stolen"}, {"profile", profile}}),
                         &error);
    EXPECT_EQ(record, nullptr);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code, 888);
    EXPECT_EQ(Settings::getInstallToken(), QStringLiteral("install-before"));
}

} // namespace
