// The create flow's later branches against real widgets in a window: a failed merge, the character
// chooser and its lists, the shop, the draft grid, the start's gates, and the start screen's mascot
// and stars.
#include "CreateFlowFixture.h"

namespace {

// With no archive copied into the picture folder, the merge has nothing to unpack and fails.
TEST_F(CreateFlowTest, AFailedMergeUncoversTheWindowAndOpensNothing) {
    // No built-in packages in the resources: the merge fails at its first archive.
    QTemporaryDir storeDir;
    // A fresh SQLite store in a temporary directory becomes the main context the merge writes to.
    // It is cleared again in TearDown.
    auto coordinator = StoreCoordinator::create(KXModelSchema::makeCurrentModel());
    KXError error;
    ASSERT_TRUE(coordinator->addStore(storeDir.filePath(QStringLiteral("KXModel.sqlite")), {}, &error));
    KXCoreDataController::setMainContext(coordinator->mainContext());
    // Marks the built-in packages as not yet merged, so the comic choice starts a merge instead of
    // opening the editor.
    Settings::setDIYMergeStatus(false);
    show();
    choose(0);
    // The loading view is already in the window right after the choice. QPointer turns null if the
    // view is deleted.
    QPointer<KXResLoadingView> loading = window->findChild<KXResLoadingView*>();
    ASSERT_TRUE(loading);
    ASSERT_TRUE(
        TestSupport::waitUntil([&loading]() { return loading.isNull() || !loading->isVisible(); }, 30000));
    // After the failure the merge status stays false, no screen is presented, and the HUD holds a
    // message.
    EXPECT_FALSE(Settings::getDIYMergeStatus());
    EXPECT_EQ(tabs->presentedViewController(), nullptr);
    EXPECT_FALSE(ProgressHUD::shared()->status().isEmpty());
}

TEST_F(CreateFlowTest, TheCharacterChoiceOpensTheChooserAndItsLists) {
    // A value of 0 here keeps the shop badge out of the menu, as the hint test's case for 0 shows.
    Preferences::standard().setValue(kIn, 0);
    show();
    choose(1);
    EXPECT_EQ(analytics.names(), QStringList{"UM_H_CHARATER_CREATE"});
    QWidget* chooser = part("characterView");
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->geometry(), tabs->view()->rect());
    // The character choice stores "open" under the play key, which retires the new-play-method
    // hint.
    EXPECT_EQ(Preferences::standard().value(kPlay).toString(), QStringLiteral("open"));

    struct Case {
        const char* button;
        const char* identifier;
        // One case per button on the chooser. The classic list reports one event, and the beauty
        // list reports its own event before the tab bar's.
        QStringList events; // the list's own events first, then the tab bar's
    };
    for (const Case& c : {Case{"classicCharacters", "KXCharactersViewController", {"UM_C_TAB_QUTE"}},
                          Case{"beautyCharacters",
                               "KXSPDIYCharactersViewController",
                               {"UM_SPL_CHAR_LIST", "UM_C_TAB_SPDIY"}}}) {
        SCOPED_TRACE(c.identifier);
        // An earlier case dismissed the chooser, so it is opened again from the centre menu.
        if (!part("characterView")) {
            choose(1);
            ASSERT_NE(part("characterView"), nullptr);
        }
        // Cleared so that only the events from this button's tap are compared.
        analytics.clear();
        ASSERT_TRUE(UiDriver::tap(part("characterView"), QString::fromLatin1(c.button)));
        ASSERT_NE(presentedScreen(), nullptr);
        EXPECT_EQ(presentedScreen()->storyboardIdentifier(), QString::fromLatin1(c.identifier));
        EXPECT_EQ(analytics.names(), c.events);
        // The chooser is removed with deleteLater. Flushing deferred deletes makes the lookup
        // below see it gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(part("characterView"), nullptr);
        // Closes the list without animation and settles the clock, so the next case's menu opens
        // from a clean state.
        tabs->dismissViewController(false);
        AnimationClock::finishAll();
    }

