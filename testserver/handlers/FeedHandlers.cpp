// Comic feeds paged from the comics table, so that a test seeds the comics it needs: the followed
// authors' feed (comic_follows_new with the row's "type", default 1; comic_follows), the latest
// list (comic_list), a home position's comics by day (pos_comics_day and
// getCloudComicListByDay: the rows whose "pos_id" is the position, in id order; a position without such rows
// answers its fixture on page 1, its comics (not its cloud comics) as the state holds them). Only published
// rows (state 1) are listed, except by the position feeds, whose rows the test writes as it wants them shown.
// The Featured page's sections (comic_index_new) and banner (featured_news) are laid out by their fixtures,
// which name comics, series, topics and news by id; every one of them is sent as the state holds it, so the
// Featured page shows the counts and marks the other screens show (an id the state lacks is left out).
#include "testserver/TestServer.h"
#include "testserver/handlers/ComicRows.h"
#include "testserver/handlers/Handlers.h"

#include <QJsonArray>
#include <algorithm>

namespace {

using namespace HandlerSupport;

bool feedRowExists(const TestServerState& state, const QString& table, qint64 userId, const char* key,
                   qint64 id) {
    return state
        .findFirst(table,
                   [userId, key, id](const QJsonObject& r) {
                       return r.value("user_id").toInteger() == userId &&
                              r.value(QLatin1String(key)).toInteger() == id;
                   })
        .has_value();
}

// A comic as the feeds read it: its id as "id" and "comic_id", its author's name and picture, the
// viewer's marks.
QJsonObject feedComicOf(const TestServerState& state, QJsonObject row, qint64 viewer) {
    const qint64 id = idOf(row);
    const qint64 author = row.value("author_id").toInteger();
    row.insert("comic_id", id);
    if (const auto user = state.row(kUsers, author)) {
        for (const char* key : {"nickname", "avatar", "sex", "location"})
            if (!row.contains(QLatin1String(key)))
                row.insert(QLatin1String(key), user->value(QLatin1String(key)));
    }
    row.insert("has_like", feedRowExists(state, QStringLiteral("likes"), viewer, "comic_id", id) ? 1 : 0);
    row.insert("has_follow",
               feedRowExists(state, QStringLiteral("follows"), viewer, "following_id", author) ? 1 : 0);
    return row;
}

QJsonArray feedPage(const TestServerState& state, const QList<QJsonObject>& rows, const ApiRequest& request,
                    qint64 viewer) {
    const qint64 page = qMax<qint64>(1, number(request, "page"));
    const qint64 size =
        qBound(qint64(1), request.has("pagesize") ? number(request, "pagesize") : qint64(20), qint64(100));
    QJsonArray list;
    for (const QJsonObject& row : rows.mid((page - 1) * size, size))
        list.append(feedComicOf(state, row, viewer));
    return list;
}

bool isPublishedFeedRow(const QJsonObject& row) {
    return row.value("state").toInteger() == 1;
}

// Newest first by publication, then by id.
void sortNewestFirst(QList<QJsonObject>& rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const QJsonObject& a, const QJsonObject& b) {
        const QString pa = a.value("published").toString();
        const QString pb = b.value("published").toString();
        if (pa != pb)
            return pa > pb;
        return idOf(a) > idOf(b);
    });
}

QList<QJsonObject> followedComics(const TestServerState& state, qint64 viewer) {
    QSet<qint64> authors;
    for (const QJsonObject& f : state.find(QStringLiteral("follows"), [viewer](const QJsonObject& r) {
             return r.value("user_id").toInteger() == viewer;
         }))
        authors.insert(f.value("following_id").toInteger());
    QList<QJsonObject> rows = state.find(kComics, [&authors](const QJsonObject& r) {
        return isPublishedFeedRow(r) && authors.contains(r.value("author_id").toInteger());
    });
    sortNewestFirst(rows);
    return rows;
}

TestReply followsNew(const ApiRequest& request, TestServerState& state, qint64 userId) {
    QJsonArray list = feedPage(state, followedComics(state, userId), request, userId);
    for (qsizetype i = 0; i < list.size(); ++i) {
        QJsonObject item = list[i].toObject();
        if (!item.contains("type"))
            item.insert("type", 1);
        list[i] = item;
    }
    return TestReply::ok(list);
}

TestReply follows(const ApiRequest& request, TestServerState& state, qint64 userId) {
    return TestReply::ok(
        QJsonObject{{"comics", feedPage(state, followedComics(state, userId), request, userId)}});
}

