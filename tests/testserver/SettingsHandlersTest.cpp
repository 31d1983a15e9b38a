// The settings area's handlers called on the server's state: a decoration bought once at its price
// and refused when the balance is short, taken off only by the worn id, favourites paged newest first
// with the cloud comics on page 1, and blank feedback refused.
#include "HandlerCall.h"
#include "testserver/TestServer.h"
#include "testserver/TestServerState.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// Fixture with a fresh TestServer per test and helpers that read replies and user 1001's row.
class SettingsHandlers : public ::testing::Test {
  protected:
    QJsonObject call(const char* controller, const char* action, QList<QPair<QString, QString>> params,
                     qint64 user = 1001) {
        return Harness::callHandler(server, controller, action, std::move(params), user);
    }
    // Reads message.key from a reply, the error code such as error_340. It gives an empty string
    // when the reply has no message object.
    static QString key(const QJsonObject& envelope) {
        return envelope.value("message").toObject().value("key").toString();
    }
    // Dereferences user 1001's row without checking it, so the seed must contain that user.
    qint64 user(const char* field) { return server.state().row("users", 1001)->value(field).toInteger(); }

    TestServer server;
};

TEST_F(SettingsHandlers, ADecorationIsBoughtOnceAtItsPriceAndRefusedWhenShort) {
    // Clears owned decorations so the first put_pendant of each id is a real purchase.
    server.state().removeWhere("pendant_owned", [](const QJsonObject&) { return true; });
    // With 59 coins, decoration 22 is refused with error_340, and the test expects neither the
    // coins nor the worn id to change.
    server.state().update("users", 1001, {{"coins", 59}, {"gems", 5}});
    EXPECT_EQ(key(call("User", "put_pendant", {{"user_id", "1001"}, {"p_id", "22"}})), "error_340");
    EXPECT_EQ(user("coins"), 59);
    EXPECT_EQ(user("wear_p_id"), 0);
    // Diamonds: priced 5, the user has 5.
    EXPECT_EQ(call("User", "put_pendant", {{"p_id", "23"}}).value("status").toString(), "ok");
    EXPECT_EQ(user("gems"), 0);
    EXPECT_EQ(user("wear_p_id"), 23);
    // Putting on an owned decoration again succeeds and charges nothing: gems stay at 0.
    EXPECT_EQ(call("User", "put_pendant", {{"p_id", "23"}}).value("status").toString(), "ok");
    EXPECT_EQ(user("gems"), 0);
    const QJsonObject list = call("User", "pendant_list", {{"page_id", "1"}}).value("data").toObject();
    EXPECT_EQ(list.value("wear_p_id").toInteger(), 23);
    // The worn URL is built from the id, p_23.png under app/pendants.
    EXPECT_EQ(list.value("wear_p_url").toString(), "app/pendants/p_23.png");

    // off_pendant with an id that is not worn gives error_900 and leaves 23 worn; only the worn id
    // takes it off.
    EXPECT_EQ(key(call("User", "off_pendant", {{"p_id", "22"}})), "error_900");
    EXPECT_EQ(user("wear_p_id"), 23);
    EXPECT_EQ(call("User", "off_pendant", {{"p_id", "23"}}).value("status").toString(), "ok");
    EXPECT_EQ(user("wear_p_id"), 0);
    // An unknown id gives error_900, and user 0 gives error_888, the reply when nobody is signed
    // in.
    EXPECT_EQ(key(call("User", "put_pendant", {{"p_id", "99999"}})), "error_900");
    EXPECT_EQ(key(call("User", "put_pendant", {{"p_id", "22"}}, 0)), "error_888");
}

TEST_F(SettingsHandlers, FavouritesArePagedNewestFirstWithTheCloudComicsOnTheFirstPage) {
    server.state().removeWhere("favorites", [](const QJsonObject&) { return true; });
    server.state().removeWhere("cloud_favorites", [](const QJsonObject&) { return true; });
    // Inserted in the order 5001, 5002, 5003. Newest first puts the last one inserted, 5003, at
    // the head of page 1.
    for (qint64 id : {5001, 5002, 5003})
        server.state().insert("favorites", QJsonObject{{"user_id", 1001}, {"comic_id", id}});
    server.state().insert("cloud_favorites", QJsonObject{{"user_id", 1001}, {"item_id", 6101}});
    const QJsonObject first =
        call("Comic", "favorite_list", {{"page", "1"}, {"pagesize", "2"}}).value("data").toObject();
    // pagesize 2 over 3 favourites puts two on page 1 and leaves only 5001 for page 2.
    ASSERT_EQ(first.value("comics").toArray().size(), 2);
    EXPECT_EQ(first.value("comics").toArray().at(0).toObject().value("comic_id").toInteger(), 5003);
    // The single cloud favourite appears on page 1 only; page 2's cloud_comics is empty.
    EXPECT_EQ(first.value("cloud_comics").toArray().size(), 1);
    EXPECT_EQ(first.value("cloud_comics").toArray().at(0).toObject().value("comic_id").toInteger(), 6101);
    // Dated when it was made, not when the list is asked for; a cloud comic without a date has none.
    EXPECT_EQ(first.value("cloud_comics").toArray().at(0).toObject().value("created"),
              server.state().row("cloud_comics", 6101)->value("created"));
    // Sets created to null, after which the reply must leave the key out rather than send null or
    // the current time.
    server.state().update("cloud_comics", 6101, {{"created", QJsonValue()}});
    EXPECT_FALSE(call("Comic", "favorite_list", {{"page", "1"}})
                     .value("data")
                     .toObject()
                     .value("cloud_comics")
                     .toArray()
                     .at(0)
                     .toObject()
                     .contains("created"));
    const QJsonObject second =
        call("Comic", "favorite_list", {{"page", "2"}, {"pagesize", "2"}}).value("data").toObject();
    ASSERT_EQ(second.value("comics").toArray().size(), 1);
    EXPECT_EQ(second.value("comics").toArray().at(0).toObject().value("comic_id").toInteger(), 5001);
    EXPECT_TRUE(second.value("cloud_comics").toArray().isEmpty());
    // Favourites with no signed-in user give error_888.
    EXPECT_EQ(key(call("Comic", "favorite_list", {{"page", "1"}}, 0)), "error_888");
}

TEST_F(SettingsHandlers, FeedbackIsKeptAndBlankFeedbackRefused) {
    EXPECT_EQ(key(call("User", "feedback", {{"message", "   "}})), "error_900");
    EXPECT_EQ(call("User", "feedback", {{"message", "hello"}}).value("status").toString(), "ok");
    const QList<QJsonObject> kept = server.state().rows("feedback");
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.first().value("message").toString(), "hello");
}

} // namespace