    // With the character entry used, the next opening does not show the new-play-method hint.
    tapCentre();
    // Waiting for kBadgeMs gives the hint's fade time to run before its alpha is read.
    AnimationClock::advance(KXMenuSpringView::kBadgeMs);
    ASSERT_TRUE(tabs->menuView());
    // Alpha is 0 because the play key now holds "open", which the flow reports as Leave.
    EXPECT_DOUBLE_EQ(ViewAnimation::alpha(tabs->menuView()->PlayMethod()), 0.0);
}

TEST_F(CreateFlowTest, TheShopChoiceOpensTheClothesShop) {
    show();
    choose(2);
    EXPECT_EQ(analytics.names(), QStringList{"UM_C_TAB_OPEN_SHOP"});
    ViewController* shop = presentedScreen();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->storyboardIdentifier(), QStringLiteral("KXSPDIYShopViewController"));
    // These are the properties the flow handed to the probe that stands in for the shop.
    EXPECT_EQ(shop->property("isNeedChangeClothesButton"), QVariant(true));
    EXPECT_EQ(shop->property("SPDIYBeautyShopSex").toLongLong(), 0);
    // toLongLong() also gives 0 for a property that was never set, so this check proves that the
    // sex value was really set.
    EXPECT_EQ(shop->property("SPDIYBeautyShopSex").isValid(), true);
    EXPECT_TRUE(TestSupport::waitUntil([]() {
        // Two click_pencil requests are expected. The opening test sees one after the centre tap
        // alone, so the shop choice adds the second.
        return server().requestsFor(QStringLiteral("App"), QStringLiteral("click_pencil")).size() == 2;
    }));
}

TEST_F(CreateFlowTest, OnlyTheFirstChoiceOfAnOpeningCounts) {
    show();
    tapCentre();
    // 700 ms lets the menu finish opening, so the comic button accepts the tap.
    AnimationClock::advance(700);
    KXMenuSpringView* menu = tabs->menuView();
    ASSERT_TRUE(menu);
    KXCButton* comic = menu->menu()->buttons().at(0);
    KXCButton* shop = menu->menu()->buttons().at(2);
    UiDriver::tapAt(comic, comic->rect().center());
    // kTapMs lets the comic button's own animation end, which is when the choice lands.
    AnimationClock::advance(KXCSpringMenu::kTapMs);
    // The closing menu takes no second choice, and the open state stays closed.
    UiDriver::tapAt(tabs->view(), shop->geometry().center());
    AnimationClock::finishAll();
    EXPECT_FALSE(tabs->isMenuOpen());
    // Only the comic's events are recorded, and no shop event appears.
    EXPECT_EQ(analytics.names(), (QStringList{"UM_H_COMIC_CREATE", "UM_CREATE_START"}));
    ASSERT_NE(presentedScreen(), nullptr);
    EXPECT_EQ(presentedScreen()->storyboardIdentifier(), QStringLiteral("DrawViewController"));
}

} // namespace

// The Create tab's hub: the same gates as the centre menu, the editor pushed on the hub's own
// navigation controller.
class CreateHubTest : public CreateFlowTest {
  protected:
    // Searches the tabs for a navigation controller whose root is the create hub. value(0) gives
    // null for an empty stack, and qobject_cast passes null through, so the result is null when no
    // tab holds a hub.
    KXCreateViewController* hub() {
        for (ViewController* tab : tabs->viewControllers()) {
            if (auto* navigation = qobject_cast<NavigationController*>(tab))
                if (auto* found =
                        qobject_cast<KXCreateViewController*>(navigation->viewControllers().value(0)))
                    return found;
        }
        return nullptr;
    }
    // Shows the hub's tab (the centre button covers it, so the test selects it).
    KXCreateViewController* showHub() {
        show();
        KXCreateViewController* found = hub();
        // EXPECT rather than ASSERT, because a helper that returns a value cannot use ASSERT.
        // Callers ASSERT on the null result.
        EXPECT_NE(found, nullptr);
        if (!found)
            return nullptr;
        // Index 2 is the hub's tab. It is set directly because the centre button covers that tab's
        // button.
        tabs->setSelectedIndex(2);
        AnimationClock::finishAll();
        return found;
    }
};

