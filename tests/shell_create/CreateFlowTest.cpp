// The root tab bar's centre against real widgets in a window: the create button on its disc, the
// menu it opens and closes on the manual clock, and the create flow's branches (signed out, import
// running, first merge of the built-in packages, editor, character chooser and lists, shop).
#include "ShellCreateSupport.h"

#include "account/KXLoginViewController.h"
#include "core/AppConfig.h"
#include "core/Preferences.h"
#include "editor_screen/DrawViewController.h"
#include "foundation/Settings.h"
#include "materials/KXResArchive.h"
#include "materials/KXResLoadingView.h"
#include "shell/HomeTabController.h"
#include "shell/KXCreateViewController.h"
#include "shell/KXMenuSpringView.h"
#include "shell/KXStandInViewController.h"
#include "shell/MainStoryboard.h"
#include "store/KXCoreDataController.h"
#include "store/KXModelSchema.h"
#include "support/AnalyticsRecorder.h"
#include "support/TestHome.h"
#include "testserver/TestServer.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/Storyboard.h"
#include "ui/TabBar.h"
#include "ui/UiDriver.h"
#include "ui/UiRecorder.h"
#include "ui/ViewAnimation.h"
#include "ui/Window.h"
#include "uikit/KXScreenIds.h"
#include "uikit/ProgressHUD.h"

#include <QAbstractButton>

using namespace ShellCreateTest;

namespace {

const QString kOut = QStringLiteral("new_spdiy_out");
const QString kIn = QStringLiteral("new_spdiy_in");
const QString kPlay = QStringLiteral("newMehhodWhenTouchCenterItem");

TestServer& server() {
    static TestServer* s = [] {
        auto* created = new TestServer();
        created->start();
        return created;
    }();
    return *s;
}

// Lets requests an earlier test started reach the server, so they are not counted for this one.
void settleRequests() {
    qsizetype seen = -1;
    for (int round = 0; round < 20 && seen != server().requests().size(); ++round) {
        seen = server().requests().size();
        TestSupport::waitUntil([]() { return false; }, 100);
    }
}

class CreateFlowTest : public ManualClockTest {
  protected:
    void SetUp() override {
        ManualClockTest::SetUp();
        TestServer& s = server();
        settleRequests();
        s.clearRequests();
        AppConfig::setOverride(QStringLiteral("api/production_api"), s.apiBase());
        AppConfig::setOverride(QStringLiteral("api/domestic_base"), s.apiBase());
        AppConfig::setOverride(QStringLiteral("api/overseas_base"), s.apiBase());
        pictures.add(QStringLiteral("gray"), solid(Qt::gray, 70, 60));
        pictures.add(QStringLiteral("tab_creation"), solid(Qt::white, 40, 40));
        pictures.add(QStringLiteral("red"), solid(Qt::red, 10, 10));
        pictures.add(QStringLiteral("creation_xscsx"), solid(Qt::red, 60, 40));
        pictures.add(QStringLiteral("KXSPDIY_main_new"), solid(Qt::green, 50, 40));
        Preferences& prefs = Preferences::standard();
        for (const QString& key : {kOut, kIn, kPlay})
            prefs.remove(key);
        prefs.synchronize();
        Settings::setLogin(true);
        Settings::setImportState(false);
        Settings::setDIYMergeStatus(true);
        MainStoryboard::registerAll();
        Storyboard::registerViewController(
            KXScreenIds::kMainStoryboard, QStringLiteral("KXSPDIYShopViewController"),
            [] { return new KXStandInViewController(QStringLiteral("Clothes shop")); });
    }
    void TearDown() override {
        window.reset();
        // The centre button's count goes out without an owner: let its answer arrive, so no request
        // of this test is still in flight when the process ends.
        settleRequests();
        ManualClockTest::TearDown();
        KXResArchive::waitForQueue();
        QCoreApplication::processEvents();
        KXCoreDataController::setMainContext(nullptr);
        Settings::setLogin(false);
        Settings::setDIYMergeStatus(false);
        for (const QString& key : {kOut, kIn, kPlay})
            Preferences::standard().remove(key);
        Preferences::standard().synchronize();
    }
    void show(const QSize& screen = Screen::kPhoneSize) {
        Screen::setSize(screen);
        window = std::make_unique<Window>(screen);
        tabs =
            qobject_cast<HomeTabController*>(Storyboard::storyboardWithName(KXScreenIds::kMainStoryboard)
                                                 .instantiateViewController(KXScreenIds::kHomeTabController));
        ASSERT_NE(tabs, nullptr);
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        AnimationClock::finishAll();
    }
    QWidget* part(const char* name) const { return tabs->view()->findChild<QWidget*>(QLatin1String(name)); }
    QAbstractButton* mask() const { return qobject_cast<QAbstractButton*>(part("centerMaskBtn")); }
    double angle() const { return tabs->centerButton()->property("rotation").toDouble(); }
    QPoint maskPoint() const { return mask()->geometry().center(); }
    void tapCentre() { UiDriver::tapAt(tabs->view(), maskPoint()); }
    // Opens the menu, lets it settle, and taps one of its choices; the choice lands after the
    // button's own animation.
    void choose(int tag) {
        AnimationClock::finishAll(); // a menu closed before is gone
        tapCentre();
        AnimationClock::advance(700);
        ASSERT_TRUE(tabs->menuView());
        KXCButton* button = tabs->menuView()->menu()->buttons().at(tag);
        UiDriver::tapAt(button, button->rect().center());
        AnimationClock::advance(KXCSpringMenu::kTapMs);
    }
    // The screen the tab bar presents, inside its navigation controller.
    ViewController* presentedScreen() const {
        ViewController* presented = tabs->presentedViewController();
        if (auto* navigation = qobject_cast<NavigationController*>(presented))
            return navigation->topViewController();
        return presented;
    }
    int indexIn(QWidget* child) const { return int(tabs->view()->children().indexOf(child)); }

