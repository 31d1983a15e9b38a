/*
 * Covers the notification message and news models: key lists, list mapping from fixtures,
 * JSMessage's avatar and read-state rules, and JSNewsInfo's null filling. JSMessage's created
 * field is a date, so reply text is parsed to a UTC date-time or left absent. avatarUrl, hasRead
 * and comment_id derive their results from type, sp_type, status, data and avatar, and are checked
 * through case tables.
 */
#include "ModelFixtures.h"
#include "net/JSONMapper.h"
#include "store/JSMessage.h"
#include "store/JSNewsInfo.h"
#include "store/JSServerBases.h"

#include <QTimeZone>

using ModelFixtures::load;

namespace {

TEST(JSMessage, KeysAndListMapping) {
    EXPECT_EQ(JSMessage::getProperties(),
              (QStringList{"title", "content", "created", "type", "data", "status", "avatar", "user_id",
                           "sp_type", "comic_id", "reply_to", "nickname", "sender_id", "news_id"}));
    // The list calls: the fourteen keys plus "id" to message_id.
    auto mapping = JSONMapping::withKeys<JSMessage>(JSMessage::getProperties()).addRename("id", "message_id");
    auto list =
        JSONMapper::map<JSMessage>(load("notification_list.json"), "data.notification_list", mapping).list;
    ASSERT_EQ(list.size(), 2);
    const JSMessage& m = *list.at(0);
    EXPECT_EQ(m.message_id, 9001);
    // The created text is read as a UTC date-time.
    EXPECT_EQ(m.created, QDateTime(QDate(2026, 2, 5), QTime(21, 10), QTimeZone::utc()));
    EXPECT_EQ(m.data, 345);
    EXPECT_FALSE(m.sp_type);
    EXPECT_FALSE(m.news_id);
    EXPECT_TRUE(m.hasRead());
    EXPECT_EQ(m.comment_id(), 345);
    EXPECT_EQ(m.avatarUrl(), QStringLiteral("http://cdn.example.test/a/5.jpg"));
    EXPECT_FALSE(m.toJson().contains("password"));
    const JSMessage& system = *list.at(1);
    EXPECT_FALSE(system.created); // a text that is no date stays absent
    EXPECT_FALSE(system.hasRead());
    EXPECT_EQ(system.avatarUrl(), QStringLiteral("TesSelAvatar"));

    // The series info maps the fourteen keys alone: no id.
    auto alerts = JSONMapper::map<JSMessage>(load("group_info.json"), "data.group_alert",
                                             JSONMapping::withKeys<JSMessage>(JSMessage::getProperties()));
    ASSERT_EQ(alerts.list.size(), 1);
    EXPECT_FALSE(alerts.first()->message_id);
    EXPECT_EQ(alerts.first()->avatarUrl(), QStringLiteral("like_icon"));
}

// Type 7 gives TesSelAvatar even when an avatar is set. Type 6 picks an icon by sp_type: 3 gives
// like, 2 gives views, anything else gives home. Other types use avatar: a full http(s) URL is
// kept, a relative path gets qiniuServer() in front, and an empty or absent avatar gives
// LoadingAvatar.
TEST(JSMessage, AvatarUrlRules) {
    const struct {
        std::optional<qint64> type, spType;
        std::optional<QString> avatar;
        QString expected;
    } cases[] = {
        {7, std::nullopt, QStringLiteral("http://x/a.jpg"), QStringLiteral("TesSelAvatar")},
        {6, 3, std::nullopt, QStringLiteral("like_icon")},
        {6, 2, std::nullopt, QStringLiteral("views_icon")},
        {6, std::nullopt, QStringLiteral("a.jpg"), QStringLiteral("home_icon")},
        {6, 9, std::nullopt, QStringLiteral("home_icon")},
        {1, std::nullopt, QStringLiteral("https://x/a.jpg"), QStringLiteral("https://x/a.jpg")},
        {1, std::nullopt, QStringLiteral("avatar/9.jpg"),
         JSServerBases::qiniuServer() + QStringLiteral("avatar/9.jpg")},
        {1, std::nullopt, QString(), QStringLiteral("LoadingAvatar")},
        {1, std::nullopt, std::nullopt, QStringLiteral("LoadingAvatar")},
        {std::nullopt, std::nullopt, std::nullopt, QStringLiteral("LoadingAvatar")},
    };
    for (const auto& c : cases) {
        JSMessage m;
        m.type = c.type;
        m.sp_type = c.spType;
        m.avatar = c.avatar;
        EXPECT_EQ(m.avatarUrl(), c.expected);
    }
}

// hasRead() is true for status 1 or 2 and false for 0 or absent, whatever the type. comment_id()
// returns data only for type 1 with data above 0, so type 1 with -2 gives 0.
TEST(JSMessage, ReadStateAndCommentId) {
    const struct {
        std::optional<qint64> type, data, status;
        qint64 commentId;
        bool read;
    } cases[] = {
        {1, 5, 0, 5, false},
        {1, 0, 1, 0, true},
        {3, 5, std::nullopt, 0, false},
        {1, -2, 2, 0, true},
        {std::nullopt, 5, 1, 0, true},
    };
    for (const auto& c : cases) {
        JSMessage m;
        m.type = c.type;
        m.data = c.data;
        m.status = c.status;
        EXPECT_EQ(m.comment_id(), c.commentId);
        EXPECT_EQ(m.hasRead(), c.read);
    }
}

TEST(JSNewsInfo, MappedAndCleanedUp) {
    EXPECT_EQ(JSNewsInfo::getProperties(), (QStringList{"title", "body", "likes", "comments", "has_like"}));
    auto n = JSONMapper::map<JSNewsInfo>(load("news_info.json"), "data").first();
    ASSERT_TRUE(n);
    EXPECT_FALSE(n->likes);
    EXPECT_EQ(n->comments, 4);
    EXPECT_EQ(n->has_like, 0);
    // checkValueNull turns the absent likes into 0 and keeps present values, so title keeps its
    // mapped text.
    n->checkValueNull();
    EXPECT_EQ(n->likes, 0); // what the news page reads for an item without likes
    EXPECT_EQ(n->title, QStringLiteral("Update 2.6"));

    JSNewsInfo empty;
    empty.checkValueNull();
    EXPECT_EQ(empty.title, QString());
    EXPECT_EQ(empty.body, QString());
    EXPECT_EQ(empty.has_like, 0);
}

} // namespace
