#include "social/KXMessageManager.h"
#include "core/NotificationCenter.h"
#include "core/Preferences.h"
#include "foundation/KXFoundationNotifications.h"
#include "foundation/Settings.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

const QStringList kCounterKeys{
    QStringLiteral("KeyUnreadComment"), QStringLiteral("KeyUnreadLike"), QStringLiteral("KeyUnreadFollow"),
    QStringLiteral("KeyUnreadShare"),   QStringLiteral("KeyUnreadGift"), QStringLiteral("KeyUnreadSYSTEM"),
    QStringLiteral("KeyUnreadNotice"),  QStringLiteral("KeyUnreadMall"), QStringLiteral("KeyUnreadNumber"),
};

// Records the notifications one test cares about, in order.
class Posted {
  public:
    Posted() {
        for (const QString& name :
             {KXMessageNotification::JumpToComic, KXMessageNotification::JumpToShop,
              KXMessageNotification::JumpToNews, KXMessageNotification::JumpToMall,
              KXMessageNotification::JumpToItemDetail, KXMessageNotification::JumpToDrawTopic,
              KXMessageNotification::JumpToMessageList, KXMessageNotification::UpdateGroupStatus,
              KXFoundationNotification::UpdateBadge})
            NotificationCenter::defaultCenter().addObserver(&m_owner, name,
                                                            [this, name](const Notification& n) {
                                                                names.append(name);
                                                                userInfos.append(n.userInfo);
                                                                objects.append(n.object);
                                                            });
    }
    ~Posted() { NotificationCenter::defaultCenter().removeObserver(&m_owner); }
    QStringList names;
    QList<QVariantMap> userInfos;
    QList<QVariant> objects;

  private:
    QObject m_owner;
};

class KXMessageManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const QString& key : kCounterKeys)
            Preferences::standard().remove(key);
    }
    static qint64 counter(const char* key) { return Settings::getUnreadNumberWith(QString::fromLatin1(key)); }
};

