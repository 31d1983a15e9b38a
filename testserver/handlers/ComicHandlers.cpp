// Handlers for comic editing, series, comments, likes, favourites and classic characters. See
// testserver/TestServer.h for how to add one. The acting user is always the session's; a change to another
// user's comic or series is refused.
#include "testserver/TestServer.h"
#include "testserver/handlers/Handlers.h"

#include <QDateTime>
#include <QJsonArray>
#include <QSet>
#include <algorithm>

namespace {

using namespace HandlerSupport;

const QString kComics = QStringLiteral("comics");
const QString kSeries = QStringLiteral("series");
const QString kComments = QStringLiteral("comments");
const QString kLikes = QStringLiteral("likes");
const QString kFavorites = QStringLiteral("favorites");
// Series state beside the "series" table: who follows which series, the shares reported, and the track
// entries written by the owner's changes, with their kinds (sp_type).
const QString kSeriesFollows = QStringLiteral("group_follows");
const QString kSeriesShares = QStringLiteral("group_shares");
const QString kTrack = QStringLiteral("group_track");
constexpr qint64 kTrackAdd = 1;
constexpr qint64 kTrackSubmit = 2;
constexpr qint64 kTrackSort = 3;
constexpr qint64 kTrackRemove = 4;

TestReply comicNotFound() {
    return TestReply::error(QStringLiteral("error_900"), QStringLiteral("内容不存在"));
}
TestReply notYours() {
    return TestReply::error(QStringLiteral("error_900"), QStringLiteral("没有权限修改"));
}

// "5001,5002" → the ids in order; empty when any entry is not a positive number.
QList<qint64> idList(const QString& text) {
    QList<qint64> ids;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 id = part.trimmed().toLongLong(&ok);
        if (!ok || id <= 0)
            return {};
        ids.append(id);
    }
    return ids;
}

bool hasRow(const TestServerState& state, const QString& table, qint64 userId, qint64 comicId) {
    return state
        .findFirst(table,
                   [userId, comicId](const QJsonObject& r) {
                       return r.value("user_id").toInteger() == userId &&
                              r.value("comic_id").toInteger() == comicId;
                   })
        .has_value();
}

// A comic as the client reads it: "comic_id" and "id", the author's name and picture, the viewer's marks.
QJsonObject comicReply(const TestServerState& state, QJsonObject row, qint64 viewer) {
    const qint64 id = idOf(row);
    row.insert("comic_id", id);
    if (const auto author = state.row(kUsers, row.value("author_id").toInteger())) {
        row.insert("nickname", author->value("nickname"));
        row.insert("avatar", author->value("avatar"));
        row.insert("sex", author->value("sex"));
        row.insert("location", author->value("location"));
    }
    if (const auto series = state.row(kSeries, row.value("group_id").toInteger()))
        row.insert("group_name", series->value("name"));
    row.insert("has_like", hasRow(state, kLikes, viewer, id) ? 1 : 0);
    row.insert("has_favorite", hasRow(state, kFavorites, viewer, id) ? 1 : 0);
    return row;
}

QJsonObject seriesReply(const TestServerState& state, QJsonObject row) {
    row.insert("group_id", row.value("id"));
    row.insert("count", row.value("comic_ids").toArray().size());
    if (const auto owner = state.row(kUsers, row.value("user_id").toInteger())) {
        row.insert("nickname", owner->value("nickname"));
        row.insert("avatar", owner->value("avatar"));
    }
    return row;
}

QJsonObject commentReply(const TestServerState& state, QJsonObject row) {
    if (const auto user = state.row(kUsers, row.value("user_id").toInteger())) {
        row.insert("nickname", user->value("nickname"));
        row.insert("avatar", user->value("avatar"));
    }
    row.insert("commenter_id", row.value("user_id"));
    if (const auto replied = state.row(kComments, row.value("reply_to").toInteger()))
        if (const auto user = state.row(kUsers, replied->value("user_id").toInteger()))
            row.insert("reply_to_user", user->value("nickname"));
    return row;
}

QList<qint64> memberIds(const QJsonObject& series) {
    QList<qint64> ids;
    for (const QJsonValue v : series.value("comic_ids").toArray())
        ids.append(v.toInteger());
    return ids;
}

QJsonArray toArray(const QList<qint64>& ids) {
    QJsonArray a;
    for (qint64 id : ids)
        a.append(id);
    return a;
}

// The comic's own fields a save may set.
const QStringList& editableComicKeys() {
    static const QStringList keys{"title",    "font_face",   "data_json", "title_image", "tags",
                                  "category", "block_count", "topic_id",  "group_id"};
    return keys;
}

