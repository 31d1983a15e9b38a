// The wallet and the personality quiz from the state: User/my_account (the balances of the users
// table and the exchange tiers), User/exg_coin (gems into coins at a tier's rate) and
// User/commit_test (six answers scored into six traits, kept as the user's "user_property", which
// user_profile and user_info return). The acting user is always the session's.
#include "testserver/TestServer.h"
#include "testserver/handlers/Handlers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <array>

namespace {

using HandlerSupport::assetsOf;
using HandlerSupport::kUsers;
using HandlerSupport::notSignedIn;

// Gem-to-coin exchange tiers: gems -> coins; other amounts at the base rate.
const QList<QPair<qint64, qint64>> kExchangeScale = {{1, 100}, {5, 550}, {10, 1200}};
constexpr qint64 kCoinsPerGem = 100;

// The six traits in chart order (corner 0 to 5).
const std::array<const char*, 6> kTraitNames = {"宅", "腐", "萌", "燃", "充", "傲"};
constexpr qint64 kTraitMax = 10;

// The scoring table: answer a (1 to 4) of question q (1 to 6) gives 2 points to the trait
// kTraitOfAnswer[q - 1][a - 1] and 1 point to the trait across the chart from it ((t + 3) mod 6).
// A trait's score is its points, at most 10. Six answers hand out 18 points.
constexpr std::array<std::array<int, 4>, 6> kTraitOfAnswer = {{
    {0, 1, 2, 3},
    {4, 5, 0, 1},
    {2, 3, 4, 5},
    {0, 2, 4, 1},
    {3, 5, 1, 0},
    {5, 4, 3, 2},
}};

// The six scores of "a,b,c,d,e,f" (each 1 to 4), or an empty list when the text is not that.
QList<qint64> quizScoresOf(const QString& answers) {
    const QStringList parts = answers.split(QLatin1Char(','));
    if (parts.size() != 6)
        return {};
    QList<qint64> points(6, 0);
    for (int q = 0; q < 6; ++q) {
        bool ok = false;
        const int a = parts.at(q).trimmed().toInt(&ok);
        if (!ok || a < 1 || a > 4)
            return {};
        const int trait = kTraitOfAnswer[size_t(q)][size_t(a - 1)];
        points[trait] += 2;
        points[(trait + 3) % 6] += 1;
    }
    for (qint64& p : points)
        p = qMin(p, kTraitMax);
    return points;
}

} // namespace

void registerWalletHandlers(TestServer& server) {
    server.addHandler("User", "my_account", [](const ApiRequest&, TestServerState& s, qint64 uid) {
        const auto user = s.row(kUsers, uid);
        if (uid == 0 || !user)
            return notSignedIn();
        QJsonArray scale;
        for (const auto& [gems, coins] : kExchangeScale)
            scale.append(QJsonObject{{"coin_num", coins}, {"gem_num", gems}});
        return TestReply::ok(QJsonObject{{"coin_num", user->value("coins").toInteger()},
                                         {"gem_num", user->value("gems").toInteger()},
                                         {"scale_ar", scale}});
    });
    server.addHandler("User", "exg_coin", [](const ApiRequest& r, TestServerState& s, qint64 uid) {
        if (uid == 0 || !s.row(kUsers, uid))
            return notSignedIn();
        const qint64 gems = r.value(QStringLiteral("gem_num")).toLongLong();
        if (gems <= 0)
            return TestReply::error(QStringLiteral("error_900"), QStringLiteral("兑换数量不正确"));
        TestReply reply = TestReply::error(QStringLiteral("error_340"), QStringLiteral("宝石不足"));
        s.mutate([&](TestServerState& st) {
            const QJsonObject user = *st.row(kUsers, uid);
            if (user.value("gems").toInteger() < gems)
                return;
            qint64 coins = gems * kCoinsPerGem;
            for (const auto& [g, c] : kExchangeScale)
                if (g == gems)
                    coins = c;
            st.update(kUsers, uid,
                      {{"gems", user.value("gems").toInteger() - gems},
                       {"coins", user.value("coins").toInteger() + coins}});
            reply = TestReply::ok(QJsonObject{{"assets", assetsOf(st, uid)}}, QStringLiteral("兑换成功"));
        });
        return reply;
    });
    server.addHandler("User", "commit_test", [](const ApiRequest& r, TestServerState& s, qint64 uid) {
        if (uid == 0 || !s.row(kUsers, uid))
            return notSignedIn();
        const QList<qint64> scores = quizScoresOf(r.value(QStringLiteral("test_answer")));
        if (scores.isEmpty())
            return HandlerSupport::badParameter();
        QJsonArray properties;
        for (int i = 0; i < 6; ++i)
            properties.append(QJsonObject{{"p_id", i + 1},
                                          {"p_name", QString::fromUtf8(kTraitNames[size_t(i)])},
                                          {"p_score", scores.at(i)},
                                          {"max_score", kTraitMax}});
        s.update(kUsers, uid, {{"user_property", properties}});
        return TestReply::ok(properties, QStringLiteral("提交成功"));
    });
}
