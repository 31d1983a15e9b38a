// State for the signed-in user's own profile: the profile itself (with its tags, ability scores and
// level range), its edits (a birthday is sent as year_id, month_id and date_id and kept as
// "yyyy-MM-dd"), the avatar, the tags (system tags from "system_tags", the user's choice and custom
// tags on the users row) and the app share, rewarded on the first share of a day ("app_shares").
#include "testserver/TestServer.h"
#include "testserver/handlers/Handlers.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QStringList>
#include <tuple>

namespace {

using HandlerSupport::kUsers;
using HandlerSupport::notSignedIn;

const QString kSystemTags = QStringLiteral("system_tags");
const QString kAppShares = QStringLiteral("app_shares");
constexpr qint64 kShareAppCoins = 10;
// Experience from one level to the next when a row keeps no range of its own.
constexpr qint64 kExpPerLevel = 150;

// Profile fields the editor may change as they are sent; a birthday comes apart and is joined here.
const QStringList kEditableFields = {
    "nickname",     "intro", "comment_notify", "favorite_notify", "notify_sound_enabled",
    "notify_sound", "sfx",   "vibration",      "allow_favorite",  "hide_all_comics",
    "language",     "sex",   "location",       "blood_type"};

// The user's system tags as the profile carries them (a list of {t_id, t_name, t_flag}).
QJsonArray chosenTags(const QJsonObject& user) {
    return user.value(QStringLiteral("sys_tags")).toArray();
}

QSet<qint64> chosenIds(const QJsonObject& user) {
    QSet<qint64> ids;
    for (const QJsonValue& tag : chosenTags(user))
        ids.insert(tag.toObject().value(QStringLiteral("t_id")).toInteger());
    return ids;
}

// Every system tag with "t_flag" "true" where the user has it, and the user's custom tags.
QJsonObject tagReply(const TestServerState& state, const QJsonObject& user) {
    const QSet<qint64> mine = chosenIds(user);
    QJsonArray all;
    for (const QJsonObject& tag : state.rows(kSystemTags)) {
        const qint64 id = HandlerSupport::idOf(tag);
        all.append(QJsonObject{
            {"t_id", id}, {"t_name", tag.value("t_name")}, {"t_flag", mine.contains(id) ? "true" : "false"}});
    }
    return {{"sys_tags", all}, {"user_tags", user.value(QStringLiteral("user_tags")).toArray()}};
}

// "1990", "03", "05" as a date of 1900-01-01 … today; invalid otherwise.
QDate birthdayOf(const ApiRequest& r) {
    bool yearOk = false, monthOk = false, dayOk = false;
    const int year = r.value(QStringLiteral("year_id")).trimmed().toInt(&yearOk);
    const int month = r.value(QStringLiteral("month_id")).trimmed().toInt(&monthOk);
    const int day = r.value(QStringLiteral("date_id")).trimmed().toInt(&dayOk);
    const QDate date(year, month, day);
    if (!yearOk || !monthOk || !dayOk || !date.isValid() || date < QDate(1900, 1, 1) ||
        date > QDate::currentDate())
        return {};
    return date;
}

TestReply editUser(const ApiRequest& r, TestServerState& s, qint64 uid) {
    if (uid == 0 || !s.row(kUsers, uid))
        return notSignedIn();
    QJsonObject fields;
    for (const QString& key : kEditableFields)
        if (r.has(key))
            fields.insert(key, r.value(key));
    if (r.has(QStringLiteral("year_id")) || r.has(QStringLiteral("month_id")) ||
        r.has(QStringLiteral("date_id"))) {
        const QDate birthday = birthdayOf(r);
        if (!birthday.isValid())
            return TestReply::error(QStringLiteral("error_900"), QStringLiteral("生日格式错误"));
        fields.insert(QStringLiteral("birthday"), birthday.toString(QStringLiteral("yyyy-MM-dd")));
    }
    if (r.has(QStringLiteral("password")))
        fields.insert(QStringLiteral("password_hash"), TestServerState::hashPassword(r.value("password")));
    if (fields.value("nickname").toString().trimmed().isEmpty() && fields.contains("nickname"))
        return TestReply::error(QStringLiteral("error_357"), QStringLiteral("昵称不能为空"));
    s.update(kUsers, uid, fields);
    fields.remove(QStringLiteral("password_hash"));
    return TestReply::ok(fields, QStringLiteral("修改成功"));
}

// The favourites list's rows: the favourite comics and cloud comics that are still there.
qint64 favoriteCount(const TestServerState& s, qint64 uid) {
    qint64 count = 0;
    for (const auto& [table, items, key] : {std::tuple{"favorites", "comics", "comic_id"},
                                            std::tuple{"cloud_favorites", "cloud_comics", "item_id"}})
        for (const QJsonObject& mark : s.find(QLatin1String(table), [uid](const QJsonObject& r) {
                 return HandlerSupport::idValue(r.value("user_id")) == uid;
             }))
            count +=
                s.row(QLatin1String(items), HandlerSupport::idValue(mark.value(QLatin1String(key)))) ? 1 : 0;
    return count;
}

TestReply profile(const ApiRequest&, TestServerState& s, qint64 uid) {
    const QJsonObject profile = HandlerSupport::ownProfile(s, uid);
    return profile.isEmpty() ? notSignedIn() : TestReply::ok(profile);
}

} // namespace

