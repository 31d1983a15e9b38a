// What lies over the editor: pushed on a tab it has the whole screen (no tab bar over its tool bar),
// and while its save-and-quit popup shows, nothing of its chrome is drawn over the popup or takes
// a touch meant for it; cancelling gives the chrome back.
#include "EditorSessionFixture.h"

#include "editor/KXDrawSettingsPopup.h"
#include "editor/KXDrawTopBar.h"
#include "editor_screen/KXDrawScene.h"
#include "scene/SceneView.h"
#include "ui/TabBar.h"
#include "ui/TabBarController.h"

using namespace EditorSessionTest;

namespace {

// The widget a touch at the middle of `widget` reaches in the window.
QWidget* reachedAt(Window* window, QWidget* widget) {
    return window->childAt(widget->mapTo(window, widget->rect().center()));
}

bool isWithin(QWidget* hit, QWidget* widget) {
    return hit && (hit == widget || widget->isAncestorOf(hit));
}

TEST_F(EditorSession, PushedOnATabTheEditorHasTheWholeScreen) {
    // A window of its own, a tab bar at its root.
    window = std::make_unique<Window>(QSize(375, 667));
    auto* tabs = new TabBarController;
    auto* tab = new NavigationController(new HandoffProbe(QStringLiteral("Me")));
    tabs->setViewControllers({tab});
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    AnimationClock::finishAll();
    ASSERT_TRUE(tabs->tabBar()->isVisible());

    auto* editor = new DrawViewController;
    editor->setCreateDirectly(true);
    tab->pushViewController(editor, true);
    AnimationClock::finishAll();
    editor->skView()->setPaused(true);
    QWidget* toolBar = editor->layoutHelper()->scrollableSegmentBar();
    ASSERT_TRUE(runUntil(editor, [&] { return toolBar->isVisible(); }));
    EXPECT_TRUE(tabs->isTabBarHidden());
    EXPECT_FALSE(tabs->tabBar()->isVisible());
    EXPECT_TRUE(isWithin(reachedAt(window.get(), toolBar), toolBar));
}

TEST_F(EditorSession, TheSaveAndQuitPopupLiesOverTheWholeChromeUntilItIsCancelled) {
    DrawViewController* editor = open();
    addProp(editor, "props/cup.png", 21);
    KXCreateLayoutHelper* chrome = editor->layoutHelper();
    ASSERT_TRUE(runUntil(editor, [&] { return chrome->scrollableSegmentBar()->isVisible(); }));
    tapTab(editor, 2); // the props' panel open at the bottom, over the tool bar
    const auto props = sourceOf(editor, "PROP");
    ASSERT_TRUE(runUntil(editor, [&] { return props->prepareDataComplete(); }));
    const QList<QWidget*> parts{chrome->addPageBtn(), chrome->materialShopBtn(), chrome->selectPanel()};
    for (QWidget* part : parts) {
        ASSERT_TRUE(part && part->isVisible());
        ASSERT_TRUE(isWithin(reachedAt(window.get(), part), part)) << part->objectName().toStdString();
    }

    tapOnScene(editor, editor->scene()->drawTopBar()->settingsButton());
    ASSERT_TRUE(runUntil(editor, [&] { return popupShown(editor); }));
    for (QWidget* part : parts)
        EXPECT_TRUE(isWithin(reachedAt(window.get(), part), editor->skView()))
            << part->objectName().toStdString();
    // "CANCEL" at its place on the screen, which the add-page button and the panel no longer cover.
    const auto popup = editor->scene()->drawPopup();
    tapOnScene(editor, popup->cancelButton());
    ASSERT_TRUE(runUntil(editor, [&] { return popup->isHidden(); }));
    for (QWidget* part : parts)
        EXPECT_TRUE(isWithin(reachedAt(window.get(), part), part)) << part->objectName().toStdString();
}

} // namespace
