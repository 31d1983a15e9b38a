// Handlers for a user's series: creating, changing and removing one, moving comics in and out, their order,
// follows, shares, submission and the track of changes, and the series lists. See testserver/TestServer.h
// for how to add one. The acting user is always the session's; a change to another user's series is refused.
#include "testserver/TestServer.h"
#include "testserver/handlers/ComicRows.h"
#include "testserver/handlers/Handlers.h"

#include <QJsonArray>
#include <QSet>
#include <algorithm>

namespace {

using namespace ComicRows;

// Series state beside the "series" table: who follows which series, the shares reported, and the track
// entries written by the owner's changes, with their kinds (sp_type).
const QString kSeriesFollows = QStringLiteral("group_follows");
const QString kSeriesShares = QStringLiteral("group_shares");
const QString kTrack = QStringLiteral("group_track");
// The sp_type values addTrackEntry writes: 1 when comics join a series, 2 on a submission, 3 on a
// reorder, 4 when comics leave one; seriesTrack hands them back as stored.
constexpr qint64 kTrackAdd = 1;
constexpr qint64 kTrackSubmit = 2;
constexpr qint64 kTrackSort = 3;
constexpr qint64 kTrackRemove = 4;

// A track entry of a series: what its owner changed, newest last in the table.
void addTrackEntry(TestServerState& state, qint64 groupId, qint64 spType, const QString& title,
                   const QString& content, qint64 comicId = 0) {
    // The series row supplies the owner for both user_id and sender_id, so an unknown groupId
    // writes no entry at all.
    const auto series = state.row(kSeries, groupId);
    if (!series)
        return;
    // type is 4 on every entry written here; comic_id and data both carry the comic, and stay 0
    // for entries not about one comic (sort, submit).
    state.insert(kTrack, QJsonObject{{"group_id", groupId},
                                     {"title", title},
                                     {"content", content},
                                     {"created", now()},
                                     {"type", 4},
                                     {"sp_type", spType},
                                     {"status", 0},
                                     {"comic_id", comicId},
                                     {"data", comicId},
                                     {"user_id", series->value("user_id")},
                                     {"sender_id", series->value("user_id")}});
}

// Falls back to the id as text when the comic row is gone, so a track entry still names something.
QString comicTitle(const TestServerState& state, qint64 comicId) {
    const auto comic = state.row(kComics, comicId);
    return comic ? comic->value("title").toString() : QString::number(comicId);
}

// Moves the listed comics into series group_id, or out of every series when group_id is 0. Every
// check runs before state.mutate, so a refusal changes nothing.
TestReply comicToGroup(const ApiRequest& request, TestServerState& state, qint64 userId) {
    if (userId == 0)
        return notSignedIn();
    // An empty id list is refused, and the user must own all of the comics.
    const QList<qint64> ids = idList(request.value("ids"));
    const qint64 groupId = number(request, "group_id");
    if (ids.isEmpty())
        return badParameter();
    if (!ownsComics(state, ids, userId))
        return notYours();
    // Stays empty when group_id is 0; otherwise it must be one of the user's own series.
    std::optional<QJsonObject> target;
    if (groupId != 0) {
        target = state.row(kSeries, groupId);
        if (!target)
            return contentNotFound();
        if (target->value("user_id").toInteger() != userId)
            return notYours();
    }
    state.mutate([&](TestServerState& s) {
        for (qint64 id : ids) {
            // Each other series holding the comic gets a "removed" track entry before
            // dropFromSeries. The target series is skipped here, so moving a comic into the series
            // it is already in logs only the add below.
            for (const QJsonObject& series : s.rows(kSeries))
                if (memberIds(series).contains(id) && idOf(series) != groupId)
                    addTrackEntry(s, idOf(series), kTrackRemove, QStringLiteral("移出了作品"),
                                  comicTitle(s, id), id);
            dropFromSeries(s, id);
            // The comic row's own group_id follows the move and is set to 0 when the comic leaves
            // every series.
            s.update(kComics, id, {{"group_id", groupId}});
        }
        if (groupId != 0) {
            // Added comics become the newest episodes, in the order given.
            QList<qint64> members = memberIds(*s.row(kSeries, groupId));
            // New ids are appended in request order: members [5, 6] with ids [9, 7] give [5, 6, 9,
            // 7], and one add entry per comic.
            for (qint64 id : ids) {
                members.append(id);
                addTrackEntry(s, groupId, kTrackAdd, QStringLiteral("加入了作品"), comicTitle(s, id), id);
            }
            s.update(kSeries, groupId, {{"comic_ids", toArray(members)}});
        }
    });
    // The reply carries no data, only the message.
    return TestReply::ok(QJsonObject(), QStringLiteral("操作成功"));
}

// "ids" fill the positions start-n+1 … start (1-based) of the series' order; with "order" DESC the first
// id takes position start (the list as its owner sees it, newest first), else position start-n+1.
// They must be exactly the comics standing there now.
TestReply comicSort(const ApiRequest& request, TestServerState& state, qint64 userId) {
    // ownSeries gives either the row or the refusal to return (not found, not signed in, or not
    // the user's).
    const OwnSeries own = ownSeries(state, number(request, "group_id"), userId);
    if (!own.row)
        return own.refusal;
    const auto& series = own.row;
    const QList<qint64> ids = idList(request.value("ids"));
    const qint64 start = number(request, "start");
    QList<qint64> members = memberIds(*series);
    // first is the 0-based index where the stretch begins. For members [a, b, c, d, e], start 4
    // and two ids: first is 2 and the stretch is c, d.
    const qint64 first = start - ids.size();
    // first < 0 means more ids than positions up to start; a start past the end of the list is
    // refused too.
    if (ids.isEmpty() || first < 0 || start > members.size())
        return badParameter();
    const QList<qint64> stretch = members.mid(first, ids.size());
    // ids must be a rearrangement of the stretch: the same set, with no id repeated.
    if (QSet<qint64>(stretch.begin(), stretch.end()) != QSet<qint64>(ids.begin(), ids.end()) ||
        QSet<qint64>(ids.begin(), ids.end()).size() != ids.size())
        return badParameter();
    // Any case of "DESC" counts; any other value, or none, is ascending.
    const bool descending = request.value("order").compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
    for (qsizetype i = 0; i < ids.size(); ++i)
        members[first + (descending ? ids.size() - 1 - i : i)] = ids.at(i);
    state.mutate([&](TestServerState& s) {
        s.update(kSeries, idOf(*series), {{"comic_ids", toArray(members)}});
        // The sort entry's content counts the comics that were placed, not those that actually
        // moved.
        addTrackEntry(s, idOf(*series), kTrackSort, QStringLiteral("调整了顺序"),
                      QStringLiteral("%1 部作品").arg(ids.size()));
    });
    return TestReply::ok(QJsonObject(), QStringLiteral("排序成功"));
}

// Serves group_add, group_edit and group_del. Only name, title_image, tags and summary are read
// from the request, for both creating and editing.
TestReply seriesOperation(const ApiRequest& request, TestServerState& state, qint64 userId) {
    if (userId == 0)
        return notSignedIn();
    QJsonObject fields;
    for (const char* key : {"name", "title_image", "tags", "summary"})
        if (request.has(QLatin1String(key)))
            fields.insert(QLatin1String(key), request.value(QLatin1String(key)));
    if (request.action == QLatin1String("group_add")) {
        // Only creation demands a name that is not blank after trimming.
        if (fields.value("name").toString().trimmed().isEmpty())
            return badParameter();
        // The server fills in the owner, creation time, the zeroed counters and an empty member
        // list; the request cannot set them.
        fields.insert("user_id", userId);
        fields.insert("created", now());
        fields.insert("status", 0);
        fields.insert("views", 0);
        fields.insert("fans", 0);
        fields.insert("comic_ids", QJsonArray());
        const qint64 id = state.insert(kSeries, fields);
        // Answers with the new row as seriesReply shapes it.
        return TestReply::ok(seriesReply(state, *state.row(kSeries, id)), QStringLiteral("创建成功"));
    }
    // Editing and deleting name the series by "id", while the comic actions use "group_id".
    const OwnSeries own = ownSeries(state, number(request, "id"), userId);
    if (!own.row)
        return own.refusal;
    const auto& series = own.row;
    if (request.action == QLatin1String("group_del")) {
        state.mutate([&](TestServerState& s) {
            // Deleting detaches the member comics by zeroing their group_id; the comics themselves
            // stay.
            for (qint64 comicId : memberIds(*series))
                s.update(kComics, comicId, {{"group_id", 0}});
            s.remove(kSeries, idOf(*series));
        });
        return TestReply::ok(QJsonObject(), QStringLiteral("删除成功"));
    }
    // Only the fields present in the request change; with none of them the update gets an empty
    // object.
    state.update(kSeries, idOf(*series), fields);
    return TestReply::ok(QJsonObject(), QStringLiteral("修改成功"));
}

// Builds the viewer's comicReply for each member comic that still exists, in series order.
QJsonArray comicsOfSeries(const TestServerState& state, const QJsonObject& series, qint64 viewer) {
    QJsonArray list;
    for (qint64 id : memberIds(series))
        if (const auto comic = state.row(kComics, id)) {
            QJsonObject entry = comicReply(state, *comic, viewer);
            // group_index is the 1-based position among all members, so a missing comic leaves a
            // gap: members [4, 9, 6] with 9 gone give indexes 1 and 3.
            entry.insert("group_index", memberIds(series).indexOf(id) + 1);
            list.append(entry);
        }
    return list;
}

// The series a user's follow of it is kept in: {user_id, group_id}.
bool followsSeries(const TestServerState& state, qint64 userId, qint64 groupId) {
    // A signed-out caller (userId 0) never follows anything.
    return userId != 0 && state
                              .findFirst(kSeriesFollows,
                                         [userId, groupId](const QJsonObject& r) {
                                             return r.value("user_id").toInteger() == userId &&
                                                    r.value("group_id").toInteger() == groupId;
                                         })
                              .has_value();
}

// Serves both group_follow and group_unfollow; request.action picks the direction.
TestReply seriesFollow(const ApiRequest& request, TestServerState& state, qint64 userId) {
    if (userId == 0)
        return notSignedIn();
    const qint64 groupId = number(request, "group_id");
    const bool follow = request.action == QLatin1String("group_follow");
    // Stays false only when the series does not exist, which is the one case answered with
    // contentNotFound.
    bool changed = false;
    state.mutate([&](TestServerState& s) {
        const auto series = s.row(kSeries, groupId);
        if (!series)
            return;
        // Following an already followed series, or unfollowing one not followed, still succeeds
        // but leaves fans untouched.
        const bool following = followsSeries(s, userId, groupId);
        if (follow && !following)
            s.insert(kSeriesFollows, QJsonObject{{"user_id", userId}, {"group_id", groupId}});
        else if (!follow && following)
            s.removeWhere(kSeriesFollows, [userId, groupId](const QJsonObject& r) {
                return r.value("user_id").toInteger() == userId && r.value("group_id").toInteger() == groupId;
            });
        else {
            changed = true; // nothing to change, still an answer
            return;
        }
        s.update(kSeries, groupId,
                 {{"fans", qMax<qint64>(0, series->value("fans").toInteger() + (follow ? 1 : -1))}});
        changed = true;
    });
    if (!changed)
        return contentNotFound();
    return TestReply::ok(QJsonObject(), follow ? QStringLiteral("订阅成功") : QStringLiteral("取消订阅成功"));
}

TestReply seriesShare(const ApiRequest& request, TestServerState& state, qint64 userId) {
    // No sign-in check here; a signed-out share is recorded with user_id 0.
    const qint64 groupId = number(request, "id");
    if (!state.row(kSeries, groupId))
        return contentNotFound();
    state.mutate([&](TestServerState& st) {
        // A series without a "share" field reads as 0, so its first share stores 1.
        st.update(kSeries, groupId, {{"share", st.row(kSeries, groupId)->value("share").toInteger() + 1}});
        st.insert(kSeriesShares, QJsonObject{{"user_id", userId}, {"group_id", groupId}, {"created", now()}});
    });
    return TestReply::ok(QJsonObject(), QStringLiteral("分享成功"));
}

TestReply seriesSubmit(const ApiRequest& request, TestServerState& state, qint64 userId) {
    const OwnSeries own = ownSeries(state, number(request, "group_id"), userId);
    if (!own.row)
        return own.refusal;
    const auto& series = own.row;
    // Statuses 0, 1 and 4 may submit; any status above 1 other than 4 is refused with error_888.
    if (series->value("status").toInteger() > 1 && series->value("status").toInteger() != 4)
        return TestReply::error(QStringLiteral("error_888"), QStringLiteral("连载正在审核中"));
    state.mutate([&](TestServerState& s) {
        // Status 2 blocks a repeat submission until something else changes the status.
        s.update(kSeries, idOf(*series), {{"status", 2}});
        addTrackEntry(s, idOf(*series), kTrackSubmit, QStringLiteral("投稿了连载"),
                      series->value("name").toString());
    });
    return TestReply::ok(QJsonObject(), QStringLiteral("投稿成功"));
}

TestReply seriesTrack(const ApiRequest& request, TestServerState& state, qint64) {
    // Anyone may read the track, but the series must exist.
    const qint64 groupId = number(request, "id");
    if (!state.row(kSeries, groupId))
        return contentNotFound();
    QList<QJsonObject> entries = state.find(
        kTrack, [groupId](const QJsonObject& r) { return r.value("group_id").toInteger() == groupId; });
    std::reverse(entries.begin(), entries.end()); // newest first
    const qint64 page = qMax<qint64>(1, number(request, "page"));
    // page and pagesize are clamped to at least 1, pagesize defaulting to 20. Page 2 of size 20
    // returns entries 20 to 39; a page past the end gives an empty list.
    const qint64 size = qMax<qint64>(1, request.has("pagesize") ? number(request, "pagesize") : 20);
    QJsonArray list;
    for (const QJsonObject& e : entries.mid((page - 1) * size, size))
        list.append(e);
    return TestReply::ok(QJsonObject{{"notification_list", list}});
}

// The session user's own series, newest first.
TestReply mySeries(const ApiRequest& request, TestServerState& state, qint64 userId) {
    if (userId == 0)
        return notSignedIn();
    QList<QJsonObject> rows = state.find(
        kSeries, [userId](const QJsonObject& r) { return r.value("user_id").toInteger() == userId; });
    // Reversing table order puts the newest series first.
    std::reverse(rows.begin(), rows.end());
    const qint64 page = qMax<qint64>(1, number(request, "page"));
    const qint64 size = qMax<qint64>(1, request.has("pagesize") ? number(request, "pagesize") : 20);
    QJsonArray list;
    for (const QJsonObject& row : rows.mid((page - 1) * size, size))
        list.append(seriesReply(state, row));
    return TestReply::ok(list);
}

// Series lists: all series ("group_list", "list"), those of a feed position ("pos_group", "list"), and the
// position's series by day ("pos_group_day", "groups"), newest placing first.
TestReply seriesLists(const ApiRequest& request, TestServerState& state, qint64) {
    // group_list takes every series; the other two actions need a non-empty pos_id and match it
    // against the row as text, so a numeric pos_id in the row still matches.
    const bool all = request.action == QLatin1String("group_list");
    const QString posId = request.value("pos_id");
    QList<QJsonObject> rows = state.find(kSeries, [&](const QJsonObject& r) {
        return all || (!posId.isEmpty() && r.value("pos_id").toVariant().toString() == posId);
    });
    // group_list orders by created, the position lists by pos_created, compared as strings,
    // largest first. Rows without the key read as empty and go last, and the stable sort keeps
    // table order for ties.
    std::stable_sort(rows.begin(), rows.end(), [all](const QJsonObject& a, const QJsonObject& b) {
        const QString key = all ? QStringLiteral("created") : QStringLiteral("pos_created");
        return a.value(key).toString() > b.value(key).toString();
    });
    const qint64 page = qMax<qint64>(1, number(request, "page"));
    const qint64 size = qMax<qint64>(1, request.has("pagesize") ? number(request, "pagesize") : 20);
    QJsonArray list;
    for (const QJsonObject& row : rows.mid((page - 1) * size, size))
        list.append(seriesReply(state, row));
    // pos_group_day answers under "groups" without "slide"; the other two send "list" with an
    // empty "slide".
    if (request.action == QLatin1String("pos_group_day"))
        return TestReply::ok(QJsonObject{{"groups", list}});
    return TestReply::ok(QJsonObject{{"list", list}, {"slide", QJsonArray()}});
}

TestReply sortList(const ApiRequest& request, TestServerState& state, qint64) {
    // group_index counts only comics that still exist (list.size() + 1), unlike comicsOfSeries,
    // which keeps gaps for missing ones.
    const auto series = state.row(kSeries, number(request, "group_id"));
    if (!series)
        return contentNotFound();
    QJsonArray list;
    for (qint64 id : memberIds(*series))
        if (const auto comic = state.row(kComics, id))
            list.append(QJsonObject{{"comic_id", id},
                                    {"group_index", list.size() + 1},
                                    {"title", comic->value("title")},
                                    {"title_image", comic->value("title_image")}});
    return TestReply::ok(QJsonObject{{"list", list}, {"group_id", idOf(*series)}});
}

TestReply groupComics(const ApiRequest& request, TestServerState& state, qint64 userId) {
    const auto series = state.row(kSeries, number(request, "id"));
    if (!series)
        return contentNotFound();
    QJsonArray all = comicsOfSeries(state, *series, userId);
    // The series order is first episode first; "desc" (the default) starts with the newest.
    if (request.value("order") != QLatin1String("asc")) {
        QJsonArray reversed;
        for (const QJsonValue v : all)
            reversed.prepend(v);
        all = reversed;
    }
    const qint64 page = qMax<qint64>(1, number(request, "page"));
    const qint64 size = qMax<qint64>(1, request.has("pagesize") ? number(request, "pagesize") : 20);
    QJsonArray pageList;
    // Positions (page-1)*size up to page*size-1: with 45 comics and size 20, page 3 gives the last
    // 5.
    for (qint64 i = (page - 1) * size; i < all.size() && i < page * size; ++i)
        pageList.append(all.at(i));
    for (qsizetype i = 0; i < pageList.size(); ++i) {
        QJsonObject c = pageList.at(i).toObject();
        c.remove("comic_id"); // this list sends the comic's id as "id"
        pageList[i] = c;
    }
    return TestReply::ok(QJsonObject{{"group_comic_list", pageList}});
}

TestReply groupInfo(const ApiRequest& request, TestServerState& state, qint64 userId) {
    const auto series = state.row(kSeries, number(request, "id"));
    if (!series)
        return contentNotFound();
    QJsonObject info = seriesReply(state, *series);
    const qint64 owner = series->value("user_id").toInteger();
    // has_follow_group is whether the viewer follows this series; has_follow, below, is whether
    // the viewer follows its owner in the "follows" table.
    info.insert("has_follow_group", followsSeries(state, userId, idOf(*series)) ? 1 : 0);
    info.insert("has_follow", state.findFirst(QStringLiteral("follows"),
                                              [userId, owner](const QJsonObject& r) {
                                                  return r.value("user_id").toInteger() == userId &&
                                                         r.value("following_id").toInteger() == owner;
                                              })
                                      .has_value()
                                  ? 1
                                  : 0);
    // sex is set only when the owner's user row exists.
    if (const auto user = state.row(kUsers, owner))
        info.insert("sex", user->value("sex"));
    // likes is the sum over the comics that still exist, as comicReply reports them for this
    // viewer.
    qint64 likes = 0;
    for (const QJsonValue v : comicsOfSeries(state, *series, userId))
        likes += v.toObject().value("likes").toInteger();
    info.insert("likes", likes);
    // group_alert is always an empty object.
    return TestReply::ok(QJsonObject{{"group_info", info}, {"group_alert", QJsonObject()}});
}

} // namespace

// Every action is registered under "Comic". seriesOperation, seriesFollow and seriesLists each
// serve more than one action and tell them apart by request.action.
void registerSeriesHandlers(TestServer& server) {
    for (const char* action : {"group_add", "group_edit", "group_del"})
        server.addHandler("Comic", QLatin1String(action), seriesOperation);
    server.addHandler("Comic", "comic_to_group", comicToGroup);
    server.addHandler("Comic", "group_comic_sort", comicSort);
    server.addHandler("Comic", "group_sort_list", sortList);
    server.addHandler("Comic", "group_comics", groupComics);
    server.addHandler("Comic", "group_info", groupInfo);
    server.addHandler("Comic", "group_follow", seriesFollow);
    server.addHandler("Comic", "group_unfollow", seriesFollow);
    server.addHandler("Comic", "share_group", seriesShare);
    server.addHandler("Comic", "submit_group", seriesSubmit);
    server.addHandler("Comic", "group_track", seriesTrack);
    server.addHandler("Comic", "my_groups", mySeries);
    for (const char* action : {"group_list", "pos_group", "pos_group_day"})
        server.addHandler("Comic", QLatin1String(action), seriesLists);
}
