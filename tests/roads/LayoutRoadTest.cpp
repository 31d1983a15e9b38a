// What a user sees on the screens of the demo data, laid out: each screen opened as its routes open
// it (the screen gallery's way: tools/screen-gallery), then looked over (ui/LayoutAudit.h) for texts
// cut or elided, texts over one another or over a list's rows, pictures cut, and content under the
// status bar. One process per group of screens.
#include "RoadApp.h"
#include "ScreenGallery.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ScreenGroup {
    const char* name;
    QStringList screens;
};

void PrintTo(const ScreenGroup& group, std::ostream* out) {
    *out << group.name;
}

class LayoutRoad : public ::testing::TestWithParam<ScreenGroup> {};

} // namespace

TEST_P(LayoutRoad, ScreensShowTheirTextsWholeAndApart) {
    QTemporaryDir shots;
    ASSERT_TRUE(shots.isValid());
    ScreenGallery gallery(shots.path());
    ASSERT_TRUE(gallery.run(GetParam().screens)) << gallery.failure().toStdString();
    const QList<GalleryShot> taken = gallery.shots();
    ASSERT_EQ(taken.size(), GetParam().screens.size());
    for (const GalleryShot& shot : taken) {
        SCOPED_TRACE(shot.identifier.toStdString());
        EXPECT_TRUE(shot.problem.isEmpty()) << shot.problem.toStdString();
        EXPECT_TRUE(shot.layoutFaults.isEmpty()) << shot.layoutFaults.join(QLatin1Char('\n')).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, LayoutRoad,
    ::testing::Values(
        ScreenGroup{"Lists",
                    {"FollowListViewController", "KXMessageTableController", "MessageListViewController",
                     "KXTopicDetailViewController", "KXSearchResultsController", "KXCategoryViewController",
                     "KXCategoryBroseViewController"}},
        ScreenGroup{"Rankings",
                    {"KXRankListController", "KXComicRankTableController", "KXUserRankController",
                     "KXFavourAuthorViewController", "KXRecommendController", "KXRankTableViewController"}},
        ScreenGroup{"Tabs", {"KXHomeViewController", "KXSquareViewController", "KXCreateViewController"}},
        ScreenGroup{"FullScreen",
                    {"KXSPDIYShopViewController", "KXSPDIYViewController", "KXLoginViewController",
                     "KXRegisterViewController", "KXCompletionViewController"}},
        ScreenGroup{"SeriesAndTopics",
                    {"KXComicGroupViewController", "KXTopicDetailController",
                     "KXTopicComicCollectionViewController", "KXShopBaseViewController"}}),
    [](const ::testing::TestParamInfo<ScreenGroup>& info) { return std::string(info.param.name); });
