// The handlers that answer about the signed-in user: the sign-in carries the same whole profile as
// user_profile (follow counts, experience range, favourites of both kinds), and today's horoscope is
// that of the user's star sign.
#include "HandlerCall.h"
#include "testserver/TestServer.h"
#include "testserver/TestServerState.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// Fixture holding one in-memory TestServer; gtest builds a new fixture for each test, so state
// changed in one test never reaches another.
class OwnProfileHandlers : public ::testing::Test {
  protected:
    // Forwards to Harness::callHandler as a GET. The user defaults to 1001, whose seed rows the
    // tests read, and 0 is passed where no user is signed in yet.
    QJsonObject call(const char* controller, const char* action, QList<QPair<QString, QString>> params,
                     qint64 user = 1001) {
        return Harness::callHandler(server, controller, action, std::move(params), user);
    }

    TestServer server;
};

TEST_F(OwnProfileHandlers, TheSignInCarriesTheWholeProfileWithItsCounts) {
    // Empties both favourite tables so the expected counts come only from the rows inserted below,
    // not from the seed.
    server.state().removeWhere("favorites", [](const QJsonObject&) { return true; });
    server.state().removeWhere("cloud_favorites", [](const QJsonObject&) { return true; });
    // Three favourites for 1001. The expected favourite_count of 3 shows that the count includes
    // the row naming no comic, even though a list leaves it out.
    for (qint64 id : {5001, 5002, 99999}) // the last one names no comic: the list does not show it
        server.state().insert("favorites", QJsonObject{{"user_id", 1001}, {"comic_id", id}});
    server.state().insert("cloud_favorites", QJsonObject{{"user_id", 1001}, {"item_id", 6101}});
    // A favourite of another user, which must not add to 1001's count.
    server.state().insert("favorites", QJsonObject{{"user_id", 1002}, {"comic_id", 5003}});

    // Signs in with userId 0 because no session exists yet. The handler finds the user from the
    // credentials, and the test reads the profile object inside the reply's data.
    const QJsonObject signIn = call("User", "login", {{"user", "13800000001"}, {"password", "deer-2026"}}, 0)
                                   .value("data")
                                   .toObject();
    const QJsonObject profile = signIn.value("profile").toObject();
    EXPECT_EQ(profile.value("user_id").toInteger(), 1001);
    EXPECT_EQ(profile.value("favorite_count").toInteger(), 3);
    // Compared with the number of follows rows whose user_id is 1001, so the check follows the
    // seed rather than a fixed number.
    EXPECT_EQ(profile.value("follows_count").toInteger(),
              server.state()
                  .find("follows", [](const QJsonObject& r) { return r.value("user_id") == 1001; })
                  .size());
    EXPECT_GT(profile.value("fans_count").toInteger(), 0);
    // The current level's experience range must be non-empty, with min_exp below max_exp.
    EXPECT_LT(profile.value("min_exp").toInteger(), profile.value("max_exp").toInteger());
    EXPECT_FALSE(profile.contains("password_hash"));

    // user_profile answers the same profile.
    const QJsonObject asked = call("User", "user_profile", {}).value("data").toObject();
    // QJsonValue equality also compares the type, so a count sent as a number in one reply and as
    // a string in the other would fail here.
    for (const char* key :
         {"favorite_count", "follows_count", "fans_count", "cur_exp", "max_exp", "mycomic_count"})
        EXPECT_EQ(asked.value(QLatin1String(key)), profile.value(QLatin1String(key))) << key;
}

TEST_F(OwnProfileHandlers, ANewAccountStartsAtTheFirstLevelAndKeepsALevelItReached) {
    // Stores a check code under the key check_code: followed by the phone number, the same code
    // the register request then sends.
    server.state().setValue("check_code:13912345678", "424242");
    const qint64 id = call("User", "new_register",
                           {{"phone_num", "13912345678"}, {"check_code", "424242"}, {"pwd", "moonlit-42"}}, 0)
                          .value("data")
                          .toObject()
                          .value("user_id")
                          .toInteger();
    // ASSERT ends the test if registration gave no id, because the profile calls below use it.
    ASSERT_GT(id, 0);
    const QJsonObject fresh = call("User", "user_profile", {}, id).value("data").toObject();
    // The level comes back as a string: "1" for a new account, with min_exp 0 at the bottom of the
    // first range.
    EXPECT_EQ(fresh.value("level").toString(), "1");
    EXPECT_FALSE(fresh.value("level_name").toString().isEmpty());
    EXPECT_EQ(fresh.value("min_exp").toInteger(), 0);

    // The demo user's level and level_name must match its users row, whatever level the seed gave
    // it, so a reached level is kept rather than recomputed.
    const QJsonObject demo = call("User", "user_profile", {}, 1001).value("data").toObject();
    EXPECT_EQ(demo.value("level").toString(), server.state().row("users", 1001)->value("level").toString());
    EXPECT_EQ(demo.value("level_name"), server.state().row("users", 1001)->value("level_name"));
}

TEST_F(OwnProfileHandlers, TodaysHoroscopeIsThatOfTheUsersStarSign) {
    // Each case pairs a birthday text with the sign expected for it. The cases cover both sides of
    // sign boundaries, a month and day without a year, and empty and unparseable text. The last
    // two expect the same sign as the late-December and mid-January cases.
    const struct {
        const char* birthday;
        const char* sign;
    } cases[] = {
        {"1990-07-14", "巨蟹座"}, {"2000-03-15", "双鱼座"}, {"2000-01-19", "摩羯座"},
        {"2000-01-20", "水瓶座"}, {"1990-12-21", "射手座"}, {"1990-12-22", "摩羯座"},
        {"2000-10-24", "天蝎座"}, {"07-23", "狮子座"},      {"", "摩羯座"},
        {"garbage", "摩羯座"},
    };
    for (const auto& c : cases) {
        // Each case rewrites the birthday on the same row before asking, so the cases do not
        // depend on one another's order.
        server.state().update("users", 1001, {{"birthday", QString::fromUtf8(c.birthday)}});
        const QJsonObject luck = call("User", "user_luck", {{"user_id", "1001"}}).value("data").toObject();
        // Compared as std::string so the UTF-8 literal and the reply's text must match byte for
        // byte. The birthday is printed on failure.
        EXPECT_EQ(luck.value("constellation").toString().toStdString(), c.sign) << c.birthday;
    }
}

} // namespace
