// State for the user, follow, task, sign-in day and notification actions. The acting user is always
// the session's user; a "user_id" parameter only names whose page or list is read.
#include "testserver/TestServer.h"
#include "testserver/handlers/Handlers.h"

#include <algorithm>

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

namespace {

using HandlerSupport::assetsOf;
using HandlerSupport::kComics;
using HandlerSupport::kUsers;
using HandlerSupport::notSignedIn;

const QString kFollows = QStringLiteral("follows");
const QString kTasks = QStringLiteral("tasks");
const QString kSignins = QStringLiteral("signins");
const QString kNotifications = QStringLiteral("notifications");

// Task types the follow and sign-in handlers complete.
constexpr qint64 kSignTask = 1;
constexpr qint64 kFollowTask = 3;

qint64 idValue(const QJsonValue& value) {
    if (value.isString())
        return value.toString().toLongLong();
    return value.toInteger();
}

qint64 followerCount(const TestServerState& state, qint64 userId) {
    return state
        .find(kFollows, [userId](const QJsonObject& r) { return idValue(r.value("following_id")) == userId; })
        .size();
}

qint64 followingCount(const TestServerState& state, qint64 userId) {
    return state
        .find(kFollows, [userId](const QJsonObject& r) { return idValue(r.value("user_id")) == userId; })
        .size();
}

bool isFollowing(const TestServerState& state, qint64 userId, qint64 target) {
    return state
        .findFirst(kFollows,
                   [userId, target](const QJsonObject& r) {
                       return idValue(r.value("user_id")) == userId &&
                              idValue(r.value("following_id")) == target;
                   })
        .has_value();
}

// A users row as the client sees a profile: no password, counts from the follow and comics tables.
QJsonObject publicUser(const TestServerState& state, QJsonObject row) {
    const qint64 id = idValue(row.value("id"));
    row.remove(QStringLiteral("password"));
    row.remove(QStringLiteral("password_hash"));
    row.remove(QStringLiteral("id"));
    row.insert(QStringLiteral("user_id"), id);
    row.insert(QStringLiteral("fans_count"), followerCount(state, id));
    row.insert(QStringLiteral("follows_count"), followingCount(state, id));
    row.insert(QStringLiteral("comic_count"), HandlerSupport::publishedComicCount(state, id));
    return row;
}

// One entry of a follower or following list.
QJsonObject listedUser(const TestServerState& state, qint64 id, qint64 viewer) {
    const auto row = state.row(kUsers, id);
    if (!row)
        return {};
    QJsonObject u = publicUser(state, *row);
    u.insert(QStringLiteral("following_id"), id);
    u.insert(QStringLiteral("has_follow"), viewer != 0 && isFollowing(state, viewer, id) ? 1 : 0);
    return u;
}

// Marks the user's task of a type done (status 1) when it is still open; true when it changed.
bool completeTask(TestServerState& state, qint64 userId, qint64 typeId) {
    const auto task = state.findFirst(kTasks, [userId, typeId](const QJsonObject& r) {
        return idValue(r.value("user_id")) == userId && idValue(r.value("type_id")) == typeId;
    });
    if (!task || task->value("status").toInt() != 0)
        return false;
    state.update(kTasks, idValue(task->value("id")),
                 {{"status", 1}, {"count", task->value("count").toInt() + 1}});
    return true;
}

TestReply followReply(const ApiRequest& request, TestServerState& state, qint64 userId, bool follow) {
    if (userId == 0)
        return notSignedIn();
    const qint64 target = request.value(QStringLiteral("following_id")).toLongLong();
    if (target <= 0 || !state.row(kUsers, target))
        return TestReply::error(QStringLiteral("error_900"), QStringLiteral("用户不存在"));
    if (target == userId)
        return TestReply::error(QStringLiteral("error_900"), QStringLiteral("不能关注自己"));
    QJsonObject data;
    state.mutate([&](TestServerState& s) {
        if (follow) {
            if (!isFollowing(s, userId, target))
                s.insert(kFollows, {{"user_id", userId}, {"following_id", target}});
            if (completeTask(s, userId, kFollowTask)) {
                data.insert(QStringLiteral("alerts"),
                            QJsonArray{QJsonObject{{"id", 3000 + target},
                                                   {"type", "follow"},
                                                   {"message", QStringLiteral("关注画手任务完成")},
                                                   {"coins", 0},
                                                   {"gems", 0},
                                                   {"state", 1}}});
            }
        } else {
            s.removeWhere(kFollows, [userId, target](const QJsonObject& r) {
                return idValue(r.value("user_id")) == userId && idValue(r.value("following_id")) == target;
            });
        }
        data.insert(QStringLiteral("following_id"), target);
        data.insert(QStringLiteral("fans_count"), followerCount(s, target));
        data.insert(QStringLiteral("follows_count"), followingCount(s, userId));
    });
    return TestReply::ok(data, follow ? QStringLiteral("关注成功") : QStringLiteral("已取消关注"));
}

// The list owner: the "user_id" the page asks about, else the session's user.
qint64 listOwner(const ApiRequest& request, qint64 userId) {
    const qint64 asked = request.value(QStringLiteral("user_id")).toLongLong();
    return asked > 0 ? asked : userId;
}

QJsonObject messageOf(const QJsonObject& row, const TestServerState& state) {
    QJsonObject m = row;
    const qint64 sender = idValue(row.value("sender_id"));
    if (const auto user = state.row(kUsers, sender)) {
        m.insert(QStringLiteral("nickname"), user->value("nickname"));
        m.insert(QStringLiteral("avatar"), user->value("avatar"));
    }
    m.remove(QStringLiteral("user_id"));
    m.insert(QStringLiteral("user_id"), sender);
    return m;
}

// Profile fields the editor may change, and how a password is kept.
const QStringList kEditableFields = {
    "nickname",     "intro",  "comment_notify", "favorite_notify", "notify_sound_enabled",
    "notify_sound", "sfx",    "vibration",      "allow_favorite",  "hide_all_comics",
    "language",     "sex",    "location",       "blood_type",      "month_id",
    "date_id",      "year_id"};

const QString kPendants = QStringLiteral("pendants");
const QString kOwned = QStringLiteral("pendant_owned");

bool ownsPendant(const TestServerState& state, qint64 userId, qint64 pendantId) {
    return state
        .findFirst(kOwned,
                   [userId, pendantId](const QJsonObject& r) {
                       return idValue(r.value("user_id")) == userId && idValue(r.value("p_id")) == pendantId;
                   })
        .has_value();
}

QJsonObject pendantOf(const QJsonObject& row, bool owned) {
    return {{"p_id", row.value("id")},           {"p_name", row.value("p_name")},
            {"pay_type", row.value("pay_type")}, {"pay_price", row.value("pay_price")},
            {"p_url", row.value("p_url")},       {"have_flag", owned ? 1 : 0}};
}

} // namespace