TestReply latest(const TestServer& server, const ApiRequest& request, TestServerState& state, qint64 userId) {
    const QString category = request.value("category", QStringLiteral("all"));
    QList<QJsonObject> rows = state.find(kComics, [&category](const QJsonObject& r) {
        return isPublishedFeedRow(r) &&
               (category == QLatin1String("all") || r.value("tags").toString().contains(category));
    });
    sortNewestFirst(rows);
    const QString sort = request.value("sort");
    const char* key = sort == QLatin1String("hot")      ? "likes"
                      : sort == QLatin1String("rating") ? "rating"
                                                        : nullptr;
    if (key)
        std::stable_sort(rows.begin(), rows.end(), [key](const QJsonObject& a, const QJsonObject& b) {
            return a.value(QLatin1String(key)).toDouble() > b.value(QLatin1String(key)).toDouble();
        });
    QJsonObject data{{"comics", feedPage(state, rows, request, userId)}};
    // The ranking grid also reads the viewer's own points.
    if (const auto fixture = server.fixtureReply(request.controller, request.action))
        data.insert("rating", fixture->value("data").toObject().value("rating"));
    return TestReply::ok(data);
}

// A position without rows of its own answers its fixture on the first page (the demo's positions); the
// comics it names are sent as the state holds them.
TestReply positionComics(const TestServer& server, const ApiRequest& request, TestServerState& state,
                         qint64 userId, const char* key, bool cloud) {
    const QString position = request.value(QLatin1String(key));
    if (position.isEmpty())
        return badParameter();
    const QList<QJsonObject> rows = state.find(kComics, [&position](const QJsonObject& r) {
        const QJsonValue pos = r.value("pos_id");
        return pos.isString() ? pos.toString() == position : QString::number(pos.toInteger()) == position;
    });
    if (rows.isEmpty()) {
        const auto fixture = server.fixtureReply(request.controller, request.action);
        if (fixture && number(request, "page") <= 1)
            return TestReply::json(cloud ? *fixture
                                         : ComicRows::withComicsFromState(*fixture, state, userId));
    }
    return TestReply::ok(QJsonObject{{"comics", feedPage(state, rows, request, userId)}});
}

TestReply featuredSections(const TestServer& server, const ApiRequest& request, TestServerState& state,
                           qint64 viewer) {
    const auto fixture = server.fixtureReply(request.controller, request.action);
    if (!fixture)
        return contentNotFound();
    const auto comic = [&](const QJsonObject& row) { return ComicRows::comicReply(state, row, viewer); };
    const auto series = [&](const QJsonObject& row) { return ComicRows::seriesReply(state, row); };
    const auto topic = [&](const QJsonObject& row) { return topicReply(state, row, viewer); };
    QJsonArray sections;
    for (const QJsonValue& value : fixture->value("data").toArray()) {
        QJsonObject section = value.toObject();
        if (section.contains("comics"))
            section.insert("comics", fromState(section.value("comics").toArray(), kComics, comic, state));
        if (section.contains("groups"))
            section.insert("groups",
                           fromState(section.value("groups").toArray(), ComicRows::kSeries, series, state));
        if (section.contains("topics"))
            section.insert("topics", fromState(section.value("topics").toArray(), QStringLiteral("topics"),
                                               topic, state));
        sections.append(section);
    }
    return TestReply::ok(sections, fixture->value("message").toString());
}

TestReply featuredBanner(const TestServer& server, const ApiRequest& request, TestServerState& state,
                         qint64 viewer) {
    const auto fixture = server.fixtureReply(request.controller, request.action);
    if (!fixture)
        return contentNotFound();
    QJsonObject data = fixture->value("data").toObject();
    const auto comic = [&](const QJsonObject& row) { return ComicRows::comicReply(state, row, viewer); };
    // A news item as the news page shows it from the banner: its title and body.
    const auto news = [](const QJsonObject& row) {
        return QJsonObject{
            {"id", row.value("id")}, {"title", row.value("title")}, {"body", row.value("body")}};
    };
    data.insert("comics", fromState(data.value("comics").toArray(), kComics, comic, state));
    data.insert("news", fromState(data.value("news").toArray(), QStringLiteral("news"), news, state));
    return TestReply::ok(data, fixture->value("message").toString());
}

} // namespace

void registerFeedHandlers(TestServer& server) {
    server.addHandler("Comic", "comic_index_new",
                      [&server](const ApiRequest& request, TestServerState& state, qint64 viewer) {
                          return featuredSections(server, request, state, viewer);
                      });
    server.addHandler("App", "featured_news",
                      [&server](const ApiRequest& request, TestServerState& state, qint64 viewer) {
                          return featuredBanner(server, request, state, viewer);
                      });
    server.addHandler("Comic", "comic_follows_new", followsNew);
    server.addHandler("Comic", "comic_follows", follows);
    server.addHandler("Comic", "comic_list",
                      [&server](const ApiRequest& request, TestServerState& state, qint64 userId) {
                          return latest(server, request, state, userId);
                      });
    server.addHandler("Comic", "pos_comics_day",
                      [&server](const ApiRequest& request, TestServerState& state, qint64 userId) {
                          return positionComics(server, request, state, userId, "id", false);
                      });
    server.addHandler("Comic", "getCloudComicListByDay",
                      [&server](const ApiRequest& request, TestServerState& state, qint64 userId) {
                          return positionComics(server, request, state, userId, "pos_id", true);
                      });
}
