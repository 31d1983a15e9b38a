// Handlers for comics: saving and publishing one, removing it or its publication, its details, comments,
// likes and favourites, and the user's works lists. See testserver/TestServer.h for how to add one. The
// acting user is always the session's; a change to another user's comic is refused.
#include "testserver/TestServer.h"
#include "testserver/handlers/ComicRows.h"
#include "testserver/handlers/Handlers.h"
#include "testserver/handlers/ItemComments.h"

#include <QJsonArray>
#include <algorithm>

namespace {

using namespace ComicRows;

// The comics' comments, counted on the comic.
const ItemKind kComicKind{kComics, kComments, QStringLiteral("comic_id"), true};

// The comic's own fields a save may set.
const QStringList& editableComicKeys() {
    // Only these keys of a save reach the comic row; the ownership and counter columns are set by
    // the handler itself.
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
        // These three keys are read through number(); the others are stored as the text sent.
        const bool numeric = key == QLatin1String("block_count") || key == QLatin1String("topic_id") ||
                             key == QLatin1String("group_id");
        fields.insert(key, numeric ? QJsonValue(number(request, key)) : QJsonValue(request.value(key)));
    }
    // A nonzero "group_id" must name an existing series of this user. The check runs before
    // anything is written, so a refused save changes nothing.
    if (fields.value("group_id").toInteger() != 0) {
        const auto series = state.row(kSeries, fields.value("group_id").toInteger());
        if (!series || series->value("user_id").toInteger() != userId)
            return notYours();
    }
    // Publishing is asked for only with "auto" equal to 1; any other value saves without
    // publishing.
    const bool publish = number(request, "auto") == 1;
    // "last_updated" is set on every save, and the works lists sort on it.
    fields.insert("last_updated", now());
    bool firstTime = false;
    qint64 comicId = id;
    // Id 0 creates a comic with zeroed counters and a fresh "comic_token". Its state is 1 with a
    // publish time when "auto" is 1, else 0 with an empty "published". It counts as a first
    // publication exactly when it is published at once.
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
        // An unknown id gives contentNotFound, and another author's comic gives notYours, both
        // before the update.
        const auto existing = state.row(kComics, id);
        if (!existing)
            return contentNotFound();
        if (existing->value("author_id").toInteger() != userId)
            return notYours();
        // The state changes only when publishing a comic that is not already in state 1. It is a
        // first publication only if "published" was empty. A save without "auto" leaves state and
        // "published" as stored.
        if (publish && existing->value("state").toInteger() != 1) {
            fields.insert("state", 1);
            fields.insert("published", now());
            firstTime = existing->value("published").toString().isEmpty();
        }
        state.update(kComics, id, fields);
    }
    // Series membership changes only when this request sends a nonzero "group_id". The comic is
    // appended once, so saving it again keeps its place.
    if (const qint64 groupId = fields.value("group_id").toInteger()) {
        // The series is dereferenced without a check because the check above already refused a
        // missing series.
        QJsonObject series = *state.row(kSeries, groupId);
        QList<qint64> members = memberIds(series);
        if (!members.contains(comicId)) {
            members.append(comicId); // the newest episode comes last in the series order
            state.update(kSeries, groupId, {{"comic_ids", toArray(members)}});
        }
    }
    // The reply is read back from the state after the write, so it shows the merged row, not just
    // the request's fields.
    QJsonObject comic = comicReply(state, *state.row(kComics, comicId), userId);
    comic.insert("firsttime", firstTime ? 1 : 0);
    QJsonObject data{{"data", comic}};
    // The achievement is sent only on a first publication. Its id is derived from the comic id;
    // for example, comic 1234 gives 9234.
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

TestReply counts(const ApiRequest&, TestServerState& state, qint64 userId) {
    if (userId == 0)
        return notSignedIn();
    // Makes a matcher that compares the named field with the session user; it is used here for
    // series rows.
    const auto mine = [userId](const QString& field) {
        return [userId, field](const QJsonObject& r) { return r.value(field).toInteger() == userId; };
    };
    return TestReply::ok(QJsonObject{{"mycomic_count", myWorksCount(state, userId)},
                                     {"mygroup_count", state.find(kSeries, mine("user_id")).size()}});
}

