// The task actions: the Daily tab's list and claims (Task my_task, task_receive, game_house), the
// feed tasks' states (User my_task), the sign-in (App get_sevenday_sign) and its records (User
// achievement_list), and the wraps that complete a task when the action behind it went through.
#include "testserver/TestServer.h"
#include "testserver/handlers/Handlers.h"
#include "testserver/handlers/TaskState.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTime>
#include <algorithm>

namespace {

using HandlerSupport::assetsOf;
using HandlerSupport::kUsers;
using HandlerSupport::notSignedIn;

// A catalogue row that ensure copies into each new task row: name becomes the row's "name" and
// reward its "reward_num", which task_receive adds to the user's coins on a claim.
struct TaskKind {
    int kind;
    const char* name;
    qint64 reward;
};

// The names are the server's own; the app compares two of them ("每日签到", "向朋友推荐Tessel").
const TaskKind kTaskKinds[] = {
    {TaskState::Avatar, "设置头像", 20},
    {TaskState::Nickname, "设置昵称", 20},
    {TaskState::FirstComic, "发布第一篇漫画", 30},
    {TaskState::Introduction, "填写个人签名", 20},
    {TaskState::SignIn, "每日签到", 10},
    {TaskState::Publish, "发布一篇漫画", 15},
    {TaskState::Share, "分享一篇漫画", 20},
    {TaskState::Comment, "评论一篇漫画", 10},
    {TaskState::Follow, "关注一位画手", 5},
    {TaskState::Like, "为一篇漫画点赞", 5},
    {TaskState::Recommend, "向朋友推荐Tessel", 20},
    {TaskState::GameHouse, "游戏屋", 0},
};

// User/my_task's task types and their kinds.
const QPair<const char*, int> kFeedTaskTypes[] = {
    {"day_sign", TaskState::SignIn},    {"comic_publish", TaskState::Publish},
    {"comic_share", TaskState::Share},  {"follow_by", TaskState::Follow},
    {"comment_by", TaskState::Comment}, {"like_comic_by", TaskState::Like},
    {"shareApp", TaskState::Recommend}};

// The sign-in's coins by the day of the run (1 to 7).
const qint64 kSignAwards[] = {10, 10, 20, 20, 30, 30, 100};
// The JSON keys of signIn's awardlist, in the same order as kSignAwards, so dayone carries
// kSignAwards[0].
const char* const kAwardKeys[] = {"dayone", "daytwo", "daythree", "dayfour", "dayfive", "daysix", "dayseven"};

// The state key that holds the day a test set; serverDate falls back to the system date when the
// key is absent or does not parse as an ISO date.
const QString kServerDateKey = QStringLiteral("server_date");
// The table of sign-in runs: one row per user, whose id is the user id, holding day_num and
// last_day.
const QString kSignins = QStringLiteral("signins");

using HandlerSupport::idValue;

// True for kinds 5 to 12, the kinds ensure opens again on a new server day; GameHouse counts here
// but not in isTodaysKind.
bool isDailyKind(int kind) {
    return kind >= TaskState::SignIn;
}

// Kinds 5 to 11, whose rewards make up the Daily tab's coin totals in myTasks; the game-house row,
// with reward 0, stays out of them.
bool isTodaysKind(int kind) {
    return kind >= TaskState::SignIn && kind <= TaskState::Recommend;
}

// An action counts as done only on HTTP 200 with an envelope "status" of "ok"; a body that is not
// a JSON object gives an empty envelope, and so false.
bool replyIsOk(const TestReply& reply) {
    const QJsonObject envelope = QJsonDocument::fromJson(reply.body).object();
    return reply.status == 200 && envelope.value(QStringLiteral("status")).toString() == QLatin1String("ok");
}

// Completes the kinds an action's request names once the action itself answered "ok".
void completeAfter(TestServer& server, const QString& controller, const QString& action,
                   std::function<QList<int>(const ApiRequest&)> kinds) {
    // Takes the handler registered at this moment, so the wrapped action has to be registered
    // before this call; a later addHandler for the same action would replace the wrapper.
    ApiHandler inner = server.handler(controller, action);
    server.addHandler(controller, action,
                      [&server, inner, kinds, controller, action](const ApiRequest& request,
                                                                  TestServerState& state, qint64 userId) {
                          // The answer when neither a handler nor a fixture covers the action.
                          TestReply reply =
                              TestReply::error(QStringLiteral("error_900"), QStringLiteral("未知操作"));
                          if (inner)
                              reply = inner(request, state, userId);
                          else if (const auto fixture = server.fixtureReply(controller, action))
                              reply = TestReply::json(*fixture);
                          // Anonymous calls and failed replies complete nothing; the reply goes
                          // back unchanged in either case.
                          if (userId != 0 && replyIsOk(reply)) {
                              // kinds runs once per request, and an empty list completes nothing.
                              // complete only moves open rows to 1, so repeating an action on the
                              // same day neither counts nor pays again.
                              for (const int kind : kinds(request)) {
                                  TaskState::ensure(state, userId);
                                  TaskState::complete(state, userId, kind);
                              }
                          }
                          return reply;
                      });
}

// The kind list for actions that complete one fixed kind.
QList<int> always(int kind) {
    return {kind};
}

// Shapes a stored row for the client: drops the "day" field that ensure keeps and sets user_id as
// text.
QJsonObject taskReply(QJsonObject row, qint64 userId) {
    row.remove(QStringLiteral("day"));
    row.insert(QStringLiteral("user_id"), QString::number(userId));
    return row;
}

// Builds the Daily tab. ensure runs first, so every kind has a row that is current for today
// before any row is read.
TestReply myTasks(TestServerState& state, qint64 userId) {
    if (userId == 0)
        return notSignedIn();
    QJsonArray list;
    qint64 total = 0;
    qint64 surplus = 0;
    // Runs inside mutate because ensure may insert rows or open them again.
    state.mutate([&](TestServerState& s) {
        TaskState::ensure(s, userId);
        for (const TaskKind& k : kTaskKinds) {
            const QJsonObject row = TaskState::task(s, userId, k.kind);
            list.append(taskReply(row, userId));
            // Every row goes into the list, but only today's kinds count toward the coin totals.
            if (!isTodaysKind(k.kind))
                continue;
            // total sums reward_num over kinds 5 to 11, which from the catalogue is
            // 10+15+20+10+5+5+20 = 85. surplus leaves out claimed rows (status 2), so after
            // claiming Share it is 65.
            const qint64 reward = row.value("reward_num").toInteger();
            total += reward;
            if (row.value("status").toInt() != 2)
                surplus += reward;
        }
    });
    // Read after mutate, so the coins shown include anything the block above changed.
    const QJsonObject a = assetsOf(state, userId);
    return TestReply::ok(QJsonObject{{"asset_info", QJsonObject{{"my_coin", a.value("coins")},
                                                                {"total_coin", total},
                                                                {"surplus_coin", surplus},
                                                                {"coins", a.value("coins")},
                                                                {"gems", a.value("gems")}}},
                                     {"task_info", list}});
}

// Claims one task's reward. An open task (status 0) or an unknown kind gets the not-done error,
// status 2 gets the already-claimed error, and only status 1 pays.
TestReply receive(const ApiRequest& request, TestServerState& state, qint64 userId) {
    if (userId == 0)
        return notSignedIn();
    // A missing or non-numeric type_id becomes 0, which matches no row.
    const int kind = int(request.value(QStringLiteral("type_id")).toLongLong());
    TestReply reply = TestReply::error(QStringLiteral("error_900"), QStringLiteral("任务未完成"));
    state.mutate([&](TestServerState& s) {
        TaskState::ensure(s, userId);
        const QJsonObject row = TaskState::task(s, userId, kind);
        if (row.isEmpty())
            return;
        const int status = row.value("status").toInt();
        if (status == 2) {
            reply = TestReply::error(QStringLiteral("error_900"), QStringLiteral("已领取"));
            return;
        }
        if (status != 1)
            return;
        // The status moves to 2 and the coins are added inside the same mutate.
        TaskState::setStatus(s, userId, kind, 2);
        // A missing user row reads as zero coins, so the reward alone becomes the balance.
        const QJsonObject user = s.row(kUsers, userId).value_or(QJsonObject{});
        s.update(kUsers, userId,
                 {{"coins", user.value("coins").toInteger() + row.value("reward_num").toInteger()}});
        reply = TestReply::ok(QJsonObject{{"assets", assetsOf(s, userId)}}, QStringLiteral("领取成功"));
    });
    return reply;
}

// Feed flags keyed by the feed's type names: "1" for a task that is done or claimed (status 1 or
// 2), "0" for an open one.
TestReply feedTaskStates(TestServerState& state, qint64 userId) {
    if (userId == 0)
        return notSignedIn();
    QJsonObject states;
    state.mutate([&](TestServerState& s) {
        TaskState::ensure(s, userId);
        for (const auto& [type, kind] : kFeedTaskTypes)
            states.insert(QLatin1String(type),
                          TaskState::task(s, userId, kind).value("status").toInt() >= 1 ? "1" : "0");
    });
    return TestReply::ok(states, QStringLiteral("操作成功"));
}

// Daily sign-in. The first call on a server day moves the run forward and pays; later calls on
// that day only report the run.
TestReply signIn(TestServerState& state, qint64 userId) {
    if (userId == 0)
        return notSignedIn();
    QJsonObject data;
    state.mutate([&](TestServerState& s) {
        TaskState::ensure(s, userId);
        const QString today = TaskState::serverDate(s).toString(Qt::ISODate);
        // A user with no run starts from day_num 0, so the first sign-in is day 1.
        QJsonObject row = s.row(kSignins, userId)
                              .value_or(QJsonObject{{"id", userId}, {"user_id", userId}, {"day_num", 0}});
        // last_day is compared as an ISO day string, so moving the server date with setServerDate
        // opens a new sign-in.
        if (row.value("last_day").toString() != today) {
            // The run wraps after seven days: day_num 0 gives 1, 3 gives 4 and 7 gives 1 again.
            // Skipped days do not reset it.
            const int days = row.value("day_num").toInt() % 7 + 1;
            row.insert(QStringLiteral("day_num"), days);
            row.insert(QStringLiteral("last_day"), today);
            // Replaces the run when one exists and inserts it the first time.
            if (s.row(kSignins, userId))
                s.replace(kSignins, userId, row);
            else
                s.insert(kSignins, row);
            // The sign-in pays at once: its task is done and claimed.
            const qint64 coins = kSignAwards[days - 1];
            const QJsonObject user = s.row(kUsers, userId).value_or(QJsonObject{});
            s.update(kUsers, userId, {{"coins", user.value("coins").toInteger() + coins}});
            // Sets SignIn to claimed (2) rather than done, so task_receive answers already-claimed
            // and the coins are not paid a second time.
            TaskState::setStatus(s, userId, TaskState::SignIn, 2);
            const QString created = TaskState::serverNow(s);
            const QString message = QStringLiteral("签到第%1天，获得%2金币").arg(days).arg(coins);
            // The record achievement_list returns: data holds the day as text, and created holds
            // the server's time.
            s.insert(TaskState::kSignRecords, {{"user_id", userId},
                                               {"type", "day_sign"},
                                               {"message", message},
                                               {"coins", coins},
                                               {"gems", 0},
                                               {"data", QString::number(days)},
                                               {"state", 1},
                                               {"created", created}});
            // alerts and assets appear only in the reply to the paying call.
            data.insert(QStringLiteral("alerts"), QJsonArray{QJsonObject{{"type", "day_sign"},
                                                                         {"message", message},
                                                                         {"coins", coins},
                                                                         {"gems", 0},
                                                                         {"state", 1},
                                                                         {"created", created}}});
            data.insert(QStringLiteral("assets"), assetsOf(s, userId));
        }
        // day_num, sign_today and awardlist go out on every call; sign_today is 1 on repeat calls
        // as well.
        data.insert(QStringLiteral("day_num"), row.value("day_num"));
        data.insert(QStringLiteral("sign_today"), 1);
        QJsonObject awards;
        for (int i = 0; i < 7; ++i)
            awards.insert(QLatin1String(kAwardKeys[i]), kSignAwards[i]);
        data.insert(QStringLiteral("awardlist"), awards);
    });
    return TestReply::ok(data);
}

// The user's sign-in records whose type holds "type", created between "from" and "to", by page.
TestReply signRecords(const ApiRequest& request, const TestServerState& state, qint64 userId) {
    if (userId == 0)
        return notSignedIn();
    // An empty "type" matches every record, because every string contains the empty string.
    const QString type = request.value(QStringLiteral("type"));
    const QString from = request.value(QStringLiteral("from"));
    const QString to = request.value(QStringLiteral("to"));
    // from and to are compared as text against created's "yyyy-MM-dd HH:mm:ss", which sorts in
    // time order. A bare day given as "to" sorts before every time on that day, since a prefix
    // compares lower.
    QList<QJsonObject> records = state.find(TaskState::kSignRecords, [&](const QJsonObject& r) {
        const QString created = r.value("created").toString();
        return idValue(r.value("user_id")) == userId && r.value("type").toString().contains(type) &&
               (from.isEmpty() || created >= from) && (to.isEmpty() || created <= to);
    });
    // Any order other than DESC, in any letter case, sorts oldest first.
    const bool descending =
        request.value(QStringLiteral("order")).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
    // stable_sort keeps records that share a created value in their stored order.
    std::stable_sort(records.begin(), records.end(),
                     [descending](const QJsonObject& a, const QJsonObject& b) {
                         const QString ca = a.value("created").toString();
                         const QString cb = b.value("created").toString();
                         return descending ? ca > cb : ca < cb;
                     });
    // A page below 1, or one that does not parse as a number, becomes 1.
    const qint64 page =
        qMax<qint64>(1, request.value(QStringLiteral("page"), QStringLiteral("1")).toLongLong());
    // pagesize is held between 1 and 200 and defaults to 20.
    const qint64 size = std::clamp<qint64>(
        request.value(QStringLiteral("pagesize"), QStringLiteral("20")).toLongLong(), 1, 200);
    QJsonArray list;
    // Page 2 with size 20 covers indices 20 to 39; a page past the end gives an empty list.
    for (qint64 i = (page - 1) * size; i < records.size() && i < page * size; ++i)
        list.append(records.at(i));
    return TestReply::ok(list, QStringLiteral("操作成功"));
}

} // namespace

