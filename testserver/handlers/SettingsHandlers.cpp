// The settings area's actions: avatar decorations (listed, bought and worn, taken off), the
// favourites list and feedback messages. Decorations live in "pendants", what a user owns in
// "pendant_owned", the worn one in the user's "wear_p_id" / "wear_p_url"; feedback goes to "feedback".
#include "testserver/handlers/ComicRows.h"
#include "testserver/handlers/Handlers.h"

using namespace HandlerSupport;
using namespace ComicRows;

// Named rather than anonymous: the handler files are built together.
namespace SettingsHandlers {

const QString kPendants = QStringLiteral("pendants");
const QString kOwned = QStringLiteral("pendant_owned");
const QString kFeedback = QStringLiteral("feedback");
const QString kCloudComics = QStringLiteral("cloud_comics");
const QString kCloudFavorites = QStringLiteral("cloud_favorites");
constexpr int kPendantPage = 8;

using HandlerSupport::idValue;

bool ownsPendant(const TestServerState& state, qint64 userId, qint64 pendantId) {
    return state
        .findFirst(kOwned,
                   [userId, pendantId](const QJsonObject& r) {
                       return idValue(r.value("user_id")) == userId && idValue(r.value("p_id")) == pendantId;
                   })
        .has_value();
}

QJsonObject pendantOf(const QJsonObject& row, bool owned) {
    return {{"p_id", row.value("id")},           {"p_name", row.value("p_name")},
            {"pay_type", row.value("pay_type")}, {"pay_price", row.value("pay_price")},
            {"p_url", row.value("p_url")},       {"have_flag", owned ? 1 : 0}};
}

// Page `page_id` (from 1): the recommended ones on the first page only, the others 8 a page, and
// what the user wears now.
TestReply pendantList(const ApiRequest& r, TestServerState& s, qint64 uid) {
    const qint64 page = std::max<qint64>(1, number(r, QStringLiteral("page_id")));
    QJsonArray recommended;
    QJsonArray normal;
    qint64 index = 0;
    for (const QJsonObject& p : s.rows(kPendants)) {
        const QJsonObject entry = pendantOf(p, uid != 0 && ownsPendant(s, uid, idValue(p.value("id"))));
        if (p.value("recommended").toInt()) {
            if (page == 1)
                recommended.append(entry);
        } else if (index++ / kPendantPage == page - 1) {
            normal.append(entry);
        }
    }
    const auto user = s.row(kUsers, uid);
    return TestReply::ok(
        QJsonObject{{"recom_list", recommended},
                    {"nor_list", normal},
                    {"wear_p_id", user ? user->value("wear_p_id").toInteger() : 0},
                    {"wear_p_url", user ? user->value("wear_p_url").toString() : QString()}});
}

// Wears a decoration, buying it first at its price when the user does not own it.
TestReply putPendant(const ApiRequest& r, TestServerState& s, qint64 uid) {
    if (uid == 0 || !s.row(kUsers, uid))
        return notSignedIn();
    const qint64 pendantId = number(r, QStringLiteral("p_id"));
    const auto pendant = s.row(kPendants, pendantId);
    if (!pendant)
        return contentNotFound();
    TestReply reply = TestReply::ok(QJsonValue(), QStringLiteral("佩戴成功"));
    s.mutate([&](TestServerState& st) {
        const QJsonObject user = *st.row(kUsers, uid);
        if (!ownsPendant(st, uid, pendantId)) {
            const QString balance =
                pendant->value("pay_type").toInt() == 2 ? QStringLiteral("gems") : QStringLiteral("coins");
            const qint64 price = pendant->value("pay_price").toInteger();
            if (user.value(balance).toInteger() < price) {
                reply = TestReply::error(QStringLiteral("error_340"), balance == QLatin1String("gems")
                                                                          ? QStringLiteral("钻石不足")
                                                                          : QStringLiteral("金币不足"));
                return;
            }
            st.update(kUsers, uid, {{balance, user.value(balance).toInteger() - price}});
            st.insert(kOwned, QJsonObject{{"user_id", uid}, {"p_id", pendantId}});
        }
        st.update(kUsers, uid, {{"wear_p_id", pendantId}, {"wear_p_url", pendant->value("p_url")}});
    });
    return reply;
}

// Takes off the worn decoration: the one the request names, or whatever is worn when it names none.
TestReply offPendant(const ApiRequest& r, TestServerState& s, qint64 uid) {
    const auto user = uid ? s.row(kUsers, uid) : std::nullopt;
    if (!user)
        return notSignedIn();
    const qint64 pendantId = number(r, QStringLiteral("p_id"));
    if (r.has(QStringLiteral("p_id")) && user->value("wear_p_id").toInteger() != pendantId)
        return badParameter();
    s.update(kUsers, uid, {{"wear_p_id", 0}, {"wear_p_url", ""}});
    return TestReply::ok(QJsonValue(), QStringLiteral("已取下"));
}

// A cloud comic as the favourites list reads it, dated when it was made (a row without a date has none).
QJsonObject cloudFavoriteOf(const QJsonObject& row) {
    const QJsonArray content = row.value("content").toArray();
    QJsonObject comic{
        {"comic_id", row.value("id")},
        {"title", row.value("title")},
        {"title_image", content.isEmpty() ? row.value("cover") : content.first().toObject().value("image")},
        {"has_favorite", 1}};
    if (row.value("created").isString())
        comic.insert(QStringLiteral("created"), row.value("created"));
    return comic;
}

// The user's favourite comics, newest first, `pagesize` a page; the favourite cloud comics ride
// along on the first page.
TestReply favoriteList(const ApiRequest& r, TestServerState& s, qint64 uid) {
    if (uid == 0)
        return notSignedIn();
    const qint64 page = std::max<qint64>(1, number(r, QStringLiteral("page")));
    qint64 size = number(r, QStringLiteral("pagesize"));
    if (size <= 0)
        size = 10;
    QList<QJsonObject> marks =
        s.find(kFavorites, [uid](const QJsonObject& f) { return idValue(f.value("user_id")) == uid; });
    std::reverse(marks.begin(), marks.end());
    QJsonArray comics;
    for (qsizetype i = (page - 1) * size; i < marks.size() && i < page * size; ++i)
        if (const auto comic = s.row(kComics, idValue(marks.at(i).value("comic_id"))))
            comics.append(comicReply(s, *comic, uid));
    QJsonArray cloud;
    if (page == 1)
        for (const QJsonObject& f : s.find(
                 kCloudFavorites, [uid](const QJsonObject& m) { return idValue(m.value("user_id")) == uid; }))
            if (const auto comic = s.row(kCloudComics, idValue(f.value("item_id"))))
                cloud.append(cloudFavoriteOf(*comic));
    return TestReply::ok(QJsonObject{{"comics", comics}, {"cloud_comics", cloud}});
}

TestReply feedback(const ApiRequest& r, TestServerState& s, qint64 uid) {
    const QString message = r.value(QStringLiteral("message")).trimmed();
    if (message.isEmpty())
        return badParameter();
    s.insert(kFeedback, QJsonObject{{"user_id", uid}, {"message", message}, {"created", now()}});
    return TestReply::ok(QJsonObject(), QStringLiteral("感谢您的反馈"));
}

} // namespace SettingsHandlers

using namespace SettingsHandlers;

void registerSettingsHandlers(TestServer& server) {
    server.addHandler("User", "pendant_list", pendantList);
    server.addHandler("User", "my_pendant", [](const ApiRequest& r, TestServerState& s, qint64 uid) {
        const qint64 asked = number(r, QStringLiteral("user_id"));
        const qint64 owner = asked > 0 ? asked : uid;
        if (owner == 0)
            return notSignedIn();
        QJsonArray list;
        for (const QJsonObject& p : s.rows(kPendants))
            if (ownsPendant(s, owner, idValue(p.value("id"))))
                list.append(pendantOf(p, true));
        return TestReply::ok(list);
    });
    server.addHandler("User", "put_pendant", putPendant);
    server.addHandler("User", "off_pendant", offPendant);
    server.addHandler("Comic", "favorite_list", favoriteList);
    server.addHandler("User", "feedback", feedback);
}