TestReply comicInfo(const ApiRequest& request, TestServerState& state, qint64 userId) {
    // No sign-in is needed to view a comic; comicReply gets the given userId as the viewer.
    const auto comic = state.row(kComics, number(request, "id"));
    if (!comic)
        return contentNotFound();
    QJsonObject reply = comicReply(state, *comic, userId);
    reply.remove("comic_id"); // this action sends the comic's id as "id"
    QJsonArray comments;
    // At most the first ten comments are sent, in the order itemComments returns them; the full
    // list comes from "comment_list".
    for (const QJsonObject& c : itemComments(state, kComicKind, idOf(*comic)).mid(0, 10))
        comments.append(itemCommentReply(state, kComicKind, c));
    reply.insert("comment_list", comments);
    return TestReply::ok(reply);
}

// Comments are listed for anyone, so the user id is ignored.
TestReply commentList(const ApiRequest& request, TestServerState& state, qint64) {
    return itemCommentList(kComicKind, request, state);
}

TestReply commentAdd(const ApiRequest& request, TestServerState& state, qint64 userId) {
    return itemCommentAdd(kComicKind, request, state, userId);
}

TestReply like(const ApiRequest& request, TestServerState& state, qint64 userId) {
    if (userId == 0)
        return notSignedIn();
    const qint64 comicId = number(request, "comic_id");
    const auto comic = state.row(kComics, comicId);
    if (!comic)
        return contentNotFound();
    // Each user can like a comic once; a second like gets error_118 and leaves the count
    // unchanged.
    if (hasRow(state, kLikes, userId, comicId))
        return TestReply::error(QStringLiteral("error_118"), QStringLiteral("已经赞过了"));
    state.insert(kLikes, QJsonObject{{"user_id", userId}, {"comic_id", comicId}});
    // The new count is the value read before the insert plus one, for example 7 likes become 8.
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

// The same function serves "favorite" and "favorite_remove" and tells them apart by
// request.action.
TestReply favorite(const ApiRequest& request, TestServerState& state, qint64 userId) {
    if (userId == 0)
        return notSignedIn();
    const qint64 comicId = number(request, "comic_id");
    if (!state.row(kComics, comicId))
        return contentNotFound();
    const auto match = [userId, comicId](const QJsonObject& r) {
        return r.value("user_id").toInteger() == userId && r.value("comic_id").toInteger() == comicId;
    };
    if (request.action == QLatin1String("favorite_remove")) {
        // Removal reports success even when no favourite row matched.
        state.removeWhere(kFavorites, match);
        return TestReply::ok(QJsonObject(), QStringLiteral("取消收藏成功"));
    }
    // Adding is idempotent: a second "favorite" finds the row and inserts nothing.
    if (!state.findFirst(kFavorites, match))
        state.insert(kFavorites, QJsonObject{{"user_id", userId}, {"comic_id", comicId}});
    return TestReply::ok(QJsonObject(), QStringLiteral("收藏成功"));
}

TestReply comicDelete(const ApiRequest& request, TestServerState& state, qint64 userId) {
    if (userId == 0)
        return notSignedIn();
    // "id" may hold several comic ids; a request that yields none is refused with badParameter.
    const QList<qint64> ids = idList(request.value("id"));
    if (ids.isEmpty())
        return badParameter();
    // Every listed comic must belong to the user before any is removed, so one foreign id refuses
    // the whole request.
    if (!ownsComics(state, ids, userId))
        return notYours();
    state.mutate([&ids](TestServerState& s) {
        for (qint64 id : ids) {
            // The comic is taken out of its series before its row is removed, and both steps run
            // inside one mutate call.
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
    // A missing comic and another user's comic are both refused through ownsComics.
    if (!ownsComics(state, {comicId}, userId))
        return notYours();
    // Clearing "published" along with the state turns the comic back into a draft.
    state.update(kComics, comicId, {{"state", 0}, {"published", ""}});
    return TestReply::ok(QJsonObject(), QStringLiteral("已取消发布"));
}

// ---- the user's works: lists that follow the comics and series tables ----

// Newest change first, then the higher id, so equal times keep one order.
void sortByLastUpdated(QList<QJsonObject>& rows) {
    // The stable sort puts the latest "last_updated" text first; when two times are equal, the
    // higher id comes first, so the order does not depend on storage order.
    std::stable_sort(rows.begin(), rows.end(), [](const QJsonObject& a, const QJsonObject& b) {
        const QString ta = a.value("last_updated").toString(), tb = b.value("last_updated").toString();
        return ta != tb ? ta > tb : idOf(a) > idOf(b);
    });
}

QJsonArray worksPage(const TestServerState& state, const QList<QJsonObject>& rows, qint64 offset, qint64 size,
                     qint64 viewer) {
    QJsonArray page;
    // A negative offset starts at 0, and the loop stops after size comics or at the end of the
    // list.
    for (qint64 i = qMax<qint64>(0, offset); i < rows.size() && page.size() < size; ++i)
        page.append(comicReply(state, rows.at(i), viewer));
    return page;
}

// Comic/my_comics: the session user's comics outside any series, drafts and published, by page.
TestReply myComics(const ApiRequest& request, TestServerState& state, qint64 userId) {
    if (userId == 0)
        return notSignedIn();
    // Only comics outside any series, those whose "group_id" is 0, are listed here, drafts and
    // published alike.
    QList<QJsonObject> rows = state.find(kComics, [userId](const QJsonObject& r) {
        return r.value("author_id").toInteger() == userId && r.value("group_id").toInteger() == 0;
    });
    sortByLastUpdated(rows);
    const qint64 page = qMax<qint64>(1, number(request, "page"));
    // The page size defaults to 20 and is at least 1; page 3 of 20 starts at row 40.
    const qint64 size = qMax<qint64>(1, request.has("pagesize") ? number(request, "pagesize") : 20);
    return TestReply::ok(worksPage(state, rows, (page - 1) * size, size, userId));
}

// The number of a comic in its series (1 = first), 0 outside any.
qint64 indexInSeries(const TestServerState& state, qint64 groupId, qint64 comicId) {
    const auto series = state.row(kSeries, groupId);
    // A missing series gives 0, and a comic not in the series gives indexOf's -1 plus 1, which is
    // also 0.
    return series ? memberIds(*series).indexOf(comicId) + 1 : 0;
}

// A user's comics ("user_id", else the session user's): published ones unless the owner asks for a "state";
// those of one series for a "group_id" other than 0 (the works list and the add screen send "0" and take
// all); newest publication first, from "offset" or by "page", "pagesize" a page (never another user's drafts
// or edit tokens); each with its number in its series; the user's series on every page.
TestReply userComics(const ApiRequest& request, TestServerState& state, qint64 viewer) {
    // A "user_id" of 0 or below falls back to the viewer, and an owner who is 0 or unknown gets
    // error_900.
    const qint64 owner = number(request, "user_id") > 0 ? number(request, "user_id") : viewer;
    if (owner <= 0 || !state.row(kUsers, owner))
        return TestReply::error(QStringLiteral("error_900"), QStringLiteral("用户不存在"));
    const qint64 groupId = number(request, "group_id");
    const bool byGroup = groupId != 0;
    // Only owners viewing their own works may pick a "state"; everyone else always gets published
    // comics (state 1).
    const qint64 wanted = request.has("state") && owner == viewer ? number(request, "state") : 1;
    auto rows = state.find(kComics, [&](const QJsonObject& c) {
        if (c.value("author_id").toInteger() != owner || c.value("state").toInteger() != wanted)
            return false;
        return !byGroup || c.value("group_id").toInteger() == groupId;
    });
    // "published" is compared as text, newest first, with the higher id first when the texts are
    // equal.
    std::sort(rows.begin(), rows.end(), [](const QJsonObject& a, const QJsonObject& b) {
        const QString pa = a.value("published").toString();
        const QString pb = b.value("published").toString();
        return pa != pb ? pa > pb : idOf(a) > idOf(b);
    });
    // The page size defaults to 10. "offset" wins over "page" when both are sent; page 3 of size
    // 10 starts at row 20.
    const qint64 size = qMax<qint64>(1, request.has("pagesize") ? number(request, "pagesize") : 10);
    const qint64 from = request.has("offset") ? qMax<qint64>(0, number(request, "offset"))
                                              : (qMax<qint64>(1, number(request, "page")) - 1) * size;
    QJsonArray comics;
    // mid returns an empty list when "from" is past the end, so a page past the end sends no
    // comics.
    for (const QJsonObject& row : rows.mid(from, size)) {
        QJsonObject c = comicReply(state, row, viewer);
        // The edit token is removed on this path whoever views, so a works page never carries one.
        c.remove(QStringLiteral("comic_token"));
        c.insert("group_index", indexInSeries(state, row.value("group_id").toInteger(), idOf(row)));
        comics.append(c);
    }
    QJsonArray groups;
    // The owner's series are sent in full on every page, whatever "group_id" or page was asked
    // for.
    for (const QJsonObject& series : state.find(
             kSeries, [owner](const QJsonObject& r) { return r.value("user_id").toInteger() == owner; }))
        groups.append(seriesReply(state, series));
    return TestReply::ok(QJsonObject{{"comic_list", comics}, {"group_list", groups}});
}

// Comic/user_comics without "user_id": the session user's own comics by state and series, from an
// offset (or a page), with the user's series; with "user_id" a user's published works page.
TestReply ownOrUserComics(const ApiRequest& request, TestServerState& state, qint64 userId) {
    // A "user_id" in the request, even the viewer's own, switches to the public works page handled
    // by userComics.
    if (request.has("user_id"))
        return userComics(request, state, userId);
    const qint64 owner = userId;
    if (owner == 0)
        return notSignedIn();
    // "state" and "group_id" filter only when sent; without them, drafts and published comics in
    // and outside series all match.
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
    // "ASC" reverses the sorted list, so it gives the oldest first and also reverses the id order
    // of ties.
    if (request.value("order").compare(QLatin1String("ASC"), Qt::CaseInsensitive) == 0)
        std::reverse(rows.begin(), rows.end());
    const qint64 size = qMax<qint64>(1, request.has("pagesize") ? number(request, "pagesize") : 20);
    const qint64 offset = request.has("offset") ? qMax<qint64>(0, number(request, "offset"))
                                                : (qMax<qint64>(1, number(request, "page")) - 1) * size;
    QJsonArray groups;
    // Series are left out only when drafts (state 0) are asked for; with no "state", or any other
    // value, they are sent.
    if (wantedState.value_or(1) != 0) {
        QList<QJsonObject> series = state.find(
            kSeries, [owner](const QJsonObject& r) { return r.value("user_id").toInteger() == owner; });
        // Series are sorted by "created" as text, newest first, and the stable sort keeps storage
        // order for equal times.
        std::stable_sort(series.begin(), series.end(), [](const QJsonObject& a, const QJsonObject& b) {
            return a.value("created").toString() > b.value("created").toString();
        });
        for (const QJsonObject& row : series)
            groups.append(seriesReply(state, row));
    }
    // "count" is the number of all matching comics, not the size of the page sent.
    return TestReply::ok(QJsonObject{{"comic_list", worksPage(state, rows, offset, size, userId)},
                                     {"group_list", groups},
                                     {"count", rows.size()}});
}

} // namespace

void registerComicHandlers(TestServer& server) {
    server.addHandler("Comic", "comic_edit", comicEdit);
    server.addHandler("Comic", "myComicGroupCount", counts);
    server.addHandler("Comic", "comic_info", comicInfo);
    server.addHandler("Comic", "comment_list", commentList);
    server.addHandler("Comic", "comment_add", commentAdd);
    server.addHandler("Comic", "like", like);
    server.addHandler("Comic", "favorite", favorite);
    // Both favourite actions go to the same handler, which branches on the action name.
    server.addHandler("Comic", "favorite_remove", favorite);
    server.addHandler("Comic", "comic_del", comicDelete);
    server.addHandler("Comic", "publish_remove", publishRemove);
    server.addHandler("Comic", "my_comics", myComics);
    server.addHandler("Comic", "user_comics", ownOrUserComics);
}
