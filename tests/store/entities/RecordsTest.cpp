// Characters, messages and news.
#include "StoreFixture.h"

#include "store/KXCharacter.h"
#include "store/KXMessage.h"
#include "store/KXNews.h"

#include "support/TestHome.h"
#include <QJsonDocument>

namespace {

using TestSupport::jsonObject;

class Records : public StoreFixture {};

// A string comic_id is read for its leading integer, after any spaces and a sign: "  -7x" gives
// -7, and a string with no digits gives 0. A JSON number is taken as is. Null and an array leave
// the earlier 5 in place.
TEST_F(Records, MessageIntegersReadTheLeadingNumber) {
    struct Case {
        const char* value;
        QVariant expected; // invalid: unchanged (stays 5)
    };
    const Case cases[] = {
        {R"("42")", 42}, {R"("42abc")", 42}, {R"("abc")", 0}, {R"("  -7x")", -7},
        {"17", 17},      {"null", 5},        {"[1]", 5},
    };
    for (const Case& c : cases) {
        auto message = KXMessage::insertInManagedObjectContext(context);
        message->setComic_idValue(5);
        // The case text is spliced in raw, so each value must be valid JSON on its own.
        message->loadFromDictionary(
            QJsonDocument::fromJson(QByteArray(R"({"comic_id":)") + c.value + "}").object());
        EXPECT_EQ(message->comic_idValue(), c.expected.toLongLong()) << c.value;
    }
}

// An unknown key is ignored, and a status that is not valid leaves status unset. Neither a created
// text in another format nor a null created replaces the date already loaded.
TEST_F(Records, MessageOtherKeys) {
    auto message = KXMessage::insertInManagedObjectContext(context);
    message->loadFromDictionary(jsonObject(
        R"({"created":"2017-01-02 03:04:05","title":"Hi","nickname":null,"unknown":"x","status":"bad"})"));
    const QDateTime first(QDate(2017, 1, 2), QTime(3, 4, 5), Qt::LocalTime);
    EXPECT_EQ(message->created(), first);
    EXPECT_EQ(message->title(), QStringLiteral("Hi"));
    EXPECT_TRUE(message->nickname().isNull());
    EXPECT_FALSE(message->status().isValid());
    message->loadFromDictionary(jsonObject(R"({"created":"02.01.2017"})"));
    EXPECT_EQ(message->created(), first);
    message->loadFromDictionary(jsonObject(R"({"created":null})"));
    EXPECT_EQ(message->created(), first);
}

// The id key fills db_id, read from the string "17". contentDict has body as its one key here, and
// a news row with nothing loaded gives an empty map.
TEST_F(Records, NewsLoadsAndGivesItsContent) {
    auto news = KXNews::insertInManagedObjectContext(context);
    news->loadFromDictionary(jsonObject(R"({"id":"17","featured":1,"body":"text","language":"en"})"));
    EXPECT_EQ(news->db_idValue(), 17u);
    EXPECT_EQ(news->language(), QStringLiteral("en"));
    const QVariantMap content = news->contentDict();
    EXPECT_EQ(content.keys(), QStringList{QStringLiteral("body")});
    EXPECT_TRUE(KXNews::insertInManagedObjectContext(context)->contentDict().isEmpty());
}

// setValuesFromDictionary reads the created text as local time and leaves sex unset for the string
// "female". toDictionary then returns six entries with no sex, keeps the null title_thumb as a
// null variant, and returns user_id as 4.
TEST_F(Records, CharacterDictionaryAndFilling) {
    auto character = KXCharacter::insertInManagedObjectContext(context);
    character->setValuesFromDictionary({{QStringLiteral("character_id"), 9},
                                        {QStringLiteral("db_id"), 9},
                                        {QStringLiteral("name"), QStringLiteral("Ann")},
                                        {QStringLiteral("title_thumb"), QVariant::fromValue(nullptr)},
                                        {QStringLiteral("created"), QStringLiteral("2018-05-06 07:08:09")},
                                        {QStringLiteral("sex"), QStringLiteral("female")},
                                        {QStringLiteral("user_id"), 4}});
    EXPECT_EQ(character->db_idValue(), 9u);
    EXPECT_EQ(character->name(), QStringLiteral("Ann"));
    EXPECT_EQ(character->created(), QDateTime(QDate(2018, 5, 6), QTime(7, 8, 9), Qt::LocalTime));
    EXPECT_FALSE(character->sex().isValid());
    const QVariantMap d = character->toDictionary();
    EXPECT_EQ(d.size(), 6);
    EXPECT_FALSE(d.contains(QStringLiteral("sex")));
    EXPECT_EQ(d.value(QStringLiteral("title_thumb")).typeId(), QMetaType::Nullptr);
    EXPECT_EQ(d.value(QStringLiteral("user_id")).toLongLong(), 4);
    character->loadFromDictionary(jsonObject(R"({"name":"Bob"})")); // does nothing
    EXPECT_EQ(character->name(), QStringLiteral("Ann"));
    EXPECT_TRUE(context->save());
}

} // namespace
