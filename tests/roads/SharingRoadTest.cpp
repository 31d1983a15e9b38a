// Roads of sharing a comic: a share button, the "Share to" panel, a platform; the platform's app
// gets the comic, the server counts the share and the user is told.
#include "RoadPlaces.h"

#include "reader/H5ToolBarView.h"
#include "reader/H5ViewController.h"
#include "support/FakeShareClient.h"
#include "uikit/KXCenterButton.h"

#include <QAbstractButton>
#include <gtest/gtest.h>

namespace {

using RoadPlaces::ComicTarget;

// A named road to a share button. The name labels the test instance and its screenshots, and reach
// returns the button together with the comic it shares.
struct SharingRoadCase {
    const char* name;
    // Goes to a share button and the comic it shares.
    std::function<ComicTarget(RoadApp&)> reach;
};

const SharingRoadCase kSharingRoads[] = {
    {"FollowingRow",
     [](RoadApp& app) -> ComicTarget {
         qint64 comicId = 0;
         // followingRow writes the comic id through the pointer; when no row is found an empty
         // target is returned, which the test's widget check stops on.
         KXNewComicCell* cell = RoadPlaces::followingRow(app, &comicId);
         return cell ? ComicTarget{cell->shareBtn(), comicId} : ComicTarget{};
     }},
    {"Reader",
     [](RoadApp& app) -> ComicTarget {
         // Taps the square's latest cover, waits for the reader, then finds the toolbar in the
         // window. Any failed step gives an empty target.
         const ComicTarget cover = RoadPlaces::squareLatestCover(app);
         if (!cover.widget || !app.tap(cover.widget))
             return {};
         H5ViewController* reader = app.waitForReader();
         auto* bar = reader ? app.window()->findChild<H5ToolBarView*>() : nullptr;
         return bar ? ComicTarget{bar->shareButton(), reader->comicID()} : ComicTarget{};
     }},
};

// gtest uses this overload to print a case by its name rather than as raw bytes.
void PrintTo(const SharingRoadCase& road, std::ostream* out) {
    *out << road.name;
}

class SharingRoad : public testing::TestWithParam<SharingRoadCase> {};

TEST_P(SharingRoad, ThePlatformGetsTheComicAndTheServerCountsIt) {
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    const ComicTarget share = GetParam().reach(app);
    ASSERT_TRUE(share.widget) << app.lastFailure().toStdString();
    // The comic's server row is read before sharing, so that its title can be looked for in the
    // shared text.
    const QJsonObject comic = RoadPlaces::stateRow(QStringLiteral("comics"), share.comicId);
    ASSERT_FALSE(comic.isEmpty());
    ASSERT_TRUE(app.tap(share.widget)) << app.lastFailure().toStdString();
    // The panel's first platform.
    QAbstractButton* platform = nullptr;
    // Takes the first on-screen button whose object name starts with "share_", except "share_0".
    // The assignment inside the return ends the wait once one is found.
    ASSERT_TRUE(app.waitUntil([&] {
        for (QAbstractButton* b : app.onScreen<QAbstractButton>())
            if (b->objectName().startsWith(QStringLiteral("share_")) &&
                b->objectName() != QStringLiteral("share_0"))
                return (platform = b) != nullptr;
        return false;
    })) << "no share panel "
        << app.screenshot(QString::fromLatin1(GetParam().name)).toStdString();
    app.settle();
    ASSERT_TRUE(app.tap(platform)) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.waitForReplies(QStringLiteral("Comic"), QStringLiteral("comic_share")));
    // Exactly one share must reach the fake client, and exactly one comic_share request the
    // server.
    ASSERT_EQ(app.shareClient().shares.size(), 1);
    EXPECT_TRUE(app.shareClient().shares.first().content.text.contains(
        RoadPlaces::asRead(comic.value("title").toString())))
        << app.shareClient().shares.first().content.text.toStdString();
    const auto reported =
        RoadApp::server().requestsFor(QStringLiteral("Comic"), QStringLiteral("comic_share"));
    ASSERT_EQ(reported.size(), 1);
    // The reported comic_id must be the target's id written in decimal.
    EXPECT_EQ(reported.first().formValue(QStringLiteral("comic_id")), QString::number(share.comicId));
    EXPECT_TRUE(app.waitUntil([&] { return app.toast() == QStringLiteral("Share success!"); }))
        << app.screenshot(QString::fromLatin1(GetParam().name)).toStdString();
}

// Each case's name becomes the test suffix, for example
// Roads/SharingRoad.ThePlatformGetsTheComicAndTheServerCountsIt/Reader.
INSTANTIATE_TEST_SUITE_P(Roads, SharingRoad, testing::ValuesIn(kSharingRoads),
                         [](const testing::TestParamInfo<SharingRoadCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
