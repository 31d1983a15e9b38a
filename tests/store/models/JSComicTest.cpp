/*
 * Checks the comic model's key lists against its field table, the mapping of list and info replies
 * through JSONMapper, the rule that picks comic_id or id, and the merge, share-count, null-filling
 * and dictionary-loading helpers. Replies come either from fixture files through load or from
 * inline JSON through parse. Each test builds its own JSComic, so no state passes between tests.
 * Many expectations pin down how an absent value (std::nullopt) differs from a present empty one.
 */
#include "store/JSComic.h"
#include "ModelFixtures.h"
#include "net/JSONMapper.h"

#include "core/KXLog.h"

using ModelFixtures::load;
using ModelFixtures::parse;

namespace {

// Each key list must have its exact size and no repeated key. Each key must also resolve to a
// descriptor field; field() returns nullptr for an unknown name, and the key is streamed so the
// failing name shows.
TEST(JSComic, KeyListsNameOnlyExistingFields) {
    const struct {
        QStringList keys;
        int count;
    } lists[] = {
        {JSComic::getProperties(), 36},          {JSComic::getPropertiesWithoutId(), 32},
        {JSComic::getUserComicProperties(), 26}, {JSComic::getFavouriteProperties(), 22},
        {JSComic::getStringProperties(), 18},    {JSComic::getComicUpdateMap(), 14},
    };
    for (const auto& l : lists) {
        EXPECT_EQ(l.keys.size(), l.count);
        EXPECT_EQ(QSet<QString>(l.keys.begin(), l.keys.end()).size(), l.count); // no duplicates
        for (const QString& k : l.keys)
            EXPECT_NE(JSComic::staticDescriptor().field(k), nullptr) << k.toStdString();
    }
    // getProperties names comic_id, not id, first, and ends with original_id; the list-mapping
    // test below depends on id not being mapped.
    EXPECT_EQ(JSComic::getProperties().first(), QStringLiteral("comic_id"));
    EXPECT_EQ(JSComic::getProperties().last(), QStringLiteral("original_id"));
    EXPECT_FALSE(JSComic::getPropertiesWithoutId().contains("comic_id"));
    // commentArr is not a plain key, so the nested comments come only through a mapping that adds
    // them, as the info test shows.
    EXPECT_FALSE(JSComic::getProperties().contains("commentArr"));
    // The lite map sends the reply's id to comic_id and has five entries in all.
    EXPECT_EQ(JSComic::getComicLiteMap().value("id"), QStringLiteral("comic_id"));
    EXPECT_EQ(JSComic::getComicLiteMap().size(), 5);
    // The string keys must all be Text fields; dereferencing field() here relies on the loop above
    // having found every key.
    for (const QString& k : JSComic::getStringProperties())
        EXPECT_EQ(JSComic::staticDescriptor().field(k)->kind, FieldKind::Text) << k.toStdString();
}

// Only getProperties keys are mapped, so fields outside that list and any relationship stay
// absent.
TEST(JSComic, ComicListMappedAtNestedKeyPath) {
    auto mapped = JSONMapper::map<JSComic>(load("comic_list.json"), "data.comics",
                                           JSONMapping::withKeys<JSComic>(JSComic::getProperties()));
    ASSERT_TRUE(mapped.isList);
    // A non-object entry gives no model, so the list size counts only the object entries.
    ASSERT_EQ(mapped.list.size(), 2); // the text entry is skipped
    const JSComic& c = *mapped.list.at(0);
    EXPECT_EQ(c.comic_id, 1024);
    EXPECT_EQ(c.comicId(), 1024);
    EXPECT_EQ(c.title, QStringLiteral("雨の日"));
    EXPECT_FALSE(c.feature_image); // null stays absent
    EXPECT_EQ(c.block_count, 6);
    EXPECT_EQ(c.sex, 2);
    EXPECT_EQ(c.level, QStringLiteral("3")); // number into a text field
    EXPECT_EQ(c.has_follow, 0);
    EXPECT_EQ(c.has_favorite, 1);
    EXPECT_EQ(c.likes, 128);
    EXPECT_EQ(c.views, 4096);
    EXPECT_EQ(c.group_id, 0);
    EXPECT_EQ(c.group_name, QString()); // empty text is a value
    EXPECT_FALSE(c.group_image);        // missing stays absent
    EXPECT_EQ(c.rating, 4.5);
    EXPECT_EQ(c.last_updated, QStringLiteral("2026-02-03 18:30:12"));
    EXPECT_FALSE(c.pos_comics_created); // not in this key list
    EXPECT_FALSE(c.commentArr);         // no relationship in this mapping
    EXPECT_FALSE(c.toJson().contains("password"));

    // With both comic_id and id absent, comicId() falls back to 0.
    const JSComic& second = *mapped.list.at(1);
    EXPECT_FALSE(second.comic_id); // "id" is not mapped by getProperties
    EXPECT_EQ(second.comicId(), 0);
    EXPECT_FALSE(second.likes);
}

// With its flag set, the id-less mapping fills comic_id, leaves id absent and maps the nested
// comments. Its keys differ from getProperties, which is why bg_color stays absent.
TEST(JSComic, ComicInfoWithIdRenameAndNestedComments) {
    auto c =
        JSONMapper::map<JSComic>(load("comic_info.json"), "data", JSComic::mappingWithoutId(true)).first();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->comic_id, 555);
    EXPECT_FALSE(c->id);
    EXPECT_EQ(c->author_id, 31);
    EXPECT_FALSE(c->nickname);
    EXPECT_EQ(c->group_index, 2);
    EXPECT_EQ(c->pos_comics_created, QStringLiteral("2026-03-01 00:00:00"));
    EXPECT_FALSE(c->bg_color); // not among the keys of replies without "comic_id"
    ASSERT_TRUE(c->commentArr);
    ASSERT_EQ(c->commentArr->size(), 2);
    // Each comment carries its own comment_id and the comic's id; a top-level comment has no
    // reply_to or reply_to_user.
    const JSComicComment& first = *c->commentArr->at(0);
    EXPECT_EQ(first.comment_id, 901);
    EXPECT_EQ(first.comic_id, 555);
    EXPECT_EQ(first.message, QStringLiteral("nice"));
    EXPECT_FALSE(first.reply_to);
    EXPECT_FALSE(first.reply_to_user);
    const JSComicComment& second = *c->commentArr->at(1);
    // A message that looks like a number stays text, and reply_to links the second comment to the
    // first one's id 901.
    EXPECT_EQ(second.message, QStringLiteral("12345"));
    EXPECT_EQ(second.reply_to, 901);
    EXPECT_EQ(second.user_id, 5);
}

