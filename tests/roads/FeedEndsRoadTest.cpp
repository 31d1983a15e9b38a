// Roads through the feeds' and the topics' lists: a feed pulled past its end says so once and leaves
// its footer still, the Following page opens what its rows show, and a topic page lists the user's own
// comics and goes back the way it came.
#include "RoadApp.h"
#include "RoadPlaces.h"

#include "discovery/KXTopicComicCollectionViewController.h"
#include "discovery/KXTopicDetailController.h"
#include "discovery/KXTopicListController.h"
#include "feeds/KXFollowingCells.h"
#include "ui/RefreshControl.h"

#include <gtest/gtest.h>

namespace {

// Pulls the list on screen upwards until "That's all." shows; false if it never does.
bool pullToTheEnd(RoadApp& app) {
    for (int pull = 0; pull < 8; ++pull) {
        app.dragPoints(QPoint(187, 560), QPoint(187, 140), 250, 8);
        app.settle(400);
        if (app.findText(QStringLiteral("That's all.")))
            return true;
    }
    return false;
}

// Every footer on screen has stopped its spinner.
bool footersStill(RoadApp& app) {
    for (LoadMoreControl* footer : app.window()->findChildren<LoadMoreControl*>())
        if (footer->state() == LoadMoreControl::State::Loading && app.isOnScreen(footer))
            return false;
    return true;
}

} // namespace

TEST(FeedEndsRoad, TheLatestFeedSaysThatsAllAtItsEndAndStopsItsFooter) {
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    ASSERT_NE(RoadPlaces::squareLatestCover(app).widget, nullptr) << app.lastFailure().toStdString();
    app.settle(600);
    ASSERT_TRUE(pullToTheEnd(app)) << app.screenshot(QStringLiteral("feed-ends-latest")).toStdString();
    EXPECT_TRUE(footersStill(app));
    // The cover rows are still there: the end took nothing away.
    EXPECT_NE(RoadPlaces::waitForNamed(app, QStringLiteral("cover")), nullptr);
}

TEST(FeedEndsRoad, TheFollowingFeedSaysThatsAllAtItsEndAndItsRowOpensItsComic) {
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    qint64 comicId = 0;
    KXNewComicCell* row = RoadPlaces::followingRow(app, &comicId);
    ASSERT_NE(row, nullptr) << app.lastFailure().toStdString();
    app.settle(600);
    ASSERT_TRUE(pullToTheEnd(app)) << app.screenshot(QStringLiteral("feed-ends-following")).toStdString();
    EXPECT_TRUE(footersStill(app));

    // Back at the top, the first row still opens the comic it shows.
    ASSERT_TRUE(app.tapSegment(QStringLiteral("Following"))) << app.lastFailure().toStdString();
    row = RoadPlaces::followingRow(app, &comicId);
    ASSERT_NE(row, nullptr) << app.lastFailure().toStdString();
    app.dragPoints(QPoint(187, 200), QPoint(187, 620), 250, 8);
    app.settle(600);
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
    // The user's published comics arrive as one page, each once.
    ASSERT_TRUE(app.waitUntil([&] { return !grid->comics().isEmpty(); }))
        << app.screenshot(QStringLiteral("feed-ends-topic-grid")).toStdString();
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
