#pragma once
// Comments on an item (a comic, a news item, a cloud comic): listed newest first by page, added by the
// session user, a reply only to a comment on the same item. Each kind of item keeps its comments in its own
// table.
#include "testserver/handlers/Handlers.h"

#include <QJsonArray>
#include <algorithm>

namespace HandlerSupport {

// Where a kind of item and its comments live.
struct ItemKind {
    QString items;        // table of the items
    QString comments;     // table of their comments
    QString idKey;        // the parameter and comment field naming the item
    bool counted = false; // the item row keeps its number of comments as "comments"
};

inline QJsonObject itemCommentReply(const TestServerState& state, const ItemKind& kind, QJsonObject row) {
    if (const auto user = state.row(kUsers, row.value("user_id").toInteger())) {
        row.insert("nickname", user->value("nickname"));
        row.insert("avatar", user->value("avatar"));
    }
    row.insert("commenter_id", row.value("user_id"));
    if (const auto replied = state.row(kind.comments, row.value("reply_to").toInteger()))
        if (const auto user = state.row(kUsers, replied->value("user_id").toInteger()))
            row.insert("reply_to_user", user->value("nickname"));
    return row;
}

// The item's comments, newest first.
inline QList<QJsonObject> itemComments(const TestServerState& state, const ItemKind& kind, qint64 itemId) {
    QList<QJsonObject> all = state.find(
        kind.comments, [&](const QJsonObject& r) { return r.value(kind.idKey).toInteger() == itemId; });
    std::reverse(all.begin(), all.end());
    return all;
}

inline TestReply itemCommentList(const ItemKind& kind, const ApiRequest& request,
                                 const TestServerState& state) {
    const qint64 itemId = number(request, kind.idKey);
    if (!state.row(kind.items, itemId))
        return contentNotFound();
    const QList<QJsonObject> all = itemComments(state, kind, itemId);
    const qint64 page = qMax<qint64>(1, number(request, "page"));
    const qint64 size = qMax<qint64>(1, request.has("pagesize") ? number(request, "pagesize") : 20);
    QJsonArray list;
    for (const QJsonObject& c : all.mid((page - 1) * size, size))
        list.append(itemCommentReply(state, kind, c));
    return TestReply::ok(QJsonObject{{"comments", list}, {"count", all.size()}});
}

inline TestReply itemCommentAdd(const ItemKind& kind, const ApiRequest& request, TestServerState& state,
                                qint64 userId) {
    if (userId == 0)
        return notSignedIn();
    const qint64 itemId = number(request, kind.idKey);
    const auto item = state.row(kind.items, itemId);
    if (!item)
        return contentNotFound();
    const QString message = request.value("message");
    if (message.trimmed().isEmpty())
        return badParameter();
    const qint64 replyTo = number(request, "reply_to");
    if (replyTo != 0) {
        const auto replied = state.row(kind.comments, replyTo);
        if (!replied || replied->value(kind.idKey).toInteger() != itemId)
            return badParameter();
    }
    const qint64 id = state.insert(kind.comments, QJsonObject{{kind.idKey, itemId},
                                                              {"user_id", userId},
                                                              {"message", message},
                                                              {"reply_to", replyTo},
                                                              {"created", now()}});
    if (kind.counted)
        state.update(kind.items, itemId, {{"comments", item->value("comments").toInteger() + 1}});
    return TestReply::ok(QJsonObject{{"comment_id", id}}, QStringLiteral("评论成功"));
}

} // namespace HandlerSupport
