// Roads through the feeds' and the topics' lists: a feed pulled past its end keeps its rows once each and
// leaves its footer still, the Following page opens what its rows show, and a topic page's add button
// leads to the user's own comics and back the way it came.
#include "RoadApp.h"
#include "RoadPlaces.h"

#include "discovery/KXTopicComicCollectionViewController.h"
#include "discovery/KXTopicDetailController.h"
#include "discovery/KXTopicListController.h"
#include "feeds/KXBrowseViewCell.h"
#include "feeds/KXFollowingCells.h"
#include "ui/RefreshControl.h"

#include <gtest/gtest.h>

namespace {

// The comics of the table on screen that shows covers, in order.
QList<qint64> feedComics(RoadApp& app) {
    QList<qint64> ids;
    for (KXBrowseViewCell* cell : app.onScreen<KXBrowseViewCell>())
        if (cell->comic())
            ids << cell->comic()->comicId();
    return ids;
}

// Pulls the list on screen upwards past its end: the demo feeds fit in one page, so each pull after the
// first reaches the end the feed already knows.
void pullPastTheEnd(RoadApp& app) {
    for (int pull = 0; pull < 5; ++pull) {
        app.dragPoints(QPoint(187, 560), QPoint(187, 140), 250, 8);
        app.settle(400);
    }
}

// Every footer on screen has stopped its spinner.
bool footersStill(RoadApp& app) {
    for (LoadMoreControl* footer : app.window()->findChildren<LoadMoreControl*>())
        if (footer->state() == LoadMoreControl::State::Loading && app.isOnScreen(footer))
            return false;
    return true;
}

} // namespace

TEST(FeedEndsRoad, TheLatestFeedKeepsEachRowOnceAndStopsItsFooterPastItsEnd) {
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    ASSERT_NE(RoadPlaces::squareLatestCover(app).widget, nullptr) << app.lastFailure().toStdString();
    app.settle(600);
    pullPastTheEnd(app);
    EXPECT_TRUE(footersStill(app)) << app.screenshot(QStringLiteral("feed-ends-latest")).toStdString();
    // Each comic shows once: no page was added twice at the end.
    const QList<qint64> shown = feedComics(app);
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_EQ(QSet<qint64>(shown.begin(), shown.end()).size(), shown.size());
}

TEST(FeedEndsRoad, TheFollowingFeedAddsNoRowsPastItsEndAndItsRowOpensItsComic) {
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    qint64 comicId = 0;
    KXNewComicCell* row = RoadPlaces::followingRow(app, &comicId);
    ASSERT_NE(row, nullptr) << app.lastFailure().toStdString();
    app.settle(600);
    auto* page = qobject_cast<KXSubscriptionController*>(ViewController::controllerForView(row));
    ASSERT_NE(page, nullptr);
    const qsizetype rows = page->data().size();
    pullPastTheEnd(app);
    EXPECT_TRUE(footersStill(app)) << app.screenshot(QStringLiteral("feed-ends-following")).toStdString();
    EXPECT_EQ(page->data().size(), rows) << "rows added past the end";

    // Back at the top (a pull there refreshes), the first row still opens the comic it shows.
    for (int pull = 0; pull < 5; ++pull)
        app.dragPoints(QPoint(187, 150), QPoint(187, 600), 250, 8);
    app.settle(1000);
    row = RoadPlaces::followingRow(app, &comicId);
    ASSERT_NE(row, nullptr) << app.lastFailure().toStdString();
    EXPECT_EQ(page->data().size(), rows);
    ASSERT_TRUE(app.tap(row->titleImageView())) << app.lastFailure().toStdString();
    EXPECT_NE(app.waitForReader(comicId), nullptr) << app.lastFailure().toStdString();
}

TEST(FeedEndsRoad, ATopicsAddButtonListsTheUsersComicsAndBackLeadsToTheTopicList) {
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.tapText(QStringLiteral("Square"))) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.tapSegment(QStringLiteral("Topic"))) << app.lastFailure().toStdString();
    KXDrawTopicTableViewCell* topic = nullptr;
    ASSERT_TRUE(app.waitUntil([&] {
        const auto cells = app.onScreen<KXDrawTopicTableViewCell>();
        return !cells.isEmpty() && (topic = cells.first()) != nullptr;
    }));
    ASSERT_TRUE(app.tap(topic->titleLabel())) << app.lastFailure().toStdString();
    auto* page = app.waitForScreen<KXTopicDetailController>();
    ASSERT_NE(page, nullptr) << app.lastFailure().toStdString();
    app.settle(600);

    ASSERT_TRUE(app.tap(RoadPlaces::waitForNamed(app, QStringLiteral("topicAddButton"))))
        << app.lastFailure().toStdString();
    app.settle(600);
    ASSERT_TRUE(app.tapText(QStringLiteral("My comics"))) << app.lastFailure().toStdString();
    auto* grid = app.waitForScreen<KXTopicComicCollectionViewController>();
    ASSERT_NE(grid, nullptr) << app.lastFailure().toStdString();
    // The grid asked for the user's comics and shows them after its "Create new" cell, each once.
    ASSERT_TRUE(app.waitUntil([&] { return app.findText(QStringLiteral("Create new")) != nullptr; }))
        << app.screenshot(QStringLiteral("feed-ends-topic-grid")).toStdString();
    app.settle(600);
    EXPECT_EQ(grid->numberOfItemsInSection(grid->collectionView(), 0), grid->comics().size() + 1);
    QSet<qint64> ids;
    for (const auto& comic : grid->comics())
        ids.insert(comic->comicId());
    EXPECT_EQ(ids.size(), grid->comics().size());

    ASSERT_TRUE(app.tapBack()) << app.lastFailure().toStdString();
    ASSERT_EQ(app.waitForScreen<KXTopicDetailController>(), page) << app.lastFailure().toStdString();
    app.settle(600);
    ASSERT_TRUE(app.tapBack()) << app.lastFailure().toStdString();
    EXPECT_TRUE(app.waitUntil([&] { return !app.onScreen<KXDrawTopicTableViewCell>().isEmpty(); }))
        << app.screenshot(QStringLiteral("feed-ends-topic-back")).toStdString();
}