namespace TaskState {

QDate serverDate(const TestServerState& state) {
    const QDate set = QDate::fromString(state.value(kServerDateKey).toString(), Qt::ISODate);
    return set.isValid() ? set : QDate::currentDate();
}

void setServerDate(TestServerState& state, const QDate& date) {
    state.setValue(kServerDateKey, date.toString(Qt::ISODate));
}

// The time of day comes from the system clock even when a test has set the day, so records made on
// a set day still sort by real time within that day.
QString serverNow(const TestServerState& state) {
    return serverDate(state).toString(Qt::ISODate) + QLatin1Char(' ') +
           QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
}

// A user id of 0 (no user) is ignored.
void ensure(TestServerState& state, qint64 userId) {
    if (userId == 0)
        return;
    state.mutate([userId](TestServerState& s) {
        // Every new row and every reopened row below is stamped with this day.
        const QString today = serverDate(s).toString(Qt::ISODate);
        for (const TaskKind& k : kTaskKinds) {
            const QJsonObject row = task(s, userId, k.kind);
            // A kind the user has no row for gets a new open row dated today.
            if (row.isEmpty()) {
                s.insert(kTasks, {{"user_id", userId},
                                  {"type_id", k.kind},
                                  {"name", QString::fromUtf8(k.name)},
                                  {"reward_type", 1},
                                  {"reward_num", k.reward},
                                  {"status", 0},
                                  {"count", 0},
                                  {"mtime", 0},
                                  {"day", today}});
                continue;
            }
            // Newcomer kinds 1 to 4 are never opened again, and daily rows already dated today are
            // left as they are.
            if (!isDailyKind(k.kind) || row.value("day").toString() == today)
                continue;
            // A seeded row belongs to the first day it is read; any other opens again on a new day.
            QJsonObject fields{{"day", today}};
            // A row with no "day" keeps its status and only gets dated; a row dated an earlier day
            // goes back to status 0 and count 0.
            if (row.contains("day")) {
                fields.insert(QStringLiteral("status"), 0);
                fields.insert(QStringLiteral("count"), 0);
            }
            // Updates by the row's id, so every row in the tasks table needs one.
            s.update(kTasks, idValue(row.value("id")), fields);
        }
    });
}

// The first row that matches both the user and the kind, or an empty object when there is none.
QJsonObject task(const TestServerState& state, qint64 userId, int kind) {
    return state
        .findFirst(kTasks,
                   [userId, kind](const QJsonObject& r) {
                       return idValue(r.value("user_id")) == userId && idValue(r.value("type_id")) == kind;
                   })
        .value_or(QJsonObject{});
}

// Only open rows (status 0) become done. Done, claimed or missing rows leave changed false.
bool complete(TestServerState& state, qint64 userId, int kind) {
    bool changed = false;
    state.mutate([&](TestServerState& s) {
        const QJsonObject row = task(s, userId, kind);
        if (row.isEmpty() || row.value("status").toInt() != 0)
            return;
        // count goes up by one for each completion, and mtime takes the current epoch seconds.
        s.update(kTasks, idValue(row.value("id")),
                 {{"status", 1},
                  {"count", row.value("count").toInt() + 1},
                  {"mtime", QDateTime::currentSecsSinceEpoch()}});
        changed = true;
    });
    return changed;
}

// Writes any status without checking the current one; a missing row is left alone.
void setStatus(TestServerState& state, qint64 userId, int kind, int status) {
    state.mutate([&](TestServerState& s) {
        const QJsonObject row = task(s, userId, kind);
        if (!row.isEmpty())
            s.update(kTasks, idValue(row.value("id")), {{"status", status}});
    });
}

} // namespace TaskState

