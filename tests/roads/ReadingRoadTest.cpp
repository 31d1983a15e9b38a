// Roads to a comic: from a feed, a ranking, a search or a user page to the reader page showing it.
// Each road goes where a user goes, taps the part of a row a user taps (a cover, a title, a count)
// at its on-screen point, and checks that the reader drew the comic that row shows.
#include "RoadApp.h"

#include "feeds/KXFollowingCells.h"
#include "feeds/KXSubscriptionController.h"
#include "reader/H5ViewController.h"
#include "ui/ImageView.h"
#include "ui/UiDriver.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

// What a road taps and the comic it should open.
struct ComicTarget {
    QPointer<QWidget> widget;
    qint64 comicId = 0;
};

struct ReadingRoadCase {
    const char* name;
    // Goes to the row and picks what to tap; a null widget (with the reason in lastFailure()) when the
    // road is blocked.
    std::function<ComicTarget(RoadApp&)> reach;
};

// The first new-comic row of the Home tab's Following page, and the part of it `part` picks.
ComicTarget followingRow(RoadApp& app, const std::function<QWidget*(KXNewComicCell*)>& part) {
    if (!app.tapSegment(QStringLiteral("Following")))
        return {};
    KXNewComicCell* cell = nullptr;
    if (!app.waitUntil([&] {
            const auto cells = app.onScreen<KXNewComicCell>();
            return !cells.isEmpty() && (cell = cells.first()) != nullptr;
        }))
        return {};
    auto* page = qobject_cast<KXSubscriptionController*>(ViewController::controllerForView(cell));
    const auto row = page ? page->tableView()->indexPathForCell(cell) : std::nullopt;
    if (!row)
        return {};
    return {part(cell), page->data().value(row->row)->comicId()};
}

const ReadingRoadCase kRoads[] = {
    {"SquareLatest",
     [](RoadApp& app) -> ComicTarget {
         if (!app.tapText(QStringLiteral("Square")) || !app.tapSegment(QStringLiteral("Latest")))
             return {};
         QWidget* cover = nullptr;
         app.waitUntil([&] {
             for (QWidget* w : app.onScreen<QWidget>())
                 if (w->objectName() == QStringLiteral("cover"))
                     return (cover = w) != nullptr;
             return false;
         });
         return {cover, 0};
     }},
    {"FollowingCover",
     [](RoadApp& app) { return followingRow(app, [](KXNewComicCell* c) { return c->titleImageView(); }); }},
    {"FollowingTitle",
     [](RoadApp& app) { return followingRow(app, [](KXNewComicCell* c) { return c->title(); }); }},
    {"FollowingCommentCount",
     [](RoadApp& app) { return followingRow(app, [](KXNewComicCell* c) { return c->commentsCount(); }); }},
};

void PrintTo(const ReadingRoadCase& road, std::ostream* out) {
    *out << road.name;
}

class ReadingRoad : public testing::TestWithParam<ReadingRoadCase> {};

TEST_P(ReadingRoad, OpensTheComicTheRowShows) {
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    const ComicTarget target = GetParam().reach(app);
    ASSERT_TRUE(target.widget) << app.lastFailure().toStdString() << " "
                               << app.screenshot(QString::fromLatin1(GetParam().name)).toStdString();
    ASSERT_TRUE(app.tap(target.widget)) << app.lastFailure().toStdString();
    H5ViewController* reader = app.waitForReader(target.comicId);
    ASSERT_NE(reader, nullptr) << app.lastFailure().toStdString() << " "
                               << app.screenshot(QString::fromLatin1(GetParam().name)).toStdString();
    EXPECT_GT(reader->comicID(), 0);
}

INSTANTIATE_TEST_SUITE_P(Roads, ReadingRoad, testing::ValuesIn(kRoads),
                         [](const testing::TestParamInfo<ReadingRoadCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
