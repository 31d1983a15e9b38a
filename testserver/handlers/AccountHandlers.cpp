// State for the user, follow and notification actions (tasks and the sign-in day: TaskHandlers.cpp). The
// acting user is always the session's user; a "user_id" parameter only names whose page or list is read.
#include "testserver/TestServer.h"
#include "testserver/handlers/Handlers.h"

#include <algorithm>

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

namespace {

using HandlerSupport::assetsOf;
using HandlerSupport::kComics;
using HandlerSupport::kUsers;
using HandlerSupport::notSignedIn;

const QString kFollows = QStringLiteral("follows");
const QString kNotifications = QStringLiteral("notifications");

using HandlerSupport::idValue;

// Counts the user's fans, meaning the "follows" rows whose following_id is the user. A repeated
// row would count twice, but both follow paths check isFollowing before inserting, so each pair is
// stored at most once.
qint64 followerCount(const TestServerState& state, qint64 userId) {
    return state
        .find(kFollows, [userId](const QJsonObject& r) { return idValue(r.value("following_id")) == userId; })
        .size();
}

// Counts the users this user follows, meaning the rows whose user_id (the follower) is the user.
qint64 followingCount(const TestServerState& state, qint64 userId) {
    return state
        .find(kFollows, [userId](const QJsonObject& r) { return idValue(r.value("user_id")) == userId; })
        .size();
}

// Checks whether userId follows target, that is, whether a row exists with exactly this follower
// and this followed user. The relation is one-way, so (a, b) says nothing about (b, a).
bool isFollowing(const TestServerState& state, qint64 userId, qint64 target) {
    return state
        .findFirst(kFollows,
                   [userId, target](const QJsonObject& r) {
                       return idValue(r.value("user_id")) == userId &&
                              idValue(r.value("following_id")) == target;
                   })
        .has_value();
}

} // namespace

// Builds the public form of a user row. Both password fields are removed, "id" is renamed
// "user_id", and the fan, follow and published-comic counts are computed from the state on each
// call rather than read from the row.
QJsonObject HandlerSupport::publicUser(const TestServerState& state, QJsonObject row) {
    // The id is read before "id" is removed from the copy further down.
    const qint64 id = idValue(row.value("id"));
    row.remove(QStringLiteral("password"));
    row.remove(QStringLiteral("password_hash"));
    row.remove(QStringLiteral("id"));
    row.insert(QStringLiteral("user_id"), id);
    row.insert(QStringLiteral("fans_count"), followerCount(state, id));
    row.insert(QStringLiteral("follows_count"), followingCount(state, id));
    row.insert(QStringLiteral("comic_count"), HandlerSupport::publishedComicCount(state, id));
    // A user who has not levelled up yet (every new account) is at the first level.
    if (row.value(QStringLiteral("level")).toVariant().toLongLong() < 1) {
        // A missing or non-numeric level converts to 0 and ends up here, as does 0 itself. The
        // level is written back as the string "1".
        row.insert(QStringLiteral("level"), QStringLiteral("1"));
        row.insert(QStringLiteral("level_name"), QStringLiteral("新人"));
    }
    return row;
}