TestReply comicEdit(const ApiRequest& request, TestServerState& state, qint64 userId) {
    if (userId == 0)
        return notSignedIn();
    const qint64 id = number(request, "id");
    QJsonObject fields;
    for (const QString& key : editableComicKeys()) {
        if (!request.has(key))
            continue;
        const bool numeric = key == QLatin1String("block_count") || key == QLatin1String("topic_id") ||
                             key == QLatin1String("group_id");
        fields.insert(key, numeric ? QJsonValue(number(request, key)) : QJsonValue(request.value(key)));
    }
    if (fields.value("group_id").toInteger() != 0) {
        const auto series = state.row(kSeries, fields.value("group_id").toInteger());
        if (!series || series->value("user_id").toInteger() != userId)
            return notYours();
    }
    const bool publish = number(request, "auto") == 1;
    fields.insert("last_updated", now());
    bool firstTime = false;
    qint64 comicId = id;
    if (id == 0) {
        fields.insert("author_id", userId);
        fields.insert("created", now());
        fields.insert("state", publish ? 1 : 0);
        fields.insert("published", publish ? now() : QString());
        fields.insert("likes", 0);
        fields.insert("comments", 0);
        fields.insert("views", 0);
        fields.insert("share", 0);
        fields.insert("comic_token", TestServerState::randomToken());
        firstTime = publish;
        comicId = state.insert(kComics, fields);
    } else {
        const auto existing = state.row(kComics, id);
        if (!existing)
            return comicNotFound();
        if (existing->value("author_id").toInteger() != userId)
            return notYours();
        if (publish && existing->value("state").toInteger() != 1) {
            fields.insert("state", 1);
            fields.insert("published", now());
            firstTime = existing->value("published").toString().isEmpty();
        }
        state.update(kComics, id, fields);
    }
    if (const qint64 groupId = fields.value("group_id").toInteger()) {
        QJsonObject series = *state.row(kSeries, groupId);
        QList<qint64> members = memberIds(series);
        if (!members.contains(comicId)) {
            members.append(comicId); // the newest episode comes last in the series order
            state.update(kSeries, groupId, {{"comic_ids", toArray(members)}});
        }
    }
    QJsonObject comic = comicReply(state, *state.row(kComics, comicId), userId);
    comic.insert("firsttime", firstTime ? 1 : 0);
    QJsonObject data{{"data", comic}};
    if (firstTime)
        data.insert("achievement", QJsonObject{{"id", 9000 + comicId % 1000},
                                               {"type", "first_publish"},
                                               {"user_id", userId},
                                               {"num", 10},
                                               {"unit", "coins"},
                                               {"message", "首次发布 +10 金币"},
                                               {"state", 1},
                                               {"created", now()}});
    return TestReply::ok(data, QStringLiteral("保存成功"));
}

// Every listed comic must exist and belong to the user.
bool ownsComics(const TestServerState& state, const QList<qint64>& ids, qint64 userId) {
    for (qint64 id : ids) {
        const auto comic = state.row(kComics, id);
        if (!comic || comic->value("author_id").toInteger() != userId)
            return false;
    }
    return true;
}

void dropFromSeries(TestServerState& state, qint64 comicId) {
    for (const QJsonObject& series : state.rows(kSeries)) {
        QList<qint64> members = memberIds(series);
        if (members.removeAll(comicId) > 0)
            state.update(kSeries, idOf(series), {{"comic_ids", toArray(members)}});
    }
}