// comicId() returns comic_id when it is non-zero, otherwise id, otherwise 0. For example, 3 with 9
// gives 3, 0 with 9 gives 9, and both absent gives 0.
TEST(JSComic, IdReadRule) {
    const struct {
        std::optional<qint64> comicId, id;
        qint64 expected;
    } cases[] = {
        {std::nullopt, 7, 7},
        {0, std::nullopt, 0},
        {3, 9, 3},
        {0, 9, 9},
        {std::nullopt, std::nullopt, 0},
        {0, 0, 0},
    };
    for (const auto& c : cases) {
        JSComic comic;
        comic.comic_id = c.comicId;
        comic.id = c.id;
        EXPECT_EQ(comic.comicId(), c.expected);
    }
}

TEST(JSComic, DefaultMappingReadsIdIntoIdAndComments) {
    // fromJson uses the default mapping: id stays id, and comment_list fills commentArr, with each
    // comment's id read as comment_id.
    auto c = JSComic::fromJson(parse(R"({"id": 12, "comment_list": [{"id": 3, "message": "m"}]})"));
    EXPECT_EQ(c->comicId(), 12);
    EXPECT_FALSE(c->comic_id);
    ASSERT_TRUE(c->commentArr);
    EXPECT_EQ(c->commentArr->at(0)->comment_id, 3);
}

