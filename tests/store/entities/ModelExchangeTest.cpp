// Rows and the JSON comic and series models.
#include "StoreFixture.h"

#include "store/JSComic.h"
#include "store/JSComicGroup.h"
#include "store/KXComic.h"
#include "store/KXGroup.h"

namespace {

class ModelExchange : public StoreFixture {};

// loadFromComicModel copies only the fields the model has set, and topic_id, which has no
// attribute, is dropped. loadFromUpdatedComic works the other way for its own keys: it clears
// those the update lacks and leaves other attributes alone.
TEST_F(ModelExchange, ComicModelFillsAndClears) {
    auto model = std::make_shared<JSComic>();
    model->comic_id = 12;
    model->title = QStringLiteral("From model");
    model->created = QStringLiteral("2019-02-03 04:05:06");
    model->topic_id = 5; // no attribute: dropped
    auto comic = KXComic::insertInManagedObjectContext(context);
    comic->setNickname(QStringLiteral("kept"));
    comic->loadFromComicModel(model);
    EXPECT_EQ(comic->comic_idValue(), 12);
    EXPECT_EQ(comic->title(), QStringLiteral("From model"));
    // The created text is read as local time.
    EXPECT_EQ(comic->created(), QDateTime(QDate(2019, 2, 3), QTime(4, 5, 6), Qt::LocalTime));
    EXPECT_EQ(comic->nickname(), QStringLiteral("kept")); // absent in the model: skipped

    auto update = std::make_shared<JSComic>();
    update->views = 9;
    comic->loadFromUpdatedComic(update);
    EXPECT_TRUE(comic->title().isNull()); // absent in the update: cleared
    EXPECT_EQ(comic->viewsValue(), 9);
    EXPECT_EQ(comic->nickname(), QStringLiteral("kept")); // not an update key
}

// toJS copies comic_id and created, formatting the date back into the same text form it is loaded
// from. The unset published stays empty, and likes is left empty even though it holds 8.
TEST_F(ModelExchange, RowToModelCopiesPresentDatesOnly) {
    auto comic = KXComic::insertInManagedObjectContext(context);
    comic->setComic_idValue(3);
    comic->setLikesValue(8);
    comic->setCreated(QDateTime(QDate(2019, 2, 3), QTime(4, 5, 6), Qt::LocalTime));
    const auto model = comic->toJS();
    EXPECT_EQ(model->comic_id, std::optional<qint64>(3));
    EXPECT_EQ(model->created, std::optional<QString>(QStringLiteral("2019-02-03 04:05:06")));
    EXPECT_FALSE(model->published);
    EXPECT_FALSE(model->likes); // not copied
}

// updateWithComics finds the row by comic_id and updates it instead of adding a second one.
// rowsOnDisk sees the change, so the call saves.
TEST_F(ModelExchange, UpsertsFromModels) {
    auto first = std::make_shared<JSComic>();
    first->comic_id = 21;
    first->title = QStringLiteral("one");
    KXComic::updateWithComics({first}, context);
    first->title = QStringLiteral("two");
    KXComic::updateWithComics({first}, context);
    const auto comics = rowsOnDisk(FetchRequest(KXComic::entityName()));
    ASSERT_EQ(comics.size(), 1);
    EXPECT_EQ(comics.first()->stringValue(QStringLiteral("title")), QStringLiteral("two"));

    // A reply that names the comic only by "id" updates the same row.
    auto byId = std::make_shared<JSComic>();
    // A model with only id set matches the same row as comic_id 21.
    byId->id = 21;
    byId->title = QStringLiteral("three");
    KXComic::updateWithComics({byId}, context);
    const auto again = rowsOnDisk(FetchRequest(KXComic::entityName()));
    ASSERT_EQ(again.size(), 1);
    EXPECT_EQ(again.first()->stringValue(QStringLiteral("title")), QStringLiteral("three"));

    // The group is matched on group_id 6 even before it is saved. The update clears name, which
    // the model lacks, sets views and keeps count, so count is not one of the update's keys. No
    // pending changes remain, so the call saves.
    auto series = KXGroup::insertInManagedObjectContext(context);
    series->setGroup_idValue(6);
    series->setName(QStringLiteral("Old"));
    series->setCountValue(4);
    auto model = std::make_shared<JSComicGroup>();
    model->group_id = 6;
    model->views = 100;
    KXGroup::updateWithGroups({model}, context);
    EXPECT_TRUE(series->name().isNull());
    EXPECT_EQ(series->viewsValue(), 100);
    EXPECT_EQ(series->countValue(), 4);
    EXPECT_FALSE(context->hasChanges());
}

} // namespace