// A track entry of a series: what its owner changed, newest last in the table.
void addTrackEntry(TestServerState& state, qint64 groupId, qint64 spType, const QString& title,
                   const QString& content, qint64 comicId = 0) {
    const auto series = state.row(kSeries, groupId);
    if (!series)
        return;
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

QString comicTitle(const TestServerState& state, qint64 comicId) {
    const auto comic = state.row(kComics, comicId);
    return comic ? comic->value("title").toString() : QString::number(comicId);
}

TestReply comicToGroup(const ApiRequest& request, TestServerState& state, qint64 userId) {
    if (userId == 0)
        return notSignedIn();
    const QList<qint64> ids = idList(request.value("ids"));
    const qint64 groupId = number(request, "group_id");
    if (ids.isEmpty())
        return badParameter();
    if (!ownsComics(state, ids, userId))
        return notYours();
    std::optional<QJsonObject> target;
    if (groupId != 0) {
        target = state.row(kSeries, groupId);
        if (!target)
            return comicNotFound();
        if (target->value("user_id").toInteger() != userId)
            return notYours();
    }
    state.mutate([&](TestServerState& s) {
        for (qint64 id : ids) {
            for (const QJsonObject& series : s.rows(kSeries))
                if (memberIds(series).contains(id) && idOf(series) != groupId)
                    addTrackEntry(s, idOf(series), kTrackRemove, QStringLiteral("移出了作品"),
                                  comicTitle(s, id), id);
            dropFromSeries(s, id);
            s.update(kComics, id, {{"group_id", groupId}});
        }
        if (groupId != 0) {
            // Added comics become the newest episodes, in the order given.
            QList<qint64> members = memberIds(*s.row(kSeries, groupId));
            for (qint64 id : ids) {
                members.append(id);
                addTrackEntry(s, groupId, kTrackAdd, QStringLiteral("加入了作品"), comicTitle(s, id), id);
            }
            s.update(kSeries, groupId, {{"comic_ids", toArray(members)}});
        }
    });
    return TestReply::ok(QJsonObject(), QStringLiteral("操作成功"));
}

// "ids" fill the positions start-n+1 … start (1-based) of the series' order; with "order" DESC the first
// id takes position start (the list as its owner sees it, newest first), else position start-n+1.
// They must be exactly the comics standing there now.
TestReply comicSort(const ApiRequest& request, TestServerState& state, qint64 userId) {
    if (userId == 0)
        return notSignedIn();
    const auto series = state.row(kSeries, number(request, "group_id"));
    if (!series)
        return comicNotFound();
    if (series->value("user_id").toInteger() != userId)
        return notYours();
    const QList<qint64> ids = idList(request.value("ids"));
    const qint64 start = number(request, "start");
    QList<qint64> members = memberIds(*series);
    const qint64 first = start - ids.size();
    if (ids.isEmpty() || first < 0 || start > members.size())
        return badParameter();
    const QList<qint64> stretch = members.mid(first, ids.size());
    if (QSet<qint64>(stretch.begin(), stretch.end()) != QSet<qint64>(ids.begin(), ids.end()) ||
        QSet<qint64>(ids.begin(), ids.end()).size() != ids.size())
        return badParameter();
    const bool descending = request.value("order").compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
    for (qsizetype i = 0; i < ids.size(); ++i)
        members[first + (descending ? ids.size() - 1 - i : i)] = ids.at(i);
    state.mutate([&](TestServerState& s) {
        s.update(kSeries, idOf(*series), {{"comic_ids", toArray(members)}});
        addTrackEntry(s, idOf(*series), kTrackSort, QStringLiteral("调整了顺序"),
                      QStringLiteral("%1 部作品").arg(ids.size()));
    });
    return TestReply::ok(QJsonObject(), QStringLiteral("排序成功"));
}

TestReply seriesOperation(const ApiRequest& request, TestServerState& state, qint64 userId) {
    if (userId == 0)
        return notSignedIn();
    QJsonObject fields;
    for (const char* key : {"name", "title_image", "tags", "summary"})
        if (request.has(QLatin1String(key)))
            fields.insert(QLatin1String(key), request.value(QLatin1String(key)));
    if (request.action == QLatin1String("group_add")) {
        if (fields.value("name").toString().trimmed().isEmpty())
            return badParameter();
        fields.insert("user_id", userId);
        fields.insert("created", now());
        fields.insert("status", 0);
        fields.insert("views", 0);
        fields.insert("fans", 0);
        fields.insert("comic_ids", QJsonArray());
        const qint64 id = state.insert(kSeries, fields);
        return TestReply::ok(seriesReply(state, *state.row(kSeries, id)), QStringLiteral("创建成功"));
    }
    const auto series = state.row(kSeries, number(request, "id"));
    if (!series)
        return comicNotFound();
    if (series->value("user_id").toInteger() != userId)
        return notYours();
    if (request.action == QLatin1String("group_del")) {
        state.mutate([&](TestServerState& s) {
            for (qint64 comicId : memberIds(*series))
                s.update(kComics, comicId, {{"group_id", 0}});
            s.remove(kSeries, idOf(*series));
        });
        return TestReply::ok(QJsonObject(), QStringLiteral("删除成功"));
    }
    state.update(kSeries, idOf(*series), fields);
    return TestReply::ok(QJsonObject(), QStringLiteral("修改成功"));
}

QJsonArray comicsOfSeries(const TestServerState& state, const QJsonObject& series, qint64 viewer) {
    QJsonArray list;
    for (qint64 id : memberIds(series))
        if (const auto comic = state.row(kComics, id)) {
            QJsonObject entry = comicReply(state, *comic, viewer);
            entry.insert("group_index", memberIds(series).indexOf(id) + 1);
            list.append(entry);
        }
    return list;
}

// The series a user's follow of it is kept in: {user_id, group_id}.
bool followsSeries(const TestServerState& state, qint64 userId, qint64 groupId) {
    return userId != 0 && state
                              .findFirst(kSeriesFollows,
                                         [userId, groupId](const QJsonObject& r) {
                                             return r.value("user_id").toInteger() == userId &&
                                                    r.value("group_id").toInteger() == groupId;
                                         })
                              .has_value();
}

TestReply seriesFollow(const ApiRequest& request, TestServerState& state, qint64 userId) {
    if (userId == 0)
        return notSignedIn();
    const qint64 groupId = number(request, "group_id");
    const bool follow = request.action == QLatin1String("group_follow");
    bool changed = false;
    state.mutate([&](TestServerState& s) {
        const auto series = s.row(kSeries, groupId);
        if (!series)
            return;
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
        return comicNotFound();
    return TestReply::ok(QJsonObject(), follow ? QStringLiteral("订阅成功") : QStringLiteral("取消订阅成功"));
}

TestReply seriesShare(const ApiRequest& request, TestServerState& state, qint64 userId) {
    const qint64 groupId = number(request, "id");
    if (!state.row(kSeries, groupId))
        return comicNotFound();
    state.mutate([&](TestServerState& st) {
        st.update(kSeries, groupId, {{"share", st.row(kSeries, groupId)->value("share").toInteger() + 1}});
        st.insert(kSeriesShares, QJsonObject{{"user_id", userId}, {"group_id", groupId}, {"created", now()}});
    });
    return TestReply::ok(QJsonObject(), QStringLiteral("分享成功"));
}

TestReply seriesSubmit(const ApiRequest& request, TestServerState& state, qint64 userId) {
    if (userId == 0)
        return notSignedIn();
    const auto series = state.row(kSeries, number(request, "group_id"));
    if (!series)
        return comicNotFound();
    if (series->value("user_id").toInteger() != userId)
        return notYours();
    if (series->value("status").toInteger() > 1 && series->value("status").toInteger() != 4)
        return TestReply::error(QStringLiteral("error_888"), QStringLiteral("连载正在审核中"));
    state.mutate([&](TestServerState& s) {
        s.update(kSeries, idOf(*series), {{"status", 2}});
        addTrackEntry(s, idOf(*series), kTrackSubmit, QStringLiteral("投稿了连载"),
                      series->value("name").toString());
    });
    return TestReply::ok(QJsonObject(), QStringLiteral("投稿成功"));
}

TestReply seriesTrack(const ApiRequest& request, TestServerState& state, qint64) {
    const qint64 groupId = number(request, "id");
    if (!state.row(kSeries, groupId))
        return comicNotFound();
    QList<QJsonObject> entries = state.find(
        kTrack, [groupId](const QJsonObject& r) { return r.value("group_id").toInteger() == groupId; });
    std::reverse(entries.begin(), entries.end()); // newest first
    const qint64 page = qMax<qint64>(1, number(request, "page"));
    const qint64 size = qMax<qint64>(1, request.has("pagesize") ? number(request, "pagesize") : 20);
    QJsonArray list;
    for (const QJsonObject& e : entries.mid((page - 1) * size, size))
        list.append(e);
    return TestReply::ok(QJsonObject{{"notification_list", list}});
}

// The number of a comic in its series (1 = first), 0 outside any.
qint64 indexInSeries(const TestServerState& state, qint64 groupId, qint64 comicId) {
    const auto series = state.row(kSeries, groupId);
    return series ? memberIds(*series).indexOf(comicId) + 1 : 0;
}

// A user's comics ("user_id", else the session user's): published ones unless the owner asks for a "state";
// those of one series for a "group_id" other than 0 (the works list and the add screen send "0" and take
// all); newest publication first, from "offset" or by "page", "pagesize" a page (never another user's drafts
// or edit tokens); each with its number in its series; the user's series on every page.
TestReply userComics(const ApiRequest& request, TestServerState& state, qint64 viewer) {
    const qint64 owner = number(request, "user_id") > 0 ? number(request, "user_id") : viewer;
    if (owner <= 0 || !state.row(kUsers, owner))
        return TestReply::error(QStringLiteral("error_900"), QStringLiteral("用户不存在"));
    const qint64 groupId = number(request, "group_id");
    const bool byGroup = groupId != 0;
    const qint64 wanted = request.has("state") && owner == viewer ? number(request, "state") : 1;
    auto rows = state.find(kComics, [&](const QJsonObject& c) {
        if (c.value("author_id").toInteger() != owner || c.value("state").toInteger() != wanted)
            return false;
        return !byGroup || c.value("group_id").toInteger() == groupId;
    });
    std::sort(rows.begin(), rows.end(), [](const QJsonObject& a, const QJsonObject& b) {
        const QString pa = a.value("published").toString();
        const QString pb = b.value("published").toString();
        return pa != pb ? pa > pb : idOf(a) > idOf(b);
    });
    const qint64 size = qMax<qint64>(1, request.has("pagesize") ? number(request, "pagesize") : 10);
    const qint64 from = request.has("offset") ? qMax<qint64>(0, number(request, "offset"))
                                              : (qMax<qint64>(1, number(request, "page")) - 1) * size;
    QJsonArray comics;
    for (const QJsonObject& row : rows.mid(from, size)) {
        QJsonObject c = comicReply(state, row, viewer);
        c.remove(QStringLiteral("comic_token"));
        c.insert("group_index", indexInSeries(state, row.value("group_id").toInteger(), idOf(row)));
        comics.append(c);
    }
    QJsonArray groups;
    for (const QJsonObject& series : state.find(
             kSeries, [owner](const QJsonObject& r) { return r.value("user_id").toInteger() == owner; }))
        groups.append(seriesReply(state, series));
    return TestReply::ok(QJsonObject{{"comic_list", comics}, {"group_list", groups}});
}

// The session user's own series, newest first.
TestReply mySeries(const ApiRequest& request, TestServerState& state, qint64 userId) {
    if (userId == 0)
        return notSignedIn();
    QList<QJsonObject> rows = state.find(
        kSeries, [userId](const QJsonObject& r) { return r.value("user_id").toInteger() == userId; });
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
    const bool all = request.action == QLatin1String("group_list");
    const QString posId = request.value("pos_id");
    QList<QJsonObject> rows = state.find(kSeries, [&](const QJsonObject& r) {
        return all || (!posId.isEmpty() && r.value("pos_id").toVariant().toString() == posId);
    });
    std::stable_sort(rows.begin(), rows.end(), [all](const QJsonObject& a, const QJsonObject& b) {
        const QString key = all ? QStringLiteral("created") : QStringLiteral("pos_created");
        return a.value(key).toString() > b.value(key).toString();
    });
    const qint64 page = qMax<qint64>(1, number(request, "page"));
    const qint64 size = qMax<qint64>(1, request.has("pagesize") ? number(request, "pagesize") : 20);
    QJsonArray list;
    for (const QJsonObject& row : rows.mid((page - 1) * size, size))
        list.append(seriesReply(state, row));
    if (request.action == QLatin1String("pos_group_day"))
        return TestReply::ok(QJsonObject{{"groups", list}});
    return TestReply::ok(QJsonObject{{"list", list}, {"slide", QJsonArray()}});
}

TestReply sortList(const ApiRequest& request, TestServerState& state, qint64) {
    const auto series = state.row(kSeries, number(request, "group_id"));
    if (!series)
        return comicNotFound();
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
        return comicNotFound();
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
    for (qint64 i = (page - 1) * size; i < all.size() && i < page * size; ++i)
        pageList.append(all.at(i));
    for (qsizetype i = 0; i < pageList.size(); ++i) {
        QJsonObject c = pageList.at(i).toObject();
        c.remove("comic_id"); // this list sends the comic's id as "id"
        pageList[i] = c;
    }
    return TestReply::ok(QJsonObject{{"group_comic_list", pageList}});
}

// A completed share, counted on the comic (Comic/comic_share) or the series (Comic/share_group).
TestReply comicShare(const ApiRequest& request, TestServerState& state, qint64 userId) {
    if (userId == 0)
        return notSignedIn();
    const qint64 comicId = number(request, "comic_id");
    const auto comic = state.row(kComics, comicId);
    if (!comic)
        return comicNotFound();
    state.update(kComics, comicId, {{"share", comic->value("share").toInteger() + 1}});
    return TestReply::ok(QJsonObject{{"achievement", QJsonObject{{"id", 9902},
                                                                 {"type", "share"},
                                                                 {"user_id", userId},
                                                                 {"num", 5},
                                                                 {"unit", "coins"},
                                                                 {"coins", 5},
                                                                 {"message", "分享 +5 金币"},
                                                                 {"state", 1},
                                                                 {"created", now()}}}},
                         QStringLiteral("分享成功"));
}

TestReply groupInfo(const ApiRequest& request, TestServerState& state, qint64 userId) {
    const auto series = state.row(kSeries, number(request, "id"));
    if (!series)
        return comicNotFound();
    QJsonObject info = seriesReply(state, *series);
    const qint64 owner = series->value("user_id").toInteger();
    info.insert("has_follow_group", followsSeries(state, userId, idOf(*series)) ? 1 : 0);
    info.insert("has_follow", state.findFirst(QStringLiteral("follows"),
                                              [userId, owner](const QJsonObject& r) {
                                                  return r.value("user_id").toInteger() == userId &&
                                                         r.value("following_id").toInteger() == owner;
                                              })
                                      .has_value()
                                  ? 1
                                  : 0);
    if (const auto user = state.row(kUsers, owner))
        info.insert("sex", user->value("sex"));
    qint64 likes = 0;
    for (const QJsonValue v : comicsOfSeries(state, *series, userId))
        likes += v.toObject().value("likes").toInteger();
    info.insert("likes", likes);
    return TestReply::ok(QJsonObject{{"group_info", info}, {"group_alert", QJsonObject()}});
}

TestReply counts(const ApiRequest&, TestServerState& state, qint64 userId) {
    if (userId == 0)
        return notSignedIn();
    const auto mine = [userId](const QString& field) {
        return [userId, field](const QJsonObject& r) { return r.value(field).toInteger() == userId; };
    };
    return TestReply::ok(QJsonObject{{"mycomic_count", myWorksCount(state, userId)},
                                     {"mygroup_count", state.find(kSeries, mine("user_id")).size()}});
}

QList<QJsonObject> commentsOf(const TestServerState& state, qint64 comicId) {
    QList<QJsonObject> list = state.find(
        kComments, [comicId](const QJsonObject& r) { return r.value("comic_id").toInteger() == comicId; });
    std::reverse(list.begin(), list.end()); // newest first
    return list;
}

TestReply comicInfo(const ApiRequest& request, TestServerState& state, qint64 userId) {
    const auto comic = state.row(kComics, number(request, "id"));
    if (!comic)
        return comicNotFound();
    QJsonObject reply = comicReply(state, *comic, userId);
    reply.remove("comic_id"); // this action sends the comic's id as "id"
    QJsonArray comments;
    for (const QJsonObject& c : commentsOf(state, idOf(*comic)).mid(0, 10))
        comments.append(commentReply(state, c));
    reply.insert("comment_list", comments);
    return TestReply::ok(reply);
}

TestReply commentList(const ApiRequest& request, TestServerState& state, qint64) {
    const qint64 comicId = number(request, "comic_id");
    if (!state.row(kComics, comicId))
        return comicNotFound();
    const QList<QJsonObject> all = commentsOf(state, comicId);
    const qint64 page = qMax<qint64>(1, number(request, "page"));
    const qint64 size = qMax<qint64>(1, request.has("pagesize") ? number(request, "pagesize") : 20);
    QJsonArray list;
    for (const QJsonObject& c : all.mid((page - 1) * size, size))
        list.append(commentReply(state, c));
    return TestReply::ok(QJsonObject{{"comments", list}, {"count", all.size()}});
}

TestReply commentAdd(const ApiRequest& request, TestServerState& state, qint64 userId) {
    if (userId == 0)
        return notSignedIn();
    const qint64 comicId = number(request, "comic_id");
    const auto comic = state.row(kComics, comicId);
    if (!comic)
        return comicNotFound();
    const QString message = request.value("message");
    if (message.trimmed().isEmpty())
        return badParameter();
    const qint64 replyTo = number(request, "reply_to");
    if (replyTo != 0) {
        const auto replied = state.row(kComments, replyTo);
        if (!replied || replied->value("comic_id").toInteger() != comicId)
            return badParameter();
    }
    const qint64 id = state.insert(kComments, QJsonObject{{"comic_id", comicId},
                                                          {"user_id", userId},
                                                          {"message", message},
                                                          {"reply_to", replyTo},
                                                          {"created", now()}});
    state.update(kComics, comicId, {{"comments", comic->value("comments").toInteger() + 1}});
    return TestReply::ok(QJsonObject{{"comment_id", id}}, QStringLiteral("评论成功"));
}

TestReply like(const ApiRequest& request, TestServerState& state, qint64 userId) {
    if (userId == 0)
        return notSignedIn();
    const qint64 comicId = number(request, "comic_id");
    const auto comic = state.row(kComics, comicId);
    if (!comic)
        return comicNotFound();
    if (hasRow(state, kLikes, userId, comicId))
        return TestReply::error(QStringLiteral("error_118"), QStringLiteral("已经赞过了"));
    state.insert(kLikes, QJsonObject{{"user_id", userId}, {"comic_id", comicId}});
    state.update(kComics, comicId, {{"likes", comic->value("likes").toInteger() + 1}});
    return TestReply::ok(QJsonObject{{"achievement", QJsonObject{{"id", 9902},
                                                                 {"type", "like"},
                                                                 {"user_id", userId},
                                                                 {"num", 1},
                                                                 {"unit", "experience"},
                                                                 {"message", "点赞 +1 经验"},
                                                                 {"state", 1},
                                                                 {"created", now()}}}},
                         QStringLiteral("点赞成功"));
}

TestReply favorite(const ApiRequest& request, TestServerState& state, qint64 userId) {
    if (userId == 0)
        return notSignedIn();
    const qint64 comicId = number(request, "comic_id");
    if (!state.row(kComics, comicId))
        return comicNotFound();
    const auto match = [userId, comicId](const QJsonObject& r) {
        return r.value("user_id").toInteger() == userId && r.value("comic_id").toInteger() == comicId;
    };
    if (request.action == QLatin1String("favorite_remove")) {
        state.removeWhere(kFavorites, match);
        return TestReply::ok(QJsonObject(), QStringLiteral("取消收藏成功"));
    }
    if (!state.findFirst(kFavorites, match))
        state.insert(kFavorites, QJsonObject{{"user_id", userId}, {"comic_id", comicId}});
    return TestReply::ok(QJsonObject(), QStringLiteral("收藏成功"));
}

TestReply comicDelete(const ApiRequest& request, TestServerState& state, qint64 userId) {
    if (userId == 0)
        return notSignedIn();
    const QList<qint64> ids = idList(request.value("id"));
    if (ids.isEmpty())
        return badParameter();
    if (!ownsComics(state, ids, userId))
        return notYours();
    state.mutate([&ids](TestServerState& s) {
        for (qint64 id : ids) {
            dropFromSeries(s, id);
            s.remove(kComics, id);
        }
    });
    return TestReply::ok(QJsonObject(), QStringLiteral("删除成功"));
}

TestReply publishRemove(const ApiRequest& request, TestServerState& state, qint64 userId) {
    if (userId == 0)
        return notSignedIn();
    const qint64 comicId = number(request, "comic_id");
    if (!ownsComics(state, {comicId}, userId))
        return notYours();
    state.update(kComics, comicId, {{"state", 0}, {"published", ""}});
    return TestReply::ok(QJsonObject(), QStringLiteral("已取消发布"));
}

// ---- the user's works: lists that follow the comics and series tables ----

// Newest change first, then the higher id, so equal times keep one order.
void sortByLastUpdated(QList<QJsonObject>& rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const QJsonObject& a, const QJsonObject& b) {
        const QString ta = a.value("last_updated").toString(), tb = b.value("last_updated").toString();
        return ta != tb ? ta > tb : idOf(a) > idOf(b);
    });
}

QJsonArray worksPage(const TestServerState& state, const QList<QJsonObject>& rows, qint64 offset, qint64 size,
                     qint64 viewer) {
    QJsonArray page;
    for (qint64 i = qMax<qint64>(0, offset); i < rows.size() && page.size() < size; ++i)
        page.append(comicReply(state, rows.at(i), viewer));
    return page;
}

// Comic/my_comics: the session user's comics outside any series, drafts and published, by page.
TestReply myComics(const ApiRequest& request, TestServerState& state, qint64 userId) {
    if (userId == 0)
        return notSignedIn();
    QList<QJsonObject> rows = state.find(kComics, [userId](const QJsonObject& r) {
        return r.value("author_id").toInteger() == userId && r.value("group_id").toInteger() == 0;
    });
    sortByLastUpdated(rows);
    const qint64 page = qMax<qint64>(1, number(request, "page"));
    const qint64 size = qMax<qint64>(1, request.has("pagesize") ? number(request, "pagesize") : 20);
    return TestReply::ok(worksPage(state, rows, (page - 1) * size, size, userId));
}

// Comic/user_comics without "user_id": the session user's own comics by state and series, from an
// offset (or a page), with the user's series; with "user_id" a user's published works page.
TestReply ownOrUserComics(const ApiRequest& request, TestServerState& state, qint64 userId) {
    if (request.has("user_id"))
        return userComics(request, state, userId);
    const qint64 owner = userId;
    if (owner == 0)
        return notSignedIn();
    const std::optional<qint64> wantedState =
        request.has("state") ? std::optional<qint64>(number(request, "state")) : std::nullopt;
    const std::optional<qint64> wantedGroup =
        request.has("group_id") ? std::optional<qint64>(number(request, "group_id")) : std::nullopt;
    QList<QJsonObject> rows = state.find(kComics, [&](const QJsonObject& r) {
        return r.value("author_id").toInteger() == owner &&
               (!wantedState || r.value("state").toInteger() == *wantedState) &&
               (!wantedGroup || r.value("group_id").toInteger() == *wantedGroup);
    });
    sortByLastUpdated(rows);
    if (request.value("order").compare(QLatin1String("ASC"), Qt::CaseInsensitive) == 0)
        std::reverse(rows.begin(), rows.end());
    const qint64 size = qMax<qint64>(1, request.has("pagesize") ? number(request, "pagesize") : 20);
    const qint64 offset = request.has("offset") ? qMax<qint64>(0, number(request, "offset"))
                                                : (qMax<qint64>(1, number(request, "page")) - 1) * size;
    QJsonArray groups;
    if (wantedState.value_or(1) != 0) {
        QList<QJsonObject> series = state.find(
            kSeries, [owner](const QJsonObject& r) { return r.value("user_id").toInteger() == owner; });
        std::stable_sort(series.begin(), series.end(), [](const QJsonObject& a, const QJsonObject& b) {
            return a.value("created").toString() > b.value("created").toString();
        });
        for (const QJsonObject& row : series)
            groups.append(seriesReply(state, row));
    }
    return TestReply::ok(QJsonObject{{"comic_list", worksPage(state, rows, offset, size, userId)},
                                     {"group_list", groups},
                                     {"count", rows.size()}});
}

// ---- classic characters: the session user's rows of "characters" ----

const QString kCharacters = QStringLiteral("characters");

std::optional<QJsonObject> ownCharacter(const TestServerState& state, qint64 id, qint64 userId) {
    const auto row = state.row(kCharacters, id);
    if (!row || row->value("user_id").toInteger() != userId)
        return std::nullopt;
    return row;
}

// Each user keeps at most this many characters of each kind.
constexpr qint64 kCharacterLimit = 10;

qsizetype charactersOf(const TestServerState& state, const QString& table, qint64 userId) {
    return state
        .find(table, [userId](const QJsonObject& r) { return r.value("user_id").toInteger() == userId; })
        .size();
}

TestReply tooManyCharacters() {
    return TestReply::error(QStringLiteral("error_361"), QStringLiteral("角色数量不能超过10个"));
}

QJsonObject characterFields(const ApiRequest& request) {
    QJsonObject fields;
    for (const char* key : {"name", "json_data", "title_thumb"})
        if (request.has(QLatin1String(key)))
            fields.insert(QLatin1String(key), request.value(QLatin1String(key)));
    if (request.has("sex"))
        fields.insert("sex", number(request, "sex"));
    fields.insert("mtime", now());
    return fields;
}

TestReply characterList(const ApiRequest& request, TestServerState& state, qint64 userId) {
    const qint64 page = std::max<qint64>(1, number(request, "page"));
    const qint64 size = std::clamp<qint64>(number(request, "pagesize"), 1, 100);
    const QList<QJsonObject> rows = state.find(
        kCharacters, [userId](const QJsonObject& r) { return r.value("user_id").toInteger() == userId; });
    QJsonArray characters;
    for (qsizetype i = (page - 1) * size; i < std::min<qsizetype>(rows.size(), page * size); ++i)
        characters.append(rows.at(i));
    return TestReply::ok(QJsonObject{{"characters", characters}}, QStringLiteral("操作成功"));
}

TestReply characterAdd(const ApiRequest& request, TestServerState& state, qint64 userId) {
    if (userId == 0)
        return notSignedIn();
    if (request.value("json_data").isEmpty())
        return badParameter();
    if (charactersOf(state, kCharacters, userId) >= kCharacterLimit)
        return tooManyCharacters();
    QJsonObject row = characterFields(request);
    row.insert("user_id", userId);
    row.insert("created", now());
    const qint64 id = state.insert(kCharacters, row);
    return TestReply::ok(QJsonObject{{"character_id", id}, {"id", id}}, QStringLiteral("保存成功"));
}

TestReply characterEdit(const ApiRequest& request, TestServerState& state, qint64 userId) {
    if (userId == 0)
        return notSignedIn();
    const qint64 id = number(request, "id");
    if (!ownCharacter(state, id, userId))
        return notYours();
    state.update(kCharacters, id, characterFields(request));
    const QJsonObject row = state.row(kCharacters, id).value_or(QJsonObject());
    return TestReply::ok(QJsonObject{{"character_id", id},
                                     {"name", row.value("name")},
                                     {"json_data", row.value("json_data")},
                                     {"title_thumb", row.value("title_thumb")}},
                         QStringLiteral("保存成功"));
}

TestReply characterDelete(const ApiRequest& request, TestServerState& state, qint64 userId) {
    if (userId == 0)
        return notSignedIn();
    const qint64 id = number(request, "id");
    if (!ownCharacter(state, id, userId))
        return notYours();
    state.remove(kCharacters, id);
    return TestReply::ok(QJsonObject{{"character_id", id}}, QStringLiteral("删除成功"));
}

// ---- beauty characters: the session user's rows of "beauty_characters" ----

const QString kBeautyCharacters = QStringLiteral("beauty_characters");

QJsonObject beautyCharacterReplyRow(QJsonObject row) {
    row.remove("character_id");
    return row;
}

TestReply beautyCharacterList(const ApiRequest&, TestServerState& state, qint64 userId) {
    const QList<QJsonObject> rows = state.find(kBeautyCharacters, [userId](const QJsonObject& r) {
        return r.value("user_id").toInteger() == userId;
    });
    QJsonArray characters;
    for (const QJsonObject& row : rows)
        characters.append(beautyCharacterReplyRow(row));
    const QString count = QStringLiteral("%1/%2").arg(rows.size()).arg(kCharacterLimit);
    return TestReply::ok(QJsonObject{{"characters", characters}, {"count", count}},
                         QStringLiteral("操作成功"));
}

// "character_id" 0 adds a character, any other id changes one of the user's own.
TestReply beautyCharacterEdit(const ApiRequest& request, TestServerState& state, qint64 userId) {
    if (userId == 0)
        return notSignedIn();
    if (request.value("json_data").isEmpty() || request.value("title_thumb").isEmpty())
        return badParameter();
    const qint64 id = number(request, "character_id");
    QJsonObject fields = characterFields(request);
    if (id == 0) {
        if (charactersOf(state, kBeautyCharacters, userId) >= kCharacterLimit)
            return tooManyCharacters();
        fields.insert("user_id", userId);
        fields.insert("created", now());
        const qint64 added = state.insert(kBeautyCharacters, fields);
        return TestReply::ok(
            QJsonObject{{"character", beautyCharacterReplyRow(*state.row(kBeautyCharacters, added))}},
            QStringLiteral("保存成功"));
    }
    const auto row = state.row(kBeautyCharacters, id);
    if (!row || row->value("user_id").toInteger() != userId)
        return notYours();
    state.update(kBeautyCharacters, id, fields);
    QJsonObject saved = *state.row(kBeautyCharacters, id);
    saved.insert("character_id", id);
    return TestReply::ok(QJsonObject{{"character", saved}}, QStringLiteral("保存成功"));
}

TestReply beautyCharacterDelete(const ApiRequest& request, TestServerState& state, qint64 userId) {
    if (userId == 0)
        return notSignedIn();
    const qint64 id = number(request, "character_id");
    const auto row = state.row(kBeautyCharacters, id);
    if (!row || row->value("user_id").toInteger() != userId)
        return notYours();
    state.remove(kBeautyCharacters, id);
    return TestReply::ok(QJsonObject(), QStringLiteral("删除成功"));
}

} // namespace