TEST_F(CreateHubTest, StartingPushesANewComicOnTheHubsNavigation) {
    KXCreateViewController* created = showHub();
    ASSERT_NE(created, nullptr);
    ASSERT_TRUE(UiDriver::tap(created->view(), "createStartButton"));
    AnimationClock::finishAll();
    auto* editor = qobject_cast<DrawViewController*>(created->navigationController()->topViewController());
    ASSERT_NE(editor, nullptr);
    // The hub's start, like the menu's comic choice, opens the editor in direct-create mode.
    EXPECT_TRUE(editor->createDirectly());
    EXPECT_TRUE(analytics.names().contains("UM_CREATE_START"));
}

TEST_F(CreateHubTest, TheDraftGridTakesTheTabBarsPlaceUntilTheUserGoesBack) {
    KXCreateViewController* created = showHub();
    ASSERT_NE(created, nullptr);
    ASSERT_TRUE(UiDriver::tap(created->view(), "createDraftButton"));
    AnimationClock::finishAll();
    ViewController* drafts = created->navigationController()->topViewController();
    ASSERT_NE(drafts, created);
    EXPECT_EQ(drafts->storyboardIdentifier(), QStringLiteral("KXDraftCollectionController"));
    // While the draft grid is on the hub's stack, the tab bar and the centre button are hidden.
    // The pop below brings both back.
    EXPECT_TRUE(tabs->isTabBarHidden());
    EXPECT_FALSE(tabs->tabBar()->isVisible());
    EXPECT_FALSE(tabs->centerButton()->isVisible());
    created->navigationController()->popViewController(true);
    AnimationClock::finishAll();
    EXPECT_FALSE(tabs->isTabBarHidden());
    EXPECT_TRUE(tabs->tabBar()->isVisible());
    EXPECT_TRUE(tabs->centerButton()->isVisible());
}

TEST_F(CreateHubTest, TheGatesStopAStart) {
    KXCreateViewController* created = showHub();
    ASSERT_NE(created, nullptr);
    // With an import running, the start and the character buttons each show the wait message and
    // push nothing.
    Settings::setImportState(true);
    ASSERT_TRUE(UiDriver::tap(created->view(), "createStartButton"));
    EXPECT_EQ(ProgressHUD::shared()->status(),
              QStringLiteral("Packages are still being downloaded, please wait ..."));
    EXPECT_EQ(created->navigationController()->topViewController(), created);
    // The characters button passes the same gates.
    ProgressHUD::shared()->dismiss();
    ASSERT_TRUE(UiDriver::tap(created->view(), "createCharacterButton"));
    EXPECT_EQ(ProgressHUD::shared()->status(),
              QStringLiteral("Packages are still being downloaded, please wait ..."));
    EXPECT_EQ(created->navigationController()->topViewController(), created);
    Settings::setImportState(false);
    ASSERT_TRUE(UiDriver::tap(created->view(), "createCharacterButton"));
    AnimationClock::finishAll();
    ViewController* characters = created->navigationController()->topViewController();
    ASSERT_NE(characters, created);
    EXPECT_EQ(characters->storyboardIdentifier(), QStringLiteral("KXCharactersViewController"));
    // On the hub, the classic list is pushed without the list event that the centre menu's chooser
    // records.
    EXPECT_FALSE(analytics.names().contains("UM_C_TAB_QUTE"));
    created->navigationController()->popViewController(false);
    // Signed out, the shop button presents the sign-in screen modally on the tab bar, not on the
    // hub's stack.
    Settings::setLogin(false);
    ASSERT_TRUE(UiDriver::tap(created->view(), "createShopButton"));
    AnimationClock::finishAll();
    auto* login = qobject_cast<NavigationController*>(tabs->presentedViewController());
    ASSERT_NE(login, nullptr);
    EXPECT_NE(qobject_cast<KXLoginViewController*>(login->topViewController()), nullptr);
}