// Has to run after the handlers it wraps are registered, because completeAfter takes whatever
// handler is present when it is called.
void registerTaskHandlers(TestServer& server) {
    server.addHandler("Task", "my_task",
                      [](const ApiRequest&, TestServerState& s, qint64 uid) { return myTasks(s, uid); });
    server.addHandler("Task", "task_receive", receive);
    server.addHandler("Task", "game_house", [](const ApiRequest&, TestServerState& s, qint64 uid) {
        if (uid == 0)
            return notSignedIn();
        // Visiting the game house completes its task; the reply does not say whether the task
        // changed.
        TaskState::ensure(s, uid);
        TaskState::complete(s, uid, TaskState::GameHouse);
        return TestReply::ok();
    });
    server.addHandler("User", "my_task", [](const ApiRequest&, TestServerState& s, qint64 uid) {
        return feedTaskStates(s, uid);
    });
    server.addHandler("App", "get_sevenday_sign",
                      [](const ApiRequest&, TestServerState& s, qint64 uid) { return signIn(s, uid); });
    // achievement_list only reads, so signRecords takes a const state.
    server.addHandler("User", "achievement_list", signRecords);

    // The actions behind the tasks.
    completeAfter(server, "Comic", "comic_edit", [](const ApiRequest& r) {
        // Only comic_edit with auto=1 completes both Publish and FirstComic; FirstComic is never
        // opened again, so it stays done after the first time.
        return HandlerSupport::number(r, QStringLiteral("auto")) == 1
                   ? QList<int>{TaskState::Publish, TaskState::FirstComic}
                   : QList<int>{};
    });
    completeAfter(server, "Comic", "comic_share", [](const ApiRequest&) { return always(TaskState::Share); });
    completeAfter(server, "Comic", "comment_add",
                  [](const ApiRequest&) { return always(TaskState::Comment); });
    completeAfter(server, "Comic", "like", [](const ApiRequest&) { return always(TaskState::Like); });
    completeAfter(server, "User", "follow", [](const ApiRequest&) { return always(TaskState::Follow); });
    completeAfter(server, "App", "shareApp", [](const ApiRequest&) { return always(TaskState::Recommend); });
    completeAfter(server, "User", "user_edit_avatar",
                  [](const ApiRequest&) { return always(TaskState::Avatar); });
    // nickname and intro each count only when they are not blank after trimming, so one edit can
    // complete both tasks.
    completeAfter(server, "User", "user_edit", [](const ApiRequest& r) {
        QList<int> kinds;
        if (!r.value(QStringLiteral("nickname")).trimmed().isEmpty())
            kinds << TaskState::Nickname;
        if (!r.value(QStringLiteral("intro")).trimmed().isEmpty())
            kinds << TaskState::Introduction;
        return kinds;
    });
}
