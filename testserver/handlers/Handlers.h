#pragma once
// The test server's handler files. Each registers its actions' handlers on the server;
// TestServer's constructor calls every one of them.
#include "core/NumberCast.h"
#include "testserver/TestServer.h"
#include "testserver/TestServerState.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QString>
#include <functional>

class TestServer;

void registerCoreHandlers(TestServer& server);      // install, sign-in sessions, upload tokens, file removal
void registerAccountHandlers(TestServer& server);   // user, follow, notification state
void registerComicHandlers(TestServer& server);     // comic edit, comments, likes, the user's works
void registerSeriesHandlers(TestServer& server);    // series, their order, follows, shares and track
void registerCharacterHandlers(TestServer& server); // classic and beauty characters of a user
void registerShopHandlers(TestServer& server);      // coins, purchases, cloud packages, the mall home
void registerMallOrderHandlers(TestServer& server); // mall orders, records, addresses, regions
void registerAccountLinkHandlers(TestServer& server); // social accounts, e-mail and phone of a user
void registerReaderHandlers(TestServer& server);      // news, cloud comics, gifts, reports and shares
void registerFeedHandlers(TestServer& server);        // comic feeds paged from the comics table
void registerCloudShopHandlers(TestServer& server);   // material shop lists from the state
void registerBeautyHandlers(TestServer& server);      // beauty packages, parts, poses and lists
void registerDiscoveryHandlers(TestServer& server);   // rankings, search, topics, positions, hot authors
void registerSettingsHandlers(TestServer& server);    // decorations, favourites list, feedback
void registerWalletHandlers(TestServer& server);      // my_account, exg_coin, the quiz's commit_test
void registerGameHandlers(TestServer& server);        // card draw, horoscope, destined person
void registerMallHandlers(TestServer& server);    // the mall's home, goods by type, a good and its neighbours
void registerProfileHandlers(TestServer& server); // the own profile, its edits, tags and the app share