TEST_F(CreateHubTest, HoldingStartChangesTheMascot) {
    KXCreateViewController* created = showHub();
    ASSERT_NE(created, nullptr);
    KXDrawTitleView* header = created->drawTitleView();
    EXPECT_EQ(header->mascotImageName(), "C_TesselGirl");
    // The signals are emitted directly instead of tapping, so the pressed image can be read
    // between press and release.
    emit header->startBtn()->pressed();
    EXPECT_EQ(header->mascotImageName(), "C_TesselGirl_s");
    emit header->startBtn()->released();
    EXPECT_EQ(header->mascotImageName(), "C_TesselGirl");
}

TEST_F(CreateHubTest, LeavingStopsTheStarsAndComingBackStartsANewSet) {
    KXCreateViewController* created = showHub();
    ASSERT_NE(created, nullptr);
    KXDrawTitleView* header = created->drawTitleView();
    const auto stars = [header] {
        // Counts the star image views that are direct children of the three star areas.
        qsizetype n = 0;
        for (QWidget* area : {header->startStarView(), header->shopStarView(), header->characterStarView()})
            n += area->findChildren<ImageView*>(QString(), Qt::FindDirectChildrenOnly).size();
        return n;
    };
    // The first appearance restarts only the turning parts.
    EXPECT_FALSE(header->stopTwinkle());
    // Seven stars across the three areas while the hub is on screen.
    EXPECT_EQ(stars(), 7);
    ASSERT_TRUE(UiDriver::tap(created->view(), "createStartButton"));
    AnimationClock::finishAll();
    ASSERT_NE(created->navigationController()->topViewController(), created);
    // Pushing the editor stops the twinkle. The stars are removed with deleteLater, so deferred
    // deletes are flushed before counting.
    EXPECT_TRUE(header->stopTwinkle());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(stars(), 0);
    created->navigationController()->popViewController(false);
    // Popping back restarts the twinkle and builds a new set of seven stars.
    EXPECT_FALSE(header->stopTwinkle());
    EXPECT_EQ(stars(), 7);
}

TEST_F(CreateHubTest, AFailedMergeRemovesTheLoadingViewAndSaysWhy) {
    // Same empty-store set-up as the menu's failed-merge test, this time started from the hub's
    // start button.
    QTemporaryDir storeDir;
    auto coordinator = StoreCoordinator::create(KXModelSchema::makeCurrentModel());
    KXError error;
    ASSERT_TRUE(coordinator->addStore(storeDir.filePath(QStringLiteral("KXModel.sqlite")), {}, &error));
    KXCoreDataController::setMainContext(coordinator->mainContext());
    Settings::setDIYMergeStatus(false);
    KXCreateViewController* created = showHub();
    ASSERT_NE(created, nullptr);
    // Records the toasts shown from here on, so the failure's message can be checked.
    UiRecorder ui;
    ASSERT_TRUE(UiDriver::tap(created->view(), "createStartButton"));
    QPointer<KXResLoadingView> loading = window->findChild<KXResLoadingView*>();
    ASSERT_TRUE(loading);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return loading.isNull() || !loading->isVisible(); }, 30000));
    EXPECT_FALSE(Settings::getDIYMergeStatus());
    // The hub stays on top because nothing was pushed after the failure.
    EXPECT_EQ(created->navigationController()->topViewController(), created);
    EXPECT_FALSE(ui.toasts().isEmpty());
}
