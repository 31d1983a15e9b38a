/*
 * Checks the community models, namely comments, drawing topics, cloud comics with their pictures,
 * topic news and keywords, against exact key lists and rename maps, mapping from reply fixtures,
 * and checkValueNull. checkValueNull fills unset fields with zero or empty text; set fields keep
 * their values, and a field outside getProperties, starttime, stays unset.
 */
#include "ModelFixtures.h"
#include "net/JSONMapper.h"
#include "store/JSCloundComic.h"
#include "store/JSComicComment.h"
#include "store/JSDrawTopic.h"
#include "store/JSKeyWord.h"
#include "store/JSTopicActivityModel.h"

using ModelFixtures::load;
using ModelFixtures::parse;

namespace {

TEST(CommunityModels, KeyLists) {
    EXPECT_EQ(JSComicComment::getProperties(),
              (QStringList{"comment_id", "comic_id", "user_id", "message", "reply_to", "created", "nickname",
                           "avatar", "commenter_id", "reply_to_user"}));
    EXPECT_EQ(JSDrawTopic::getProperties(), (QStringList{"id", "topic_name", "works", "views", "intro",
                                                         "banner1", "banner2", "has_follow"}));
    EXPECT_EQ(JSDrawTopic::getPropertiesInRecommend().size(), 13);
    EXPECT_EQ(JSCloundComic::getProperties(),
              (QStringList{"id", "title", "tags", "likes", "views", "has_like", "has_favorite"}));
    EXPECT_EQ(JSCloundPhoto::getProperties(), (QStringList{"image", "width", "height"}));
    EXPECT_EQ(JSTopicActivityModel::getProperties(),
              (QStringList{"id", "title", "thumb", "featured", "body", "device_type", "comet", "language",
                           "created", "news_id"}));
    EXPECT_EQ(JSKeyWord::getProperties(), (QStringList{"hot", "keyword", "count", "toped", "created"}));
    // The keyword lite map renames the reply's "id" to key_id.
    EXPECT_EQ(JSKeyWord::getKeyWordLiteMap(), (QMap<QString, QString>{{"id", "key_id"}}));
    EXPECT_EQ(JSComicComment::getPropertiesMapDict().size(), 10);
    for (const QString& k : JSDrawTopic::getPropertiesInRecommend())
        EXPECT_NE(JSDrawTopic::staticDescriptor().field(k), nullptr) << k.toStdString();
}

// Two rename maps over the same comments: the news map fills comic_id from "news_id", the comic
// map from "comic_id", and with the comic map the second entry ends with no comic_id.
TEST(JSComicComment, NewsCommentsTakeTheNewsIdAsComicId) {
    const auto newsMapping =
        JSONMapping::withRenames<JSComicComment>(JSComicComment::getNewsPropertiesMapDict());
    auto list =
        JSONMapper::map<JSComicComment>(load("news_comments.json"), "data.comments", newsMapping).list;
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.at(0)->comment_id, 5);
    EXPECT_EQ(list.at(0)->comic_id, 9); // "news_id", not "comic_id"
    EXPECT_EQ(list.at(0)->message, QStringLiteral("hi"));
    EXPECT_EQ(list.at(1)->comment_id, 6);
    EXPECT_EQ(list.at(1)->reply_to_user, QStringLiteral("Ann"));

    const auto comicMapping =
        JSONMapping::withRenames<JSComicComment>(JSComicComment::getPropertiesMapDict());
    auto comic =
        JSONMapper::map<JSComicComment>(load("news_comments.json"), "data.comments", comicMapping).list;
    EXPECT_EQ(comic.at(0)->comic_id, 1);
    EXPECT_FALSE(comic.at(1)->comic_id);
}

// Unset numbers become 0 and unset texts become an empty QString that still holds a value, while
// message and comic_id keep what was set.
TEST(JSComicComment, CheckValueNull) {
    JSComicComment c;
    c.message = "hello";
    c.comic_id = 4;
    c.checkValueNull();
    EXPECT_EQ(c.reply_to, 0);
    EXPECT_EQ(c.reply_to_user, QString());
    EXPECT_TRUE(c.reply_to_user.has_value());
    EXPECT_EQ(c.nickname, QString());
    EXPECT_EQ(c.comment_id, 0);
    EXPECT_EQ(c.message, QStringLiteral("hello"));
    EXPECT_EQ(c.comic_id, 4);
}

// Pictures under content become a list of photo models; a missing width stays unset, and a comic
// without content gets no list at all.
TEST(JSCloundComic, PicturesAsNestedList) {
    auto c = JSONMapper::map<JSCloundComic>(load("cloud_comic.json"), "data").first();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->id, 800);
    EXPECT_EQ(c->likes, 10);
    EXPECT_EQ(c->has_favorite, 1);
    ASSERT_TRUE(c->content);
    ASSERT_EQ(c->content->size(), 2);
    EXPECT_EQ(c->content->at(0)->height, 1334);
    EXPECT_FALSE(c->content->at(1)->width);
    EXPECT_EQ(c->content->at(1)->image, QStringLiteral("cloud/800/2.jpg"));

    auto without = JSCloundComic::fromJson(parse(R"({"id": 1, "title": "x"})"));
    EXPECT_FALSE(without->content);
}

// Before checkValueNull comet and hot are unset; afterwards comet is empty text and hot is zero,
// while device_type stays the text "0" and keywords get key_id through the lite rename.
TEST(TopicModels, ActivitiesKeywordsAndNullCleanup) {
    auto news = JSONMapper::map<JSTopicActivityModel>(load("topic_news.json"), "data.news").list;
    ASSERT_EQ(news.size(), 1);
    EXPECT_EQ(news.at(0)->featured, 1);
    EXPECT_EQ(news.at(0)->device_type, QStringLiteral("0"));
    EXPECT_FALSE(news.at(0)->comet);
    news.at(0)->checkValueNull();
    EXPECT_EQ(news.at(0)->comet, QString());
    EXPECT_EQ(news.at(0)->news_id, 610);

    auto keywords = JSONMapper::map<JSKeyWord>(load("keyword_list.json"), "data",
                                               JSONMapping::withKeys<JSKeyWord>(JSKeyWord::getProperties())
                                                   .addRenames(JSKeyWord::getKeyWordLiteMap()))
                        .list;
    ASSERT_EQ(keywords.size(), 2);
    EXPECT_EQ(keywords.at(0)->key_id, 1);
    EXPECT_EQ(keywords.at(0)->count, 15);
    EXPECT_EQ(keywords.at(1)->key_id, 2);
    EXPECT_FALSE(keywords.at(1)->hot);
    keywords.at(1)->checkValueNull();
    EXPECT_EQ(keywords.at(1)->created, QString());
    EXPECT_EQ(keywords.at(1)->hot, 0);
    EXPECT_EQ(keywords.at(1)->keyword, QStringLiteral("rain"));

    JSDrawTopic topic;
    topic.topic_name = "cats";
    topic.checkValueNull();
    EXPECT_EQ(topic.views, 0);
    EXPECT_EQ(topic.banner2, QString());
    EXPECT_EQ(topic.topic_name, QStringLiteral("cats"));
    EXPECT_FALSE(topic.starttime); // not among getProperties
}

} // namespace
