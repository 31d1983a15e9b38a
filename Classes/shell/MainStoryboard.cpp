#include "shell/MainStoryboard.h"

#include "account/KXStartVCRegistViewController.h"
#include "core/KXLog.h"
#include "shell/HomeTabController.h"
#include "shell/KXStandInViewController.h"
#include "shell/StartViewController.h"
#include "ui/Storyboard.h"
#include "ui/Window.h"
#include "uikit/KXBaseNavigationController.h"

namespace {

void standIn(const QString& storyboard, const QString& identifier, const QString& title) {
    Storyboard::registerViewController(storyboard, identifier,
                                       [title] { return new KXStandInViewController(title); });
}

ViewController* tab(const QString& identifier, const QString& title) {
    ViewController* root =
        Storyboard::storyboardWithName(MainStoryboard::kMain).instantiateViewController(identifier);
    if (!root)
        root = new KXStandInViewController(title);
    if (identifier == QLatin1String("KXCreateViewController"))
        return root;
    return new KXBaseNavigationController(root);
}

// The start screen gives way to the tab bar: the tab bar becomes the window's root.
void showMenuScreen(StoryboardSegue& segue) {
    ViewController* destination = segue.destinationViewController();
    Window* window = Window::keyWindow();
    if (!destination || !window)
        return;
    window->setRootViewController(destination);
}

} // namespace

namespace MainStoryboard {

void registerAll() {
    Storyboard::registerViewController(kMain, QStringLiteral("StartViewController"),
                                       [] { return new StartViewController(); });
    Storyboard::setInitialViewController(kMain, QStringLiteral("StartViewController"));
    Storyboard::registerViewController(kMain, HomeTabController::kStoryboardId, [] {
        auto* tabs = new HomeTabController();
        tabs->setViewControllers({tab(QStringLiteral("KXHomeViewController"), QStringLiteral("Home")),
                                  tab(QStringLiteral("KXSquareViewController"), QStringLiteral("Square")),
                                  tab(QStringLiteral("KXCreateViewController"), QStringLiteral("Create")),
                                  tab(QStringLiteral("KXDailyViewController"), QStringLiteral("Daily")),
                                  tab(QStringLiteral("KXMeViewController"), QStringLiteral("Me"))});
        return tabs;
    });
    Storyboard::registerSegue(kMain, StartViewController::kSegueShowMenu, HomeTabController::kStoryboardId,
                              StoryboardSegue::Kind::Custom, QStringLiteral("StartViewController"),
                              showMenuScreen);

    // Screens of subsystems that arrive later.
    standIn(kMain, QStringLiteral("KXHomeViewController"), QStringLiteral("Home"));
    standIn(kMain, QStringLiteral("KXSquareViewController"), QStringLiteral("Square"));
    standIn(kMain, QStringLiteral("KXCreateViewController"), QStringLiteral("Create"));
    standIn(kMain, QStringLiteral("KXDailyViewController"), QStringLiteral("Daily"));
    standIn(kMain, QStringLiteral("KXMeViewController"), QStringLiteral("Me"));
    standIn(kMain, QStringLiteral("H5ViewController"), QStringLiteral("Reader"));
    standIn(kMain, QStringLiteral("KXWebViewController"), QStringLiteral("News"));
    standIn(kMain, QStringLiteral("KXGameViewController"), QStringLiteral("Game house"));
    standIn(kMain, QStringLiteral("KXMessageTableController"), QStringLiteral("Messages"));
    standIn(kMain, QStringLiteral("KXTopicDetailController"), QStringLiteral("Drawing topic"));
    standIn(kMain, QStringLiteral("KXCharactersViewController"), QStringLiteral("Characters"));
    standIn(kMain, QStringLiteral("KXSPDIYCharactersViewController"), QStringLiteral("Beauty characters"));
    standIn(kMain, QStringLiteral("DrawViewController"), QStringLiteral("Editor"));
    standIn(kMain, QStringLiteral("KXFeedbackViewController"), QStringLiteral("Feedback"));
    standIn(kMain, QStringLiteral("KXSPDIYShopViewController"), QStringLiteral("Clothes shop"));
    Storyboard::registerViewController(kMall, QStringLiteral("MallNavigation"), [] {
        return new KXBaseNavigationController(new KXStandInViewController(QStringLiteral("Mall")));
    });
}

ViewController* instantiateInitial() {
    return Storyboard::storyboardWithName(kMain).instantiateInitialViewController();
}

} // namespace MainStoryboard