    PictureFolder pictures;
    std::unique_ptr<Window> window;
    HomeTabController* tabs = nullptr;
    AnalyticsRecorder analytics;
};

TEST_F(CreateFlowTest, TheDiscSitsOnTheBarAndTheMaskCoversItsMiddleFifth) {
    for (const QSize& screen : {QSize(320, 568), QSize(375, 667), QSize(414, 736)}) {
        SCOPED_TRACE(screen.width());
        show(screen);
        const double W = screen.width();
        const QRect bar = tabs->tabBar()->geometry();
        ASSERT_EQ(bar.bottom() + 1, screen.height());
        QWidget* disc = part("centerBG");
        ASSERT_TRUE(disc);
        EXPECT_EQ(disc->size(), QSize(70, 60));
        EXPECT_NEAR(QRectF(disc->geometry()).center().x(), W / 2, 0.5);
        EXPECT_EQ(disc->geometry().bottom(), bar.bottom()); // rises 11 points above the bar
        EXPECT_EQ(part("lineView")->geometry(), QRect(0, bar.top() - 1, int(W), 1));
        const QRect m = mask()->geometry();
        EXPECT_NEAR(m.x(), W / 2 - W / 10, 0.5);
        EXPECT_NEAR(m.width(), W / 5, 1.0);
        EXPECT_EQ(m.top(), bar.top());
        EXPECT_EQ(m.height(), bar.height());
        QWidget* button = tabs->centerButton();
        EXPECT_EQ(button->parentWidget(), disc);
        EXPECT_EQ(button->geometry(), QRect(15, 10, 40, 40));
        EXPECT_EQ(part("redView")->parentWidget(), disc);
        EXPECT_EQ(part("redView")->geometry(), QRect(70 - 8 - 10, 10, 10, 10));
        EXPECT_DOUBLE_EQ(angle(), -135.0);
        EXPECT_GT(indexIn(mask()), indexIn(tabs->tabBar()));
        window.reset();
    }
}

TEST_F(CreateFlowTest, TheCentreStaysOnTopAfterTheTabsChange) {
    show();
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
    EXPECT_EQ(menu->geometry(), QRect(0, 0, 375, 667 - 50));
    EXPECT_LT(indexIn(menu), indexIn(tabs->tabBar())); // the bar and the button stay on top
    EXPECT_FALSE(mask()->isEnabled());
    // The server hears of the tap; its answer changes nothing.
    EXPECT_TRUE(TestSupport::waitUntil([]() {
        return server().requestsFor(QStringLiteral("App"), QStringLiteral("click_pencil")).size() == 1;
    }));

    AnimationClock::advance(300);
    EXPECT_DOUBLE_EQ(angle(), 0.0);
    AnimationClock::advance(150);
    tapCentre(); // still settling: ignored
    EXPECT_TRUE(tabs->isMenuOpen());
    EXPECT_EQ(tabs->menuView(), menu);
    AnimationClock::advance(150);
    EXPECT_TRUE(mask()->isEnabled());

    tapCentre(); // closes
    EXPECT_FALSE(tabs->isMenuOpen());
    EXPECT_TRUE(tabs->tabBar()->testAttribute(Qt::WA_TransparentForMouseEvents));
    AnimationClock::advance(400);
    EXPECT_DOUBLE_EQ(angle(), -135.0);
    ASSERT_TRUE(tabs->menuView()); // taken away after half a second
    AnimationClock::advance(100);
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
    UiDriver::tapAt(tabs->view(), QPoint(30, 100));
    EXPECT_FALSE(tabs->isMenuOpen());
    AnimationClock::finishAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(tabs->menuView(), nullptr);

    tapCentre();
    AnimationClock::advance(700);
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
        AnimationClock::advance(KXMenuSpringView::kBadgeMs);
        KXMenuSpringView* menu = tabs->menuView();
        ASSERT_TRUE(menu);
        EXPECT_EQ(menu->newShopView() != nullptr, c.shop);
        if (c.shop) {
            EXPECT_NEAR(menu->newShopFrame().center().x(), 187.5 + 113.75, 1e-6);
        }
        ASSERT_NE(menu->PlayMethod(), nullptr);
        EXPECT_DOUBLE_EQ(ViewAnimation::alpha(menu->PlayMethod()), c.playShown ? 1.0 : 0.0);
        EXPECT_NEAR(menu->playMethodFrame().center().x(), c.playShown ? 187.5 : 187.5 + 93.75, 1e-6);
        window.reset();
    }

