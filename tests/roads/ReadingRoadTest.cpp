// Roads to a comic: from a feed, a ranking, a search or a user page to the reader page showing it.
// Each road goes where a user goes, taps the part of a row a user taps (a cover, a title, a count)
// at its on-screen point, and checks that the reader drew the comic that row shows.
#include "RoadPlaces.h"

#include "discovery/KXRankCells.h"
#include "feeds/KXFeaturedRows.h"
#include "reader/H5ViewController.h"
#include "ui/ImageView.h"
#include "ui/SearchBar.h"
#include "ui/UiDriver.h"
#include "uikit/FixedImageCell.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

using RoadPlaces::ComicTarget;

struct ReadingRoadCase {
    const char* name;
    // Goes to the row and picks what to tap; a null widget (with the reason in lastFailure()) when the
    // road is blocked.
    std::function<ComicTarget(RoadApp&)> reach;
};

// A part of the first new-comic row of the Following page.
ComicTarget followingRow(RoadApp& app, const std::function<QWidget*(KXNewComicCell*)>& part) {
    qint64 comicId = 0;
    KXNewComicCell* cell = RoadPlaces::followingRow(app, &comicId);
    return cell ? ComicTarget{part(cell), comicId} : ComicTarget{};
}

const ReadingRoadCase kReadingRoads[] = {
    {"Featured",
     [](RoadApp& app) -> ComicTarget {
         KXRecommendComicCell* cell = nullptr;
         app.waitUntil([&] {
             const auto cells = app.onScreen<KXRecommendComicCell>();
             return !cells.isEmpty() && (cell = cells.first()) != nullptr;
         });
         if (!cell)
             return {};
         return {cell->comicImageView(), RoadPlaces::comicTitled(cell->title())};
     }},
    {"SquareLatest", RoadPlaces::squareLatestCover},
    {"Topic",
     [](RoadApp& app) -> ComicTarget {
         KXBrowseViewCell* card = RoadPlaces::topicComicCard(app);
         if (!card)
             return {};
         return {card->bodyView()->coverImageView(), card->comic()->comicId()};
     }},
    {"ComicRanking",
     [](RoadApp& app) -> ComicTarget {
         if (!app.tap(UiDriver::findWidget(app.window(), QStringLiteral("homeRankButton"))))
             return {};
         KXRankMenuCell* comics = nullptr;
         if (!app.waitUntil([&] {
                 const auto cards = app.onScreen<KXRankMenuCell>();
                 return !cards.isEmpty() && (comics = cards.first()) != nullptr;
             }) ||
             !app.tap(comics))
             return {};
         // The first comic of another author (a tap on an own comic opens the ranking among followed users).
         KXComicRankCell* row = nullptr;
         app.waitUntil([&] {
             for (KXComicRankCell* cell : app.onScreen<KXComicRankCell>()) {
                 const qint64 id = RoadPlaces::comicTitled(cell->titleLabel()->text());
                 if (RoadPlaces::stateRow(QStringLiteral("comics"), id).value("author_id").toInteger() !=
                     RoadApp::kDemoUser)
                     return (row = cell) != nullptr;
             }
             return false;
         });
         return row ? ComicTarget{row->titleView(), RoadPlaces::comicTitled(row->titleLabel()->text())}
                    : ComicTarget{};
     }},
    {"Search",
     [](RoadApp& app) -> ComicTarget {
         if (!app.tap(RoadPlaces::waitForNamed(app, QStringLiteral("searchButton"))))
             return {};
         auto* bar = app.waitUntil([&] { return app.window()->findChild<SearchBar*>() != nullptr; })
                         ? app.window()->findChild<SearchBar*>()
                         : nullptr;
         if (!bar || !app.tap(bar->textField()) || !app.type(QStringLiteral("露营")) || !app.pressReturn())
             return {};
         FixedImageCell* found = nullptr;
         app.waitUntil([&] {
             const auto rows = app.onScreen<FixedImageCell>();
             return !rows.isEmpty() && (found = rows.first()) != nullptr;
         });
         return found ? ComicTarget{found->fixedImageView(),
                                    RoadPlaces::comicTitled(found->titleLabel()->text())}
                      : ComicTarget{};
     }},
    {"UserPage",
     [](RoadApp& app) -> ComicTarget {
         qint64 comicId = 0;
         KXNewComicCell* row = RoadPlaces::followingRow(app, &comicId);
         if (!row || !app.tap(row->authorBtn()))
             return {};
         // The works list: the first comic row (a series row carries its badge).
         FixedImageCell* work = nullptr;
         app.waitUntil([&] {
             for (FixedImageCell* cell : app.onScreen<FixedImageCell>())
                 if (cell->groupTag()->isHidden())
                     return (work = cell) != nullptr;
             return false;
         });
         return work
                    ? ComicTarget{work->fixedImageView(), RoadPlaces::comicTitled(work->titleLabel()->text())}
                    : ComicTarget{};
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

INSTANTIATE_TEST_SUITE_P(Roads, ReadingRoad, testing::ValuesIn(kReadingRoads),
                         [](const testing::TestParamInfo<ReadingRoadCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
