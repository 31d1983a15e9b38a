// Handlers for what a reader does besides reading: news and cloud comics (details, comments, likes,
// favourites), gifts of coins to an author, reports and shares of a comic. The acting user is always
// the session's; likes and favourites count once per user.
#include "testserver/TestServer.h"
#include "testserver/handlers/Handlers.h"
#include "testserver/handlers/ItemComments.h"

#include <QJsonArray>
#include <algorithm>

namespace {

using namespace HandlerSupport;

const QString kNews = QStringLiteral("news");
const QString kCloudComics = QStringLiteral("cloud_comics");
const QString kNewsComments = QStringLiteral("news_comments");
const QString kCloudComments = QStringLiteral("cloud_comments");
const QString kNewsLikes = QStringLiteral("news_likes");
const QString kCloudLikes = QStringLiteral("cloud_likes");
const QString kCloudFavorites = QStringLiteral("cloud_favorites");
const QString kReports = QStringLiteral("reports");
const QString kShares = QStringLiteral("shares");
// An ItemKind groups an item table, its comments table and the request key that names an item.
// markItem reads the item table and the id key from it.
const ItemKind kNewsKind{kNews, kNewsComments, QStringLiteral("news_id"), false};
const ItemKind kCloudKind{kCloudComics, kCloudComments, QStringLiteral("comic_id"), false};

// Mark rows are {user_id, item_id} pairs; this checks whether the pair already exists in the given
// table.
bool marked(const TestServerState& state, const QString& table, qint64 userId, qint64 itemId) {
    return state
        .findFirst(table,
                   [userId, itemId](const QJsonObject& r) {
                       return r.value("user_id").toInteger() == userId &&
                              r.value("item_id").toInteger() == itemId;
                   })
        .has_value();
}

// A like or a favourite of an item, kept once per user; a repeated one changes nothing.
TestReply markItem(const ItemKind& kind, const QString& table, bool counts, const ApiRequest& request,
                   TestServerState& state, qint64 userId) {
    // Marks need a session, while viewing news or a cloud comic does not.
    if (userId == 0)
        return notSignedIn();
    const qint64 itemId = number(request, kind.idKey);
    // The item must exist before any mark row is written.
    if (!state.row(kind.items, itemId))
        return contentNotFound();
    // The check and the insert run in one mutate, so a repeated request finds the existing row.
    // The likes counter rises only on the first mark and only when counts is true: a like takes
    // likes from 4 to 5, and a second like leaves it at 5.
    state.mutate([&](TestServerState& s) {
        if (marked(s, table, userId, itemId))
            return;
        s.insert(table, QJsonObject{{"user_id", userId}, {"item_id", itemId}});
        if (counts)
            s.update(kind.items, itemId,
                     {{"likes", s.row(kind.items, itemId)->value("likes").toInteger() + 1}});
    });
    // The reply is the same success whether the mark was new or a repeat.
    return TestReply::ok(QJsonObject{{"assets", assetsOf(state, userId)}}, QStringLiteral("操作成功"));
}

TestReply newsInfo(const ApiRequest& request, TestServerState& state, qint64 userId) {
    const auto news = state.row(kNews, number(request, "news_id"));
    if (!news)
        return contentNotFound();
    const qint64 id = idOf(*news);
    // The comment count comes from scanning news_comments for this news_id, while likes is the
    // stored field on the news row.
    const qsizetype comments =
        state.find(kNewsComments, [id](const QJsonObject& r) { return r.value("news_id").toInteger() == id; })
            .size();
    return TestReply::ok(QJsonObject{{"title", news->value("title")},
                                     {"body", news->value("body")},
                                     {"likes", news->value("likes")},
                                     {"comments", comments},
                                     {"has_like", marked(state, kNewsLikes, userId, id) ? 1 : 0}});
}

TestReply cloudComicInfo(const ApiRequest& request, TestServerState& state, qint64 userId) {
    // auto deduces a value type, so comic is a local object. has_like and has_favorite go into the
    // reply only, not into the stored row.
    auto comic = state.row(kCloudComics, number(request, "comic_id"));
    if (!comic)
        return contentNotFound();
    const qint64 id = idOf(*comic);
    comic->insert("has_like", marked(state, kCloudLikes, userId, id) ? 1 : 0);
    comic->insert("has_favorite", marked(state, kCloudFavorites, userId, id) ? 1 : 0);
    return TestReply::ok(*comic);
}

// Coins from the session's user to another user; the reply carries the giver's balances.
TestReply giftPoints(const ApiRequest& request, TestServerState& state, qint64 userId) {
    if (userId == 0)
        return notSignedIn();
    bool whole = false;
    // coins must parse as a whole number; "1.5" or "abc" fails and is refused as a bad parameter.
    const qint64 coins = request.value("coins").trimmed().toLongLong(&whole);
    const qint64 to = number(request, "to_user");
    // Giving to oneself, giving to an unknown user and giving a non-positive amount are all bad
    // parameters.
    if (!whole || coins <= 0 || to == userId || !state.row(kUsers, to))
        return badParameter();
    bool enough = false;
    // The balance check and both updates happen in one mutate. With a balance of 30, a gift of 50
    // changes nothing and leaves enough false.
    state.mutate([&](TestServerState& s) {
        const auto giver = s.row(kUsers, userId);
        const qint64 balance = giver ? giver->value("coins").toInteger() : 0;
        if (balance < coins)
            return;
        enough = true;
        s.update(kUsers, userId, {{"coins", balance - coins}});
        s.update(kUsers, to, {{"coins", s.row(kUsers, to)->value("coins").toInteger() + coins}});
    });
    if (!enough)
        return TestReply::json(
            QJsonObject{{"status", "error"},
                        {"message", QJsonObject{{"message", "金币不足"}, {"key", "error_340"}}},
                        {"data", assetsOf(state, userId)}});
    return TestReply::ok(assetsOf(state, userId), QStringLiteral("打赏成功"));
}

// Reports and shares of a comic are recorded as they come (a report needs no sign-in).
TestReply recordComicAction(const QString& table, const ApiRequest& request, TestServerState& state,
                            qint64 userId) {
    const qint64 comicId = number(request, "comic_id");
    // The id may name either a regular comic or a cloud comic.
    if (!state.row(kComics, comicId) && !state.row(kCloudComics, comicId))
        return contentNotFound();
    // Without a session the row is stored with user_id 0.
    state.insert(table, QJsonObject{{"user_id", userId}, {"comic_id", comicId}, {"created", now()}});
    return TestReply::ok(QJsonObject(), QStringLiteral("操作成功"));
}

} // namespace

