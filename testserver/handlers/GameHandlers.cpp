// Handlers of the game house, kept per user and day in the "game_days" table (one row per user and
// UTC day): the card draw (one free game, then kPaidGames paid ones at lty_nxt_coin each; prizes
// from the state value "card_game_prizes", a list the draws walk through in turn, default
// 20, 0, 1, 100), whether today's horoscope was looked at (check_luck, set by user_luck), today's
// horoscope of the user's star sign (from the birthday) with luck values 0 to 5 in halves and another
// demo user as the destined person, and the unlock of that person (user_destine).
#include "testserver/TestServer.h"
#include "testserver/handlers/Handlers.h"

#include <QCryptographicHash>
#include <QJsonArray>

namespace {

using namespace HandlerSupport;

const QString kGameDays = QStringLiteral("game_days");
const QString kPrizes = QStringLiteral("card_game_prizes");
constexpr qint64 kPaidGames = 2;
constexpr qint64 kFirstPrice = 10;

QString today() {
    return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd"));
}

// Today's row of the user, made on first use.
QJsonObject dayRow(TestServerState& s, qint64 uid) {
    const QString day = today();
    const auto match = [uid, day](const QJsonObject& r) {
        return r.value("user_id").toInteger() == uid && r.value("day").toString() == day;
    };
    if (const auto row = s.findFirst(kGameDays, match))
        return *row;
    QJsonObject row{{"user_id", uid}, {"day", day},    {"free_used", 0}, {"paid_used", 0},
                    {"looked", 0},    {"unlocked", 0}, {"draws", 0}};
    row.insert(QStringLiteral("id"), s.insert(kGameDays, row));
    return row;
}

QList<qint64> prizes(const TestServerState& s) {
    QList<qint64> list;
    for (const QJsonValue& v : s.value(kPrizes).toArray())
        list.append(v.toInteger());
    return list.isEmpty() ? QList<qint64>{20, 0, 1, 100} : list;
}

qint64 totalDraws(const TestServerState& s, qint64 uid) {
    qint64 total = 0;
    for (const QJsonObject& r :
         s.find(kGameDays, [uid](const QJsonObject& r) { return r.value("user_id").toInteger() == uid; }))
        total += r.value("draws").toInteger();
    return total;
}

QJsonObject counters(const QJsonObject& day) {
    const qint64 paidUsed = day.value("paid_used").toInteger();
    return {{"lty_free_time", 1 - day.value("free_used").toInteger()},
            {"lty_pay_time", kPaidGames - paidUsed},
            {"lty_nxt_coin", kFirstPrice * (paidUsed + 1)}};
}

TestReply draw(TestServerState& s, qint64 uid) {
    if (uid == 0 || !s.row(kUsers, uid))
        return notSignedIn();
    TestReply reply;
    s.mutate([&](TestServerState& st) {
        QJsonObject day = dayRow(st, uid);
        const QJsonObject before = counters(day);
        const bool free = before.value("lty_free_time").toInteger() > 0;
        const qint64 price = free ? 0 : before.value("lty_nxt_coin").toInteger();
        if (!free && before.value("lty_pay_time").toInteger() <= 0) {
            reply = TestReply::error(QStringLiteral("error_341"), QStringLiteral("今天的次数已用完"));
            return;
        }
        const qint64 coins = assetsOf(st, uid).value("coins").toInteger();
        if (coins < price) {
            reply = TestReply::error(QStringLiteral("error_340"), QStringLiteral("金币不足"));
            return;
        }
        const QList<qint64> list = prizes(st);
        const qint64 prize = list.at(int(totalDraws(st, uid) % list.size()));
        st.update(kUsers, uid, {{"coins", coins - price + prize}});
        day.insert(free ? "free_used" : "paid_used",
                   day.value(free ? "free_used" : "paid_used").toInteger() + 1);
        day.insert("draws", day.value("draws").toInteger() + 1);
        st.update(kGameDays, idOf(day), day);
        QJsonObject data = counters(day);
        data.insert("number", prize);
        data.insert("asset", assetsOf(st, uid));
        data.insert("isFreeGame", free);
        reply = TestReply::ok(data, QStringLiteral("操作成功"));
    });
    return reply;
}

// Another demo user, chosen by the user and the day.
std::optional<QJsonObject> destined(const TestServerState& s, qint64 uid) {
    QList<QJsonObject> others;
    for (const QJsonObject& u : s.rows(kUsers))
        if (idOf(u) != uid)
            others.append(u);
    if (others.isEmpty())
        return std::nullopt;
    const QByteArray seed = QCryptographicHash::hash(QStringLiteral("%1/%2").arg(uid).arg(today()).toUtf8(),
                                                     QCryptographicHash::Sha1);
    return others.at(int(quint8(seed.at(0)) % others.size()));
}

// A luck value 0 to 5 in halves, fixed for the user, the day and the field.
double luck(qint64 uid, const char* field) {
    const QByteArray seed = QCryptographicHash::hash(
        QStringLiteral("%1/%2/%3").arg(uid).arg(today(), QLatin1String(field)).toUtf8(),
        QCryptographicHash::Sha1);
    return (quint8(seed.at(0)) % 11) / 2.0;
}

// The star sign of a birthday ("yyyy-MM-dd", or month and day alone) by its Chinese name; a missing or
// unreadable one counts as 1 January, as the app judges it.
QString starSign(const QString& birthday) {
    static const char* const kSigns[] = {"摩羯座", "水瓶座", "双鱼座", "白羊座", "金牛座", "双子座",
                                         "巨蟹座", "狮子座", "处女座", "天秤座", "天蝎座", "射手座"};
    // The first day of the sign that begins in each month, January first.
    static const int kFirstDays[] = {20, 19, 21, 20, 21, 22, 23, 23, 23, 24, 23, 22};
    const QStringList parts = birthday.split(QLatin1Char('-'));
    int month = parts.size() >= 2 ? parts.at(parts.size() - 2).toInt() : 0;
    int day = parts.size() >= 2 ? parts.last().toInt() : 0;
    if (month < 1 || month > 12)
        month = day = 1;
    const int sign = (day >= kFirstDays[month - 1] ? month : month - 1) % 12;
    return QString::fromUtf8(kSigns[sign]);
}

TestReply horoscope(const TestServerState& s, qint64 uid, const QJsonObject& day) {
    const auto user = s.row(kUsers, uid);
    QJsonObject data{{"narrate", "今天适合画画，灵感满满。"},
                     {"suitable", "画四格漫画"},
                     {"unsuitable", "熬夜"},
                     {"constellation", starSign(user ? user->value("birthday").toString() : QString())},
                     {"has_follow", 0}};
    for (const char* field : {"summary", "love", "health", "treasure", "cause"})
        data.insert(QLatin1String(field), luck(uid, field));
    const bool unlocked = day.value("unlocked").toInteger() != 0;
    data.insert("has_unlock", unlocked ? 1 : 0);
    const auto person = destined(s, uid);
    // Before the unlock the person is a secret: no id, only the picture and name are blank.
    data.insert("destine_id", unlocked && person ? idOf(*person) : 0);
    data.insert("destine_nickname", unlocked && person ? person->value("nickname").toString() : QString());
    data.insert("destine_avatar", unlocked && person ? person->value("avatar").toString() : QString());
    return TestReply::ok(data, QStringLiteral("操作成功"));
}

} // namespace

