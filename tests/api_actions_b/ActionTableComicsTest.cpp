// Rows of the action table: comic editing, series and comic information.
#include "ActionTable.h"

namespace {

// Runs every row in order through run, which clears the server's overrides and recorded requests
// first, so one row's reply override or request never reaches the next; the profile is the
// fixture's own and is not reset between rows.
TEST_F(ActionTableTest, ComicEditSeriesAndComicInformation) {
    // Reads the stored comic and series counts as "comics series", with -1 for a count that holds
    // no value, so the first row can tell a stored count from one that was never written.
    const auto counts = [this] {
        return QStringLiteral("%1 %2")
            .arg(profile->mycomic_count.value_or(-1))
            .arg(profile->group_count.value_or(-1));
    };
    // Each row fills ActionCase's fields in declaration order: name, call, controller, action,
    // method, wire, signedData, reply, errorCode, summary, after, afterExpected; a row that stops
    // at errorCode keeps the defaults, an empty summary and no state check.
    const QList<ActionCase> cases{
        {"the counts that came are stored although the status is not ok; a null count is not",
         [](Outcome& o) {
             // The reply carries error code 900 and still holds mycomic_count 7 and a null
             // mygroup_count; the row expects the error, then counts of "7 -1", so the 7 is stored
             // in spite of the failure and the null leaves group_count without a value.
             KXAPI::updateComicGroupCountWithCompletion(
                 [&o](auto, auto e) { record(o, e, [] { return QString(); }); });
         },
         "Comic",
         "myComicGroupCount",
         "GET",
         {},
         R"({"query":"m=Api&c=Comic&a=myComicGroupCount"})",
         ActionsTestBase::errorEnvelope("error_900", "稍后再试",
                                        QJsonObject{{"mycomic_count", 7}, {"mygroup_count", QJsonValue()}}),
         900,
         {},
         counts,
         "7 -1"},
        {"a comic save without parameters sends version alone",
         [](Outcome& o) {
             // Empty parameters and an empty key list still put version=1 on the wire; the summary
             // pairs the returned comic's id with whether a reward came, giving "5001 none" for
             // comicRecord(5001) and a reply with no achievement.
             KXAPI::updateComic(
                 [&o](auto comic, auto reward, auto e) {
                     // record calls describe only when no error came, so comic is dereferenced
                     // here only on a successful save.
                     record(o, e, [&] {
                         return QStringLiteral("%1 %2")
                             .arg(comic->comic_id.value_or(0))
                             .arg(reward ? "reward" : "none");
                     });
                 },
                 {}, {});
         },
         "Comic",
         "comic_edit",
         "POST",
         {{"version", "1"}},
         R"({"query":"m=Api&c=Comic&a=comic_edit","post":{"version":"1"}})",
         ActionsTestBase::okEnvelope(QJsonObject{{"data", comicRecord(5001)}}),
         0,
         "5001 none"},
        {"a comic save answered ok without the comic fails",
         [](Outcome& o) {
             // The key list names id, so id 0 goes out as "0" ahead of version; the reply is ok
             // but has a null achievement and no comic, and the row expects error 900, so an ok
             // status alone does not make the save succeed.
             KXAPI::updateComic([&o](auto, auto, auto e) { record(o, e, [] { return QString(); }); },
                                {{"id", 0}}, {"id"});
         },
         "Comic",
         "comic_edit",
         "POST",
         {{"id", "0"}, {"version", "1"}},
         {},
         ActionsTestBase::okEnvelope(QJsonObject{{"achievement", QJsonValue()}}),
         900},
        {"deleting a series sends its id alone of the five keys",
         [](Outcome& o) {
             // The action is taken from the a= of the query string passed in; the wire holds only
             // id, and the completion's message text becomes the summary.
             KXAPI::groupOperation("?m=Api&c=Comic&a=group_del", {{"id", 9001}}, [&o](auto r, auto, auto e) {
                 record(o, e, [&] { return r->messageText(); });
             });
         },
         "Comic",
         "group_del",
         "POST",
         {{"id", "9001"}},
         {},
         ActionsTestBase::okEnvelope(QJsonObject(), "删除成功"),
         0,
         "删除成功"},
        {"removing comics from their series sends group 0 with the ids",
         [](Outcome& o) {
             // The wire expects group_id "0" first and ids second, the order of the key list; the
             // ids travel as one comma-joined value.
             KXAPI::addToGroup({"group_id", "ids"}, {{"ids", "5001,5002"}, {"group_id", "0"}},
                               [&o](auto r, auto e) { record(o, e, [&] { return r->messageText(); }); });
         },
         "Comic",
         "comic_to_group",
         "POST",
         {{"group_id", "0"}, {"ids", "5001,5002"}},
         {},
         ActionsTestBase::okEnvelope(QJsonObject(), "操作成功"),
         0,
         "操作成功"},
        {"a series' comics in ascending order",
         [](Outcome& o) {
             // The arguments appear on the wire as id 9002, page 1, pagesize 20 and, for true,
             // order=asc; with no override the server's fixture answers, and the row expects
             // comics 5004 and 5005 in that order.
             KXAPI::getComicsFromGroup(9002, 1, 20, true, [&o](auto comics, auto e) {
                 record(o, e, [&] {
                     QStringList ids;
                     // value_or(0) writes 0 for a comic without an id instead of skipping it, so
                     // the list keeps one entry per comic received.
                     for (const auto& c : comics)
                         ids << QString::number(c->comic_id.value_or(0));
                     return ids.join(',');
                 });
             });
         },
         "Comic",
         "group_comics",
         "GET",
         {{"id", "9002"}, {"order", "asc"}, {"page", "1"}, {"pagesize", "20"}},
         {},
         {},
         0,
         "5004,5005"},
        {"series info with an empty alert succeeds",
         [](Outcome& o) {
             // An alert counts only when it exists and has a title, so an alert without a title
             // still reads "no alert" and the call succeeds.
             KXAPI::getComicGroupInfoWithGroupID(9002, [&o](auto series, auto alert, auto e) {
                 record(o, e, [&] {
                     return QStringLiteral("%1 %2")
                         .arg(series->name.value_or(""))
                         .arg(alert && alert->title ? "alert" : "no alert");
                 });
             });
         },
         "Comic",
         "group_info",
         "GET",
         {{"id", "9002"}, {"version", "1"}},
         {},
         {},
         0,
         "Deskmate Diaries no alert"},
        {"a like adds version and hands on the reward",
         [](Outcome& o) {
             // Like adds version=1 after comic_id, and the reply's achievement object is passed on
             // as the reward; its message is the summary, or "none" when no reward arrives.
             KXAPI::updateComicStauts(
                 "?m=Api&c=Comic&a=like", {{"comic_id", 5001}}, [&o](auto, auto reward, auto e) {
                     record(o, e,
                            [&] { return reward ? reward->message.value_or("") : QStringLiteral("none"); });
                 });
         },
         "Comic",
         "like",
         "POST",
         {{"comic_id", "5001"}, {"version", "1"}},
         {},
         ActionsTestBase::okEnvelope(
             QJsonObject{{"achievement", QJsonObject{{"id", 1}, {"type", "like"}, {"message", "点赞 +1"}}}}),
         0,
         "点赞 +1"},
        {"a favourite carries no version",
         [](Outcome& o) {
             // The same call as the like row, but the wire for favorite carries no version, so
             // whether version is added depends on the action named in the query.
             KXAPI::updateComicStauts(
                 "?m=Api&c=Comic&a=favorite", {{"comic_id", 5001}},
                 [&o](auto r, auto, auto e) { record(o, e, [&] { return r->messageText(); }); });
         },
         "Comic",
         "favorite",
         "POST",
         {{"comic_id", "5001"}},
         {},
         ActionsTestBase::okEnvelope(QJsonObject(), "收藏成功"),
         0,
         "收藏成功"},
        {"deleting three drafts sends their ids in one parameter",
         [](Outcome& o) {
             // The three draft ids are one comma-joined string in a single id parameter, not three
             // parameters.
             KXAPI::updateComicStauts(
                 "?m=Api&c=Comic&a=comic_del", {{"id", "5001,5002,5003"}},
                 [&o](auto r, auto, auto e) { record(o, e, [&] { return r->messageText(); }); });
         },
         "Comic",
         "comic_del",
         "POST",
         {{"id", "5001,5002,5003"}},
         {},
         ActionsTestBase::okEnvelope(QJsonObject(), "删除成功"),
         0,
         "删除成功"},
        {"feedback sends the message alone, newline and all",
         [](Outcome& o) {
             // The contact in the second argument never reaches the wire; the signed text expects
             // the newline kept inside the message. With no override, "Thanks for your feedback"
             // is the fixture's reply message.
             KXAPI::feedbackWithMessage("笔刷太细\nplease", {{"contact", "qq"}}, [&o](auto r, auto e) {
                 record(o, e, [&] { return r->messageText(); });
             });
         },
         "User",
         "feedback",
         "POST",
         {{"message", "笔刷太细\nplease"}},
         R"({"query":"m=Api&c=User&a=feedback","post":{"message":"\u7b14\u5237\u592a\u7ec6\nplease"}})",
         {},
         0,
         "Thanks for your feedback"},
        {"a reply comment sends the replied comment's id, not its own reply_to",
         [](Outcome& o) {
             // reply_to 999 is set on the comment itself so the row can show that the wire carries
             // 7001, the comment_id of the replied comment, instead.
             auto comment = std::make_shared<JSComicComment>();
             comment->comic_id = 5001;
             comment->message = QStringLiteral("同感");
             comment->reply_to = 999;
             auto replied = std::make_shared<JSComicComment>();
             replied->comment_id = 7001;
             // The completion's first argument is the new comment's id, read from the reply's
             // comment_id 7100.
             KXAPI::addComicsComment(comment, replied, [&o](qint64 id, auto, auto e) {
                 record(o, e, [&] { return QString::number(id); });
             });
         },
         "Comic",
         "comment_add",
         "POST",
         {{"comic_id", "5001"}, {"message", "同感"}, {"reply_to", "7001"}, {"version", "1"}},
         {},
         ActionsTestBase::okEnvelope(QJsonObject{{"comment_id", 7100}}),
         0,
         "7100"},
        {"a comment answered ok without its id fails",
         [](Outcome& o) {
             // With no replied comment the wire still carries reply_to "0"; the ok reply has no
             // comment_id, and the row expects error 900.
             auto comment = std::make_shared<JSComicComment>();
             comment->comic_id = 5001;
             comment->message = QStringLiteral("hi");
             KXAPI::addComicsComment(comment, nullptr,
                                     [&o](qint64, auto, auto e) { record(o, e, [] { return QString(); }); });
         },
         "Comic",
         "comment_add",
         "POST",
         {{"comic_id", "5001"}, {"message", "hi"}, {"reply_to", "0"}, {"version", "1"}},
         {},
         ActionsTestBase::okEnvelope(QJsonObject()),
         900},
        {"a comment list without comments succeeds with the count",
         [](Outcome& o) {
             // The reply has count 5 and no comment list; "0 5" shows an empty list together with
             // the count read through toInt.
             KXAPI::getComicsComment(
                 [&o](auto comments, auto count, auto e) {
                     record(o, e,
                            [&] { return QStringLiteral("%1 %2").arg(comments.size()).arg(count.toInt()); });
                 },
                 {{"comic_id", 5001}, {"page", 1}, {"pagesize", 20}}, {"comic_id", "page", "pagesize"});
         },
         "Comic",
         "comment_list",
         "GET",
         {{"comic_id", "5001"}, {"page", "1"}, {"pagesize", "20"}},
         {},
         ActionsTestBase::okEnvelope(QJsonObject{{"count", 5}}),
         0,
         "0 5"},
        {"a comic without an id is never asked for",
         [](Outcome& o) {
             // An empty id means no request: the row's empty controller makes run expect the
             // server to have recorded nothing, while the completion still gets error 900.
             KXAPI::getComicInfoWithID(QString(),
                                       [&o](auto, auto e) { record(o, e, [] { return QString(); }); });
         },
         {},
         {},
         {},
         {},
         {},
         {},
         900},
    };
    // All rows run inside this one test, so the fixture's server and profile carry over from row
    // to row.
    for (const ActionCase& c : cases)
        run(c);
}

} // namespace