// updateFromComic copies only the values the other comic has, so title survives while likes
// becomes 5. commentArr is replaced even by an absent list. The id is taken only when our
// comicId() reads 0: 44 fills comic_id, but a comic already at 3 keeps 3 against 99.
TEST(JSComic, UpdateFromComicMergesPresentValues) {
    JSComic mine;
    mine.title = "mine";
    mine.likes = 1;
    mine.commentArr = QList<std::shared_ptr<JSComicComment>>{std::make_shared<JSComicComment>()};
    JSComic fresh;
    fresh.id = 44;
    fresh.likes = 5;
    mine.updateFromComic(fresh);
    EXPECT_EQ(mine.title, QStringLiteral("mine"));
    EXPECT_EQ(mine.likes, 5);
    EXPECT_EQ(mine.comic_id, 44);  // id taken because ours read 0
    EXPECT_FALSE(mine.commentArr); // the other's (absent) list

    JSComic withId;
    withId.comic_id = 3;
    JSComic other;
    other.id = 99;
    withId.updateFromComic(other);
    EXPECT_EQ(withId.comicId(), 3);
}

// loadFromUpdateComic writes every update key from the reply, absent ones included, so tags is
// cleared; keys outside the update list, such as nickname, are untouched. The reply's id lands in
// id and comic_id keeps 3, so comicId() still reads 3.
TEST(JSComic, LoadFromUpdateComicTakesAbsentValuesToo) {
    JSComic mine;
    mine.comic_id = 3;
    mine.tags = "old";
    mine.nickname = "kept";
    JSComic reply;
    reply.id = 8;
    reply.title = "new";
    reply.comic_token = "tok";
    reply.firsttime = 1;
    mine.loadFromUpdateComic(reply);
    EXPECT_FALSE(mine.tags);
    EXPECT_EQ(mine.title, QStringLiteral("new"));
    EXPECT_EQ(mine.nickname, QStringLiteral("kept")); // not among the update keys
    EXPECT_EQ(mine.comic_id, 3);
    EXPECT_EQ(mine.id, 8);
    EXPECT_EQ(mine.comicId(), 3);
    EXPECT_EQ(mine.comic_token, QStringLiteral("tok"));
    EXPECT_EQ(mine.firsttime, 1);
}

// An absent share counts as 0, so two calls give 1 and then 2.
TEST(JSComic, ShareCountAndNullCleanup) {
    JSComic c;
    c.increaseShareCount();
    EXPECT_EQ(c.share, 1);
    c.increaseShareCount();
    EXPECT_EQ(c.share, 2);

    JSComic n;
    n.views = 3;
    // checkValueNull fills each absent getProperties field with its kind's empty value (empty
    // text, 0, 0.0) and keeps present values. Fields outside that list stay absent.
    n.checkValueNull();
    EXPECT_EQ(n.title, QString());
    EXPECT_TRUE(n.title.has_value());
    EXPECT_EQ(n.likes, 0);
    EXPECT_EQ(n.views, 3);
    EXPECT_EQ(n.rating, 0.0);
    EXPECT_FALSE(n.commentArr);  // not among getProperties
    EXPECT_FALSE(n.comic_token); // text key outside getProperties
    EXPECT_FALSE(n.pos_comics_created);
    const QJsonObject before = n.toJson();
    n.checkValueNull(); // all present: nothing changes
    EXPECT_EQ(n.toJson(), before);
}

TEST(JSComic, LoadFromDictionary) {
    QStringList lines;
    // The sink collects the lines loadFromDictionary logs. It is removed before the checks so that
    // later logging adds nothing to lines.
    const int sink = KXLogging::addSink([&lines](const QString& l) { lines.append(l); });
    JSComic c;
    c.nickname = "before";
    // Numeric text becomes a number ("12", "7"), text that is not a number leaves the field absent
    // ("x1"), unknown keys are ignored, and a null keeps the old value; "id" feeds comicId().
    c.loadFromDictionary(parse(R"({"likes": "12", "title": "abc", "nickname": null, "id": "7",
                                  "views": "x1", "comments": 4, "unknown_key": 1, "created": "2026-01-01 00:00:00"})"));
    KXLogging::removeSink(sink);
    EXPECT_EQ(c.likes, 12);
    EXPECT_EQ(c.title, QStringLiteral("abc"));
    EXPECT_EQ(c.nickname, QStringLiteral("before"));
    EXPECT_EQ(c.comicId(), 7);
    EXPECT_FALSE(c.views);
    EXPECT_EQ(c.comments, 4);
    EXPECT_EQ(c.created, QStringLiteral("2026-01-01 00:00:00")); // dates stay text
    // Only the null value is logged; the unparsable views and the unknown key add no line.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.at(0).endsWith("key : nickname is Null"));
}

} // namespace
