// The screen gallery's hand-offs (tools/screen-gallery/GalleryHandoffs.h) on the demo data: a screen
// that no road of the app reaches with what it needs, or that its route makes in code, opens with
// typical content when the gallery hands it its values, as the gallery opens it (made by the
// storyboard, pushed on the Home tab).
#include "GalleryHandoffs.h"
#include "RoadApp.h"

#include "discovery/KXFollowingRankController.h"
#include "discovery/KXPositionScreens.h"
#include "feeds/KXSubfieldController.h"
#include "series/KXMyGroupViewController.h"
#include "ui/NavigationController.h"
#include "ui/Storyboard.h"
#include "ui/TabBarController.h"
#include "ui/TableView.h"
#include "uikit/KXScreenIds.h"

#include <QLabel>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// One hand-off case: the storyboard identifier of the screen, a phrase for the failure message
// naming what should show, and a test that turns true once the pushed screen shows it.
struct HandedScreen {
    const char* identifier;
    const char* shows;
    std::function<bool(ViewController*)> showsContent;
};

// Lets gtest print a case by its identifier rather than by the struct's bytes.
void PrintTo(const HandedScreen& screen, std::ostream* out) {
    *out << screen.identifier;
}

class GalleryRoad : public ::testing::TestWithParam<HandedScreen> {};

// The screen is made from the main storyboard, handed values built from the demo server's data,
// then pushed on the Home tab. The hand-off comes before the push, so the screen has its values
// before it appears.
TEST_P(GalleryRoad, TheScreenOpensWithTypicalDemoContent) {
    const HandedScreen handed = GetParam();
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    const QString identifier = QString::fromLatin1(handed.identifier);
    ViewController* screen =
        Storyboard::storyboardWithName(KXScreenIds::kMainStoryboard).instantiateViewController(identifier);
    ASSERT_NE(screen, nullptr);
    // The notes say what was handed; they are used only in the failure message.
    const QStringList notes =
        GalleryHandoffs::handOff(screen, identifier, GalleryValues::fromServer(RoadApp::server()));
    // Pushing needs the root to be a tab bar controller whose selected tab is a navigation
    // controller; if either cast fails, home is null and the test stops.
    auto* tabs = qobject_cast<TabBarController*>(app.window()->rootViewController());
    auto* home = tabs ? qobject_cast<NavigationController*>(tabs->selectedViewController()) : nullptr;
    ASSERT_NE(home, nullptr);
    // Set before the push so the tab bar is hidden while the screen shows.
    screen->setHidesBottomBarWhenPushed(true);
    home->pushViewController(screen, true);
    // The case's test is polled until it holds or waitUntil gives up; a failure reports the notes,
    // the expected content and a screenshot.
    EXPECT_TRUE(app.waitUntil([&] { return handed.showsContent(screen); }))
        << "handed " << notes.join(QStringLiteral("; ")).toStdString() << ", expected " << handed.shows << " "
        << app.screenshot(QStringLiteral("gallery-") + identifier).toStdString();
}

// The name generator makes each identifier a test-name suffix, so identifiers must stay unique and
// use only characters gtest allows in names.
INSTANTIATE_TEST_SUITE_P(
    DemoData, GalleryRoad,
    ::testing::Values(HandedScreen{"KXMyGroupViewController", "the own series 9001 with its two comics",
                                   [](ViewController* screen) {
                                       auto* page = qobject_cast<KXMyGroupViewController*>(screen);
                                       // Content shows as exactly two sections, with two rows in
                                       // the second, matching the two comics of the case's text.
                                       return page && page->tableView()->numberOfSections() == 2 &&
                                              page->tableView()->numberOfRowsInSection(1) == 2;
                                   }},
                      HandedScreen{"KXFollowingRankController",
                                   "the user's comic over the followed users' comics",
                                   [](ViewController* screen) {
                                       auto* page = qobject_cast<KXFollowingRankController*>(screen);
                                       // Not shown yet while the user's comic, any row or the
                                       // visible header is missing.
                                       if (!page || !page->myComic() || page->rowCount() == 0 ||
                                           !page->headerView()->isVisible())
                                           return false;
                                       // True at the first header label with that name; false when
                                       // no label has it.
                                       for (QLabel* label : page->headerView()->findChildren<QLabel*>())
                                           if (label->text() == QStringLiteral("Little Deer")) // 1001
                                               return true;
                                       return false;
                                   }},
                      HandedScreen{"KXSubfieldController", "the comics of position 1 by day",
                                   [](ViewController* screen) {
                                       auto* page = qobject_cast<KXSubfieldController*>(screen);
                                       // Both the comics and the title must have come.
                                       return page && !page->comics().isEmpty() && !page->title().isEmpty();
                                   }},
                      HandedScreen{"KXTopicComicViewController", "the comic special's banner and comics",
                                   [](ViewController* screen) {
                                       auto* page = qobject_cast<KXTopicComicViewController*>(screen);
                                       // Both the banner and the comics must be non-empty.
                                       return page && !page->banner().isEmpty() && !page->comics().isEmpty();
                                   }}),
    [](const auto& info) { return std::string(info.param.identifier); });

} // namespace