void registerReaderHandlers(TestServer& server) {
    server.addHandler("App", "getNewsInfo", newsInfo);
    server.addHandler("Comic", "getCloudComicInfo", cloudComicInfo);
    server.addHandler("App", "comment_list_news", [](const ApiRequest& r, TestServerState& s, qint64) {
        return itemCommentList(kNewsKind, r, s);
    });
    server.addHandler("Comic", "comment_list_cloud", [](const ApiRequest& r, TestServerState& s, qint64) {
        return itemCommentList(kCloudKind, r, s);
    });
    server.addHandler("App", "comment_add_news", [](const ApiRequest& r, TestServerState& s, qint64 uid) {
        return itemCommentAdd(kNewsKind, r, s, uid);
    });
    server.addHandler("Comic", "comment_add_cloud", [](const ApiRequest& r, TestServerState& s, qint64 uid) {
        return itemCommentAdd(kCloudKind, r, s, uid);
    });
    server.addHandler("App", "like_news", [](const ApiRequest& r, TestServerState& s, qint64 uid) {
        return markItem(kNewsKind, kNewsLikes, true, r, s, uid);
    });
    server.addHandler("Comic", "like_cloud", [](const ApiRequest& r, TestServerState& s, qint64 uid) {
        return markItem(kCloudKind, kCloudLikes, true, r, s, uid);
    });
    server.addHandler("Comic", "favorite_cloud", [](const ApiRequest& r, TestServerState& s, qint64 uid) {
        return markItem(kCloudKind, kCloudFavorites, false, r, s, uid);
    });
    server.addHandler(
        "Comic", "favorite_remove_cloud", [](const ApiRequest& r, TestServerState& s, qint64 uid) {
            // Removing a favourite needs a session but not an existing item or mark. Removing one
            // that is absent still answers success.
            if (uid == 0)
                return notSignedIn();
            const qint64 itemId = number(r, "comic_id");
            // This deletes every favourite row that matches this user and item.
            s.removeWhere(kCloudFavorites, [uid, itemId](const QJsonObject& row) {
                return row.value("user_id").toInteger() == uid && row.value("item_id").toInteger() == itemId;
            });
            return TestReply::ok(QJsonObject(), QStringLiteral("取消收藏成功"));
        });
    server.addHandler("User", "gift_points", giftPoints);
    server.addHandler("Comic", "report", [](const ApiRequest& r, TestServerState& s, qint64 uid) {
        return recordComicAction(kReports, r, s, uid);
    });
    server.addHandler("Comic", "comic_share", [](const ApiRequest& r, TestServerState& s, qint64 uid) {
        return recordComicAction(kShares, r, s, uid);
    });
}