void registerComicHandlers(TestServer& server) {
    server.addHandler("Comic", "comic_edit", comicEdit);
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
    server.addHandler("Comic", "myComicGroupCount", counts);
    server.addHandler("Comic", "comic_info", comicInfo);
    server.addHandler("Comic", "comic_share", comicShare);
    server.addHandler("Comic", "comment_list", commentList);
    server.addHandler("Comic", "comment_add", commentAdd);
    server.addHandler("Comic", "like", like);
    server.addHandler("Comic", "favorite", favorite);
    server.addHandler("Comic", "favorite_remove", favorite);
    server.addHandler("Comic", "comic_del", comicDelete);
    server.addHandler("Comic", "publish_remove", publishRemove);
    server.addHandler("Comic", "my_comics", myComics);
    server.addHandler("Comic", "user_comics", ownOrUserComics);
    server.addHandler("Comic", "character_list_new", characterList);
    server.addHandler("Comic", "character_add", characterAdd);
    server.addHandler("Comic", "character_edit", characterEdit);
    server.addHandler("Comic", "character_del", characterDelete);
    server.addHandler("Spdiy", "character_list", beautyCharacterList);
    server.addHandler("Spdiy", "character_edit", beautyCharacterEdit);
    server.addHandler("Spdiy", "character_del", beautyCharacterDelete);
}