TEST_F(KXMessageManagerTest, RemotePayloadFieldsGoUnderTheKeyOfTheirType) {
    struct Case {
        const char* payload;
        QVariantMap expected;
        QString route; // empty: nothing posted
    };
    const QList<Case> cases{
        {"u1::6::42",
         {{"uniqid", "u1"}, {"messageType", "6"}, {"comic_id", "42"}},
         KXMessageNotification::JumpToComic},
        {"u1::5::42",
         {{"uniqid", "u1"}, {"messageType", "5"}, {"user_id", "42"}},
         KXMessageNotification::JumpToMessageList},
        {"u1::15::7",
         {{"uniqid", "u1"}, {"messageType", "15"}, {"topic_id", "7"}},
         KXMessageNotification::JumpToDrawTopic},
        {"u1::2::45",
         {{"uniqid", "u1"}, {"messageType", "2"}, {"news_id", "45"}},
         KXMessageNotification::JumpToNews},
        {"u1::14::9",
         {{"uniqid", "u1"}, {"messageType", "14"}, {"item_id", "9"}},
         KXMessageNotification::JumpToItemDetail},
        {"u1::6::42::43",
         {{"uniqid", "u1"}, {"messageType", "6"}, {"comic_id", "43"}},
         KXMessageNotification::JumpToComic},
        {"u1", {{"uniqid", "u1"}}, QString()},
        {"", {{"uniqid", ""}}, QString()},
        // Letters read as type 0: a comic.
        {"u1::abc::3",
         {{"uniqid", "u1"}, {"messageType", "abc"}, {"comic_id", "3"}},
         KXMessageNotification::JumpToComic},
        {"u1::13::3", {{"uniqid", "u1"}, {"messageType", "13"}, {"comic_id", "3"}}, QString()},
        {"u1::-1::3", {{"uniqid", "u1"}, {"messageType", "-1"}, {"comic_id", "3"}}, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        const QVariantMap message = KXMessageManager::parseAPNSPayload(QString::fromUtf8(c.payload));
        EXPECT_EQ(message, c.expected);
        Posted posted;
        KXMessageManager::handleMessage(message);
        if (c.route.isEmpty()) {
            EXPECT_TRUE(posted.names.isEmpty());
        } else {
            ASSERT_EQ(posted.names, QStringList{c.route});
            EXPECT_EQ(posted.userInfos.first(), message);
        }
    }
    EXPECT_TRUE(KXMessageManager::parseAPNSPayload(std::nullopt).isEmpty());
}

TEST_F(KXMessageManagerTest, RoutesOfEveryType) {
    struct Case {
        int type;
        QString route;
        int category;
    };
    const QList<Case> cases{
        {0, KXMessageNotification::JumpToComic, 7},
        {1, KXMessageNotification::JumpToShop, 7},
        {2, KXMessageNotification::JumpToNews, 7},
        {3, QString(), 7},
        {4, KXMessageNotification::JumpToMessageList, 2},
        {5, KXMessageNotification::JumpToMessageList, 3},
        {6, KXMessageNotification::JumpToComic, 1},
        {7, KXMessageNotification::JumpToComic, 1},
        {8, KXMessageNotification::JumpToMessageList, 4},
        {9, QString(), 7},
        {10, KXMessageNotification::JumpToMessageList, 5},
        {11, KXMessageNotification::JumpToMall, 7},
        {12, QString(), 7},
        {13, QString(), 6},
        {14, KXMessageNotification::JumpToItemDetail, 7},
        {15, KXMessageNotification::JumpToDrawTopic, 7},
        {16, QString(), 7},
        {18, KXMessageNotification::JumpToMessageList, 7},
        {-1, QString(), 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Posted posted;
        KXMessageManager::handleMessage(QVariantMap{{"messageType", c.type}, {"comic_id", "1"}});
        EXPECT_EQ(posted.names, c.route.isEmpty() ? QStringList() : QStringList{c.route});
        EXPECT_EQ(KXMessageManager::cloudTypeForTpye(c.type), c.category);
    }
}

// A type beyond int saturates: 2^32 + 1 is no type 1 (a shop jump), nor 2^32 + 2 a news one.
TEST_F(KXMessageManagerTest, TypesBeyondIntRouteNowhere) {
    for (const QVariant& type : {QVariant(qint64(4294967297LL)), QVariant(QStringLiteral("4294967298")),
                                 QVariant(4294967297.0), QVariant(-4294967296.0 + 6)}) {
        SCOPED_TRACE(type.toString().toStdString());
        Posted posted;
        KXMessageManager::handleMessage(QVariantMap{{"messageType", type}, {"comic_id", "1"}});
        EXPECT_TRUE(posted.names.isEmpty());
        EXPECT_FALSE(KXMessageManager::shouldSave(type));
    }
}

TEST_F(KXMessageManagerTest, MessagesWithNullValuesAreIgnoredWhole) {
    Posted posted;
    KXMessageManager::handleMessage(
        QVariantMap{{"messageType", 2}, {"news_id", QVariant::fromValue(nullptr)}});
    KXMessageManager::handleMessage(std::nullopt);
    KXMessageManager::handleMessageData(
        QVariantMap{{"messageType", 13}, {"group_id", 5}, {"status", QVariant::fromValue(nullptr)}});
    EXPECT_TRUE(posted.names.isEmpty());
    EXPECT_EQ(counter("KeyUnreadSYSTEM"), 0);
    EXPECT_EQ(counter("KeyUnreadNumber"), 0);
}

TEST_F(KXMessageManagerTest, PushClientPayloadsMustBeJsonObjects) {
    EXPECT_FALSE(KXMessageManager::parsePayload(std::nullopt));
    EXPECT_FALSE(KXMessageManager::parsePayload(QString()));
    EXPECT_FALSE(KXMessageManager::parsePayload(QStringLiteral("[1,2]")));
    EXPECT_FALSE(KXMessageManager::parsePayload(QStringLiteral("12")));
    EXPECT_FALSE(KXMessageManager::parsePayload(QStringLiteral("{broken")));
    const auto parsed =
        KXMessageManager::parsePayload(QStringLiteral(R"({"messageType":"13","group_id":5,"status":1})"));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->value("group_id").toInt(), 5);

    Posted posted;
    KXMessageManager::handleMessageData(QVariant()); // what a refused payload hands on
    EXPECT_TRUE(posted.names.isEmpty());
}

TEST_F(KXMessageManagerTest, SeriesStatusMessagePostsThenRaisesTheSystemCounter) {
    Posted posted;
    const QVariantMap message{{"messageType", 13}, {"group_id", 5}, {"status", 1}};
    KXMessageManager::handleMessageData(message);
    ASSERT_EQ(posted.names,
              (QStringList{KXMessageNotification::UpdateGroupStatus, KXFoundationNotification::UpdateBadge}));
    // The message is the notification's object, not its user info.
    EXPECT_EQ(posted.objects.first().toMap(), message);
    EXPECT_EQ(counter("KeyUnreadSYSTEM"), 1);
    EXPECT_EQ(counter("KeyUnreadNumber"), 1);
}

TEST_F(KXMessageManagerTest, CountersByTypeAndCategory) {
    KXMessageManager::increaseUnreadNumberWith(6);
    KXMessageManager::increaseUnreadNumberWith(7); // shares the comment counter
    KXMessageManager::increaseUnreadNumberWith(4);
    KXMessageManager::increaseUnreadNumberWith(13);
    KXMessageManager::increaseUnreadNumberWith(11); // mall: counted, but in no category
    {
        Posted posted;
        KXMessageManager::increaseUnreadNumberWith(0);
        KXMessageManager::increaseUnreadNumberWith(3);
        EXPECT_TRUE(posted.names.isEmpty());
    }
    EXPECT_EQ(KXMessageManager::getUnreadNumberWithCloudType(1), 2);
    EXPECT_EQ(KXMessageManager::getUnreadNumberWith(4), 1);
    EXPECT_EQ(KXMessageManager::getTotalMessageUnreadNumber(), 4);
    EXPECT_EQ(counter("KeyUnreadNumber"), 5);

    KXMessageManager::clearAllMessage();
    // Only the series counter survives; the grand total is left alone.
    EXPECT_EQ(KXMessageManager::getTotalMessageUnreadNumber(), counter("KeyUnreadSYSTEM"));
    EXPECT_EQ(counter("KeyUnreadSYSTEM"), 1);
    EXPECT_EQ(counter("KeyUnreadMall"), 0);
    EXPECT_EQ(counter("KeyUnreadNumber"), 5);
}

TEST_F(KXMessageManagerTest, ServerCountsReplaceOnlyTheCategoriesTheyName) {
    KXMessageManager::increaseUnreadNumberWith(4);
    KXMessageManager::increaseUnreadNumberWith(6);
    KXMessageManager::applyServerCounts(QVariantList{
        QVariantMap{{"type", 2}, {"count", 5}}, QVariantMap{{"type", 9}, {"count", 7}}, // no such category
        QVariantMap{{"type", 3}},                                                       // no count
    });
    EXPECT_EQ(counter("KeyUnreadLike"), 5);
    EXPECT_EQ(counter("KeyUnreadComment"), 1);
    EXPECT_EQ(counter("KeyUnreadFollow"), 0);
    EXPECT_EQ(counter("KeyUnreadNumber"), 2);
}

} // namespace
