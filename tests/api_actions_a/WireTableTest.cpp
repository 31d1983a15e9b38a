// What each kind of action puts on the wire, row by row: verb, action, body order, signed text and the
// URL query. The expected texts are written out by hand from the actions' definitions.
#include "ActionsServer.h"

#include "api/KXAPI.h"
#include "foundation/JSTheme.h"
#include "store/JSAchievement.h"
#include "store/JSComic.h"
#include "store/JSComicComment.h"
#include "store/JSHotAuthorModel.h"
#include "store/JSLabel.h"
#include "store/JSLoginUserInfo.h"
#include "store/JSMessage.h"
#include "store/JSNewsInfo.h"
#include "store/JSUserInfo.h"

#include <functional>

namespace {

using Items = QList<QPair<QString, QString>>;
using Finished = std::function<void()>;

// One row of the parameterised wire test: a label, a call that starts exactly one action, and the
// controller, action, verb, signed text and wire items the test server must record for that call.
struct WireCase {
    const char* name;
    // Receives the counter-bumping callback from the test body; each row calls it from inside the
    // action's own completion, so the counter shows how many times that completion ran.
    std::function<void(Finished)> call;
    // Used with action to pick this row's recorded requests through requestsFor. For GET rows,
    // both are also compared with the c and a query items.
    QString controller;
    QString action;
    // Compared with the recorded verb. It also decides whether wire is checked against the form
    // body ("POST") or against the URL query (anything else).
    QByteArray method;
    QString signedData; // the exact text the signature covers
    Items wire;         // POST: the body fields in order; GET: the URL query items after m, c, a
};

// Builds a comment model for the comment rows. targetId fills comic_id, which the news row expects
// to go out as news_id. commentId defaults to std::nullopt, so a comment built without it has no
// comment_id; only the replied-to comment in the cloud row sets one.
std::shared_ptr<JSComicComment> comment(std::optional<qint64> targetId, std::optional<QString> text,
                                        std::optional<qint64> commentId = std::nullopt) {
    auto c = std::make_shared<JSComicComment>();
    c->comic_id = targetId;
    c->message = text;
    c->comment_id = commentId;
    c->reply_to = 555; // never read: the replied-to comment decides
    return c;
}

// A function-local static, so the table is built once and the reference handed to ValuesIn stays
// valid for the whole run. Rows are named by their position, so inserting a row renames every
// later rowN test.
const QList<WireCase>& wireCases() {
    static const QList<WireCase> table = {
        {"sync appends version 1 and ignores its parameter",
         [](Finished f) {
             // The completion ignores its value, achievement and error and only reports that it
             // ran. The caller passes version 7 and a user_id, yet the expected query carries only
             // version=1.
             KXAPI::sync([f](QJsonValue, std::shared_ptr<JSAchievement>, std::optional<KXError>) { f(); },
                         {{"version", "7"}, {"user_id", "1"}});
         },
         "App",
         "sync",
         "GET",
         R"({"query":"m=Api&c=App&a=sync&version=1"})",
         {{"version", "1"}}},
        {"ranking signs every parameter in ascending key order",
         [](Finished f) {
             // The parameters are given unsorted. Both the signed text and the query are expected
             // in ascending key order: category, page, pagesize, sort.
             KXAPI::getComicRankingListWith(
                 {{"sort", "rating"}, {"pagesize", "20"}, {"page", "1"}, {"category", "all"}},
                 [f](auto, auto, auto, auto) { f(); });
         },
         "Comic",
         "comic_list_ranked",
         "GET",
         R"({"query":"m=Api&c=Comic&a=comic_list_ranked&category=all&page=1&pagesize=20&sort=rating"})",
         {{"category", "all"}, {"page", "1"}, {"pagesize", "20"}, {"sort", "rating"}}},
        {"followed-author ranking signs page, pagesize, show_i, sort",
         [](Finished f) {
             KXAPI::getFollowingRankWith(
                 {{"sort", "likes"}, {"show_i", "1"}, {"pagesize", "20"}, {"page", "2"}},
                 [f](auto, auto, auto) { f(); });
         },
         "User",
         "follow_list_ranked",
         "GET",
         R"({"query":"m=Api&c=User&a=follow_list_ranked&page=2&pagesize=20&show_i=1&sort=likes"})",
         {{"page", "2"}, {"pagesize", "20"}, {"show_i", "1"}, {"sort", "likes"}}},
        {"follow-them-all carries ids twice, the empty one first",
         [](Finished f) {
             // The caller gives ids once. The row expects it twice, as an empty ids= before the
             // caller's value, in both the signed text and the query.
             KXAPI::postUserRecommendDataWithParams({{"ids", "1002,1003"}}, [f](auto) { f(); });
         },
         "User",
         "user_follows_muti",
         "GET",
         R"({"query":"m=Api&c=User&a=user_follows_muti&ids=&ids=1002,1003"})",
         {{"ids", ""}, {"ids", "1002,1003"}}},
        {"topic follow-them-all carries ids twice too",
         [](Finished f) {
             // The same doubled ids as the user row, under the Comic controller.
             KXAPI::postTopicRecommendDataWithParams({{"ids", "401,402"}}, [f](auto) { f(); });
         },
         "Comic",
         "topic_follows_muti",
         "GET",
         R"({"query":"m=Api&c=Comic&a=topic_follows_muti&ids=&ids=401,402"})",
         {{"ids", ""}, {"ids", "401,402"}}},
        {"caller's key list is signed in the caller's order",
         [](Finished f) {
             // The key list fixes the signing order: user_id, page, pagesize. The query items are
             // still expected sorted by key: page, pagesize, user_id.
             KXAPI::getUserComicsData([f](auto, auto) { f(); },
                                      {{"user_id", 1002}, {"page", 1}, {"pagesize", 20}},
                                      {"user_id", "page", "pagesize"});
         },
         "Comic",
         "user_comics",
         "GET",
         R"({"query":"m=Api&c=Comic&a=user_comics&user_id=1002&page=1&pagesize=20"})",
         {{"page", "1"}, {"pagesize", "20"}, {"user_id", "1002"}}},
        {"update check signs nothing while the URL carries its parameters",
         [](Finished f) {
             // The signed text stops after a=get_update, yet version=2.6.0 is still expected as a
             // query item after m, c and a.
             KXAPI::getUpdateWithParameters({{"version", "2.6.0"}}, [f](auto, auto) { f(); });
         },
         "App",
         "get_update",
         "GET",
         R"({"query":"m=Api&c=App&a=get_update"})",
         {{"version", "2.6.0"}}},
        {"series messages without a page still name page and pagesize",
         [](Finished f) { KXAPI::groupMessageWithGroupID(302, 0, 20, [f](auto, auto) { f(); }); },
         "Comic",
         "group_track",
         "GET",
         R"({"query":"m=Api&c=Comic&a=group_track&id=302&page=&pagesize="})",
         {{"id", "302"}, {"page", ""}, {"pagesize", ""}}},
        {"series messages with a page",
         [](Finished f) { KXAPI::groupMessageWithGroupID(302, 2, 20, [f](auto, auto) { f(); }); },
         "Comic",
         "group_track",
         "GET",
         R"({"query":"m=Api&c=Comic&a=group_track&id=302&page=2&pagesize=20"})",
         {{"id", "302"}, {"page", "2"}, {"pagesize", "20"}}},
        {"task list sends version 1 only",
         [](Finished f) {
             // The caller's type parameter is not expected anywhere; only version=1 is signed and
             // sent.
             KXAPI::getTaskDataWith({{"type", "x"}}, [f](auto, auto, auto) { f(); });
         },
         "Task",
         "my_task",
         "GET",
         R"({"query":"m=Api&c=Task&a=my_task&version=1"})",
         {{"version", "1"}}},
        {"hot authors sign device even when it is empty",
         [](Finished f) {
             // The empty device value still counts as a key. It is signed as device= and sent as
             // an empty query item, sorted first among the four keys.
             KXAPI::getHotAuthorNextListWithParameter(
                 {{"user_id", 1001}, {"pagesize", 10}, {"page", 2}, {"device", ""}},
                 [f](auto, auto) { f(); });
         },
         "User",
         "hot_list",
         "GET",
         R"({"query":"m=Api&c=User&a=hot_list&device=&page=2&pagesize=10&user_id=1001"})",
         {{"device", ""}, {"page", "2"}, {"pagesize", "10"}, {"user_id", "1001"}}},
        {"e-mail change of the account manager",
         [](Finished f) { KXAPI::changeEmail("deer@example.com", [f](auto, auto) { f(); }); },
         "User",
         "change_email",
         "GET",
         R"({"query":"m=Api&c=User&a=change_email&email=deer@example.com"})",
         {{"email", "deer@example.com"}}},
        {"phone code check of the account manager",
         [](Finished f) { KXAPI::verifyMobileCode("482913", [f](auto, auto) { f(); }); },
         "User",
         "verify_mobile",
         "GET",
         R"({"query":"m=Api&c=User&a=verify_mobile&verify_code=482913"})",
         {{"verify_code", "482913"}}},

        {"profile edit sends only listed fields and version 1 in place",
         [](Finished f) {
             // The row expects avatar dropped, version 7 replaced by "1" and the number 1 for sex
             // turned into the text "1". The signed JSON escapes the slash and the non-ASCII
             // character, while the form field keeps "Deer/鹿" as given.
             KXAPI::editUser([f](auto, auto, auto) { f(); }, {{"avatar", "app/users/avatars/a.jpg"},
                                                              {"nickname", "Deer/鹿"},
                                                              {"version", 7},
                                                              {"sex", 1}});
         },
         "User",
         "user_edit",
         "POST",
         R"({"query":"m=Api&c=User&a=user_edit","post":{"nickname":"Deer\/\u9e7f","sex":"1","version":"1"}})",
         {{"nickname", "Deer/鹿"}, {"sex", "1"}, {"version", "1"}}},
        {"unbinding sends name before username",
         [](Finished f) { KXAPI::unbind3rdParty("wechat", "wx_o6_demo1001", [f](auto, auto) { f(); }); },
         "User",
         "unbind_account",
         "POST",
         R"({"query":"m=Api&c=User&a=unbind_account","post":{"name":"wechat","username":"wx_o6_demo1001"}})",
         {{"name", "wechat"}, {"username", "wx_o6_demo1001"}}},
        {"unfollow takes its action from the query and replaces version",
         [](Finished f) {
             // kUnfollowQuery supplies the follow_remove action. The body keeps following_id,
             // drops user_id and carries version "1" in place of the caller's "9".
             KXAPI::followOrNot(KXAPI::kUnfollowQuery,
                                {{"version", "9"}, {"following_id", "1003"}, {"user_id", "1002"}},
                                [f](auto, auto, auto) { f(); });
         },
         "User",
         "follow_remove",
         "POST",
         R"({"query":"m=Api&c=User&a=follow_remove","post":{"following_id":"1003","version":"1"}})",
         {{"following_id", "1003"}, {"version", "1"}}},
        {"binding adds version and drops unlisted keys",
         [](Finished f) {
             // The body order expected here, name, username, session_token, user_token, version,
             // is neither the caller's order nor alphabetical. nickname is sent nowhere.
             KXAPI::bindAccountWithParameter({{"user_token", "::"},
                                              {"session_token", "wx-access-demo"},
                                              {"username", "wx_9"},
                                              {"name", "wechat"},
                                              {"nickname", "dropped"}},
                                             [f](auto, auto) { f(); });
         },
         "User",
         "bind_account",
         "POST",
         R"({"query":"m=Api&c=User&a=bind_account","post":{"name":"wechat","username":"wx_9","session_token":"wx-access-demo","user_token":"::","version":"1"}})",
         {{"name", "wechat"},
          {"username", "wx_9"},
          {"session_token", "wx-access-demo"},
          {"user_token", "::"},
          {"version", "1"}}},
        {"featured page always sends versions 1",
         [](Finished f) {
             // versions is forced to "1" whatever the caller gives, and page is not sent.
             KXAPI::getComicIndexWith({{"versions", "9"}, {"page", "2"}}, [f](auto, auto) { f(); });
         },
         "Comic",
         "comic_index_new",
         "POST",
         R"({"query":"m=Api&c=Comic&a=comic_index_new","post":{"versions":"1"}})",
         {{"versions", "1"}}},
        {"news comment sends the comment's target as news_id and reply_to 0",
         [](Finished f) {
             // With nullptr for the replied-to comment, reply_to is expected as "0". The comment's
             // comic_id of 801 goes out as news_id.
             KXAPI::addNewsComment(comment(801, "好"), nullptr, [f](auto, auto, auto) { f(); });
         },
         "App",
         "comment_add_news",
         "POST",
         R"({"query":"m=Api&c=App&a=comment_add_news","post":{"news_id":"801","message":"\u597d","reply_to":"0"}})",
         {{"news_id", "801"}, {"message", "好"}, {"reply_to", "0"}}},
        {"cloud comment names the comment replied to",
         [](Finished f) {
             // reply_to comes from the replied-to comment's comment_id, 67001, and not from the
             // 555 that comment() stores in reply_to.
             KXAPI::addCloundComment(comment(6101, "同感"), comment(6101, "x", 67001),
                                     [f](auto, auto, auto) { f(); });
         },
         "Comic",
         "comment_add_cloud",
         "POST",
         R"({"query":"m=Api&c=Comic&a=comment_add_cloud","post":{"comic_id":"6101","message":"\u540c\u611f","reply_to":"67001"}})",
         {{"comic_id", "6101"}, {"message", "同感"}, {"reply_to", "67001"}}},
        {"task record sends an empty user_id",
         [](Finished f) { KXAPI::getMyTaskInfoWithCompletion([f](auto, auto) { f(); }); },
         "User",
         "my_task",
         "POST",
         R"({"query":"m=Api&c=User&a=my_task","post":{"user_id":""}})",
         {{"user_id", ""}}},
        {"sign-in sends user then password, nothing else",
         [](Finished f) {
             // version is dropped and the order flips to user before password, so the body follows
             // the action's own field list.
             KXAPI::userLoginWithParameter(
                 {{"password", "deer-2026"}, {"user", "13800000001"}, {"version", "1"}},
                 [f](auto, auto, auto) { f(); });
         },
         "User",
         "login",
         "POST",
         R"({"query":"m=Api&c=User&a=login","post":{"user":"13800000001","password":"deer-2026"}})",
         {{"user", "13800000001"}, {"password", "deer-2026"}}},
        {"theme request in its key order",
         [](Finished f) {
             // The caller lists user_id first; the body is expected with theme_id first.
             KXAPI::getThemeWithParameter({{"user_id", 1001}, {"theme_id", 2}}, [f](auto, auto) { f(); });
         },
         "User",
         "get_theme",
         "POST",
         R"({"query":"m=Api&c=User&a=get_theme","post":{"theme_id":"2","user_id":"1001"}})",
         {{"theme_id", "2"}, {"user_id", "1001"}}},
        {"e-mail removal posts nothing",
         [](Finished f) { KXAPI::unlinkEmail([f](auto, auto) { f(); }); },
         "User",
         "unlink_email",
         "POST",
         R"({"query":"m=Api&c=User&a=unlink_email","post":{}})",
         {}},
    };
    return table;
}

// Google Test finds this overload through argument-dependent lookup in this namespace and prints a
// row's name, instead of a byte dump, when a parameterised case fails.
void PrintTo(const WireCase& c, std::ostream* os) {
    *os << c.name;
}

// ActionsServerTest supplies server and waitFor; WithParamInterface makes GetParam return the
// current WireCase.
class WireTable : public ActionsServerTest, public ::testing::WithParamInterface<WireCase> {};

TEST_P(WireTable, SendsWhatTheActionDefines) {
    const WireCase& c = GetParam();
    int calls = 0;
    // calls is captured by reference and read only after waitFor returns. The later equality check
    // fails if the completion ran twice.
    c.call([&calls] { ++calls; });
    ASSERT_TRUE(waitFor(calls)) << c.name;
    EXPECT_EQ(calls, 1) << "completion must run exactly once";

    // Exactly one request for this controller and action is expected, so a repeated or doubled
    // send fails here.
    const auto requests = server->requestsFor(c.controller, c.action);
    ASSERT_EQ(requests.size(), 1);
    const RecordedRequest& r = requests.first();
    EXPECT_EQ(r.method, c.method);
    // On failure, the server's refusal text is printed to show why the signature did not check.
    EXPECT_TRUE(r.signatureValid) << r.refusal.toStdString();
    // The signed text must match character for character, including key order and JSON escapes.
    EXPECT_EQ(r.signedData, c.signedData);
    if (c.method == "POST") {
        // QList of pairs compares in order and keeps duplicates, so a swapped field or a missing
        // repeat fails.
        EXPECT_EQ(r.form, c.wire);
    } else {
        // Stops before the slicing comparisons when the query lacks the three fixed leading items.
        ASSERT_GE(r.query.size(), 3);
        EXPECT_EQ(r.query.mid(0, 3), (Items{{"m", "Api"}, {"c", c.controller}, {"a", c.action}}));
        EXPECT_EQ(r.query.mid(3), c.wire);
    }
}

// Names each instance by its index, so the table's third entry runs as row2.
INSTANTIATE_TEST_SUITE_P(ActionsA, WireTable, ::testing::ValuesIn(wireCases()),
                         [](const ::testing::TestParamInfo<WireCase>& info) {
                             return "row" + std::to_string(info.index);
                         });

// Actions that need an id send nothing without one, and still answer once, with an error.
class NoIdNoCall : public ActionsServerTest {};

// A group id of 0 counts as no series. The completion must still run once, with an empty list and
// an error, and the server must record no request.
TEST_F(NoIdNoCall, SeriesMessagesWithoutSeries) {
    int calls = 0;
    std::optional<KXError> error;
    KXAPI::groupMessageWithGroupID(0, 1, 20,
                                   [&](QList<std::shared_ptr<JSMessage>> list, std::optional<KXError> e) {
                                       ++calls;
                                       error = e;
                                       EXPECT_TRUE(list.isEmpty());
                                   });
    ASSERT_TRUE(waitFor(calls));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(error.has_value());
    EXPECT_EQ(server->requestCount(), 0);
}

// With std::nullopt as the id, the completion must report an error and a null reward, and nothing
// may reach the server.
TEST_F(NoIdNoCall, AchievementWithoutId) {
    int calls = 0;
    std::optional<KXError> error;
    KXAPI::achievementExecuteWithId(std::nullopt,
                                    [&](std::shared_ptr<JSAchievement> reward, std::optional<KXError> e) {
                                        ++calls;
                                        error = e;
                                        EXPECT_EQ(reward, nullptr);
                                    });
    ASSERT_TRUE(waitFor(calls));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(error.has_value());
    EXPECT_EQ(server->requestCount(), 0);
}

} // namespace