    // Once the shop was opened from the menu, neither hint comes back in this run.
    Preferences::standard().setValue(kIn, 1);
    Preferences::standard().remove(kPlay);
    show();
    choose(2);
    ASSERT_TRUE(presentedScreen());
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
    EXPECT_EQ(ProgressHUD::shared()->status(),
              QStringLiteral("Packages are still being downloaded, please wait ..."));
    EXPECT_EQ(tabs->presentedViewController(), nullptr);
    EXPECT_EQ(analytics.names(), (QStringList{"UM_H_COMIC_CREATE", "UM_CREATE_START"}));
    // The classic character list waits the same way; the chooser stays.
    analytics.clear();
    choose(1);
    ASSERT_NE(part("characterView"), nullptr);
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
    EXPECT_GT(lastSeen.toInt(), 0); // the view followed the merge
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(loading.isNull() || !loading->isVisible());
    EXPECT_EQ(presentedScreen()->storyboardIdentifier(), QStringLiteral("DrawViewController"));
    EXPECT_EQ(analytics.names().count(QStringLiteral("UM_CREATE_START")), 2); // before and after the merge

    // The second comic opens at once.
    tabs->dismissViewController(false);
    AnimationClock::finishAll();
    choose(0);
    EXPECT_EQ(window->findChild<KXResLoadingView*>(), nullptr);
    ASSERT_NE(presentedScreen(), nullptr);
    EXPECT_EQ(presentedScreen()->storyboardIdentifier(), QStringLiteral("DrawViewController"));
}

TEST_F(CreateFlowTest, AFailedMergeUncoversTheWindowAndOpensNothing) {
    // No built-in packages in the resources: the merge fails at its first archive.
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
    ASSERT_TRUE(
        TestSupport::waitUntil([&loading]() { return loading.isNull() || !loading->isVisible(); }, 30000));
    EXPECT_FALSE(Settings::getDIYMergeStatus());
    EXPECT_EQ(tabs->presentedViewController(), nullptr);
    EXPECT_FALSE(ProgressHUD::shared()->status().isEmpty());
}

TEST_F(CreateFlowTest, TheCharacterChoiceOpensTheChooserAndItsLists) {
    Preferences::standard().setValue(kIn, 0);
    show();
    choose(1);
    EXPECT_EQ(analytics.names(), QStringList{"UM_H_CHARATER_CREATE"});
    QWidget* chooser = part("characterView");
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->geometry(), tabs->view()->rect());
    EXPECT_EQ(Preferences::standard().value(kPlay).toString(), QStringLiteral("open"));

    struct Case {
        const char* button;
        const char* identifier;
        QStringList events; // the list's own events first, then the tab bar's
    };
    for (const Case& c : {Case{"classicCharacters", "KXCharactersViewController", {"UM_C_TAB_QUTE"}},
                          Case{"beautyCharacters",
                               "KXSPDIYCharactersViewController",
                               {"UM_SPL_CHAR_LIST", "UM_C_TAB_SPDIY"}}}) {
        SCOPED_TRACE(c.identifier);
        if (!part("characterView")) {
            choose(1);
            ASSERT_NE(part("characterView"), nullptr);
        }
        analytics.clear();
        ASSERT_TRUE(UiDriver::tap(part("characterView"), QString::fromLatin1(c.button)));
        ASSERT_NE(presentedScreen(), nullptr);
        EXPECT_EQ(presentedScreen()->storyboardIdentifier(), QString::fromLatin1(c.identifier));
        EXPECT_EQ(analytics.names(), c.events);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(part("characterView"), nullptr);
        tabs->dismissViewController(false);
        AnimationClock::finishAll();
    }

    // With the character entry used, the next opening does not show the new-play-method hint.
    tapCentre();
    AnimationClock::advance(KXMenuSpringView::kBadgeMs);
    ASSERT_TRUE(tabs->menuView());
    EXPECT_DOUBLE_EQ(ViewAnimation::alpha(tabs->menuView()->PlayMethod()), 0.0);
}

