// What reaches the completion for the replies that matter: required against optional payloads,
// values read from the data level, and the error of an "ok" reply that lacks its payload.
#include "ActionsServer.h"

#include "api/KXAPI.h"
#include "store/JS3rdPartyAccount.h"
#include "store/JSAvatarDecorate.h"
#include "store/JSCategory.h"
#include "store/JSCloundComic.h"
#include "store/JSCloundPhoto.h"
#include "store/JSComic.h"
#include "store/JSComicGroup.h"
#include "store/JSHotAuthorModel.h"
#include "store/JSLabel.h"
#include "store/JSLoginUserInfo.h"
#include "store/JSMessage.h"
#include "store/JSNewsInfo.h"
#include "store/JSUserInfo.h"
#include "store/JSUserProfile.h"
#include "store/KXAsset.h"
#include "store/KXTask.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

using Report = std::function<void(std::optional<KXError> error, QString summary)>;

QString json(const QJsonValue& v) {
    if (v.isUndefined())
        return QStringLiteral("undefined");
    // QJsonDocument serialises only arrays and objects, so the value is wrapped in a one-element
    // array and the brackets are cut off. For 7 the document is "[7]", mid(1) gives "7]" and
    // chopped(1) gives "7"; a string keeps its quotes, so "0" comes out as "\"0\"". Undefined is
    // answered before this point with its own word.
    return QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

// Builds an "ok" envelope whose "data" key is always present, even when the value is null. The
// default message is the same text the failing rows expect as their error description, so those
// rows check that an ok reply's message becomes the error's text.
QJsonObject ok(const QJsonValue& data, const QString& message = QStringLiteral("列表为空")) {
    return {{"status", "ok"}, {"message", message}, {"data", data}};
}
// Leaves out "data" altogether, whereas ok(QJsonValue()) sends it as null; the table uses both
// shapes to tell a missing payload from a null one.
QJsonObject okWithoutData(const QString& message = QStringLiteral("列表为空")) {
    return {{"status", "ok"}, {"message", message}};
}
// The message here is an object holding both the text and the key. In the rows, "error_340" and
// "error_371" come back as codes 340 and 371 with the server's text, but a login refused with
// "error_303" expects 888 and a text of its own.
QJsonObject failure(const QString& key, const QString& text, const QJsonValue& data = QJsonValue()) {
    return {{"status", "error"}, {"message", QJsonObject{{"message", text}, {"key", key}}}, {"data", data}};
}

// One table row: the endpoint whose reply is overridden, the envelope to serve, a call that runs
// one KXAPI action, and the expected error code and summary.
struct PayloadCase {
    const char* name;
    QString controller;
    QString action;
    QJsonObject envelope;
    // Receives the test's Report and must invoke it from inside the action's completion with the
    // error and a string built from the results; the test counts how often it runs.
    std::function<void(Report)> call;
    int code;        // 0: success
    QString summary; // what the completion received (success), or the error's description
};

// gtest prints a parameter with this in failure messages, so a failing row shows its name rather
// than the struct's raw bytes.
void PrintTo(const PayloadCase& c, std::ostream* os) {
    *os << c.name;
}

// Joins comic ids with commas: ids 6101 and 6102 give "6101,6102", and an empty list gives an
// empty string. Each entry is dereferenced, so the list must hold no null pointers.
QString names(const QList<std::shared_ptr<JSComic>>& comics) {
    QStringList out;
    for (const auto& c : comics)
        out << QString::number(c->comicId());
    return out.join(',');
}

// A function-local static builds the table once on first use and keeps the returned reference
// valid for the whole run, which ValuesIn needs.
const QList<PayloadCase>& payloadCases() {
    static const QList<PayloadCase> table = {
        {"task list without tasks fails", "Task", "my_task", ok(QJsonObject{{"asset_info", QJsonObject{{"coins", 5}}}}),
         [](Report r) { KXAPI::getTaskDataWith({}, [r](auto, auto, auto e) { r(e, {}); }); }, 900,
         "列表为空"},
        {"task list with an empty task list succeeds", "Task", "my_task",
         ok(QJsonObject{{"asset_info", QJsonObject{{"my_coin", 5}, {"total_coin", 9}}}, {"task_info", QJsonArray{}}}),
         [](Report r) {
             // This row sends my_coin and total_coin under asset_info and an empty task_info. The
             // row above, whose asset_info holds only "coins" and which has no task_info, expects
             // error 900. A null asset or an unset field prints -1, so a missing value cannot pass
             // as a real one.
             KXAPI::getTaskDataWith({}, [r](std::shared_ptr<KXAsset> a, QList<std::shared_ptr<KXTask>> t, auto e) {
                 r(e, QStringLiteral("coins=%1/%2 tasks=%3")
                          .arg(a ? a->my_coin.value_or(-1) : -1)
                          .arg(a ? a->total_coin.value_or(-1) : -1)
                          .arg(t.size()));
             });
         },
         0, "coins=5/9 tasks=0"},
        {"message counters without notification_status fail", "Notification", "notification_page",
         ok(QJsonObject{{"other", 1}}), [](Report r) { KXAPI::messageListCompletion([r](auto, auto e) { r(e, {}); }); },
         900, "列表为空"},
        {"message list may be empty", "Notification", "notification_category_page",
         ok(QJsonObject{{"notification_list", QJsonArray{}}}),
         [](Report r) {
             // An empty notification_list succeeds with an empty list, while the counters call
             // before it fails when notification_status is absent.
             KXAPI::messageListOfCategoryAndParam({{"type", 1}}, [r](auto list, auto e) { r(e, QString::number(list.size())); });
         },
         0, "0"},
        {"message ids arrive in message_id", "Notification", "notification_category_page",
         ok(QJsonObject{{"notification_list", QJsonArray{QJsonObject{{"id", 9001}, {"type", 1}}}}}),
         [](Report r) {
             // The server's "id" of 9001 is expected in message_id; an empty list yields an empty
             // summary, which fails the comparison.
             KXAPI::messageListOfCategoryAndParam({{"type", 1}}, [r](QList<std::shared_ptr<JSMessage>> list, auto e) {
                 r(e, list.isEmpty() ? QString() : QString::number(list.first()->message_id.value_or(0)));
             });
         },
         0, "9001"},
        {"cloud comic without data still succeeds", "Comic", "getCloudComicInfo", okWithoutData("ok"),
         [](Report r) {
             // With no "data" key at all, the row expects a null comic and no error rather than a
             // failure.
             KXAPI::getCloundComicsOfTag({{"comic_id", 6101}}, [r](std::shared_ptr<JSCloundComic> c, auto e) {
                 r(e, c ? QStringLiteral("comic") : QStringLiteral("none"));
             });
         },
         0, "none"},
        {"cloud comic pictures keep the server's order", "Comic", "getCloudComicInfo",
         ok(QJsonObject{{"id", 6101},
                        {"content", QJsonArray{QJsonObject{{"image", "c.jpg"}}, QJsonObject{{"image", "a.jpg"}},
                                               QJsonObject{{"image", "b.jpg"}}}}}),
         [](Report r) {
             // The pictures arrive as c, a, b and the row expects exactly that order, so any
             // sorting of content would break it.
             KXAPI::getCloundComicsOfTag({{"comic_id", 6101}}, [r](std::shared_ptr<JSCloundComic> c, auto e) {
                 QStringList images;
                 if (c && c->content)
                     for (const auto& p : *c->content)
                         images << p->image.value_or(QString());
                 // A null comic prints id 0, so "0:" would show the comic was dropped.
                 r(e, QStringLiteral("%1:%2").arg(c ? c->id.value_or(0) : 0).arg(images.join(',')));
             });
         },
         0, "6101:c.jpg,a.jpg,b.jpg"},
        {"tags without system tags give none and the user tags", "User", "tag_list",
         ok(QJsonObject{{"user_tags", QJsonArray{"猫"}}}),
         [](Report r) {
             // The user tags come through as the raw JSON value, rendered here as ["猫"]. The reply
             // has no system tag list, and the row expects zero labels without an error.
             KXAPI::getUserLabels([r](auto labels, QJsonValue userTags, auto e) {
                 r(e, QStringLiteral("%1 %2").arg(labels.size()).arg(json(userTags)));
             }, {{"user_id", 1001}});
         },
         0, "0 [\"猫\"]"},
        {"comic ranking without rating ranks 0 of 100000", "Comic", "comic_list_ranked",
         ok(QJsonObject{{"comics", QJsonArray{QJsonObject{{"comic_id", 5003}}}}}),
         [](Report r) {
             // With no rating entry, the rank is expected as 0 and the total as 100000, and both
             // optionals must be set, because an unset one would print -1.
             KXAPI::getComicRankingListWith({{"sort", "rating"}}, [r](auto comics, auto rank, auto total, auto e) {
                 r(e, QStringLiteral("%1 %2 %3").arg(names(comics)).arg(rank.value_or(-1)).arg(total.value_or(-1)));
             });
         },
         0, "5003 0 100000"},
        {"comic ranking reads its rank from rating", "Comic", "comic_list_ranked",
         ok(QJsonObject{{"comics", QJsonArray{}}, {"rating", "12"}}),
         [](Report r) {
             // The rating arrives as the text "12" and is expected as the integer 12.
             KXAPI::getComicRankingListWith({{"sort", "rating"}}, [r](auto, auto rank, auto total, auto e) {
                 r(e, QStringLiteral("%1 %2").arg(rank.value_or(-1)).arg(total.value_or(-1)));
             });
         },
         0, "12 100000"},
        {"ranks and counts read the integer value of numbers and texts", "User", "user_list_ranked",
         ok(QJsonObject{{"users", QJsonArray{}}, {"rank_likes", 4.6}, {"user_count", "12 users"}}),
         [](Report r) {
             // rank_likes 4.6 is expected as 4, and user_count "12 users" as 12, the integer at
             // the start of the text.
             KXAPI::getUserRankListWith({{"sort", "likes"}}, [r](auto, auto rank, auto count, auto e) {
                 r(e, QStringLiteral("%1 %2").arg(rank.value_or(-1)).arg(count.value_or(-1)));
             });
         },
         0, "4 12"},
        {"comic ranking truncates a fractional rating", "Comic", "comic_list_ranked",
         ok(QJsonObject{{"comics", QJsonArray{}}, {"rating", 3.9}}),
         [](Report r) {
             // 3.9 is expected as 3, so a fractional rating is truncated rather than rounded.
             KXAPI::getComicRankingListWith({{"sort", "rating"}}, [r](auto, auto rank, auto, auto e) {
                 r(e, QString::number(rank.value_or(-1)));
             });
         },
         0, "3"},
        {"user ranking reads rank_<sort>", "User", "user_list_ranked",
         ok(QJsonObject{{"users", QJsonArray{QJsonObject{{"id", 1005}}}}, {"rank_likes", 4}, {"rank_rating", 1},
                        {"user_count", "9"}}),
         [](Report r) {
             // With sort "likes", the rank comes from rank_likes (4) and not from rank_rating (1).
             // The user's "id" of 1005 is expected in user_id, and the user_count text "9" as 9.
             KXAPI::getUserRankListWith({{"sort", "likes"}}, [r](QList<std::shared_ptr<JSUserInfo>> users, auto rank,
                                                                  auto count, auto e) {
                 r(e, QStringLiteral("%1 %2 %3")
                          .arg(users.isEmpty() ? 0 : users.first()->user_id.value_or(0))
                          .arg(rank.value_or(-1))
                          .arg(count.value_or(-1)));
             });
         },
         0, "1005 4 9"},
        {"user ranking without its rank entry ranks 0", "User", "user_list_ranked",
         ok(QJsonObject{{"users", QJsonArray{}}, {"rank_rating", 1}}),
         [](Report r) {
             // Sort "comments" has no rank_comments entry and the reply has no user_count, yet
             // both are expected as a set 0 rather than unset.
             KXAPI::getUserRankListWith({{"sort", "comments"}}, [r](auto, auto rank, auto count, auto e) {
                 r(e, QStringLiteral("%1 %2").arg(rank.value_or(-1)).arg(count.value_or(-1)));
             });
         },
         0, "0 0"},
        {"user page counts are the integer values of the data level's entries", "User", "user_info",
         ok(QJsonObject{{"profile", QJsonObject{{"user_id", 1002}}},
                        {"follows_count", "15 people"},
                        {"fans_count", 7.9},
                        {"has_follow", true}}),
         [](Report r) {
             // The counts sit beside the profile: "15 people" becomes 15, 7.9 becomes 7 and true
             // becomes 1.
             KXAPI::getUserInfo([r](std::shared_ptr<JSUserInfo> u, auto e) {
                 // A null user reports an empty summary, which cannot match the expected one, so
                 // the row fails on the comparison.
                 if (!u)
                     return r(e, {});
                 r(e, QStringLiteral("follows=%1 fans=%2 has_follow=%3")
                          .arg(u->follows_count.value_or(-1))
                          .arg(u->fans_count.value_or(-1))
                          .arg(u->has_follow.value_or(-1)));
             }, {{"user_id", 1002}});
         },
         0, "follows=15 fans=7 has_follow=1"},
        {"user page counts come from the data level", "User", "user_info",
         ok(QJsonObject{{"profile", QJsonObject{{"user_id", 1002}, {"fans_count", 99}, {"follows_count", 99},
                                                {"has_follow", 0}, {"intro", QJsonValue()}}},
                        {"comics", QJsonArray{QJsonObject{{"comic_id", 5001}}}},
                        {"follows_count", "1"},
                        {"has_follow", 1}}),
         [](Report r) {
             // The profile carries its own 99s and has_follow 0, but the row expects the data
             // level's values. fans_count, which exists only inside the profile, is expected as 0
             // and not 99, and the null intro as an empty string.
             KXAPI::getUserInfo([r](std::shared_ptr<JSUserInfo> u, auto e) {
                 if (!u)
                     return r(e, {});
                 // comics is kept as JSON and counted through toArray; an unset field prints -1.
                 r(e, QStringLiteral("follows=%1 fans=%2 has_follow=%3 comics=%4 intro='%5'")
                          .arg(u->follows_count.value_or(-1))
                          .arg(u->fans_count.value_or(-1))
                          .arg(u->has_follow.value_or(-1))
                          .arg(u->comics ? u->comics->toArray().size() : -1)
                          .arg(u->intro.value_or("null")));
             }, {{"user_id", 1002}});
         },
         0, "follows=1 fans=0 has_follow=1 comics=1 intro=''"},
        {"user page without a profile fails", "User", "user_info", ok(QJsonObject{{"comics", QJsonArray{}}}),
         [](Report r) { KXAPI::getUserInfo([r](auto, auto e) { r(e, {}); }, {{"user_id", 1002}}); }, 900, "列表为空"},
        {"own profile with null data fails", "User", "user_profile", ok(QJsonValue()),
         [](Report r) { KXAPI::getUserProfile([r](auto, auto e) { r(e, {}); }); }, 900, "列表为空"},
        {"favourites without cloud comics fail", "Comic", "favorite_list",
         ok(QJsonObject{{"comics", QJsonArray{QJsonObject{{"comic_id", 5003}}}}}),
         [](Report r) {
             // Without cloud_comics this row fails with 900, even though comics is present. The
             // last argument names the parameter keys that both favourite rows pass.
             KXAPI::getFavouriteComicsData([r](auto, auto, auto e) { r(e, {}); }, {{"page", 1}, {"pagesize", 10}},
                                           {"page", "pagesize"});
         },
         900, "列表为空"},
        {"favourites give comics first and cloud comics second", "Comic", "favorite_list",
         ok(QJsonObject{{"comics", QJsonArray{QJsonObject{{"comic_id", 5003}}}},
                        {"cloud_comics", QJsonArray{QJsonObject{{"comic_id", 6101}}, QJsonObject{{"comic_id", 6102}}}}}),
         [](Report r) {
             // The completion is expected to get comics first and cloud comics second:
             // "5003|6101,6102".
             KXAPI::getFavouriteComicsData([r](auto comics, auto clouds, auto e) {
                 r(e, names(comics) + "|" + names(clouds));
             }, {{"page", 1}, {"pagesize", 10}}, {"page", "pagesize"});
         },
         0, "5003|6101,6102"},
        {"an empty feed succeeds", "Comic", "comic_list", ok(QJsonObject{{"comics", QJsonArray{}}}),
         [](Report r) {
             // An empty comics array succeeds with zero comics, while the next row, with null
             // data, fails.
             KXAPI::getComicsData([r](auto comics, auto e) { r(e, QString::number(comics.size())); }, {{"page", 1}},
                                  {"page"});
         },
         0, "0"},
        {"a feed with null data fails", "Comic", "comic_list", ok(QJsonValue()),
         [](Report r) { KXAPI::getComicsData([r](auto, auto e) { r(e, {}); }, {{"page", 1}}, {"page"}); }, 900,
         "列表为空"},
        {"featured sections keep comic ids from id", "Comic", "comic_index_new",
         ok(QJsonArray{QJsonObject{{"id", 1}, {"comics", QJsonArray{QJsonObject{{"id", 5003}}}}}}),
         [](Report r) {
             // The section's "id" is expected in category_id and each comic's "id" in comicId. The
             // reply has no groups, which prints as 0.
             KXAPI::getComicIndexWith({}, [r](QList<std::shared_ptr<JSCategory>> sections, auto e) {
                 r(e, sections.isEmpty() || !sections.first()->comics
                          ? QString()
                          : QStringLiteral("%1:%2 groups=%3")
                                .arg(sections.first()->category_id.value_or(0))
                                .arg(names(*sections.first()->comics))
                                .arg(sections.first()->groups ? sections.first()->groups->size() : 0));
             });
         },
         0, "1:5003 groups=0"},
        {"unfavourite refused for coins gives the envelope's error", "Comic", "favorite_remove_cloud",
         failure("error_340", "金币不足"),
         [](Report r) {
             // error_340 is expected as code 340 with the envelope's inner message text. The
             // summary must stay empty, so the completion's envelope is null on this failure.
             KXAPI::CloundComicUnFavorite({{"comic_id", 6101}}, [r](std::shared_ptr<JSResponse> env, auto e) {
                 r(e, env ? QStringLiteral("envelope") : QString());
             });
         },
         340, "金币不足"},
        {"decorations with only the recommended list", "User", "pendant_list",
         ok(QJsonObject{{"recom_list", QJsonArray{QJsonObject{{"p_id", 21}}}}}),
         [](Report r) {
             // The lists are keyed by their JSON paths. The row expects both paths as keys, in the
             // order shown, with the missing nor_list mapping to an empty list.
             KXAPI::getAvatarDecorateList([r](auto lists, auto, auto e) {
                 r(e, QStringLiteral("%1/%2 %3")
                          .arg(lists.value("data.recom_list").size())
                          .arg(lists.value("data.nor_list").size())
                          .arg(lists.keys().join(',')));
             }, {{"user_id", 1001}, {"page_id", 1}});
         },
         0, "1/0 data.nor_list,data.recom_list"},
        {"own decorations may be missing", "User", "my_pendant", okWithoutData("ok"),
         [](Report r) {
             // Absent data succeeds with an empty list rather than an error.
             KXAPI::getMyAvatarDecorate([r](auto list, auto e) { r(e, QString::number(list.size())); },
                                        {{"user_id", 1001}});
         },
         0, "0"},
        {"a news body that is null arrives empty", "App", "getNewsInfo",
         ok(QJsonObject{{"title", "冬日"}, {"body", QJsonValue()}}),
         [](Report r) {
             // A null body is expected as an empty string, not unset (which would print "null"),
             // and the title is kept.
             KXAPI::getNewsOfTag({{"news_id", 801}}, [r](std::shared_ptr<JSNewsInfo> n, auto e) {
                 r(e, n ? QStringLiteral("%1|%2").arg(n->title.value_or("null"), n->body.value_or("null")) : QString());
             });
         },
         0, "冬日|"},
        {"news comments carry the news id in comic_id", "App", "comment_list_news",
         ok(QJsonObject{{"count", 7}, {"comments", QJsonArray{QJsonObject{{"id", 68001}, {"news_id", 801}}}}}),
         [](Report r) {
             // The comment's news_id of 801 is expected in comic_id, and the count is handed on as
             // raw JSON, here 7.
             KXAPI::getNewsCommentList({{"news_id", 801}}, [r](auto comments, QJsonValue count, auto e) {
                 r(e, comments.isEmpty() ? QString()
                                         : QStringLiteral("%1>%2 count=%3")
                                               .arg(comments.first()->comment_id.value_or(0))
                                               .arg(comments.first()->comic_id.value_or(0))
                                               .arg(json(count)));
             });
         },
         0, "68001>801 count=7"},
        {"comment list without comments still gives the count", "Comic", "comment_list_cloud",
         ok(QJsonObject{{"count", "0"}}),
         [](Report r) {
             // Without a comments key the list is empty, and the count keeps its JSON type: the
             // text "0" renders as "\"0\"", not as the number 0.
             KXAPI::getCloundComicCommentList({{"comic_id", 6101}}, [r](auto comments, QJsonValue count, auto e) {
                 r(e, QStringLiteral("%1 %2").arg(comments.size()).arg(json(count)));
             });
         },
         0, "0 \"0\""},
        {"hot authors need their list", "User", "hot_list_rank", ok(QJsonObject{{"rank", QJsonArray{}}}),
         [](Report r) {
             // The second argument selects the list at data.slide. The reply holds only "rank", so
             // the row expects error 900.
             KXAPI::getHotAuthorRankWithParameter({{"user_id", 1001}}, "data.slide", [r](auto, auto e) { r(e, {}); });
         },
         900, "列表为空"},
        {"hot authors are null-cleaned", "User", "hot_list_rank",
         ok(QJsonObject{{"slide", QJsonArray{QJsonObject{{"id", 1005}, {"summary", QJsonValue()}}}}}),
         [](Report r) {
             // The null summary arrives as an empty string rather than unset.
             KXAPI::getHotAuthorRankWithParameter({{"user_id", 1001}}, "data.slide",
                                                  [r](QList<std::shared_ptr<JSHotAuthorModel>> list, auto e) {
                                                      r(e, list.isEmpty() ? QString()
                                                                          : QStringLiteral("%1 '%2'")
                                                                                .arg(list.first()->id.value_or(0))
                                                                                .arg(list.first()->summary.value_or("null")));
                                                  });
         },
         0, "1005 ''"},
        {"next hot authors may be missing", "User", "hot_list", okWithoutData("ok"),
         [](Report r) {
             // A reply without data succeeds with an empty list.
             KXAPI::getHotAuthorNextListWithParameter({{"device", ""}}, [r](auto list, auto e) {
                 r(e, QString::number(list.size()));
             });
         },
         0, "0"},
        {"bound accounts are required", "User", "account_list", okWithoutData("没有绑定"),
         [](Report r) { KXAPI::getAccountBindListWithCompletion([r](auto, auto e) { r(e, {}); }); }, 900, "没有绑定"},
        {"a sign-in without profile fails", "User", "login", ok(QJsonObject{{"install_token", "tok-x"}}),
         [](Report r) {
             // An install_token without a profile is expected to fail with 900, and the empty
             // summary requires a null record.
             KXAPI::userLoginWithParameter({{"user", "a"}, {"password", "b"}}, [r](auto rec, auto, auto e) {
                 r(e, rec ? QStringLiteral("record") : QString());
             });
         },
         900, "列表为空"},
        {"the account manager's calls take any envelope as an answer", "User", "change_email",
         failure("error_888", "邮箱已被使用"),
         [](Report r) {
             // This call expects no error even for an error envelope: the completion gets the
             // envelope itself, with status "error" and the inner message text.
             KXAPI::changeEmail("a@b.c", [r](std::shared_ptr<JSResponse> env, auto e) {
                 r(e, env ? env->status.value_or("none") + " " + env->messageText() : QString());
             });
         },
         0, "error 邮箱已被使用"},
        {"a refused sign-in password gives code 888 with its own text", "User", "login",
         failure("error_303", "wrong password"),
         [](Report r) {
             // A refused sign-in expects code 888 and a local text rather than the server's "wrong
             // password".
             KXAPI::userLoginWithParameter({{"user", "a"}, {"password", "b"}}, [r](auto, auto, auto e) { r(e, {}); });
         },
         888, "密码错误"},
        {"a bound social account gives 371", "User", "bind_account", failure("error_371", "已绑定其他账号"),
         [](Report r) {
             // On this failure bound must be false, or the summary would not be empty.
             KXAPI::bindAccountWithParameter({{"name", "qq"}}, [r](bool bound, auto e) {
                 r(e, bound ? QStringLiteral("bound") : QString());
             });
         },
         371, "已绑定其他账号"},
    };
    return table;
}

// Combines the server fixture with a PayloadCase parameter, so each row runs as its own test.
class PayloadTable : public ActionsServerTest, public ::testing::WithParamInterface<PayloadCase> {};

TEST_P(PayloadTable, CompletesWithWhatTheReplyHolds) {
    const PayloadCase& c = GetParam();
    // Only this endpoint is overridden, for this test alone.
    server->setOverride(c.controller, c.action, TestReply::json(c.envelope));
    int calls = 0;
    std::optional<KXError> error;
    QString summary;
    // The Report captures the locals by reference, and the test reads them only after waiting on
    // calls.
    c.call([&](std::optional<KXError> e, QString s) {
        ++calls;
        error = e;
        summary = s;
    });
    // A false result from waitFor ends the test here, before any field is inspected.
    ASSERT_TRUE(waitFor(calls));
    // The completion must run exactly once: no second call after an error, for example.
    EXPECT_EQ(calls, 1);
    // Exactly one request must reach the endpoint, so an action that retries or repeats its
    // request fails here.
    ASSERT_EQ(server->requestsFor(c.controller, c.action).size(), 1);
    if (c.code == 0) {
        // gtest streams the message only when the check fails, which is exactly when error holds a
        // value, so the dereference happens only then.
        EXPECT_FALSE(error.has_value()) << error->description().toStdString();
        EXPECT_EQ(summary, c.summary);
    } else {
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->code, c.code);
        EXPECT_EQ(error->localizedDescription, c.summary);
        // The error's domain is expected to equal the test server's API base.
        EXPECT_EQ(error->domain, server->apiBase());
        EXPECT_TRUE(summary.isEmpty()) << "a failure hands on no result: " << summary.toStdString();
    }
}

// The cases are named row0, row1 and so on, because gtest accepts only letters, digits and
// underscores in parameter names, and the rows' names have spaces.
INSTANTIATE_TEST_SUITE_P(ActionsA, PayloadTable, ::testing::ValuesIn(payloadCases()),
                         [](const ::testing::TestParamInfo<PayloadCase>& info) {
                             return "row" + std::to_string(info.index);
                         });

} // namespace
