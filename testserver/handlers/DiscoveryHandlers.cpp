// Discovery from the state: rankings computed from the users, comics and follows tables, search over
// comic titles and nicknames, the recommended users, drawing topics ("topics", "topic_follows"), a
// topic's comics, the own comics outside topics, the comics and activities of a home position, the
// comics of a tag, and the hot authors.
//
// Scores: a user row may carry "rating", "likes" and "comments" itself (tests seed large rankings
// that way); otherwise they are the sums over the user's published comics, where a comic's rating is
// its own "rating" or else its likes plus comments. Places count from 1 by falling score, ties by id.
#include "testserver/TestServer.h"
#include "testserver/handlers/ComicRows.h"
#include "testserver/handlers/Handlers.h"

#include <QJsonArray>
#include <QSet>
#include <algorithm>

namespace {

using namespace HandlerSupport;
using ComicRows::rankedComicReply;

const QString kTopics = QStringLiteral("topics");
const QString kTopicFollows = QStringLiteral("topic_follows");
const QString kPositionNews = QStringLiteral("pos_news");
// Place reported under "rank_<sort>" when the asked user is not among the ranked users.
constexpr qint64 kUnranked = 999999999;

// A row without "state" reads as 0, so it counts as unpublished and is left out of every ranking
// and listing that uses this test.
bool isPublishedComic(const QJsonObject& row) {
    return row.value("state").toInteger() == 1;
}

// Collects "following_id" from every follows row whose "user_id" is the viewer; rows are not
// checked for duplicates, and the set drops them.
QSet<qint64> followedBy(const TestServerState& state, qint64 viewer) {
    QSet<qint64> ids;
    for (const QJsonObject& f : state.find(QStringLiteral("follows"), [viewer](const QJsonObject& r) {
             return r.value("user_id").toInteger() == viewer;
         }))
        ids.insert(f.value("following_id").toInteger());
    return ids;
}

// Holds a user's row with the three totals that rankings sort on; score() picks one by sort name,
// and any name other than "likes" or "comments" falls back to rating.
struct RankedUser {
    QJsonObject row;
    qint64 rating = 0, likes = 0, comments = 0;
    qint64 score(const QString& sort) const {
        return sort == QLatin1String("likes") ? likes : sort == QLatin1String("comments") ? comments : rating;
    }
};

// The result's order follows the hash's iteration and is unspecified, so every caller sorts it
// before using positions. Comics whose author is excluded by the predicate or has no user row add
// to nobody.
QList<RankedUser> scoredUsers(const TestServerState& state, const std::function<bool(qint64)>& include) {
    QHash<qint64, RankedUser> byId;
    for (const QJsonObject& row : state.rows(kUsers))
        if (include(idOf(row)))
            byId.insert(idOf(row), RankedUser{row});
    // First pass sums over published comics; the rating added per comic comes from comicScore, and
    // likes and comments are taken raw.
    for (const QJsonObject& comic : state.find(kComics, isPublishedComic)) {
        auto it = byId.find(comic.value("author_id").toInteger());
        if (it == byId.end())
            continue;
        it->rating += comicScore(comic, QStringLiteral("rating"));
        it->likes += comic.value("likes").toInteger();
        it->comments += comic.value("comments").toInteger();
    }
    QList<RankedUser> users;
    // The loop copies each user, so overriding fields below changes only the listed copy, not
    // byId.
    for (RankedUser user : byId) {
        // Each of the three fields is replaced on its own; a row with "likes": 500 but no "rating"
        // keeps its summed rating and reports 500 likes.
        for (const char* key : {"rating", "likes", "comments"})
            if (user.row.contains(QLatin1String(key))) {
                const qint64 v = user.row.value(QLatin1String(key)).toInteger();
                (key[0] == 'r' ? user.rating : key[0] == 'l' ? user.likes : user.comments) = v;
            }
        users.append(user);
    }
    return users;
}

// Falling score, then rising id, gives a total order, so places are stable across calls. Example:
// (id 7, 5), (id 3, 5), (id 4, 9) sorts as 4, 3, 7.
void sortRankedUsers(QList<RankedUser>& users, const QString& sort) {
    std::sort(users.begin(), users.end(), [&sort](const RankedUser& a, const RankedUser& b) {
        if (a.score(sort) != b.score(sort))
            return a.score(sort) > b.score(sort);
        return idOf(a.row) < idOf(b.row);
    });
}

// Every user's place in the three rankings.
QHash<qint64, QJsonObject> placesOf(QList<RankedUser> users) {
    QHash<qint64, QJsonObject> places;
    for (const QString& sort :
         {QStringLiteral("rating"), QStringLiteral("likes"), QStringLiteral("comments")}) {
        sortRankedUsers(users, sort);
        for (qsizetype i = 0; i < users.size(); ++i)
            places[idOf(users.at(i).row)].insert(QStringLiteral("rank_") + sort, i + 1);
    }
    return places;
}

// A ranked user as the rankings send one: no contact data, no balances, no secrets.
QJsonObject rankedUserReply(const RankedUser& user, const QJsonObject& places, const QSet<qint64>& followed) {
    QJsonObject out{{"id", idOf(user.row)},
                    {"user_id", idOf(user.row)},
                    {"nickname", user.row.value("nickname")},
                    {"avatar", user.row.value("avatar")},
                    {"sex", user.row.value("sex")},
                    {"rating", user.rating},
                    {"likes", user.likes},
                    {"comments", user.comments},
                    {"has_follow", followed.contains(idOf(user.row)) ? 1 : 0}};
    // Places are merged after the base fields; a user with no entry passes an empty object and
    // gets no rank keys.
    for (auto it = places.begin(); it != places.end(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

// Defaults to 20 when the key is absent and clamps into 1..100, so 0 becomes 1 and 500 becomes
// 100. The key parameter lets the search read "size" instead of "pagesize".
qint64 requestedPageSize(const ApiRequest& request, const char* key = "pagesize") {
    return qBound(qint64(1), request.has(QLatin1String(key)) ? number(request, QLatin1String(key)) : 20,
                  qint64(100));
}
qint64 requestedPage(const ApiRequest& request) {
    // Page 0 or a negative page is served as page 1.
    return qMax<qint64>(1, number(request, "page"));
}

QString sortOf(const ApiRequest& request) {
    const QString sort = request.value("sort", QStringLiteral("rating"));
    return sort == QLatin1String("likes") || sort == QLatin1String("comments") ? sort
                                                                               : QStringLiteral("rating");
}

// user_list_ranked: around "my_id" (the page starting at that user; an unranked user gets the place
// 999999999 and the page from the top), below "user_id" (ASC) or above it (DESC, nearest last).
TestReply userRanking(const ApiRequest& request, TestServerState& state, qint64 viewer) {
    // Places are computed before the sort below; placesOf sorts its own copy, so the order used
    // for paging is set only by this request's sort.
    const QString sort = sortOf(request);
    QList<RankedUser> users = scoredUsers(state, [](qint64) { return true; });
    const QHash<qint64, QJsonObject> places = placesOf(users);
    sortRankedUsers(users, sort);
    const qint64 size = requestedPageSize(request);
    const auto indexOf = [&users](qint64 id) -> qsizetype {
        for (qsizetype i = 0; i < users.size(); ++i)
            if (idOf(users.at(i).row) == id)
                return i;
        return -1;
    };
    // Only "DESC", in any letter case, turns descending on; any other value or none reads as
    // ascending.
    const bool descending = request.value("order").compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
    qsizetype from = 0;
    qsizetype to = 0;
    // With an anchor the page is taken relative to that user's index, and "page" and "my_id" do
    // not move it.
    if (request.has("user_id")) {
        const qsizetype anchor = indexOf(number(request, "user_id"));
        if (anchor < 0)
            return badParameter();
        // Descending takes up to size users just before the anchor and ends right before it; with
        // size 20, anchor index 30 gives 10..29, and anchor index 5 gives 0..4. Ascending starts
        // right after the anchor: index 30 gives 31..50, cut at the user count.
        from = descending ? qMax<qsizetype>(0, anchor - size) : anchor + 1;
        to = descending ? anchor : qMin<qsizetype>(users.size(), anchor + 1 + size);
    } else {
        const qsizetype mine = request.has("my_id") ? indexOf(number(request, "my_id")) : -1;
        // A found "my_id" starts the page at that user, so the user comes first; otherwise the
        // page number decides. A start past the end makes "to" smaller than "from", and the loop
        // sends an empty list.
        from = mine < 0 ? (requestedPage(request) - 1) * size : mine;
        to = qMin<qsizetype>(users.size(), from + size);
    }
    const QSet<qint64> followed = followedBy(state, viewer);
    QJsonArray list;
    for (qsizetype i = from; i < to; ++i)
        list.append(rankedUserReply(users.at(i), places.value(idOf(users.at(i).row)), followed));
    // The reported place is for "my_id" when given, else for the session user, counted 1-based in
    // the requested sort over all users.
    const qint64 me = request.has("my_id") ? number(request, "my_id") : viewer;
    const qsizetype myIndex = indexOf(me);
    return TestReply::ok(QJsonObject{{"users", list},
                                     {"rank_" + sort, myIndex < 0 ? kUnranked : qint64(myIndex + 1)},
                                     {"user_count", qint64(users.size())}});
}

// follow_list_ranked: the viewer and the users the viewer follows, ranked among themselves.
TestReply followingRanking(const ApiRequest& request, TestServerState& state, qint64 viewer) {
    // Without a session there is no follow list to rank, so the request is refused.
    if (viewer == 0)
        return notSignedIn();
    const QString sort = sortOf(request);
    const QSet<qint64> followed = followedBy(state, viewer);
    // Only the viewer and the followed users are scored, so their places are counted among this
    // group alone, not among all users.
    QList<RankedUser> users =
        scoredUsers(state, [&](qint64 id) { return id == viewer || followed.contains(id); });
    const QHash<qint64, QJsonObject> places = placesOf(users);
    sortRankedUsers(users, sort);
    // Stays 0 when the viewer has no user row, because then the viewer is not in the list.
    qint64 mine = 0;
    for (qsizetype i = 0; i < users.size(); ++i)
        if (idOf(users.at(i).row) == viewer)
            mine = i + 1;
    const qint64 size = requestedPageSize(request);
    QJsonArray list;
    // A page past the end gives an empty slice, since mid returns nothing for a start beyond the
    // size.
    for (const RankedUser& user : users.mid((requestedPage(request) - 1) * size, size))
        list.append(rankedUserReply(user, places.value(idOf(user.row)), followed));
    return TestReply::ok(QJsonObject{{"follow_list", list}, {"rank", mine}});
}

// Published comics (of the given authors, or all) by falling score, and the viewer's best place.
QJsonObject comicRankingPage(const ApiRequest& request, const TestServerState& state, qint64 viewer,
                             const std::function<bool(qint64)>& author, const char* placeKey) {
    const QString sort = sortOf(request);
    // The author predicate picks the scope: every author for the global ranking, or the viewer and
    // followed authors.
    QList<QJsonObject> comics = state.find(kComics, [&author](const QJsonObject& r) {
        return isPublishedComic(r) && author(r.value("author_id").toInteger());
    });
    // Comics are ordered the same way users are, by falling comicScore for the sort, then by
    // rising id.
    std::sort(comics.begin(), comics.end(), [&sort](const QJsonObject& a, const QJsonObject& b) {
        if (comicScore(a, sort) != comicScore(b, sort))
            return comicScore(a, sort) > comicScore(b, sort);
        return idOf(a) < idOf(b);
    });
    // The viewer's place is that of the viewer's best comic in the whole sorted list, not just on
    // this page. The loop stops at the first hit and leaves 0 when the viewer has no published
    // comic or is not signed in.
    qint64 mine = 0;
    for (qsizetype i = 0; i < comics.size() && mine == 0; ++i)
        if (viewer != 0 && comics.at(i).value("author_id").toInteger() == viewer)
            mine = i + 1;
    const qint64 size = requestedPageSize(request);
    QJsonArray list;
    for (const QJsonObject& comic : comics.mid((requestedPage(request) - 1) * size, size))
        list.append(rankedComicReply(state, comic, sort, viewer));
    // The caller names the place key, so the same page answers under "rating" for the global list
    // and under "rank" for the followed list.
    return {{"comics", list}, {QLatin1String(placeKey), mine}};
}

// A user as the search and the recommended users list one: works and followers counted from the state.
QJsonObject listedUserReply(const TestServerState& state, const QJsonObject& user) {
    const qint64 id = idOf(user);
    return {{"id", id},
            {"nickname", user.value("nickname")},
            {"avatar", user.value("avatar")},
            {"intro", user.value("intro")},
            {"sex", user.value("sex")},
            {"comic_count", publishedComicCount(state, id)},
            {"f_fans", fanCount(state, id)}};
}

// recommend_user: every user but the viewer, by id.
TestReply recommendedUsers(const ApiRequest&, TestServerState& state, qint64 viewer) {
    QJsonArray users;
    // Devices' anonymous install users are nobody to recommend.
    for (const QJsonObject& user : state.rows(kUsers)) {
        // Rows come in the table's order and the list is not paged.
        if (idOf(user) != viewer && !user.value("guest").toBool())
            users.append(listedUserReply(state, user));
    }
    return TestReply::ok(users);
}

// comic_search_new: the words of "keyword" (joined by ",") in comic titles or their authors' names
// (list "comic", paged by "page" and "size"; the users found come along) or in nicknames (list "user").
TestReply searchComicsAndUsers(const ApiRequest& request, TestServerState& state, qint64 viewer) {
    // Empty pieces are dropped, so a keyword of "" or "," has no words and is refused.
    const QStringList words = request.value("keyword").split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return badParameter();
    // Also by the text as the asking reader reads it: an English reader finds a demo comic by its English.
    const auto matches = [&words, &request](const QString& stored) {
        const QString read = request.asRead(stored);
        return std::any_of(words.begin(), words.end(), [&](const QString& w) {
            return stored.contains(w, Qt::CaseInsensitive) || read.contains(w, Qt::CaseInsensitive);
        });
    };
    QJsonArray users;
    // Users are searched and returned unpaged whatever "list" says.
    for (const QJsonObject& user : state.rows(kUsers)) {
        if (matches(user.value("nickname").toString()))
            users.append(listedUserReply(state, user));
    }
    QJsonArray comics;
    // With "list" equal to "user" the comic search is skipped and "comic_list" comes back empty.
    if (request.value("list") != QLatin1String("user")) {
        const QList<QJsonObject> found = state.find(kComics, [&](const QJsonObject& c) {
            if (!isPublishedComic(c))
                return false;
            // A comic whose author row is missing can still match by its title.
            const auto author = state.row(kUsers, c.value("author_id").toInteger());
            return matches(c.value("title").toString()) ||
                   (author && matches(author->value("nickname").toString()));
        });
        // This list is paged by "size", not "pagesize"; found comics keep the order state.find
        // returns and are not sorted.
        const qint64 size = requestedPageSize(request, "size");
        for (const QJsonObject& comic : found.mid((requestedPage(request) - 1) * size, size))
            comics.append(rankedComicReply(state, comic, QStringLiteral("rating"), viewer));
    }
    return TestReply::ok(QJsonObject{{"comic_list", comics}, {"user_list", users}});
}

// Topics are paged in the table's row order, with no filter.
TestReply topicList(const ApiRequest& request, TestServerState& state, qint64 viewer) {
    const qint64 size = requestedPageSize(request);
    QJsonArray list;
    for (const QJsonObject& topic : state.rows(kTopics).mid((requestedPage(request) - 1) * size, size))
        list.append(topicReply(state, topic, viewer));
    return TestReply::ok(list);
}

// Follow and unfollow share this path and differ only in the insert and the reply message.
TestReply topicFollow(const ApiRequest& request, TestServerState& state, qint64 viewer, bool follow) {
    if (viewer == 0)
        return notSignedIn();
    const qint64 topic = number(request, "topic_id");
    // An unknown topic is refused before anything is removed or written.
    if (!state.row(kTopics, topic))
        return badParameter();
    const auto mine = [viewer, topic](const QJsonObject& r) {
        return r.value("user_id").toInteger() == viewer && r.value("topic_id").toInteger() == topic;
    };
    // Any existing rows for this viewer and topic are removed first. Following twice leaves a
    // single row, and unfollowing a topic not followed still succeeds.
    state.removeWhere(kTopicFollows, mine);
    if (follow)
        state.insert(kTopicFollows, QJsonObject{{"user_id", viewer}, {"topic_id", topic}});
    return TestReply::ok(QJsonValue(), follow ? QStringLiteral("关注成功") : QStringLiteral("取消关注成功"));
}

// topic_comic: the topic's published comics, "hot" by likes, else the newest first; the topic along.
TestReply topicComics(const ApiRequest& request, TestServerState& state, qint64 viewer) {
    const qint64 topicId = number(request, "topic_id");
    const auto topic = state.row(kTopics, topicId);
    if (!topic)
        return badParameter();
    QList<QJsonObject> comics = state.find(kComics, [topicId](const QJsonObject& r) {
        return isPublishedComic(r) && r.value("topic_id").toInteger() == topicId;
    });
    const bool hot = request.value("type") == QLatin1String("hot");
    // "published" is compared as text, so newer-first holds only when every value uses the same
    // sortable format. Ids break the last tie, newest first.
    std::stable_sort(comics.begin(), comics.end(), [hot](const QJsonObject& a, const QJsonObject& b) {
        if (hot && a.value("likes").toInteger() != b.value("likes").toInteger())
            return a.value("likes").toInteger() > b.value("likes").toInteger();
        if (a.value("published").toString() != b.value("published").toString())
            return a.value("published").toString() > b.value("published").toString();
        return idOf(a) > idOf(b);
    });
    const qint64 size = requestedPageSize(request);
    QJsonArray list;
    for (const QJsonObject& comic : comics.mid((requestedPage(request) - 1) * size, size))
        list.append(rankedComicReply(state, comic, QStringLiteral("rating"), viewer));
    return TestReply::ok(QJsonObject{{"comics", list}, {"topic", topicReply(state, *topic, viewer)}});
}

// my_comic_notopic: the session user's comics that belong to no topic, newest first.
TestReply comicsWithoutTopic(const ApiRequest& request, TestServerState& state, qint64 viewer) {
    if (viewer == 0)
        return notSignedIn();
    QList<QJsonObject> comics = state.find(kComics, [viewer](const QJsonObject& r) {
        // A missing "topic_id" reads as 0, so it counts as no topic. The comics are not filtered
        // by "state", so unpublished ones are listed too.
        return r.value("author_id").toInteger() == viewer && r.value("topic_id").toInteger() <= 0;
    });
    // A higher id is taken as newer here.
    std::sort(comics.begin(), comics.end(),
              [](const QJsonObject& a, const QJsonObject& b) { return idOf(a) > idOf(b); });
    const qint64 size = requestedPageSize(request);
    QJsonArray list;
    for (const QJsonObject& comic : comics.mid((requestedPage(request) - 1) * size, size))
        list.append(rankedComicReply(state, comic, QStringLiteral("rating"), viewer));
    return TestReply::ok(list);
}

// Rows of a home position ("pos_id" equal to the request's key); without any, the fixture on page 1.
QList<QJsonObject> positionRows(const TestServerState& state, const QString& table, const QString& position) {
    return state.find(table, [&position](const QJsonObject& r) {
        // A string "pos_id" is compared as is; a numeric one is compared by its decimal text, so
        // pos_id 3 matches the key "3".
        const QJsonValue pos = r.value("pos_id");
        return pos.isString() ? pos.toString() == position : QString::number(pos.toInteger()) == position;
    });
}

TestReply positionList(const TestServer& server, const ApiRequest& request, const TestServerState& state,
                       qint64 viewer, const QString& table, const char* key, const char* listKey) {
    // The request key that holds the position differs by route: "id" for comics and "pos_id" for
    // news.
    const QString position = request.value(QLatin1String(key));
    if (position.isEmpty())
        return badParameter();
    const QList<QJsonObject> rows = positionRows(state, table, position);
    // The fixture is used only when the state has no rows for the position and the page is at most
    // 1; a later page, or a missing fixture, falls through to an empty list.
    if (rows.isEmpty()) {
        const auto fixture = server.fixtureReply(request.controller, request.action);
        if (fixture && number(request, "page") <= 1)
            return TestReply::json(ComicRows::withComicsFromState(*fixture, state, viewer));
    }
    const qint64 size = requestedPageSize(request);
    QJsonArray list;
    for (QJsonObject row : rows.mid((requestedPage(request) - 1) * size, size)) {
        // Only comic rows are reshaped into ranked comic replies; news rows go out as stored.
        if (table == kComics)
            row = rankedComicReply(state, row, QStringLiteral("rating"), viewer);
        list.append(row);
    }
    return TestReply::ok(QJsonObject{{QLatin1String(listKey), list}});
}

// tag_comics: published comics whose tags hold the tag ("hot": every comic by likes), newest first.
TestReply tagComics(const ApiRequest& request, TestServerState& state, qint64 viewer) {
    const QString tag = request.value("tag_name");
    if (tag.isEmpty())
        return badParameter();
    // The tag "hot" is not matched against tags: it lists every published comic, ordered by likes.
    const bool hot = tag == QLatin1String("hot");
    QList<QJsonObject> comics = state.find(kComics, [&](const QJsonObject& r) {
        return isPublishedComic(r) &&
               (hot || r.value("tags").toString().split(QLatin1Char(',')).contains(tag));
    });
    // Equal likes, or a tag other than "hot", fall back to id descending, which stands for newest
    // first.
    std::stable_sort(comics.begin(), comics.end(), [hot](const QJsonObject& a, const QJsonObject& b) {
        if (hot && a.value("likes").toInteger() != b.value("likes").toInteger())
            return a.value("likes").toInteger() > b.value("likes").toInteger();
        return idOf(a) > idOf(b);
    });
    const qint64 size = requestedPageSize(request);
    QJsonArray list;
    for (const QJsonObject& comic : comics.mid((requestedPage(request) - 1) * size, size))
        list.append(rankedComicReply(state, comic, QStringLiteral("rating"), viewer));
    return TestReply::ok(QJsonObject{{"comics", list}});
}

QJsonObject hotAuthorReply(const TestServerState& state, const RankedUser& user, qint64 rank,
                           const QSet<qint64>& followed) {
    const qint64 id = idOf(user.row);
    QJsonObject out{{"id", id},
                    {"user_id", id},
                    {"nickname", user.row.value("nickname")},
                    {"avatar", user.row.value("avatar")},
                    {"summary", user.row.value("intro")},
                    {"sex", user.row.value("sex")},
                    {"rank", rank},
                    {"following", followed.contains(id) ? 1 : 0}};
    // The picture is taken from the first published comic of the author that findFirst returns;
    // the field is left out when the author has none.
    const auto best = state.findFirst(kComics, [id](const QJsonObject& c) {
        return isPublishedComic(c) && c.value("author_id").toInteger() == id;
    });
    if (best)
        out.insert("title_image", best->value("title_image"));
    return out;
}

// hot_list_rank: the three best authors as slides and the ten best as the ranked list; hot_list:
// every author by rating, paged.
TestReply hotRank(const ApiRequest&, TestServerState& state, qint64 viewer) {
    // Every user is scored and sorted by rating alone; the sort parameter is not read here.
    QList<RankedUser> users = scoredUsers(state, [](qint64) { return true; });
    sortRankedUsers(users, QStringLiteral("rating"));
    const QSet<qint64> followed = followedBy(state, viewer);
    QJsonArray slide;
    QJsonArray rank;
    // At most ten authors are sent. The first three go into both lists, with the same rank in
    // each.
    for (qsizetype i = 0; i < users.size() && i < 10; ++i) {
        const QJsonObject author = hotAuthorReply(state, users.at(i), i + 1, followed);
        if (i < 3)
            slide.append(author);
        rank.append(author);
    }
    return TestReply::ok(QJsonObject{{"slide", slide}, {"rank", rank}});
}

TestReply hotList(const ApiRequest& request, TestServerState& state, qint64 viewer) {
    QList<RankedUser> users = scoredUsers(state, [](qint64) { return true; });
    sortRankedUsers(users, QStringLiteral("rating"));
    const QSet<qint64> followed = followedBy(state, viewer);
    const qint64 size = requestedPageSize(request);
    // Places stay global: with page 2 and size 20 the first author on the page has rank 21.
    const qint64 from = (requestedPage(request) - 1) * size;
    QJsonArray list;
    // A start past the user count gives an empty list.
    for (qint64 i = from; i < users.size() && i < from + size; ++i)
        list.append(hotAuthorReply(state, users.at(i), i + 1, followed));
    return TestReply::ok(QJsonObject{{"rank", list}});
}

} // namespace

// Handlers that take server capture it by reference, so the server must outlive its registered
// handlers.
void registerDiscoveryHandlers(TestServer& server) {
    server.addHandler("User", "user_list_ranked", userRanking);
    server.addHandler("User", "follow_list_ranked", followingRanking);
    // The global comic ranking covers every author and reports the viewer's place under "rating".
    server.addHandler("Comic", "comic_list_ranked",
                      [](const ApiRequest& request, TestServerState& state, qint64 viewer) {
                          return TestReply::ok(comicRankingPage(
                              request, state, viewer, [](qint64) { return true; }, "rating"));
                      });
    server.addHandler("Comic", "comic_follows_ranked",
                      [](const ApiRequest& request, TestServerState& state, qint64 viewer) {
                          // The followed ranking needs a session, and its scope is the viewer plus
                          // the authors the viewer follows.
                          if (viewer == 0)
                              return notSignedIn();
                          const QSet<qint64> followed = followedBy(state, viewer);
                          return TestReply::ok(comicRankingPage(
                              request, state, viewer,
                              [&](qint64 id) { return id == viewer || followed.contains(id); }, "rank"));
                      });
    server.addHandler("Comic", "comic_search_new", searchComicsAndUsers);
    server.addHandler("User", "recommend_user", recommendedUsers);
    server.addHandler("Comic", "topic_list", topicList);
    server.addHandler("Comic", "topic_follow",
                      [](const ApiRequest& request, TestServerState& state, qint64 viewer) {
                          return topicFollow(request, state, viewer, true);
                      });
    server.addHandler("Comic", "topic_follow_remove",
                      [](const ApiRequest& request, TestServerState& state, qint64 viewer) {
                          return topicFollow(request, state, viewer, false);
                      });
    server.addHandler("Comic", "topic_comic", topicComics);
    // The keys listed for topic_comic match the request values that topicComics reads.
    server.setSignedKeys("Comic", "topic_comic", {"topic_id", "page", "pagesize", "type"});
    server.addHandler("Comic", "my_comic_notopic", comicsWithoutTopic);
    server.addHandler("Comic", "tag_comics", tagComics);
    // Both position routes share positionList and differ in the table, the request key and the
    // list name.
    server.addHandler("Comic", "pos_comics",
                      [&server](const ApiRequest& request, TestServerState& state, qint64 viewer) {
                          return positionList(server, request, state, viewer, kComics, "id", "comics");
                      });
    server.addHandler(
        "Comic", "pos_news", [&server](const ApiRequest& request, TestServerState& state, qint64 viewer) {
            // News rows come from the "pos_news" table and are answered under "news".
            return positionList(server, request, state, viewer, kPositionNews, "pos_id", "news");
        });
    // Both hot-author routes rank every user by rating; hot_list_rank sends a fixed top ten, and
    // hot_list pages through everyone.
    server.addHandler("User", "hot_list_rank", hotRank);
    server.addHandler("User", "hot_list", hotList);
}