namespace HandlerSupport {

QJsonObject cardGameCounters(TestServerState& state, qint64 userId) {
    QJsonObject out;
    state.mutate([&](TestServerState& s) { out = counters(dayRow(s, userId)); });
    return out;
}

} // namespace HandlerSupport

void registerGameHandlers(TestServer& server) {
    server.addHandler("User", "card_game_draw",
                      [](const ApiRequest&, TestServerState& s, qint64 uid) { return draw(s, uid); });
    server.addHandler("User", "check_luck", [](const ApiRequest&, TestServerState& s, qint64 uid) {
        if (uid == 0 || !s.row(kUsers, uid))
            return notSignedIn();
        QJsonObject day;
        s.mutate([&](TestServerState& st) { day = dayRow(st, uid); });
        return TestReply::ok(QJsonObject{{"has_look", day.value("looked").toInteger()}},
                             QStringLiteral("操作成功"));
    });
    server.addHandler("User", "user_luck", [](const ApiRequest&, TestServerState& s, qint64 uid) {
        if (uid == 0 || !s.row(kUsers, uid))
            return notSignedIn();
        QJsonObject day;
        s.mutate([&](TestServerState& st) {
            day = dayRow(st, uid);
            day.insert("looked", 1);
            st.update(kGameDays, idOf(day), day);
        });
        return horoscope(s, uid, day);
    });
    server.addHandler("User", "user_destine", [](const ApiRequest&, TestServerState& s, qint64 uid) {
        if (uid == 0 || !s.row(kUsers, uid))
            return notSignedIn();
        const auto person = destined(s, uid);
        if (!person)
            return contentNotFound();
        s.mutate([&](TestServerState& st) {
            QJsonObject day = dayRow(st, uid);
            day.insert("unlocked", 1);
            st.update(kGameDays, idOf(day), day);
        });
        return TestReply::ok(QJsonObject{{"destine_id", idOf(*person)},
                                         {"destine_nickname", person->value("nickname").toString()},
                                         {"destine_avatar", person->value("avatar").toString()}},
                             QStringLiteral("操作成功"));
    });
}
