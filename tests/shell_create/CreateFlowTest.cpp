// The root tab bar's centre against real widgets in a window: the create button on its disc, the
// menu it opens and closes on the manual clock, and the create flow's branches (signed out, import
// running, first merge of the built-in packages, editor, character chooser and lists, shop).
#include "CreateFlowFixture.h"

namespace {

TEST_F(CreateFlowTest, TheDiscSitsOnTheBarAndTheMaskCoversItsMiddleFifth) {
    // Three phone sizes. At width 375 the mask starts at 187.5 - 37.5 = 150 and is 75 wide. At
    // width 320 it starts at 128 and is 64 wide.
    for (const QSize& screen : {QSize(320, 568), QSize(375, 667), QSize(414, 736)}) {
        SCOPED_TRACE(screen.width());
        show(screen);
        const double W = screen.width();
        const QRect bar = tabs->tabBar()->geometry();
        // The bar's bottom edge is the screen's last row, so the disc's bottom lines up with the
        // screen's bottom.
        ASSERT_EQ(bar.bottom() + 1, screen.height());
        QWidget* disc = part("centerBG");
        ASSERT_TRUE(disc);
        EXPECT_EQ(disc->size(), QSize(70, 60));
        EXPECT_NEAR(QRectF(disc->geometry()).center().x(), W / 2, 0.5);
        EXPECT_EQ(disc->geometry().bottom(), bar.bottom()); // rises 11 points above the bar
        // A 1-point line spans the full width just above the bar.
        EXPECT_EQ(part("lineView")->geometry(), QRect(0, bar.top() - 1, int(W), 1));
        const QRect m = mask()->geometry();
        EXPECT_NEAR(m.x(), W / 2 - W / 10, 0.5);
        EXPECT_NEAR(m.width(), W / 5, 1.0);
        EXPECT_EQ(m.top(), bar.top());
        EXPECT_EQ(m.height(), bar.height());
        QWidget* button = tabs->centerButton();
        EXPECT_EQ(button->parentWidget(), disc);
        // Within the 70 by 60 disc, the 40 by 40 button sits at x 15, which centres it
        // horizontally.
        EXPECT_EQ(button->geometry(), QRect(15, 10, 40, 40));
        EXPECT_EQ(part("redView")->parentWidget(), disc);
        // The red dot is 10 by 10 with its right edge 8 points inside the disc's right edge: 70 -
        // 8 - 10 gives x 52.
        EXPECT_EQ(part("redView")->geometry(), QRect(70 - 8 - 10, 10, 10, 10));
        // -135 degrees is the closed menu's angle. It turns to 0 as the menu opens.
        EXPECT_DOUBLE_EQ(angle(), -135.0);
        // The mask is stacked above the tab bar, so it takes the taps over the bar's middle.
        EXPECT_GT(indexIn(mask()), indexIn(tabs->tabBar()));
        // Closed before the next size, because show() builds a new window.
        window.reset();
    }
}

TEST_F(CreateFlowTest, TheCentreStaysOnTopAfterTheTabsChange) {
    show();
    // A tap on another tab must not push the mask and disc under the bar.
    UiDriver::tapAt(tabs->tabBar()->buttonAt(1), tabs->tabBar()->buttonAt(1)->rect().center());
    ASSERT_EQ(tabs->selectedIndex(), 1);
    EXPECT_GT(indexIn(mask()), indexIn(tabs->tabBar()));
    EXPECT_GT(indexIn(part("centerBG")), indexIn(tabs->tabBar()));
    tapCentre();
    EXPECT_TRUE(tabs->isMenuOpen());
}

TEST_F(CreateFlowTest, TheRedDotShowsForANonZeroValueUntilTheFirstTap) {
    struct Case {
        QVariant value;
        bool shown;
    };
    // Each case opens and closes the menu. After that first tap the dot is hidden, whatever the
    // value.
    const QList<Case> cases{{QVariant(), false},
                            {0, false},
                            {1, true},
                            {QStringLiteral("2"), true},
                            {QStringLiteral("0"), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        if (c.value.isValid())
            Preferences::standard().setValue(kOut, c.value);
        else
            Preferences::standard().remove(kOut);
        show();
        EXPECT_EQ(part("redView")->isVisible(), c.shown);
        tapCentre();
        AnimationClock::advance(700);
        tapCentre();
        AnimationClock::finishAll();
        EXPECT_FALSE(part("redView")->isVisible());
        window.reset();
    }
}

TEST_F(CreateFlowTest, OpeningTurnsTheButtonAndBlocksTapsUntilItSettles) {
    show();
    tapCentre();
    ASSERT_TRUE(tabs->isMenuOpen());
    KXMenuSpringView* menu = tabs->menuView();
    ASSERT_TRUE(menu);
    // The menu fills the 375 by 667 screen above the 50-point bar: 667 - 50 = 617 high.
    EXPECT_EQ(menu->geometry(), QRect(0, 0, 375, 667 - 50));
    EXPECT_LT(indexIn(menu), indexIn(tabs->tabBar())); // the bar and the button stay on top
    // The mask is disabled while the menu is opening, so a tap cannot start a second transition.
    EXPECT_FALSE(mask()->isEnabled());
    // The server hears of the tap; its answer changes nothing.
    EXPECT_TRUE(TestSupport::waitUntil([]() {
        return server().requestsFor(QStringLiteral("App"), QStringLiteral("click_pencil")).size() == 1;
    }));

    // By 300 ms the button has turned to 0 degrees.
    AnimationClock::advance(300);
    EXPECT_DOUBLE_EQ(angle(), 0.0);
    AnimationClock::advance(150);
    // At 450 ms the menu has not settled, and this tap leaves the same menu open.
    tapCentre(); // still settling: ignored
    EXPECT_TRUE(tabs->isMenuOpen());
    EXPECT_EQ(tabs->menuView(), menu);
    AnimationClock::advance(150);
    // The mask is enabled again at 600 ms.
    EXPECT_TRUE(mask()->isEnabled());

    tapCentre(); // closes
    EXPECT_FALSE(tabs->isMenuOpen());
    // During the close, the bar ignores the mouse until the menu is removed.
    EXPECT_TRUE(tabs->tabBar()->testAttribute(Qt::WA_TransparentForMouseEvents));
    AnimationClock::advance(400);
    EXPECT_DOUBLE_EQ(angle(), -135.0);
    // After 400 ms the angle is back to -135, but the menu stays until 500 ms.
    ASSERT_TRUE(tabs->menuView()); // taken away after half a second
    AnimationClock::advance(100);
    // The menu is removed with deleteLater. Flushing deferred deletes lets the checks below see it
    // gone and the bar taking taps again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(tabs->menuView(), nullptr);
    EXPECT_TRUE(mask()->isEnabled());
    EXPECT_FALSE(tabs->tabBar()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(tabs->view()->findChildren<KXMenuSpringView*>().isEmpty());

    tapCentre(); // and it opens again
    EXPECT_TRUE(tabs->isMenuOpen());
    EXPECT_NE(tabs->menuView(), nullptr);
}

TEST_F(CreateFlowTest, TheBackgroundOrAnotherTabClosesTheMenu) {
    show();
    tapCentre();
    AnimationClock::advance(700);
    // A tap on an empty point of the menu's background closes it.
    UiDriver::tapAt(tabs->view(), QPoint(30, 100));
    EXPECT_FALSE(tabs->isMenuOpen());
    AnimationClock::finishAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(tabs->menuView(), nullptr);

    tapCentre();
    AnimationClock::advance(700);
    // Selecting a tab while the menu is open closes the menu and restores the closed angle and the
    // mask.
    tabs->tapItem(3);
    EXPECT_EQ(tabs->selectedIndex(), 3);
    EXPECT_FALSE(tabs->isMenuOpen());
    AnimationClock::finishAll();
    EXPECT_EQ(tabs->menuView(), nullptr);
    EXPECT_DOUBLE_EQ(angle(), -135.0);
    EXPECT_TRUE(mask()->isEnabled());
}

TEST_F(CreateFlowTest, TheHintsFollowThePreferencesAndTheShopVisit) {
    struct Case {
        QVariant in;
        QVariant play;
        bool shop;
        bool playShown;
    };
    // Each case gives the in key, the play key, and whether the shop badge and the play hint are
    // expected.
    const QList<Case> cases{
        {1, QVariant(), true, true},
        {QStringLiteral("1"), QStringLiteral("open"), true, false},
        {0, QStringLiteral("later"), false, true},
        {2, QStringLiteral("open"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.toString().toStdString() + "/" + c.play.toString().toStdString());
        Preferences::standard().setValue(kIn, c.in);
        if (c.play.isValid())
            Preferences::standard().setValue(kPlay, c.play);
        else
            Preferences::standard().remove(kPlay);
        show();
        tapCentre();
        // kBadgeMs lets the badges finish appearing before their frames and alpha are read.
        AnimationClock::advance(KXMenuSpringView::kBadgeMs);
        KXMenuSpringView* menu = tabs->menuView();
        ASSERT_TRUE(menu);
        EXPECT_EQ(menu->newShopView() != nullptr, c.shop);
        if (c.shop) {
            // The badge centre is half of 375, which is 187.5, plus 113.75, giving 301.25.
            EXPECT_NEAR(menu->newShopFrame().center().x(), 187.5 + 113.75, 1e-6);
        }
        ASSERT_NE(menu->PlayMethod(), nullptr);
        EXPECT_DOUBLE_EQ(ViewAnimation::alpha(menu->PlayMethod()), c.playShown ? 1.0 : 0.0);
        // A shown play hint is centred at 187.5. A hidden one has been moved 93.75 to the right,
        // to 281.25.
        EXPECT_NEAR(menu->playMethodFrame().center().x(), c.playShown ? 187.5 : 187.5 + 93.75, 1e-6);
        window.reset();
    }

    // Once the shop was opened from the menu, neither hint comes back in this run.
    Preferences::standard().setValue(kIn, 1);
    Preferences::standard().remove(kPlay);
    show();
    choose(2);
    ASSERT_TRUE(presentedScreen());
    // Closes the shop and flushes deletes, so the next opening builds a new menu.
    tabs->dismissViewController(false);
    AnimationClock::finishAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    tapCentre();
    AnimationClock::advance(KXMenuSpringView::kBadgeMs);
    ASSERT_TRUE(tabs->menuView());
    EXPECT_EQ(tabs->menuView()->newShopView(), nullptr);
    EXPECT_EQ(tabs->menuView()->PlayMethod(), nullptr);
}

TEST_F(CreateFlowTest, EveryChoiceAsksASignedOutUserToSignIn) {
    Settings::setLogin(false);
    for (int tag : {0, 1, 2}) {
        SCOPED_TRACE(tag);
        show();
        choose(tag);
        EXPECT_FALSE(tabs->isMenuOpen());
        auto* login = qobject_cast<KXLoginViewController*>(presentedScreen());
        ASSERT_NE(login, nullptr);
        // The sign-in screen is presented inside a plain NavigationController.
        EXPECT_EQ(tabs->presentedViewController()->metaObject(), &NavigationController::staticMetaObject);
        // Closing it leaves the tab bar without the editor, the chooser or the shop.
        UiDriver::tapAt(login->closeButton(), login->closeButton()->rect().center());
        AnimationClock::finishAll();
        EXPECT_EQ(tabs->presentedViewController(), nullptr);
        EXPECT_EQ(part("characterView"), nullptr);
        window.reset();
    }
    EXPECT_TRUE(analytics.names().filter(QStringLiteral("UM_H_")).isEmpty());
    EXPECT_FALSE(analytics.names().contains(QStringLiteral("UM_C_TAB_OPEN_SHOP")));
    // The play key stays unset, so a signed-out character choice does not retire the hint.
    EXPECT_EQ(Preferences::standard().value(kPlay), QVariant());
}

TEST_F(CreateFlowTest, AComicOpensTheEditorOnceThePackagesAreIn) {
    show();
    choose(0);
    EXPECT_EQ(analytics.names(), (QStringList{"UM_H_COMIC_CREATE", "UM_CREATE_START"}));
    ViewController* editor = presentedScreen();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->storyboardIdentifier(), QStringLiteral("DrawViewController"));
    auto* drawView = qobject_cast<DrawViewController*>(editor);
    ASSERT_NE(drawView, nullptr);
    EXPECT_TRUE(drawView->createDirectly());
}

TEST_F(CreateFlowTest, AnImportInProgressOnlyShowsTheWaitToast) {
    Settings::setImportState(true);
    show();
    choose(0);
    // With an import running, the comic choice shows the wait message, presents nothing, and still
    // records both start events.
    EXPECT_EQ(ProgressHUD::shared()->status(),
              QStringLiteral("Packages are still being downloaded, please wait ..."));
    EXPECT_EQ(tabs->presentedViewController(), nullptr);
    EXPECT_EQ(analytics.names(), (QStringList{"UM_H_COMIC_CREATE", "UM_CREATE_START"}));
    // The classic character list waits the same way; the chooser stays.
    analytics.clear();
    choose(1);
    ASSERT_NE(part("characterView"), nullptr);
    // The classic button is blocked too, and the chooser stays on screen underneath the message.
    UiDriver::tap(part("characterView"), QStringLiteral("classicCharacters"));
    EXPECT_EQ(tabs->presentedViewController(), nullptr);
    EXPECT_NE(part("characterView"), nullptr);
    Settings::setImportState(false);
}

TEST_F(CreateFlowTest, TheFirstComicMergesTheBuiltInPackagesBehindTheLoadingView) {
    for (const char* name :
         {"diy_male_01", "diy_female_01", "diy_accessories_01", "diy_bodies_01", "diy_heads_01"})
        ASSERT_TRUE(pictures.copyFromBuild(QString::fromLatin1(name) + QStringLiteral(".zip"))) << name;
    QTemporaryDir storeDir;
    auto coordinator = StoreCoordinator::create(KXModelSchema::makeCurrentModel());
    KXError error;
    ASSERT_TRUE(coordinator->addStore(storeDir.filePath(QStringLiteral("KXModel.sqlite")), {}, &error));
    KXCoreDataController::setMainContext(coordinator->mainContext());
    Settings::setDIYMergeStatus(false);
    show();
    choose(0);
    QPointer<KXResLoadingView> loading = window->findChild<KXResLoadingView*>();
    ASSERT_TRUE(loading);
    // The loading view is a direct child of the window and covers the whole 375 by 667 screen,
    // above the tab controller.
    EXPECT_EQ(loading->parentWidget(), window.get());
    EXPECT_EQ(loading->geometry(), QRect(0, 0, 375, 667));
    EXPECT_EQ(tabs->presentedViewController(), nullptr);
    QString lastSeen;
    ASSERT_TRUE(TestSupport::waitUntil(
        [this, &loading, &lastSeen]() {
            if (loading)
                lastSeen = loading->percentageText();
            return tabs->presentedViewController() != nullptr;
        },
        30000));
    EXPECT_TRUE(Settings::getDIYMergeStatus());
    // A percentage above 0 shows that the view was updated during the merge.
    EXPECT_GT(lastSeen.toInt(), 0); // the view followed the merge
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(loading.isNull() || !loading->isVisible());
    EXPECT_EQ(presentedScreen()->storyboardIdentifier(), QStringLiteral("DrawViewController"));
    EXPECT_EQ(analytics.names().count(QStringLiteral("UM_CREATE_START")), 2); // before and after the merge

    // The second comic opens at once.
    tabs->dismissViewController(false);
    AnimationClock::finishAll();
    choose(0);
    // The merge status is now true, so a second comic opens the editor without showing a loading
    // view.
    EXPECT_EQ(window->findChild<KXResLoadingView*>(), nullptr);
    ASSERT_NE(presentedScreen(), nullptr);
    EXPECT_EQ(presentedScreen()->storyboardIdentifier(), QStringLiteral("DrawViewController"));
}

} // namespace