void registerAccountHandlers(TestServer& server) {
    server.addHandler("User", "follow", [](const ApiRequest& r, TestServerState& s, qint64 uid) {
        return followReply(r, s, uid, true);
    });
    server.addHandler("User", "follow_remove", [](const ApiRequest& r, TestServerState& s, qint64 uid) {
        return followReply(r, s, uid, false);
    });
    server.addHandler("User", "user_follows_muti", [](const ApiRequest& r, TestServerState& s, qint64 uid) {
        if (uid == 0)
            return notSignedIn();
        const QStringList ids = r.value(QStringLiteral("ids")).split(',', Qt::SkipEmptyParts);
        s.mutate([&](TestServerState& st) {
            for (const QString& text : ids) {
                const qint64 target = text.trimmed().toLongLong();
                if (target > 0 && target != uid && st.row(kUsers, target) && !isFollowing(st, uid, target))
                    st.insert(kFollows, {{"user_id", uid}, {"following_id", target}});
            }
        });
        return TestReply::ok(QJsonValue(), QStringLiteral("关注成功"));
    });
    for (const bool fans : {true, false}) {
        server.addHandler("User", fans ? "my_fans" : "follow_list",
                          [fans](const ApiRequest& r, TestServerState& s, qint64 uid) {
                              const qint64 owner = listOwner(r, uid);
                              if (owner == 0)
                                  return notSignedIn();
                              QJsonArray all;
                              for (const QJsonObject& f : s.rows(kFollows)) {
                                  const qint64 a = idValue(f.value("user_id"));
                                  const qint64 b = idValue(f.value("following_id"));
                                  if (fans && b == owner)
                                      all.append(listedUser(s, a, uid));
                                  else if (!fans && a == owner)
                                      all.append(listedUser(s, b, uid));
                              }
                              // "page" and "pagesize" cut the list; without them it comes whole.
                              const qint64 page =
                                  qMax<qint64>(1, r.value(QStringLiteral("page"), "1").toLongLong());
                              const qint64 size =
                                  r.has(QStringLiteral("pagesize"))
                                      ? qMax<qint64>(1, r.value(QStringLiteral("pagesize")).toLongLong())
                                      : qMax<qint64>(1, all.size());
                              QJsonArray list;
                              for (qint64 i = (page - 1) * size; i < all.size() && i < page * size; ++i)
                                  list.append(all.at(i));
                              return TestReply::ok(QJsonObject{{fans ? "fans" : "follow_list", list}});
                          });
    }
    server.addHandler("User", "user_profile", [](const ApiRequest&, TestServerState& s, qint64 uid) {
        const auto row = s.row(kUsers, uid);
        if (!row)
            return notSignedIn();
        QJsonObject profile = publicUser(s, *row);
        profile.insert(QStringLiteral("mycomic_count"), HandlerSupport::myWorksCount(s, uid));
        const QJsonObject games = HandlerSupport::cardGameCounters(s, uid);
        for (auto it = games.begin(); it != games.end(); ++it)
            profile.insert(it.key(), it.value());
        return TestReply::ok(profile);
    });
    server.addHandler("User", "user_info", [&server](const ApiRequest& r, TestServerState& s, qint64 uid) {
        const qint64 id = r.value(QStringLiteral("user_id")).toLongLong();
        const auto row = s.row(kUsers, id);
        if (!row)
            return TestReply::error(QStringLiteral("error_900"), QStringLiteral("用户不存在"));
        QJsonObject profile = publicUser(s, *row);
        // The user's comics: the comics table when there is one, else the demo list of the fixture.
        QJsonArray comics;
        const auto own =
            s.find(kComics, [id](const QJsonObject& c) { return idValue(c.value("author_id")) == id; });
        for (QJsonObject c : own) {
            // Another user's page never carries the edit token of a comic.
            c.remove(QStringLiteral("comic_token"));
            c.insert(QStringLiteral("comic_id"), c.value("id"));
            c.insert(QStringLiteral("nickname"), profile.value("nickname"));
            c.insert(QStringLiteral("avatar"), profile.value("avatar"));
            comics.append(c);
        }
        if (own.isEmpty()) {
            if (const auto fixture = server.fixtureReply("User", "user_info")) {
                for (const QJsonValue& c : fixture->value("data").toObject().value("comics").toArray())
                    if (idValue(c.toObject().value("author_id")) == id)
                        comics.append(c);
            }
        }
        const qint64 fans = followerCount(s, id);
        const qint64 follows = followingCount(s, id);
        const int hasFollow = uid != 0 && isFollowing(s, uid, id) ? 1 : 0;
        profile.insert(QStringLiteral("has_follow"), hasFollow);
        return TestReply::ok(QJsonObject{{"profile", profile},
                                         {"comics", comics},
                                         {"follows_count", follows},
                                         {"fans_count", fans},
                                         {"has_follow", hasFollow}});
    });
    server.addHandler("User", "user_edit", [](const ApiRequest& r, TestServerState& s, qint64 uid) {
        if (uid == 0 || !s.row(kUsers, uid))
            return notSignedIn();
        QJsonObject fields;
        for (const QString& key : kEditableFields)
            if (r.has(key))
                fields.insert(key, r.value(key));
        if (r.has(QStringLiteral("password")))
            fields.insert(QStringLiteral("password_hash"),
                          TestServerState::hashPassword(r.value("password")));
        if (fields.value("nickname").toString().trimmed().isEmpty() && fields.contains("nickname"))
            return TestReply::error(QStringLiteral("error_357"), QStringLiteral("昵称不能为空"));
        s.update(kUsers, uid, fields);
        fields.remove(QStringLiteral("password_hash"));
        return TestReply::ok(fields, QStringLiteral("修改成功"));
    });
    server.addHandler("User", "user_edit_avatar", [](const ApiRequest& r, TestServerState& s, qint64 uid) {
        if (uid == 0 || !s.row(kUsers, uid))
            return notSignedIn();
        const QString avatar = r.value(QStringLiteral("avatar"));
        if (avatar.isEmpty())
            return TestReply::error(QStringLiteral("error_900"), QStringLiteral("头像不能为空"));
        s.update(kUsers, uid, {{"avatar", avatar}});
        return TestReply::ok(QJsonObject{{"avatar", avatar}}, QStringLiteral("修改成功"));
    });
    server.addHandler("Task", "my_task", [](const ApiRequest&, TestServerState& s, qint64 uid) {
        if (uid == 0)
            return notSignedIn();
        QJsonArray tasks;
        for (QJsonObject t :
             s.find(kTasks, [uid](const QJsonObject& r) { return idValue(r.value("user_id")) == uid; })) {
            t.insert(QStringLiteral("user_id"), QString::number(uid));
            tasks.append(t);
        }
        const QJsonObject a = assetsOf(s, uid);
        return TestReply::ok(QJsonObject{{"asset_info", QJsonObject{{"my_coin", a.value("coins")},
                                                                    {"coins", a.value("coins")},
                                                                    {"gems", a.value("gems")}}},
                                         {"task_info", tasks}});
    });
    server.addHandler("Task", "task_receive", [](const ApiRequest& r, TestServerState& s, qint64 uid) {
        if (uid == 0)
            return notSignedIn();
        const qint64 typeId = r.value(QStringLiteral("type_id")).toLongLong();
        TestReply reply = TestReply::error(QStringLiteral("error_900"), QStringLiteral("任务未完成"));
        s.mutate([&](TestServerState& st) {
            const auto task = st.findFirst(kTasks, [uid, typeId](const QJsonObject& t) {
                return idValue(t.value("user_id")) == uid && idValue(t.value("type_id")) == typeId;
            });
            if (!task)
                return;
            const int status = task->value("status").toInt();
            if (status == 2) {
                reply = TestReply::error(QStringLiteral("error_900"), QStringLiteral("已领取"));
                return;
            }
            if (status != 1)
                return;
            st.update(kTasks, idValue(task->value("id")), {{"status", 2}});
            const QJsonObject user = st.row(kUsers, uid).value_or(QJsonObject{});
            const qint64 coins = user.value("coins").toInteger() + task->value("reward_num").toInteger();
            st.update(kUsers, uid, {{"coins", coins}});
            reply = TestReply::ok(QJsonObject{{"assets", assetsOf(st, uid)}}, QStringLiteral("领取成功"));
        });
        return reply;
    });
    server.addHandler("App", "get_sevenday_sign", [](const ApiRequest&, TestServerState& s, qint64 uid) {
        if (uid == 0)
            return notSignedIn();
        QJsonObject data;
        s.mutate([&](TestServerState& st) {
            const QString today = QDate::currentDate().toString(Qt::ISODate);
            QJsonObject row =
                st.row(kSignins, uid).value_or(QJsonObject{{"id", uid}, {"user_id", uid}, {"day_num", 0}});
            const bool signedToday = row.value("last_day").toString() == today;
            if (!signedToday) {
                const int days = row.value("day_num").toInt() % 7 + 1;
                row.insert(QStringLiteral("day_num"), days);
                row.insert(QStringLiteral("last_day"), today);
                if (st.row(kSignins, uid))
                    st.replace(kSignins, uid, row);
                else
                    st.insert(kSignins, row);
                completeTask(st, uid, kSignTask);
            }
            data.insert(QStringLiteral("day_num"), row.value("day_num"));
            data.insert(QStringLiteral("sign_today"), 1);
            data.insert(QStringLiteral("awardlist"), QJsonObject{{"dayone", 10},
                                                                 {"daytwo", 10},
                                                                 {"daythree", 20},
                                                                 {"dayfour", 20},
                                                                 {"dayfive", 30},
                                                                 {"daysix", 30},
                                                                 {"dayseven", 100}});
        });
        return TestReply::ok(data);
    });
    server.addHandler("Notification", "notification_page",
                      [](const ApiRequest&, TestServerState& s, qint64 uid) {
                          if (uid == 0)
                              return notSignedIn();
                          QJsonArray counts;
                          for (int type = 1; type <= 7; ++type) {
                              const auto unread = s.find(kNotifications, [uid, type](const QJsonObject& n) {
                                  return idValue(n.value("user_id")) == uid &&
                                         n.value("type").toInt() == type && n.value("status").toInt() == 0;
                              });
                              counts.append(QJsonObject{{"type", type}, {"count", unread.size()}});
                          }
                          return TestReply::ok(QJsonObject{{"notification_status", counts}});
                      });
    server.addHandler("Notification", "notification_category_page",
                      [](const ApiRequest& r, TestServerState& s, qint64 uid) {
                          if (uid == 0)
                              return notSignedIn();
                          const int type = r.value(QStringLiteral("type")).toInt();
                          const int page = qMax(1, r.value(QStringLiteral("page"), "1").toInt());
                          const int size = qMax(1, r.value(QStringLiteral("pagesize"), "20").toInt());
                          auto rows = s.find(kNotifications, [uid, type](const QJsonObject& n) {
                              return idValue(n.value("user_id")) == uid && n.value("type").toInt() == type;
                          });
                          // Newest first; a listed page counts as read.
                          std::sort(rows.begin(), rows.end(), [](const QJsonObject& a, const QJsonObject& b) {
                              return a.value("created").toString() > b.value("created").toString();
                          });
                          QJsonArray list;
                          for (qsizetype i = qsizetype(page - 1) * size;
                               i < rows.size() && list.size() < size; ++i) {
                              list.append(messageOf(rows.at(i), s));
                              s.update(kNotifications, idValue(rows.at(i).value("id")), {{"status", 1}});
                          }
                          return TestReply::ok(QJsonObject{{"notification_list", list}});
                      });

    server.addHandler("User", "pendant_list", [](const ApiRequest& r, TestServerState& s, qint64 uid) {
        QJsonArray recommended;
        QJsonArray normal;
        if (r.value(QStringLiteral("page_id"), QStringLiteral("1")).toInt() <= 1) {
            for (const QJsonObject& p : s.rows(kPendants)) {
                const QJsonObject entry =
                    pendantOf(p, uid != 0 && ownsPendant(s, uid, idValue(p.value("id"))));
                (p.value("recommended").toInt() ? recommended : normal).append(entry);
            }
        }
        return TestReply::ok(QJsonObject{{"recom_list", recommended}, {"nor_list", normal}});
    });
    server.addHandler("User", "my_pendant", [](const ApiRequest& r, TestServerState& s, qint64 uid) {
        const qint64 owner = listOwner(r, uid);
        if (owner == 0)
            return notSignedIn();
        QJsonArray list;
        for (const QJsonObject& p : s.rows(kPendants))
            if (ownsPendant(s, owner, idValue(p.value("id"))))
                list.append(pendantOf(p, true));
        return TestReply::ok(list);
    });
    server.addHandler("User", "put_pendant", [](const ApiRequest& r, TestServerState& s, qint64 uid) {
        if (uid == 0 || !s.row(kUsers, uid))
            return notSignedIn();
        const qint64 pendantId = r.value(QStringLiteral("p_id")).toLongLong();
        const auto pendant = s.row(kPendants, pendantId);
        if (!pendant || !ownsPendant(s, uid, pendantId))
            return TestReply::error(QStringLiteral("error_900"), QStringLiteral("未拥有该挂件"));
        s.update(kUsers, uid, {{"wear_p_id", pendantId}, {"wear_p_url", pendant->value("p_url")}});
        return TestReply::ok(QJsonValue(), QStringLiteral("佩戴成功"));
    });
    server.addHandler("User", "off_pendant", [](const ApiRequest&, TestServerState& s, qint64 uid) {
        if (uid == 0 || !s.row(kUsers, uid))
            return notSignedIn();
        s.update(kUsers, uid, {{"wear_p_id", 0}, {"wear_p_url", ""}});
        return TestReply::ok(QJsonValue(), QStringLiteral("已取下"));
    });
}
