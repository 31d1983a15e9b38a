#pragma once
// The comics and series tables as the comic, series and works handlers read and change them: the tables'
// names, the replies a comic and a series go out as, and the ownership checks every change starts with.
#include "testserver/handlers/Handlers.h"

#include <QJsonArray>
#include <optional>

namespace ComicRows {

using namespace HandlerSupport;

inline const QString kSeries = QStringLiteral("series");
inline const QString kComments = QStringLiteral("comments");
inline const QString kLikes = QStringLiteral("likes");
inline const QString kFavorites = QStringLiteral("favorites");

inline TestReply notYours() {
    return TestReply::error(QStringLiteral("error_900"), QStringLiteral("没有权限修改"));
}

// "5001,5002" → the ids in order; empty when any entry is not a positive number.
inline QList<qint64> idList(const QString& text) {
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

// Whether the user has a row of the table (likes, favourites) for the comic.
inline bool hasRow(const TestServerState& state, const QString& table, qint64 userId, qint64 comicId) {
    return state
        .findFirst(table,
                   [userId, comicId](const QJsonObject& r) {
                       return r.value("user_id").toInteger() == userId &&
                              r.value("comic_id").toInteger() == comicId;
                   })
        .has_value();
}

// A comic as the client reads it: "comic_id" and "id", the author's name and picture, its topic's name,
// the viewer's marks (like, favourite, following the author).
inline QJsonObject comicReply(const TestServerState& state, QJsonObject row, qint64 viewer) {
    const qint64 id = HandlerSupport::idOf(row);
    const qint64 authorId = row.value("author_id").toInteger();
    row.insert("comic_id", id);
    if (const auto author = state.row(kUsers, authorId)) {
        row.insert("nickname", author->value("nickname"));
        row.insert("avatar", author->value("avatar"));
        row.insert("sex", author->value("sex"));
        row.insert("location", author->value("location"));
    }
    if (const auto series = state.row(kSeries, row.value("group_id").toInteger()))
        row.insert("group_name", series->value("name"));
    if (const auto topic = state.row(QStringLiteral("topics"), row.value("topic_id").toInteger()))
        row.insert("topic_name", topic->value("topic_name"));
    row.insert("has_like", hasRow(state, kLikes, viewer, id) ? 1 : 0);
    row.insert("has_favorite", hasRow(state, kFavorites, viewer, id) ? 1 : 0);
    row.insert("has_follow", viewerFollows(state, viewer, authorId) ? 1 : 0);
    return row;
}

// A comic of a ranking, search, topic or tag list: as every comic reply is, with its score as "rating";
// another user's comic without its edit token.
inline QJsonObject rankedComicReply(const TestServerState& state, const QJsonObject& row, const QString& sort,
                                    qint64 viewer) {
    QJsonObject comic = comicReply(state, row, viewer);
    comic.insert("rating", double(HandlerSupport::comicScore(row, sort)));
    if (row.value("author_id").toInteger() != viewer)
        comic.remove("comic_token");
    return comic;
}

// A fixture's envelope whose "data"."comics" name comics by id: each as the state holds it for the viewer
// (a demo position's fixed list).
inline QJsonObject withComicsFromState(QJsonObject envelope, const TestServerState& state, qint64 viewer) {
    QJsonObject data = envelope.value("data").toObject();
    if (!data.contains("comics"))
        return envelope;
    // A fixture names a comic by "id" or, as some lists send it, "comic_id".
    QJsonArray named;
    for (const QJsonValue& entry : data.value("comics").toArray()) {
        QJsonObject comic = entry.toObject();
        if (!comic.contains("id"))
            comic.insert("id", comic.value("comic_id"));
        named.append(comic);
    }
    data.insert("comics", fromState(
                              named, kComics,
                              [&](const QJsonObject& row) { return comicReply(state, row, viewer); }, state));
    envelope.insert("data", data);
    return envelope;
}

inline QJsonObject seriesReply(const TestServerState& state, QJsonObject row) {
    row.insert("group_id", row.value("id"));
    row.insert("count", row.value("comic_ids").toArray().size());
    if (const auto owner = state.row(kUsers, row.value("user_id").toInteger())) {
        row.insert("nickname", owner->value("nickname"));
        row.insert("avatar", owner->value("avatar"));
    }
    return row;
}

// A series' comics in the series order, the first episode first.
inline QList<qint64> memberIds(const QJsonObject& series) {
    QList<qint64> ids;
    for (const QJsonValue v : series.value("comic_ids").toArray())
        ids.append(v.toInteger());
    return ids;
}

inline QJsonArray toArray(const QList<qint64>& ids) {
    QJsonArray a;
    for (qint64 id : ids)
        a.append(id);
    return a;
}

// Every listed comic must exist and belong to the user.
inline bool ownsComics(const TestServerState& state, const QList<qint64>& ids, qint64 userId) {
    for (qint64 id : ids) {
        const auto comic = state.row(kComics, id);
        if (!comic || comic->value("author_id").toInteger() != userId)
            return false;
    }
    return true;
}

inline void dropFromSeries(TestServerState& state, qint64 comicId) {
    for (const QJsonObject& series : state.rows(kSeries)) {
        QList<qint64> members = memberIds(series);
        if (members.removeAll(comicId) > 0)
            state.update(kSeries, HandlerSupport::idOf(series), {{"comic_ids", toArray(members)}});
    }
}

// The session user's own series, or the refusal to answer with: not signed in, no such series, another
// user's.
struct OwnSeries {
    std::optional<QJsonObject> row;
    TestReply refusal;
};
inline OwnSeries ownSeries(const TestServerState& state, qint64 groupId, qint64 userId) {
    if (userId == 0)
        return {std::nullopt, notSignedIn()};
    auto series = state.row(kSeries, groupId);
    if (!series)
        return {std::nullopt, contentNotFound()};
    if (series->value("user_id").toInteger() != userId)
        return {std::nullopt, notYours()};
    return {std::move(series), TestReply()};
}

} // namespace ComicRows