namespace {

using HandlerSupport::publicUser;

// One entry of a follower or following list.
QJsonObject listedUser(const TestServerState& state, qint64 id, qint64 viewer) {
    // An id with no user row yields an empty object, and the list callers still append that empty
    // entry.
    const auto row = state.row(kUsers, id);
    if (!row)
        return {};
    QJsonObject u = publicUser(state, *row);
    u.insert(QStringLiteral("following_id"), id);
    // has_follow describes how the viewer (the session user) relates to the listed user, not how
    // the list owner does. It is 0 for a signed-out viewer.
    u.insert(QStringLiteral("has_follow"), viewer != 0 && isFollowing(state, viewer, id) ? 1 : 0);
    return u;
}

// Serves both follow (follow true, inserts) and follow_remove (follow false, deletes). The checks
// run in a fixed order: signed in, then the target exists, then the target is not the user.
TestReply followReply(const ApiRequest& request, TestServerState& state, qint64 userId, bool follow) {
    if (userId == 0)
        return notSignedIn();
    // A missing or non-numeric following_id becomes 0 and is refused as an unknown user.
    const qint64 target = request.value(QStringLiteral("following_id")).toLongLong();
    if (target <= 0 || !state.row(kUsers, target))
        return TestReply::error(QStringLiteral("error_900"), QStringLiteral("用户不存在"));
    if (target == userId)
        return TestReply::error(QStringLiteral("error_900"), QStringLiteral("不能关注自己"));
    QJsonObject data;
    // The change and the counts happen inside one mutate, so the counts returned already include
    // this follow or unfollow.
    state.mutate([&](TestServerState& s) {
        if (follow) {
            // Following someone already followed adds nothing, and the reply is still a success.
            if (!isFollowing(s, userId, target))
                s.insert(kFollows, {{"user_id", userId}, {"following_id", target}});
        } else {
            // Unfollowing someone not followed removes no row, and the reply is still a success.
            s.removeWhere(kFollows, [userId, target](const QJsonObject& r) {
                return idValue(r.value("user_id")) == userId && idValue(r.value("following_id")) == target;
            });
        }
        data.insert(QStringLiteral("following_id"), target);
        // fans_count belongs to the target and follows_count to the acting user, matching the two
        // sides of the change.
        data.insert(QStringLiteral("fans_count"), followerCount(s, target));
        data.insert(QStringLiteral("follows_count"), followingCount(s, userId));
    });
    return TestReply::ok(data, follow ? QStringLiteral("关注成功") : QStringLiteral("已取消关注"));
}

// The list owner: the "user_id" the page asks about, else the session's user.
qint64 listOwner(const ApiRequest& request, qint64 userId) {
    // A missing, zero or negative user_id falls back to the session user. When no one is signed in
    // as well, the owner is 0.
    const qint64 asked = request.value(QStringLiteral("user_id")).toLongLong();
    return asked > 0 ? asked : userId;
}

// Copies a notification row and adds the sender's nickname and avatar when the sender exists. The
// row's user_id (the recipient) is replaced by the sender's id, so in the reply user_id names who
// sent it.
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

} // namespace

