// Comics and series: loading server records, upserts by id, series numbering.
#include "StoreFixture.h"

#include "foundation/KXLinks.h"
#include "store/KXComic.h"
#include "store/KXGroup.h"

#include "support/TestHome.h"
#include <QJsonArray>
#include <QJsonDocument>

namespace {

using TestSupport::jsonObject;

class ComicEntity : public StoreFixture {};

TEST_F(ComicEntity, LoadsServerRecord) {
    auto comic = KXComic::insertInManagedObjectContext(context);
    comic->setLikesValue(3);
    // The record mixes inputs: a null likes, a rating key, a non-numeric group_index "x7", and a
    // published date with slashes instead of dashes.
    comic->loadFromDictionary(
        jsonObject(R"({"comic_id":"12","title":"abc","created":"2016-03-04 05:06:07","likes":null,
                                       "rating":"4.5","toped":1,"group_index":"x7","published":"2016/03/04 05:06:07"})"));
    EXPECT_EQ(comic->comic_id(), QVariant(qlonglong(12)));
    EXPECT_EQ(comic->title(), QStringLiteral("abc"));
    // Only the dash format "yyyy-MM-dd hh:mm:ss" gives a date, read as local time; the
    // slash-format published stays invalid.
    EXPECT_EQ(comic->created(), QDateTime(QDate(2016, 3, 4), QTime(5, 6, 7), Qt::LocalTime));
    // The value set before loading survives because a null in the record is skipped, not written.
    EXPECT_EQ(comic->likesValue(), 3); // null leaves it
    EXPECT_EQ(comic->topedValue(), 1);
    EXPECT_FALSE(comic->group_index().isValid());
    EXPECT_FALSE(comic->published().isValid());
    // Each null key is logged once under its own name.
    EXPECT_EQ(logLines.count(QStringLiteral("key : likes is Null")), 1);
    // rating is not an attribute of Comic, so loading drops it without adding anything.
    EXPECT_FALSE(comic->hasAttribute(QStringLiteral("rating")));
}

TEST_F(ComicEntity, StateAndModeFlags) {
    struct Case {
        const char* record;
        bool published;
        bool onlyInLocal;
    };
    // state "1" marks a comic as published, the non-numeric "one" does not, mode 1 marks it as
    // only local, and missing keys leave both flags false.
    const Case cases[] = {
        {R"({"state":"1"})", true, false},
        {R"({"state":"one"})", false, false},
        {R"({"state":"0","mode":1})", false, true},
        {R"({"mode":0})", false, false},
        {R"({})", false, false},
    };
    for (const Case& c : cases) {
        auto comic = KXComic::insertInManagedObjectContext(context);
        comic->loadFromDictionary(jsonObject(c.record));
        // Streaming the record names the failing case in the test output.
        EXPECT_EQ(comic->isPublished(), c.published) << c.record;
        EXPECT_EQ(comic->onlyInLocal(), c.onlyInLocal) << c.record;
    }
}

TEST_F(ComicEntity, UpsertUpdatesStoredAndInsertsNewWithOneSave) {
    auto stored = KXComic::insertInManagedObjectContext(context);
    stored->setComic_idValue(12);
    stored->setTitle(QStringLiteral("old"));
    ASSERT_TRUE(context->save());
    // Saves are counted only from here, so the setup save above is not part of the expected total.
    countSaves();
    // The first record updates the stored comic 12, the second inserts comic 13, and the third,
    // with no comic_id, is expected to add no row.
    QJsonArray data{jsonObject(R"({"comic_id":"12","title":"new"})"),
                    jsonObject(R"({"comic_id":"13","title":"other"})"), jsonObject(R"({"title":"no id"})")};
    KXComic::updateWithData(data, context);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(stored->title(), QStringLiteral("new"));
    const auto rows =
        rowsOnDisk(FetchRequest(KXComic::entityName(), {}, {{QStringLiteral("comic_id"), true}}));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(managed_cast<KXComic>(rows[1])->title(), QStringLiteral("other"));
}

TEST_F(ComicEntity, DefaultDataFillsTheListAndLeavesGroupIndex) {
    auto comic = KXComic::insertInManagedObjectContext(context);
    comic->setDefaultData();
    EXPECT_EQ(comic->title(), QStringLiteral(""));
    // The title is an empty string, not a null one.
    EXPECT_FALSE(comic->title().isNull());
    EXPECT_EQ(comic->comic_id(), QVariant(qlonglong(0)));
    EXPECT_EQ(comic->mode().toInt(), 0);
    EXPECT_TRUE(comic->created().isValid());
    EXPECT_TRUE(comic->last_updated().isValid());
    EXPECT_FALSE(comic->group_index().isValid());
    // On a row whose dates are set, the dates end without value.
    comic->setDefaultData();
    EXPECT_FALSE(comic->created().isValid());
}

TEST_F(ComicEntity, FindersAndPropertyUpdates) {
    // With no comic 77 the lookup gives nullptr, and the property update reports false without
    // saving.
    EXPECT_EQ(KXComic::fetchComicBy(77, context), nullptr);
    countSaves();
    EXPECT_FALSE(KXComic::updateComicProperty(QStringLiteral("group_index"), 3, 77, context));
    EXPECT_EQ(saves, 0);

    auto comic = KXComic::insertInManagedObjectContext(context);
    comic->setComic_idValue(77);
    comic->setStateValue(1);
    comic->setGroup_idValue(4);
    ASSERT_TRUE(context->save());
    // A lookup by the text "77" finds the same object as the numeric id.
    EXPECT_EQ(KXComic::fetchComicBy(QStringLiteral("77"), context), comic);
    EXPECT_TRUE(KXComic::updateComicProperty(QStringLiteral("group_index"), 3, 77, context));
    EXPECT_EQ(comic->group_indexValue(), 3);

    // Id 78 has no row and is skipped; for 77 only the state is reset to 0, the group stays 4, and
    // no unsaved changes remain afterwards.
    KXComic::removeComicsByIDs({77, 78}, context);
    EXPECT_EQ(comic->stateValue(), 0);
    EXPECT_EQ(comic->group_idValue(), 4);
    EXPECT_FALSE(context->hasChanges());
}

class GroupEntity : public StoreFixture {
  protected:
    // Builds an unsaved comic in a series at a given position; the default state 1 makes it
    // published.
    std::shared_ptr<KXComic> comicIn(qint64 groupId, qint64 index, qint16 state = 1) {
        auto comic = KXComic::insertInManagedObjectContext(context);
        comic->setGroup_idValue(groupId);
        comic->setGroup_indexValue(index);
        comic->setStateValue(state);
        return comic;
    }
    // Sets the series count directly, so it need not match the number of comics made with comicIn.
    std::shared_ptr<KXGroup> group(qint64 id, qint64 count) {
        auto g = KXGroup::insertInManagedObjectContext(context);
        g->setGroup_idValue(id);
        g->setCountValue(count);
        return g;
    }
};

TEST_F(GroupEntity, LoadsServerRecord) {
    auto g = KXGroup::insertInManagedObjectContext(context);
    // "id" fills group_id, a null created still ends with a valid date, the comics array is not
    // stored on the group, and a null fans leaves no value.
    g->loadFromDictionary(jsonObject(
        R"({"id":"5","created":null,"comics":[{"comic_id":"1"}],"name":"S","count":"2","fans":null})"));
    EXPECT_EQ(g->group_idValue(), 5);
    EXPECT_TRUE(g->created().isValid());
    EXPECT_EQ(g->name(), QStringLiteral("S"));
    EXPECT_EQ(g->countValue(), 2);
    EXPECT_FALSE(g->fans().isValid());
}

TEST_F(GroupEntity, AddingContinuesTheNumbering) {
    // Series 9 holds positions 1 to 3; the comic in series 8 sits beside it to show other series
    // do not affect numbering.
    auto series = group(9, 3);
    for (int i = 1; i <= 3; ++i)
        comicIn(9, i);
    comicIn(8, 1);
    auto a = comicIn(0, 0, 0);
    auto b = comicIn(0, 0, 0);
    // The two comics join in list order after position 3, so a takes 4 and b 5, and the count goes
    // from 3 to 5.
    series->addToGroup({a, b});
    EXPECT_EQ(a->group_idValue(), 9);
    EXPECT_EQ(a->group_indexValue(), 4);
    EXPECT_EQ(b->group_indexValue(), 5);
    EXPECT_EQ(series->countValue(), 5);
    // addToGroup leaves no unsaved changes.
    EXPECT_FALSE(context->hasChanges());
    EXPECT_EQ(series->comicCountWithGroupId(9), 5u);
    EXPECT_EQ(series->comicCountWithGroupId(1234), 0u);
}

TEST_F(GroupEntity, DeletingOneClosesTheGapDeletingManyLeavesIt) {
    auto series = group(9, 4);
    QList<std::shared_ptr<KXComic>> comics;
    for (int i = 1; i <= 4; ++i)
        comics.append(comicIn(9, i));
    auto other = comicIn(8, 3);
    // Removing the comic at position 2 shifts later positions down by one, 3 to 2 and 4 to 3,
    // leaves series 8 untouched and drops the count from 4 to 3.
    series->deleteComic(comics[1]);
    EXPECT_EQ(comics[1]->group_idValue(), 0);
    EXPECT_EQ(comics[0]->group_indexValue(), 1);
    EXPECT_EQ(comics[2]->group_indexValue(), 2);
    EXPECT_EQ(comics[3]->group_indexValue(), 3);
    EXPECT_EQ(other->group_indexValue(), 3);
    EXPECT_EQ(series->countValue(), 3);

    auto second = group(7, 4);
    QList<std::shared_ptr<KXComic>> more;
    for (int i = 1; i <= 4; ++i)
        more.append(comicIn(7, i));
    // The list form detaches the comic and zeroes its position, but the comic at 3 keeps its
    // place, so the gap stays while the count still drops to 3.
    second->deleteComics({more[1]});
    EXPECT_EQ(more[1]->group_idValue(), 0);
    EXPECT_EQ(more[1]->group_indexValue(), 0);
    EXPECT_EQ(more[2]->group_indexValue(), 3);
    EXPECT_EQ(second->countValue(), 3);
    EXPECT_FALSE(context->hasChanges());
}

TEST_F(GroupEntity, DeletingASeriesDetachesPublishedComicsOnly) {
    auto series = group(9, 2);
    auto published = comicIn(9, 1, 1);
    auto draft = comicIn(9, 2, 0);
    ASSERT_TRUE(context->save());
    // The published comic loses its series but keeps position 1, the draft keeps series 9, and the
    // group row is gone from disk and from lookup.
    KXGroup::deleteGroup(series);
    EXPECT_EQ(published->group_idValue(), 0);
    EXPECT_EQ(published->group_indexValue(), 1);
    EXPECT_EQ(draft->group_idValue(), 9);
    EXPECT_TRUE(rowsOnDisk(FetchRequest(KXGroup::entityName())).isEmpty());
    EXPECT_EQ(KXGroup::getGroupById(9, context), nullptr);
}

TEST_F(GroupEntity, CreatingTakesTheSignedInUser) {
    // The user id source is replaced for this call only; the reset runs before any assertion, so a
    // failure cannot leave the override set for later tests.
    KXLinks::account().currentUserId = [] { return qint64(42); };
    // The id comes as text; the new group is expected to be saved at once, with count 0 and an
    // empty title image.
    KXGroup::creatGroupWithID(QStringLiteral("31"), QStringLiteral("Mine"), context);
    KXLinks::reset();
    auto g = KXGroup::getGroupById(31, context);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->user_idValue(), 42);
    EXPECT_EQ(g->countValue(), 0);
    EXPECT_EQ(g->title_image(), QStringLiteral(""));
    EXPECT_EQ(g->name(), QStringLiteral("Mine"));
    EXPECT_FALSE(context->hasChanges());
}

} // namespace
