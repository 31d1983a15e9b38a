// Handlers for the characters a user keeps on the server: the classic characters of the character list
// ("characters") and the beauty characters ("beauty_characters"). See testserver/TestServer.h for how to
// add one. The acting user is always the session's; another user's character is refused.
#include "testserver/TestServer.h"
#include "testserver/handlers/ComicRows.h"
#include "testserver/handlers/Handlers.h"

#include <QJsonArray>
#include <algorithm>

namespace {

using namespace HandlerSupport;
using ComicRows::notYours;

// Each of these two tables keeps the owner in "user_id", and every handler below looks a row up by
// the id that state.insert returned for it.
const QString kCharacters = QStringLiteral("characters");
const QString kBeautyCharacters = QStringLiteral("beauty_characters");

// The user's own character of that table, none for another user's.
std::optional<QJsonObject> ownCharacter(const TestServerState& state, const QString& table, qint64 id,
                                        qint64 userId) {
    // A missing row and another user's row both give no value, so every caller answers the two
    // cases with the same notYours reply.
    const auto row = state.row(table, id);
    if (!row || row->value("user_id").toInteger() != userId)
        return std::nullopt;
    return row;
}

// Each user keeps at most this many characters of each kind.
constexpr qint64 kCharacterLimit = 10;

// Counts only the rows of the given table, so the classic and the beauty limit are kept apart: a
// user may hold ten of each kind.
qsizetype charactersOf(const TestServerState& state, const QString& table, qint64 userId) {
    return state
        .find(table, [userId](const QJsonObject& r) { return r.value("user_id").toInteger() == userId; })
        .size();
}

// Returned when charactersOf has already reached kCharacterLimit, before anything is written.
TestReply tooManyCharacters() {
    return TestReply::error(QStringLiteral("error_361"), QStringLiteral("角色数量不能超过10个"));
}

// Builds the columns that add and edit share. "name", "json_data" and "title_thumb" are copied as
// sent and only when present, so an edit leaves the columns it omits as stored. "sex" is read
// through number(). "mtime" is stamped on every call, so an edit that sends nothing else still
// changes it.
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

// ---- classic characters: the session user's rows of "characters" ----

TestReply characterList(const ApiRequest& request, TestServerState& state, qint64 userId) {
    // The page is at least 1 and the page size is held to 1..100: a "pagesize" of 0 gives 1 row
    // per page and 500 gives 100. With page 2 and size 10 the loop takes rows 10 to 19, and a page
    // past the end gives an empty list.
    const qint64 page = std::max<qint64>(1, number(request, "page"));
    const qint64 size = std::clamp<qint64>(number(request, "pagesize"), 1, 100);
    const QList<QJsonObject> rows = state.find(
        kCharacters, [userId](const QJsonObject& r) { return r.value("user_id").toInteger() == userId; });
    QJsonArray characters;
    // The upper bound is the smaller of the row count and the page's end, so the last page may be
    // short and no index reads past the list.
    for (qsizetype i = (page - 1) * size; i < std::min<qsizetype>(rows.size(), page * size); ++i)
        characters.append(rows.at(i));
    return TestReply::ok(QJsonObject{{"characters", characters}}, QStringLiteral("操作成功"));
}

// The checks run in this order: signed in, then "json_data" present, then the limit. A user who
// already has ten characters gets the limit error only for an otherwise valid request.
TestReply characterAdd(const ApiRequest& request, TestServerState& state, qint64 userId) {
    if (userId == 0)
        return notSignedIn();
    if (request.value("json_data").isEmpty())
        return badParameter();
    // Because the test is ">=" against 10, a user with nine characters may add one more and a user
    // with ten is refused.
    if (charactersOf(state, kCharacters, userId) >= kCharacterLimit)
        return tooManyCharacters();
    QJsonObject row = characterFields(request);
    row.insert("user_id", userId);
    row.insert("created", now());
    const qint64 id = state.insert(kCharacters, row);
    // The new id is sent twice, as "character_id" and as "id".
    return TestReply::ok(QJsonObject{{"character_id", id}, {"id", id}}, QStringLiteral("保存成功"));
}

TestReply characterEdit(const ApiRequest& request, TestServerState& state, qint64 userId) {
    if (userId == 0)
        return notSignedIn();
    const qint64 id = number(request, "id");
    // Ownership is checked before the update, so another user's row is never touched.
    if (!ownCharacter(state, kCharacters, id, userId))
        return notYours();
    state.update(kCharacters, id, characterFields(request));
    // The reply is read back after the update, so the fields the request left out show their
    // stored values.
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
    if (!ownCharacter(state, kCharacters, id, userId))
        return notYours();
    state.remove(kCharacters, id);
    return TestReply::ok(QJsonObject{{"character_id", id}}, QStringLiteral("删除成功"));
}

// ---- beauty characters: the session user's rows of "beauty_characters" ----

QJsonObject beautyCharacterReplyRow(QJsonObject row) {
    // The row is taken by value, so the stored row keeps its "character_id" while the list and the
    // add reply send the row without it.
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
    // "count" shows the number of rows used against the limit; for example, three rows give
    // "3/10".
    const QString count = QStringLiteral("%1/%2").arg(rows.size()).arg(kCharacterLimit);
    return TestReply::ok(QJsonObject{{"characters", characters}, {"count", count}},
                         QStringLiteral("操作成功"));
}

// "character_id" 0 adds a character, any other id changes one of the user's own.
TestReply beautyCharacterEdit(const ApiRequest& request, TestServerState& state, qint64 userId) {
    if (userId == 0)
        return notSignedIn();
    // Beauty saves need both "json_data" and "title_thumb", whether they add a character or change
    // one.
    if (request.value("json_data").isEmpty() || request.value("title_thumb").isEmpty())
        return badParameter();
    const qint64 id = number(request, "character_id");
    QJsonObject fields = characterFields(request);
    if (id == 0) {
        // The limit is checked only when a character is added; changing an existing one never hits
        // it.
        if (charactersOf(state, kBeautyCharacters, userId) >= kCharacterLimit)
            return tooManyCharacters();
        fields.insert("user_id", userId);
        fields.insert("created", now());
        const qint64 added = state.insert(kBeautyCharacters, fields);
        // The row that has just been inserted is read back, so the reply carries the stored
        // columns, including "user_id", "created" and "mtime".
        return TestReply::ok(
            QJsonObject{{"character", beautyCharacterReplyRow(*state.row(kBeautyCharacters, added))}},
            QStringLiteral("保存成功"));
    }
    // A nonzero id must name one of the user's own beauty characters; otherwise the request is
    // refused before any change.
    if (!ownCharacter(state, kBeautyCharacters, id, userId))
        return notYours();
    state.update(kBeautyCharacters, id, fields);
    QJsonObject saved = *state.row(kBeautyCharacters, id);
    // Unlike the add reply, the change reply puts "character_id" back, set to the id that was
    // changed.
    saved.insert("character_id", id);
    return TestReply::ok(QJsonObject{{"character", saved}}, QStringLiteral("保存成功"));
}

TestReply beautyCharacterDelete(const ApiRequest& request, TestServerState& state, qint64 userId) {
    if (userId == 0)
        return notSignedIn();
    const qint64 id = number(request, "character_id");
    if (!ownCharacter(state, kBeautyCharacters, id, userId))
        return notYours();
    state.remove(kBeautyCharacters, id);
    // A successful delete sends empty data along with the message.
    return TestReply::ok(QJsonObject(), QStringLiteral("删除成功"));
}

} // namespace

// Classic characters are registered under "Comic" and beauty characters under "Spdiy". The action
// names "character_edit" and "character_del" appear in both modules and reach different handlers
// by module.
void registerCharacterHandlers(TestServer& server) {
    server.addHandler("Comic", "character_list_new", characterList);
    server.addHandler("Comic", "character_add", characterAdd);
    server.addHandler("Comic", "character_edit", characterEdit);
    server.addHandler("Comic", "character_del", characterDelete);
    server.addHandler("Spdiy", "character_list", beautyCharacterList);
    server.addHandler("Spdiy", "character_edit", beautyCharacterEdit);
    server.addHandler("Spdiy", "character_del", beautyCharacterDelete);
}