// Each handler receives the request, the state and the session's user id. Every check in these
// handlers treats an id of 0 as signed out.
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
        // Reads a comma-separated list with empty pieces dropped. For example, "3, 5,,3" follows 3
        // and 5 once each. Unknown ids, the user's own id and ids already followed are skipped
        // silently, and the reply is a success in every case.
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
    // One lambda is registered under two names. With fans true it serves my_fans (the owner's
    // followers); with false it serves follow_list (the users the owner follows).
    for (const bool fans : {true, false}) {
        server.addHandler("User", fans ? "my_fans" : "follow_list",
                          [fans](const ApiRequest& r, TestServerState& s, qint64 uid) {
                              const qint64 owner = listOwner(r, uid);
                              if (owner == 0)
                                  return notSignedIn();
                              QJsonArray all;
                              // Entries come out in the order of the rows in the follows table.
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
                              // Without pagesize the page size is the whole list, so page 1
                              // returns everything and any later page returns nothing. The qMax
                              // keeps the size at 1 for an empty list.
                              const qint64 size =
                                  r.has(QStringLiteral("pagesize"))
                                      ? qMax<qint64>(1, r.value(QStringLiteral("pagesize")).toLongLong())
                                      : qMax<qint64>(1, all.size());
                              QJsonArray list;
                              // Returns entries (page-1)*size up to page*size-1. For example, 5
                              // entries with pagesize 2 and page 3 give i = 4 only, so one entry.
                              for (qint64 i = (page - 1) * size; i < all.size() && i < page * size; ++i)
                                  list.append(all.at(i));
                              return TestReply::ok(QJsonObject{{fans ? "fans" : "follow_list", list}});
                          });
    }
    // Captures the server by reference to read its fixture, so the server must outlive this
    // handler.
    server.addHandler("User", "user_info", [&server](const ApiRequest& r, TestServerState& s, qint64 uid) {
        // Unlike the lists, the page asked for needs an explicit user_id; the session user is not
        // used as a fallback.
        const qint64 id = r.value(QStringLiteral("user_id")).toLongLong();
        const auto row = s.row(kUsers, id);
        if (!row)
            return TestReply::error(QStringLiteral("error_900"), QStringLiteral("用户不存在"));
        QJsonObject profile = publicUser(s, *row);
        // The user's comics: the comics table when there is one, else the demo list of the fixture.
        QJsonArray comics;
        // Every comic row whose author_id is the profile's user, whether or not it is published.
        const auto own =
            s.find(kComics, [id](const QJsonObject& c) { return idValue(c.value("author_id")) == id; });
        for (QJsonObject c : own) {
            // Another user's page never carries the edit token of a comic.
            c.remove(QStringLiteral("comic_token"));
            // comic_id is added as a copy of id, and id stays in the entry.
            c.insert(QStringLiteral("comic_id"), c.value("id"));
            c.insert(QStringLiteral("nickname"), profile.value("nickname"));
            c.insert(QStringLiteral("avatar"), profile.value("avatar"));
            comics.append(c);
        }
        // The fixture is consulted only when the state holds no comics by this author. Its comics
        // are filtered by author_id and appended as stored.
        if (own.isEmpty()) {
            if (const auto fixture = server.fixtureReply("User", "user_info")) {
                for (const QJsonValue& c : fixture->value("data").toObject().value("comics").toArray())
                    if (idValue(c.toObject().value("author_id")) == id)
                        comics.append(c);
            }
        }
        const qint64 fans = followerCount(s, id);
        const qint64 follows = followingCount(s, id);
        // The same follow mark is sent twice, inside the profile and at the top level of the
        // reply.
        const int hasFollow = uid != 0 && isFollowing(s, uid, id) ? 1 : 0;
        profile.insert(QStringLiteral("has_follow"), hasFollow);
        return TestReply::ok(QJsonObject{{"profile", profile},
                                         {"comics", comics},
                                         {"follows_count", follows},
                                         {"fans_count", fans},
                                         {"has_follow", hasFollow}});
    });
    // Counts unread notifications (status 0) of the session user for each type from 1 through 7.
    // The reply always has seven entries, with zero counts included.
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
                          // A missing type becomes 0, which matches rows whose type is 0 or
                          // absent.
                          const int type = r.value(QStringLiteral("type")).toInt();
                          const int page = qMax(1, r.value(QStringLiteral("page"), "1").toInt());
                          const int size = qMax(1, r.value(QStringLiteral("pagesize"), "20").toInt());
                          auto rows = s.find(kNotifications, [uid, type](const QJsonObject& n) {
                              return idValue(n.value("user_id")) == uid && n.value("type").toInt() == type;
                          });
                          // Newest first; a listed page counts as read.
                          std::sort(rows.begin(), rows.end(), [](const QJsonObject& a, const QJsonObject& b) {
                              // The "created" values are compared as text, so the order is newest
                              // first only as far as their string form sorts by time.
                              return a.value("created").toString() > b.value("created").toString();
                          });
                          QJsonArray list;
                          // The page starts at (page-1)*size. For example, 45 rows with the
                          // default size 20 and page 3 give rows 40 to 44.
                          for (qsizetype i = qsizetype(page - 1) * size;
                               i < rows.size() && list.size() < size; ++i) {
                              list.append(messageOf(rows.at(i), s));
                              // Each row placed on the page is marked read in the state. The copy
                              // already appended still shows the old status, and rows outside the
                              // page keep status 0.
                              s.update(kNotifications, idValue(rows.at(i).value("id")), {{"status", 1}});
                          }
                          return TestReply::ok(QJsonObject{{"notification_list", list}});
                      });
}