TEST_F(CreateFlowTest, TheShopChoiceOpensTheClothesShop) {
    show();
    choose(2);
    EXPECT_EQ(analytics.names(), QStringList{"UM_C_TAB_OPEN_SHOP"});
    ViewController* shop = presentedScreen();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->storyboardIdentifier(), QStringLiteral("KXSPDIYShopViewController"));
    EXPECT_EQ(shop->property("isNeedChangeClothesButton"), QVariant(true));
    EXPECT_EQ(shop->property("SPDIYBeautyShopSex").toLongLong(), 0);
    EXPECT_EQ(shop->property("SPDIYBeautyShopSex").isValid(), true);
    EXPECT_TRUE(TestSupport::waitUntil([]() {
        return server().requestsFor(QStringLiteral("App"), QStringLiteral("click_pencil")).size() == 2;
    }));
}

TEST_F(CreateFlowTest, OnlyTheFirstChoiceOfAnOpeningCounts) {
    show();
    tapCentre();
    AnimationClock::advance(700);
    KXMenuSpringView* menu = tabs->menuView();
    ASSERT_TRUE(menu);
    KXCButton* comic = menu->menu()->buttons().at(0);
    KXCButton* shop = menu->menu()->buttons().at(2);
    UiDriver::tapAt(comic, comic->rect().center());
    AnimationClock::advance(KXCSpringMenu::kTapMs);
    // The closing menu takes no second choice, and the open state stays closed.
    UiDriver::tapAt(tabs->view(), shop->geometry().center());
    AnimationClock::finishAll();
    EXPECT_FALSE(tabs->isMenuOpen());
    EXPECT_EQ(analytics.names(), (QStringList{"UM_H_COMIC_CREATE", "UM_CREATE_START"}));
    ASSERT_NE(presentedScreen(), nullptr);
    EXPECT_EQ(presentedScreen()->storyboardIdentifier(), QStringLiteral("DrawViewController"));
}

} // namespace

// The Create tab's hub: the same gates as the centre menu, the editor pushed on the hub's own
// navigation controller.
class CreateHubTest : public CreateFlowTest {
  protected:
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
        EXPECT_NE(found, nullptr);
        if (!found)
            return nullptr;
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
    EXPECT_FALSE(analytics.names().contains("UM_C_TAB_QUTE"));
    created->navigationController()->popViewController(false);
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
        qsizetype n = 0;
        for (QWidget* area : {header->startStarView(), header->shopStarView(), header->characterStarView()})
            n += area->findChildren<ImageView*>(QString(), Qt::FindDirectChildrenOnly).size();
        return n;
    };
    // The first appearance restarts only the turning parts.
    EXPECT_FALSE(header->stopTwinkle());
    EXPECT_EQ(stars(), 7);
    ASSERT_TRUE(UiDriver::tap(created->view(), "createStartButton"));
    AnimationClock::finishAll();
    ASSERT_NE(created->navigationController()->topViewController(), created);
    EXPECT_TRUE(header->stopTwinkle());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(stars(), 0);
    created->navigationController()->popViewController(false);
    EXPECT_FALSE(header->stopTwinkle());
    EXPECT_EQ(stars(), 7);
}

TEST_F(CreateHubTest, AFailedMergeRemovesTheLoadingViewAndSaysWhy) {
    QTemporaryDir storeDir;
    auto coordinator = StoreCoordinator::create(KXModelSchema::makeCurrentModel());
    KXError error;
    ASSERT_TRUE(coordinator->addStore(storeDir.filePath(QStringLiteral("KXModel.sqlite")), {}, &error));
    KXCoreDataController::setMainContext(coordinator->mainContext());
    Settings::setDIYMergeStatus(false);
    KXCreateViewController* created = showHub();
    ASSERT_NE(created, nullptr);
    UiRecorder ui;
    ASSERT_TRUE(UiDriver::tap(created->view(), "createStartButton"));
    QPointer<KXResLoadingView> loading = window->findChild<KXResLoadingView*>();
    ASSERT_TRUE(loading);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return loading.isNull() || !loading->isVisible(); }, 30000));
    EXPECT_FALSE(Settings::getDIYMergeStatus());
    EXPECT_EQ(created->navigationController()->topViewController(), created);
    EXPECT_FALSE(ui.toasts().isEmpty());
}