// Small pieces the handler files share.
namespace HandlerSupport {

// A row's id, whether the state keeps it as a number or as text.
inline qint64 idValue(const QJsonValue& value) {
    return value.isString() ? value.toString().toLongLong() : value.toInteger();
}

// Today's card-game counters of a user ("lty_free_time", "lty_pay_time", "lty_nxt_coin";
// GameHandlers.cpp), which the own profile carries.
QJsonObject cardGameCounters(TestServerState& state, qint64 userId);

// "Sends" an SMS code to a phone: no SMS goes out; the phone and a new six-digit code are written where
// whoever runs the server sees them (the terminal of `scripts/run`), and the code is returned.
QString sendSmsCode(const QString& phone);

// The user's own profile, whole: what user_profile answers and what every sign-in and registration
// carries under "profile" (ProfileHandlers.cpp). Empty when there is no such user.
QJsonObject ownProfile(TestServerState& state, qint64 userId);

// Server time in the form the replies use.
inline QString now() {
    return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
inline TestReply notSignedIn() {
    return TestReply::error(QStringLiteral("error_888"), QStringLiteral("请先登录"));
}
inline TestReply badParameter() {
    return TestReply::error(QStringLiteral("error_900"), QStringLiteral("参数错误"));
}
// A comic, series, news or other item the request names is not there.
inline TestReply contentNotFound() {
    return TestReply::error(QStringLiteral("error_900"), QStringLiteral("内容不存在"));
}
// A parameter read as a whole number (0 when it is not one).
inline qint64 number(const ApiRequest& request, const QString& key) {
    return request.value(key).trimmed().toLongLong();
}
inline qint64 idOf(const QJsonObject& row) {
    return row.value(QStringLiteral("id")).toInteger();
}

// The users table, whose "coins" and "gems" are the balances.
inline const QString kUsers = QStringLiteral("users");
// A users row as the client sees a profile: no password, counts from the follow and comics tables.
QJsonObject publicUser(const TestServerState& state, QJsonObject row);
// The comics table: drafts (state 0) and published comics (state 1) of every user.
inline const QString kComics = QStringLiteral("comics");
// The signed-in user's balances as replies carry them.
inline QJsonObject assetsOf(const TestServerState& state, qint64 userId) {
    const auto user = state.row(kUsers, userId);
    return {{"coins", user ? user->value("coins").toInteger() : 0},
            {"gems", user ? user->value("gems").toInteger() : 0}};
}

// Whether the user bought the package of that kind ("cloud", "spdiy", "item"): a row of "purchases".
bool ownsPackage(const TestServerState& state, qint64 userId, const QString& kind, qint64 packageId);
// The record with the price the purchase handlers charge, when the "packages" table lists it.
QJsonObject withChargedPrice(const TestServerState& state, const QString& kind, qint64 packageId,
                             QJsonObject record);

// A comic's points in a ranking by `sort`: its likes or comments, else its own "rating" or its likes
// plus comments.
inline qint64 comicScore(const QJsonObject& comic, const QString& sort) {
    if (sort == QLatin1String("likes") || sort == QLatin1String("comments"))
        return comic.value(sort).toInteger();
    if (comic.contains("rating"))
        return NumberCast::saturated<qint64>(comic.value("rating").toDouble());
    return comic.value("likes").toInteger() + comic.value("comments").toInteger();
}

// The number of works the Me tab lists for a user: the user's comics outside any series, drafts and
// published. The own-profile replies and the count action carry it as "mycomic_count".
inline qint64 myWorksCount(const TestServerState& state, qint64 userId) {
    return state
        .find(kComics,
              [userId](const QJsonObject& r) {
                  return r.value("author_id").toInteger() == userId && r.value("group_id").toInteger() == 0;
              })
        .size();
}

// A user's published comics: every list that counts a user's works ("comic_count") counts these, so
// the count agrees with the works the user's page lists.
inline qint64 publishedComicCount(const TestServerState& state, qint64 userId) {
    return state
        .find(kComics,
              [userId](const QJsonObject& r) {
                  return r.value("author_id").toInteger() == userId && r.value("state").toInteger() == 1;
              })
        .size();
}

// The users who follow a user (the "follows" table: user_id follows following_id).
inline qint64 fanCount(const TestServerState& state, qint64 userId) {
    return state
        .find(QStringLiteral("follows"),
              [userId](const QJsonObject& r) { return r.value("following_id").toInteger() == userId; })
        .size();
}

// Whether the viewer follows the user.
inline bool viewerFollows(const TestServerState& state, qint64 viewer, qint64 userId) {
    return viewer != 0 && state
                              .findFirst(QStringLiteral("follows"),
                                         [viewer, userId](const QJsonObject& r) {
                                             return r.value("user_id").toInteger() == viewer &&
                                                    r.value("following_id").toInteger() == userId;
                                         })
                              .has_value();
}

// A drawing topic ("topics" table) as the client reads it, with whether the viewer follows it.
inline QJsonObject topicReply(const TestServerState& state, QJsonObject topic, qint64 viewer) {
    const qint64 id = idOf(topic);
    const bool followed = state
                              .findFirst(QStringLiteral("topic_follows"),
                                         [viewer, id](const QJsonObject& r) {
                                             return r.value("user_id").toInteger() == viewer &&
                                                    r.value("topic_id").toInteger() == id;
                                         })
                              .has_value();
    topic.insert("has_follow", followed ? 1 : 0);
    return topic;
}

// The state's rows for the fixture's entries (by "id"), each through `reply`; the fixture's own fields
// of an entry that the row lacks (a banner picture) are kept.
inline QJsonArray fromState(const QJsonArray& entries, const QString& table,
                            const std::function<QJsonObject(const QJsonObject&)>& reply,
                            const TestServerState& state) {
    QJsonArray out;
    for (const QJsonValue& entry : entries) {
        const QJsonObject fixture = entry.toObject();
        const auto row = state.row(table, idOf(fixture));
        if (!row)
            continue;
        QJsonObject item = reply(*row);
        for (auto it = fixture.begin(); it != fixture.end(); ++it)
            if (!item.contains(it.key()))
                item.insert(it.key(), it.value());
        out.append(item);
    }
    return out;
}

// Social accounts: {name, username, user_id, token}; one user per platform account.
inline const QString kAccounts = QStringLiteral("accounts");
// What the fake social platform issued: {name, username, token}. Only these tokens sign in or bind.
inline const QString kPlatformTokens = QStringLiteral("platform_tokens");

inline bool isIssuedPlatformToken(const TestServerState& state, const QString& name, const QString& username,
                                  const QString& token) {
    if (token.isEmpty())
        return false;
    return state
        .findFirst(kPlatformTokens,
                   [&](const QJsonObject& row) {
                       return row.value("name").toString() == name &&
                              row.value("username").toString() == username &&
                              row.value("token").toString() == token;
                   })
        .has_value();
}

// The server's own rules (written apart from the client's, so that one fault cannot hide another):
// passwords of 6 to 15 characters, phone numbers of 5 to 15 digits after an optional "+".
inline bool isAcceptablePassword(const QString& password) {
    const qsizetype n = password.toUcs4().size();
    return n >= 6 && n <= 15;
}
inline bool isAcceptablePhone(const QString& phone) {
    static const QRegularExpression pattern(QStringLiteral("^\\+?[0-9]{5,15}$"));
    return pattern.match(phone).hasMatch();
}

// The ways a user can sign in: each social account, a verified phone with a password, an e-mail
// address with a password.
inline int loginMethodCount(const TestServerState& state, qint64 userId) {
    int methods =
        int(state
                .find(kAccounts,
                      [userId](const QJsonObject& r) { return r.value("user_id").toInteger() == userId; })
                .size());
    const auto user = state.row(kUsers, userId);
    if (user && !user->value("password_hash").toString().isEmpty()) {
        if (!user->value("mobile").toString().isEmpty() && user->value("mobile_verified").toInt() == 1)
            ++methods;
        if (!user->value("email").toString().isEmpty())
            ++methods;
    }
    return methods;
}

} // namespace HandlerSupport