QJsonObject HandlerSupport::ownProfile(TestServerState& s, qint64 uid) {
    const auto row = s.row(kUsers, uid);
    if (!row)
        return {};
    QJsonObject profile = HandlerSupport::publicUser(s, *row);
    profile.insert(QStringLiteral("mycomic_count"), HandlerSupport::myWorksCount(s, uid));
    profile.insert(QStringLiteral("favorite_count"), favoriteCount(s, uid));
    // The tags are always lists; ability scores come only when the user has taken the quiz.
    for (const char* list : {"sys_tags", "user_tags"})
        if (!profile.value(QLatin1String(list)).isArray())
            profile.insert(QLatin1String(list), QJsonArray());
    // The level's experience range: the row's own, else kExpPerLevel a level, starting at its bottom.
    const qint64 level = qMax<qint64>(1, profile.value("level").toVariant().toLongLong());
    if (!profile.contains("min_exp"))
        profile.insert(QStringLiteral("min_exp"), (level - 1) * kExpPerLevel);
    if (!profile.contains("max_exp"))
        profile.insert(QStringLiteral("max_exp"), level * kExpPerLevel);
    if (!profile.contains("cur_exp"))
        profile.insert(QStringLiteral("cur_exp"), profile.value("min_exp"));
    // The game house's play counts of the day.
    const QJsonObject games = HandlerSupport::cardGameCounters(s, uid);
    for (auto it = games.begin(); it != games.end(); ++it)
        profile.insert(it.key(), it.value());
    return profile;
}

namespace {

TestReply saveTags(const ApiRequest& r, TestServerState& s, qint64 uid) {
    const auto user = s.row(kUsers, uid);
    if (uid == 0 || !user)
        return notSignedIn();
    QJsonArray chosen;
    QSet<qint64> seen;
    for (const QString& part :
         r.value(QStringLiteral("sys_tag")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const qint64 id = part.trimmed().toLongLong();
        const auto tag = s.row(kSystemTags, id);
        if (!tag || seen.contains(id))
            continue; // an unknown id names no tag
        seen.insert(id);
        chosen.append(QJsonObject{{"t_id", id}, {"t_name", tag->value("t_name")}, {"t_flag", 1}});
    }
    QJsonArray custom;
    for (const QString& part :
         r.value(QStringLiteral("custom_tag")).split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!part.trimmed().isEmpty())
            custom.append(part.trimmed());
    s.update(kUsers, uid, {{"sys_tags", chosen}, {"user_tags", custom}});
    return TestReply::ok(tagReply(s, *s.row(kUsers, uid)), QStringLiteral("保存成功"));
}

TestReply shareApp(const ApiRequest&, TestServerState& s, qint64 uid) {
    if (uid == 0 || !s.row(kUsers, uid))
        return notSignedIn();
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    qint64 coins = 0;
    s.mutate([&](TestServerState& state) {
        const bool sharedToday = state
                                     .findFirst(kAppShares,
                                                [uid, today](const QJsonObject& row) {
                                                    return row.value("user_id").toInteger() == uid &&
                                                           row.value("day").toString() == today;
                                                })
                                     .has_value();
        if (sharedToday)
            return;
        state.insert(kAppShares, {{"user_id", uid}, {"day", today}});
        coins = kShareAppCoins;
        const auto user = state.row(kUsers, uid);
        state.update(kUsers, uid, {{"coins", user->value("coins").toInteger() + coins}});
    });
    // A share after the day's first still answers a reward record, worth nothing.
    return TestReply::ok(
        QJsonObject{
            {"achievement", QJsonObject{{"id", 9950},
                                        {"type", "share_app"},
                                        {"user_id", uid},
                                        {"coins", coins},
                                        {"gems", 0},
                                        {"message", coins ? QStringLiteral("分享应用 +10 金币") : QString()},
                                        {"state", 1},
                                        {"created", HandlerSupport::now()}}}},
        QStringLiteral("分享成功"));
}

} // namespace

void registerProfileHandlers(TestServer& server) {
    server.addHandler("User", "user_edit", editUser);
    server.addHandler("User", "user_profile", profile);
    server.addHandler("User", "user_edit_avatar", [](const ApiRequest& r, TestServerState& s, qint64 uid) {
        if (uid == 0 || !s.row(kUsers, uid))
            return notSignedIn();
        const QString avatar = r.value(QStringLiteral("avatar"));
        if (avatar.isEmpty())
            return TestReply::error(QStringLiteral("error_900"), QStringLiteral("头像不能为空"));
        s.update(kUsers, uid, {{"avatar", avatar}});
        return TestReply::ok(QJsonObject{{"avatar", avatar}}, QStringLiteral("修改成功"));
    });
    server.addHandler("User", "tag_list", [](const ApiRequest&, TestServerState& s, qint64 uid) {
        const auto user = s.row(kUsers, uid);
        if (uid == 0 || !user)
            return notSignedIn();
        return TestReply::ok(tagReply(s, *user));
    });
    server.addHandler("User", "save_tag", saveTags);
    server.addHandler("App", "shareApp", shareApp);
}
