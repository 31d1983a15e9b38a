// The demo server answers every action of these groups with data the client maps: a signed-in
// user calls each action as its screen does and gets a result with something in it.
#include "ActionsServer.h"

#include "api/KXAPI.h"
#include "foundation/JSTheme.h"
#include "store/JS3rdPartyAccount.h"
#include "store/JSAchievement.h"
#include "store/JSAvatarDecorate.h"
#include "store/JSCategory.h"
#include "store/JSCloundComic.h"
#include "store/JSComic.h"
#include "store/JSComicComment.h"
#include "store/JSComicGroup.h"
#include "store/JSHotAuthorModel.h"
#include "store/JSLabel.h"
#include "store/JSLoginUserInfo.h"
#include "store/JSMessage.h"
#include "store/JSMyAccountEg.h"
#include "store/JSNewsInfo.h"
#include "store/JSRecommendUserModel.h"
#include "store/JSTopicActivityModel.h"
#include "store/JSUserInfo.h"
#include "store/JSUserProfile.h"
#include "store/JSUserProperty.h"
#include "store/KXAsset.h"
#include "store/KXTask.h"

namespace {

using Done = std::function<void(std::optional<KXError> error, bool filled)>;

// One row of the parameterised suite. The label appears only in test output. The callable starts
// one client action and reports through Done with the client's error and whether the mapped result
// held something.
struct DemoCase {
    const char* name;
    std::function<void(Done)> call;
};

// gtest finds this overload by argument-dependent lookup in the anonymous namespace, so a failing
// row prints its label rather than the raw bytes of the struct.
void PrintTo(const DemoCase& c, std::ostream* os) {
    *os << c.name;
}

// The has overloads decide what "filled" means for a callback's result. A list counts as filled
// when it holds at least one element, whatever those elements contain.
template <class T> bool has(const QList<T>& list) {
    return !list.isEmpty();
}
// A pointer counts as filled when it is non-null. None of the pointee's fields are looked at.
template <class T> bool has(const std::shared_ptr<T>& p) {
    return p != nullptr;
}
// A JSON value counts unless it is null or undefined. An empty object, an empty array, zero or
// false therefore all count as filled.
bool has(const QJsonValue& v) {
    return !v.isNull() && !v.isUndefined();
}

// Builds a comment to post. comic_id carries whatever target is passed, a cloud comic id or a news
// id below, and message carries the text; every other field keeps its default.
std::shared_ptr<JSComicComment> comment(qint64 target, const QString& text) {
    auto c = std::make_shared<JSComicComment>();
    c->comic_id = target;
    c->message = text;
    return c;
}

// Shared first-page paging for the feed rows that take it. The values are strings, not numbers.
const QVariantMap page{{"page", "1"}, {"pagesize", "20"}};

// A function-local static built on the first call, so ValuesIn and the name generator see the same
// rows in the same order. Rows are named by index, so inserting a row renames every row after it.
const QList<DemoCase>& demoCases() {
    static const QList<DemoCase> table = {
        // start-up, tasks and notices
        {"sync", [](Done d) { KXAPI::sync([d](auto data, auto, auto e) { d(e, has(data)); }); }},
        {"seven-day sign",
         [](Done d) {
             // The trailing list repeats the map's key. In every row of this table that passes
             // such a list, the list holds exactly the map's keys.
             KXAPI::getSevenDaySignInfo([d](auto data, auto, auto e) { d(e, has(data)); },
                                        {{"user_id", "1001"}}, {"user_id"});
         }},
        {"update check",
         [](Done d) {
             // Filled here means exactly one update entry came back, not merely a non-empty list.
             KXAPI::getUpdateWithParameters({{"version", "2.6.0"}},
                                            [d](auto all, auto e) { d(e, all.size() == 1); });
         }},
        {"centre button", [](Done d) { KXAPI::isShowOrnotsucessfulCompletion([d](auto e) { d(e, true); }); }},
        {"sign achievements",
         [](Done d) {
             // Sixty rows are asked for in one page, filtered by the type key and a from/to window
             // and sorted by creation time ascending.
             KXAPI::getAchievementData([d](auto list, auto e) { d(e, has(list)); },
                                       {{"from", "2026-12-01 00:00:00"},
                                        {"order", "ASC"},
                                        {"page", "1"},
                                        {"pagesize", "60"},
                                        {"sort", "created"},
                                        {"to", "2026-12-13 10:00:00"},
                                        {"type", "_sign"}},
                                       {"from", "order", "page", "pagesize", "sort", "to", "type"});
         }},
        {"theme",
         [](Done d) {
             // Ids go as numbers here, unlike the string ids in the rows above. Both forms appear
             // across the table.
             KXAPI::getThemeWithParameter({{"theme_id", 2}, {"user_id", 1001}},
                                          [d](auto t, auto e) { d(e, has(t)); });
         }},
        {"topic activities",
         [](Done d) {
             KXAPI::getTopicActivityListWithParameter({{"page", 1}, {"pagesize", 20}, {"pos_id", 3}},
                                                      [d](auto l, auto e) { d(e, has(l)); });
         }},
        {"topic comics",
         [](Done d) {
             KXAPI::getTopicComicListWithParameter(
                 {{"id", 401}, {"page", 1}, {"pagesize", 20}, {"comic_id", 0}},
                 [d](auto l, auto e) { d(e, has(l)); });
         }},
        {"series messages",
         [](Done d) { KXAPI::groupMessageWithGroupID(9002, 1, 20, [d](auto l, auto e) { d(e, has(l)); }); }},
        {"task list",
         [](Done d) { KXAPI::getTaskDataWith({}, [d](auto a, auto t, auto e) { d(e, has(a) && has(t)); }); }},
        {"task claim",
         [](Done d) {
             // The callback carries only an error, so filled is fixed at true and the row passes
             // or fails on the error alone.
             KXAPI::upTaskMoneyDataWithParams({{"type_id", 3}, {"version", 1}}, [d](auto e) { d(e, true); });
         }},
        {"game house", [](Done d) { KXAPI::getDailyTopCellStatuscompletion([d](auto e) { d(e, true); }); }},
        {"message counters",
         [](Done d) { KXAPI::messageListCompletion([d](auto v, auto e) { d(e, has(v)); }); }},
        {"message list",
         [](Done d) {
             // type 1 selects one message category. FlowTest shows that this category holds two
             // unread messages for the signed-in user.
             KXAPI::messageListOfCategoryAndParam({{"page", 1}, {"pagesize", 20}, {"type", 1}},
                                                  [d](auto l, auto e) { d(e, has(l)); });
         }},
        // profile and decorations
        {"first-run suggestions",
         [](Done d) {
             // Both arrays must be non-empty. toArray on a value that is not an array yields an
             // empty array, so a non-array reply fails the row.
             KXAPI::getUserRecommend([d](auto users, auto topics, auto e) {
                 d(e, !users.toArray().isEmpty() && !topics.toArray().isEmpty());
             });
         }},
        {"follow suggested users",
         [](Done d) {
             // The ids go as one comma-separated string. No data comes back, so only the error
             // decides the row.
             KXAPI::postUserRecommendDataWithParams({{"ids", "1004,1005"}}, [d](auto e) { d(e, true); });
         }},
        {"follow suggested topics",
         [](Done d) {
             KXAPI::postTopicRecommendDataWithParams({{"ids", "401,402"}}, [d](auto e) { d(e, true); });
         }},
        {"own profile", [](Done d) { KXAPI::getUserProfile([d](auto p, auto e) { d(e, has(p)); }); }},
        {"another user's page",
         [](Done d) {
             // A bare user is not enough. The comics field must be set and hold a non-empty array,
             // so a user page with no works fails the row.
             KXAPI::getUserInfo([d](std::shared_ptr<JSUserInfo> u,
                                    auto e) { d(e, u && u->comics && !u->comics->toArray().isEmpty()); },
                                {{"user_id", 1002}});
         }},
        {"profile edit",
         [](Done d) {
             // Only the intro is sent. The first callback result must be JSON that is neither null
             // nor undefined.
             KXAPI::editUser([d](auto data, auto, auto e) { d(e, has(data)); }, {{"intro", "周更四格"}});
         }},
        {"tags",
         [](Done d) {
             // Both the first and the second result lists must be non-empty.
             KXAPI::getUserLabels([d](auto l, auto u, auto e) { d(e, has(l) && has(u)); },
                                  {{"user_id", 1001}});
         }},
        {"tags saved",
         [](Done d) {
             // System tags go as comma-separated ids, while the custom tag goes as text.
             KXAPI::saveUserLabels([d](auto l, auto, auto e) { d(e, has(l)); },
                                   {{"user_id", 1001}, {"sys_tag", "11,12"}, {"custom_tag", "画画"}});
         }},
        {"balance",
         [](Done d) {
             // Both the balance and the second result must be filled. FlowTest shows the second
             // result holding three exchange entries.
             KXAPI::getUserAccount([d](auto b, auto s, auto e) { d(e, has(b) && has(s)); },
                                   {{"user_id", 1001}});
         }},
        {"gem exchange",
         [](Done d) {
             // Asks to exchange a single gem.
             KXAPI::getAccountExchangeInfo([d](auto m, auto, auto e) { d(e, has(m)); },
                                           {{"user_id", 1001}, {"gem_num", 1}});
         }},
        {"new avatar",
         [](Done d) {
             // The avatar is sent as a storage path string, not as uploaded bytes.
             KXAPI::updateUserAvatarWithParameter(
                 {{"avatar", "app/users/avatars/avatar_1001_20261213.jpg"}, {"version", 1}},
                 [d](auto r, auto, auto e) { d(e, has(r)); });
         }},
        {"decorations",
         [](Done d) {
             KXAPI::getAvatarDecorateList(
                 [d](auto l, auto data, auto e) {
                     // The first result is a map keyed by list name. value() returns an empty list
                     // for a missing key, so each of the two named lists must be both present and
                     // non-empty.
                     d(e, has(l.value("data.recom_list")) && has(l.value("data.nor_list")) && has(data));
                 },
                 {{"user_id", 1001}, {"page_id", 1}});
         }},
        {"own decorations",
         [](Done d) {
             // Same user and page id as the decoration list row. The result must be a non-empty
             // list.
             KXAPI::getMyAvatarDecorate([d](auto l, auto e) { d(e, has(l)); },
                                        {{"user_id", 1001}, {"page_id", 1}});
         }},
        {"wear",
         [](Done d) {
             // p_id 22 is the decoration FlowTest shows as already owned (have_flag 1), so wearing
             // it involves no purchase.
             KXAPI::putOnDecorate([d](auto m, auto e) { d(e, has(m)); }, {{"user_id", 1001}, {"p_id", 22}});
         }},
        {"take off", [](Done d) { KXAPI::OffDecorate([d](auto m, auto e) { d(e, has(m)); }); }},
        // accounts
        {"bind",
         [](Done d) {
             // The callback's bool is used directly as filled. A reply that reports "not bound"
             // without an error still fails the row.
             KXAPI::bindAccountWithParameter({{"name", "qq"},
                                              {"username", "qq_1001"},
                                              {"session_token", "qq-access"},
                                              {"user_token", "::"}},
                                             [d](bool bound, auto e) { d(e, bound); });
         }},
        {"bound accounts",
         [](Done d) { KXAPI::getAccountBindListWithCompletion([d](auto l, auto e) { d(e, has(l)); }); }},
        {"unbind",
         [](Done d) {
             // The result bool becomes filled, so a false unbind fails the row even without an
             // error.
             KXAPI::unbind3rdParty("wechat", "wx_o6_demo1001", [d](bool ok, auto e) { d(e, ok); });
         }},
        {"social sign-in",
         [](Done d) {
             // The login record and its profile must both be set. A record without a profile
             // fails.
             KXAPI::user3rdPartyLoginWithParameter(
                 {{"name", "wechat"}, {"username", "wx_o6_demo1001"}, {"session_token", "wx-access-demo"}},
                 [d](auto r, auto, auto e) { d(e, r && r->profile); });
         }},
        {"e-mail registration",
         [](Done d) {
             // Registration yields the same login record type as sign-in, and it too must carry a
             // profile.
             KXAPI::userRegisterWithParameter({{"email", "newcomer@example.com"}, {"password", "draw-2026"}},
                                              [d](auto r, auto, auto e) { d(e, r && r->profile); });
         }},
        {"code request",
         [](Done d) {
             // A code request for a number different from the signed-in user's.
             KXAPI::RegisterByPhoneGetCheckCode({{"phone_num", "13900000077"}},
                                                [d](auto r, auto e) { d(e, has(r)); });
         }},
        {"number check",
         [](Done d) {
             KXAPI::phoneJudgeRegiste(
                 {{"phone_num", "13800000002"}}, [d](std::shared_ptr<JSResponse> r, auto e) {
                     // check_flag is read from the reply's data object. toInt gives 0 for a
                     // missing or non-numeric value, so only a non-zero flag counts as filled.
                     d(e, r && r->data && r->data->toObject().value("check_flag").toInt() != 0);
                 });
         }},
        {"password reminder",
         [](Done d) {
             // The reply object only has to be non-null.
             KXAPI::userForgotPasswordWithParameter({{"email", "deer@example.com"}},
                                                    [d](auto r, auto e) { d(e, has(r)); });
         }},
        {"e-mail change",
         [](Done d) { KXAPI::changeEmail("deer@example.com", [d](auto r, auto e) { d(e, has(r)); }); }},
        {"e-mail removal", [](Done d) { KXAPI::unlinkEmail([d](auto r, auto e) { d(e, has(r)); }); }},
        {"phone", [](Done d) { KXAPI::verifyMobile("13800000001", [d](auto r, auto e) { d(e, has(r)); }); }},
        {"phone code",
         [](Done d) { KXAPI::verifyMobileCode("123456", [d](auto r, auto e) { d(e, has(r)); }); }},
        {"phone removal", [](Done d) { KXAPI::unlinkMobile([d](auto r, auto e) { d(e, has(r)); }); }},
        // follows, rankings, rewards
        {"fans",
         [](Done d) {
             // Flag 1 lists fans. Without a user_id, FlowTest shows the list is the signed-in
             // user's own.
             KXAPI::getListOf(1, {{"page", "1"}, {"pagesize", "15"}}, {"page", "pagesize"},
                              [d](auto l, auto e) { d(e, has(l)); });
         }},
        {"followings",
         [](Done d) {
             // Flag 0 lists followings. Here user_id selects user 1003 instead of the signed-in
             // user.
             KXAPI::getListOf(0, {{"page", "1"}, {"pagesize", "15"}, {"user_id", "1003"}},
                              {"page", "pagesize", "user_id"}, [d](auto l, auto e) { d(e, has(l)); });
         }},
        {"ranking among followed",
         [](Done d) {
             // The rank must also be positive, so a zero rank fails even when the list is full.
             KXAPI::getFollowingRankWith(
                 {{"page", "1"}, {"pagesize", "20"}, {"show_i", "1"}, {"sort", "rating"}},
                 [d](auto l, qint64 rank, auto e) { d(e, has(l) && rank > 0); });
         }},
        {"user ranking",
         [](Done d) {
             KXAPI::getUserRankListWith({{"sort", "likes"}}, [d](auto l, auto rank, auto count, auto e) {
                 // rank and count are optionals. value_or(0) makes a missing value fail the same
                 // way a zero does.
                 d(e, has(l) && rank.value_or(0) > 0 && count.value_or(0) > 0);
             });
         }},
        {"follow",
         [](Done d) {
             // kFollowQuery selects following. FlowTest shows the session, not any parameter,
             // decides who becomes the follower.
             KXAPI::followOrNot(KXAPI::kFollowQuery, {{"following_id", "1005"}},
                                [d](auto r, auto, auto e) { d(e, has(r)); });
         }},
        {"coin gift",
         [](Done d) {
             // Sends ten coins and no gems to user 1002.
             KXAPI::giftPointsWithParameter({{"coins", 10}, {"gems", 0}, {"to_user", 1002}},
                                            [d](auto r, auto e) { d(e, has(r)); });
         }},
        {"achievement",
         [](Done d) {
             // The reward object must be non-null.
             KXAPI::achievementExecuteWithId(7101, [d](auto reward, auto e) { d(e, has(reward)); });
         }},
        {"task record",
         [](Done d) { KXAPI::getMyTaskInfoWithCompletion([d](auto v, auto e) { d(e, has(v)); }); }},
        {"quiz",
         [](Done d) {
             // The answers go as one comma-separated string.
             KXAPI::commitTestWithParameters({{"test_answer", "1,3,2,4,1,2"}, {"user_id", 1001}},
                                             [d](auto l, auto e) { d(e, has(l)); });
         }},
        {"series follow",
         [](Done d) {
             // Follows the same group the series messages row reads.
             KXAPI::followSerialization({{"group_id", 9002}}, [d](auto r, auto e) { d(e, has(r)); });
         }},
        {"series unfollow",
         [](Done d) {
             // Unfollows that group. It is a separate test with its own server, so it does not
             // depend on the follow row running first.
             KXAPI::unFollowSerialization({{"group_id", 9002}}, [d](auto r, auto e) { d(e, has(r)); });
         }},
        {"hot authors",
         [](Done d) {
             KXAPI::getHotAuthorRankWithParameter({{"user_id", 1001}}, "data.rank",
                                                  [d](auto l, auto e) { d(e, has(l)); });
         }},
        {"more hot authors",
         [](Done d) {
             KXAPI::getHotAuthorNextListWithParameter(
                 {{"device", ""}, {"page", 1}, {"pagesize", 10}, {"user_id", 1001}},
                 [d](auto l, auto e) { d(e, has(l)); });
         }},
        {"recommended users",
         [](Done d) {
             // An empty parameter map. The list must still come back non-empty.
             KXAPI::getRecommendHotUsersListWithParameter({}, [d](auto l, auto e) { d(e, has(l)); });
         }},
        // feeds
        {"latest",
         [](Done d) {
             // The key list matches the map, as in the other feed rows.
             KXAPI::getComicsData(
                 [d](auto l, auto e) { d(e, has(l)); },
                 {{"category", "all"}, {"page", "1"}, {"pagesize", "20"}, {"sort", "latest"}},
                 {"category", "page", "pagesize", "sort"});
         }},
        {"ranking grid",
         [](Done d) {
             // Both the list and the rating JSON must be filled.
             KXAPI::getComicRankinglist(
                 [d](auto l, auto rating, auto e) { d(e, has(l) && has(rating)); },
                 {{"category", "all"}, {"page", "1"}, {"pagesize", "20"}, {"sort", "rating"}},
                 {"category", "page", "pagesize", "sort"});
         }},
        {"ranking list",
         [](Done d) {
             // The third result is ignored. The optional rank must be positive.
             KXAPI::getComicRankingListWith(
                 {{"category", "all"}, {"page", "1"}, {"pagesize", "20"}, {"sort", "likes"}},
                 [d](auto l, auto rank, auto, auto e) { d(e, has(l) && rank.value_or(0) > 0); });
         }},
        {"a user's works",
         [](Done d) {
             // The reply is raw JSON. toObject gives an empty object for a non-object value, so
             // the row needs a non-empty comic_list array inside an object.
             KXAPI::getUserComicsData(
                 [d](QJsonValue v, auto e) { d(e, !v.toObject().value("comic_list").toArray().isEmpty()); },
                 {{"user_id", 1002}, {"page", 1}, {"pagesize", 20}}, {"user_id", "page", "pagesize"});
         }},
        {"my comics",
         [](Done d) {
             // && evaluates has(l) first, so first() is only called on a non-empty list. The first
             // comic must have a non-zero id.
             KXAPI::getMyComicsWithParameter(
                 {{"page", "1"}, {"pagesize", "50"}}, {"page", "pagesize"},
                 [d](auto l, auto e) { d(e, has(l) && l.first()->comicId() != 0); });
         }},
        {"my series",
         [](Done d) {
             // Checks the list directly instead of using has; the effect is the same.
             KXAPI::getMyGroupsWithParameter({{"page", "1"}, {"pagesize", "50"}, {"version", 1}},
                                             {"page", "pagesize", "version"},
                                             [d](auto l, auto e) { d(e, !l.isEmpty()); });
         }},
        {"featured page",
         [](Done d) {
             // && short-circuits, so at() runs only once the size is six, and each dereference
             // runs only after its field is known to be set.
             KXAPI::getComicIndexWith({}, [d](QList<std::shared_ptr<JSCategory>> l, auto e) {
                 // A comic grid, a series grid and the topics, then the gathered tiles.
                 d(e, l.size() == 6 && l.at(0)->comics && !l.at(0)->comics->isEmpty() && l.at(1)->groups &&
                          !l.at(1)->groups->isEmpty() && l.at(2)->topics && !l.at(2)->topics->isEmpty());
             });
         }},
        {"comics of a tag",
         [](Done d) {
             // The tag is sent by name as text, alongside numeric paging.
             KXAPI::getComicsOfTag({{"category", "all"}, {"tag_name", "日常"}, {"page", 1}, {"pagesize", 20}},
                                   {"category", "tag_name", "page", "pagesize"},
                                   [d](auto l, auto e) { d(e, has(l)); });
         }},
        {"more series of a section",
         [](Done d) {
             // The first series must have a group_id. value_or(0) makes a missing id fail just as
             // a zero does.
             KXAPI::getMoreGruopsOfCategoryWith(
                 {{"page", 1}, {"pagesize", 20}, {"pos_id", 2}},
                 [d](auto l, auto e) { d(e, has(l) && l.first()->group_id.value_or(0) != 0); });
         }},
        {"more comics of a section",
         [](Done d) {
             // id selects the section. The result only has to be non-empty.
             KXAPI::getMoreComicOfCategoryWith({{"id", 1}, {"page", 1}, {"pagesize", 20}},
                                               [d](auto l, auto e) { d(e, has(l)); });
         }},
        {"favourites",
         [](Done d) {
             // Both result lists must be non-empty.
             KXAPI::getFavouriteComicsData([d](auto a, auto b, auto e) { d(e, has(a) && has(b)); },
                                           {{"page", "1"}, {"pagesize", "10"}}, {"page", "pagesize"});
         }},
        {"subscriptions",
         [](Done d) {
             // Uses the shared page map, with its keys listed.
             KXAPI::getSubscriptionsWith(page, {"page", "pagesize"}, [d](auto l, auto e) { d(e, has(l)); });
         }},
        {"followed authors' comics",
         [](Done d) { KXAPI::getFollowingComicWith(page, [d](auto l, auto e) { d(e, has(l)); }); }},
        {"followed authors' ranking",
         [](Done d) {
             // Same shape as the ranking among followed users, sorted by likes instead of rating.
             KXAPI::getFollowingRankComicWith(
                 {{"page", "1"}, {"pagesize", "20"}, {"show_i", "1"}, {"sort", "likes"}},
                 [d](auto l, qint64 rank, auto e) { d(e, has(l) && rank > 0); });
         }},
        // cloud comics and news
        {"cloud comic",
         [](Done d) {
             KXAPI::getCloundComicsOfTag({{"comic_id", 6101}}, [d](std::shared_ptr<JSCloundComic> c, auto e) {
                 // The cloud comic needs its content set with exactly three entries.
                 d(e, c && c->content && c->content->size() == 3);
             });
         }},
        {"cloud comics of a section",
         [](Done d) {
             // pos_id selects the section.
             KXAPI::getCloundComicList({{"pos_id", 4}, {"page", 1}, {"pagesize", 20}},
                                       [d](auto l, auto e) { d(e, has(l)); });
         }},
        {"cloud like",
         [](Done d) {
             // Only the first result is checked.
             KXAPI::CloundComicLike({{"comic_id", 6101}}, [d](auto r, auto, auto e) { d(e, has(r)); });
         }},
        {"cloud favourite",
         [](Done d) {
             // Only the first result is checked.
             KXAPI::CloundComicFavorite({{"comic_id", 6101}}, [d](auto r, auto, auto e) { d(e, has(r)); });
         }},
        {"cloud unfavourite",
         [](Done d) {
             // This action's callback has one result fewer than like and favourite.
             KXAPI::CloundComicUnFavorite({{"comic_id", 6101}}, [d](auto r, auto e) { d(e, has(r)); });
         }},
        {"cloud comment",
         [](Done d) {
             // Comment results are ignored and filled is fixed at true, so only the error decides
             // the row.
             KXAPI::addCloundComment(comment(6101, "好安静的画"), nullptr,
                                     [d](auto, auto, auto e) { d(e, true); });
         }},
        {"cloud comments",
         [](Done d) {
             // The count JSON must be neither null nor undefined, along with a non-empty list.
             KXAPI::getCloundComicCommentList(
                 {{"comic_id", 6101}, {"page", 1}, {"pagesize", 20}},
                 [d](auto l, auto count, auto e) { d(e, has(l) && has(count)); });
         }},
        {"news item",
         [](Done d) {
             // The news item pointer must be non-null.
             KXAPI::getNewsOfTag({{"news_id", 801}}, [d](auto n, auto e) { d(e, has(n)); });
         }},
        {"news like",
         [](Done d) {
             // Only the first result is checked.
             KXAPI::haveNewsLike({{"news_id", 801}}, [d](auto r, auto, auto e) { d(e, has(r)); });
         }},
        {"news comment",
         [](Done d) {
             // The news id travels in comic_id, because comment() always writes the target there.
             KXAPI::addNewsComment(comment(801, "已经在画了"), nullptr,
                                   [d](auto, auto, auto e) { d(e, true); });
         }},
        {"news comments",
         [](Done d) {
             // The list and the count must both be filled, as for cloud comments.
             KXAPI::getNewsCommentList({{"news_id", 801}, {"page", 1}, {"pagesize", 20}},
                                       [d](auto l, auto count, auto e) { d(e, has(l) && has(count)); });
         }},
    };
    // A reference to the static is returned, so the table outlives every instantiated test.
    return table;
}

// Adds the row parameter to the server fixture. Each row therefore gets its own server and signs
// in afresh.
class DemoData : public ActionsServerTest, public ::testing::WithParamInterface<DemoCase> {
  protected:
    void SetUp() override {
        // Runs first so that the server and the API base override exist before the sign-in request
        // is made.
        ActionsServerTest::SetUp();
        int calls = 0;
        KXAPI::userLoginWithParameter({{"user", "13800000001"}, {"password", "deer-2026"}},
                                      [&calls](auto r, auto, auto e) {
                                          // The count is raised before the asserts. A failed
                                          // assert returns only from the lambda, so waitFor still
                                          // sees the call, and the assert still fails the test.
                                          ++calls;
                                          ASSERT_FALSE(e.has_value());
                                          ASSERT_NE(r, nullptr);
                                      });
        ASSERT_TRUE(waitFor(calls));
        // Drops the sign-in request, so the signature check in the test body only sees requests
        // made by the row itself.
        server->clearRequests();
    }
};

TEST_P(DemoData, AnswersWithMappedData) {
    int calls = 0;
    std::optional<KXError> error;
    bool filled = false;
    // The callback captures locals by reference. This is only valid because waitFor keeps the test
    // body in scope until the callback has run.
    GetParam().call([&](std::optional<KXError> e, bool f) {
        ++calls;
        error = e;
        filled = f;
    });
    ASSERT_TRUE(waitFor(calls));
    // waitFor runs pending events once more after the first call, so a duplicate callback would
    // raise calls to two and fail here.
    EXPECT_EQ(calls, 1);
    // The streamed message is only built when the expectation fails, which is exactly when error
    // holds a value, so error-> is valid there.
    EXPECT_FALSE(error.has_value()) << error->description().toStdString();
    EXPECT_TRUE(filled);
    // Every request recorded since the sign-in must have passed the server's signature check. A
    // failure prints the request target and the server's refusal reason.
    for (const RecordedRequest& r : server->requests())
        EXPECT_TRUE(r.signatureValid) << r.target.toStdString() << " " << r.refusal.toStdString();
}

INSTANTIATE_TEST_SUITE_P(ActionsA, DemoData, ::testing::ValuesIn(demoCases()),
                         [](const ::testing::TestParamInfo<DemoCase>& info) {
                             // Labels contain spaces and apostrophes, which gtest names cannot
                             // hold, so rows are named by position: the "sync" row becomes row0.
                             return "row" + std::to_string(info.index);
                         });

} // namespace
