// What a user sees on the screens of the demo data, laid out: each screen opened as its routes open
// it (the screen gallery's way: tools/screen-gallery), and the feeds, the reader's menu, share panel
// and comments and the create menu reached by taps, then looked over (ui/LayoutAudit.h) for texts cut
// or elided, texts over one another or over a list's rows, pictures cut, and content under the status
// bar. One process per group of screens.
#include "RoadApp.h"
#include "ScreenGallery.h"

#include "reader/H5ViewController.h"
#include "reader/KXCommentsTableViewController.h"
#include "ui/LayoutAudit.h"
#include "ui/TableView.h"
#include "ui/UiDriver.h"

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

std::string lines(const QStringList& findings) {
    return findings.join(QLatin1Char('\n')).toStdString();
}

// What is wrong with the window as it shows now, one line a finding.
std::string faults(RoadApp& app) {
    QStringList findings;
    for (const LayoutAudit::Finding& finding : LayoutAudit::auditWindow(app.window()))
        findings << LayoutAudit::describe(finding);
    return lines(findings);
}

QWidget* layoutWidget(RoadApp& app, const char* name) {
    return UiDriver::findWidget(app.window(), QLatin1String(name));
}

// Waits until a comic's cover shows in the feed on screen.
QWidget* waitForCover(RoadApp& app) {
    QWidget* cover = nullptr;
    app.waitUntil([&] {
        for (QWidget* w : app.onScreen<QWidget>())
            if (w->objectName() == QStringLiteral("cover"))
                return (cover = w) != nullptr;
        return false;
    });
    return cover;
}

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
        EXPECT_EQ(lines(shot.layoutFaults), "");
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
                     "KXRegisterViewController", "KXCompletionViewController",
                     "KXStartVCRegistViewController"}},
        ScreenGroup{"SeriesAndTopics",
                    {"KXComicGroupViewController", "KXComicGroupEditViewController",
                     "KXTopicDetailController", "KXTopicComicCollectionViewController",
                     "KXShopBaseViewController"}},
        ScreenGroup{"MallOrders",
                    {"KXMOrderListViewController", "KXAddressManagerController",
                     "KXAddressEditTableController", "KXExchangeRecordController",
                     "KXMallExchangeViewController"}},
        ScreenGroup{"QuizAndWallet",
                    {"KXAbilityTestController", "KXMyGoldViewController", "KXMyAccountTableViewController"}}),
    [](const ::testing::TestParamInfo<ScreenGroup>& info) { return std::string(info.param.name); });

// The feeds with their load-more footers under their last rows, never over the first.
TEST(LayoutRoadTaps, TheFeedsShowTheirRowsAndFootersApart) {
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.tapSegment(QStringLiteral("Following"))) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.waitUntil([&] {
        auto* table = qobject_cast<TableView*>(layoutWidget(app, "followingTable"));
        return table && table->numberOfSections() > 0 && table->numberOfRowsInSection(0) > 0;
    })) << app.screenshot(QStringLiteral("layout-following")).toStdString();
    app.settle(1500);
    EXPECT_EQ(faults(app), "") << "the Following feed";

    ASSERT_TRUE(app.tapText(QStringLiteral("Square"))) << app.lastFailure().toStdString();
    for (const char* segment : {"Latest", "Topic"}) {
        ASSERT_TRUE(app.tapSegment(QLatin1String(segment))) << app.lastFailure().toStdString();
        ASSERT_NE(waitForCover(app), nullptr)
            << app.screenshot(QStringLiteral("layout-square")).toStdString();
        app.settle(1500);
        EXPECT_EQ(faults(app), "") << "Square, " << segment;
    }
}

// In the reader: the menu's titles ("Copy link", "Save image") and the share panel's ("Facebook") show
// whole, and the comment list keeps its footer off its rows and its commenters' names whole. The app
// quits with the comment list open (its input bar, focused, used to be laid out while being destroyed).
TEST(LayoutRoadTaps, TheReadersMenuSharePanelAndCommentsShowTheirTextsWhole) {
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.tapText(QStringLiteral("Square"))) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.tapSegment(QStringLiteral("Latest"))) << app.lastFailure().toStdString();
    QWidget* cover = waitForCover(app);
    ASSERT_NE(cover, nullptr) << app.screenshot(QStringLiteral("layout-reader-square")).toStdString();
    ASSERT_TRUE(app.tap(cover)) << app.lastFailure().toStdString();
    ASSERT_NE(app.waitForReader(), nullptr) << app.lastFailure().toStdString();

    ASSERT_TRUE(app.tap(layoutWidget(app, "readerMenu"))) << app.lastFailure().toStdString();
    app.settle(1000);
    EXPECT_NE(app.findText(QStringLiteral("Save image")), nullptr);
    EXPECT_EQ(faults(app), "") << "the reader's menu";
    app.tapPoint(QPoint(187, 120)); // on the veil: the menu goes
    app.settle(1000);

    ASSERT_TRUE(app.tap(layoutWidget(app, "toolBarShare"))) << app.lastFailure().toStdString();
    app.settle(1000);
    EXPECT_NE(app.findText(QStringLiteral("Facebook")), nullptr);
    EXPECT_EQ(faults(app), "") << "the share panel";
    app.tapPoint(QPoint(187, 120));
    app.settle(1000);

    ASSERT_TRUE(app.tap(layoutWidget(app, "toolBarCommentField"))) << app.lastFailure().toStdString();
    ASSERT_NE(app.waitForScreen<KXCommentsTableViewController>(), nullptr)
        << app.screenshot(QStringLiteral("layout-comments")).toStdString();
    app.settle(1500);
    EXPECT_EQ(faults(app), "") << "the comment list";
}

// The create menu's titles show whole ("Clo…hop").
TEST(LayoutRoadTaps, TheCreateMenuShowsItsTitlesWhole) {
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.tap(layoutWidget(app, "centerMaskBtn"))) << app.lastFailure().toStdString();
    app.settle(1500);
    ASSERT_NE(layoutWidget(app, "springMenuButton2"), nullptr);
    EXPECT_EQ(faults(app), "") << "the create menu";
}
