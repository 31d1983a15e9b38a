// The mall's home against the test server in its own navigation: what it asks for and shows, its
// countdown on the clock and what it hands the type page and a good's detail, the signed-out prompt,
// a failed load, and leaving the mall by either bar button.
#include "MallServer.h"

#include "account/KXLoginViewController.h"
#include "mall/KXMItemCollectionHeaderView.h"
#include "mall/KXMItemDetailViewController.h"
#include "mall/KXMallClassifyController.h"
#include "mall/KXMallRules.h"
#include "mall/KXMallStripCells.h"
#include "mall/KXMallViewController.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "uikit/KXBaseNavigationController.h"

#include <QDateTime>
#include <QLabel>

using namespace MallTest;

namespace {

// Counts the mall navigation's calls to letUsGoHome, so the bar-button test can tell that the
// right button reached the delegate and the left one did not.
class GoHomeListener : public QObject, public KXMallNavigationDelegate {
  public:
    void letUsGoHome() override { ++calls; }
    int calls = 0;
};

class MallHome : public Fixture {
  protected:
    // Presents a fresh mall navigation, expects the home on top and waits for exactly one
    // main_page reply. It then settles so the grid lays out its sections, since the tests read
    // cells and the header right after. A failing wait is only an EXPECT, so the failed-load test
    // still gets the home back.
    KXMallViewController* openHome() {
        presentMall();
        auto* home = topAs<KXMallViewController>();
        EXPECT_TRUE(home);
        EXPECT_TRUE(waitForReplies("main_page"));
        settle();
        return home;
    }
    KXMItemCollectionHeaderView* header(KXMallViewController* home) const {
        // The section header at section 0, item 0 is the countdown header. This returns null when
        // no such view is on screen, either because it was scrolled away or because nothing
        // loaded.
        return qobject_cast<KXMItemCollectionHeaderView*>(home->myCollectionView()->supplementaryView(
            CollectionView::kSectionHeader, IndexPath::forItem(0, 0)));
    }
    // Scrolls the item into view (as a user's drag would leave it) and taps it.
    bool tapItem(CollectionView* grid, const IndexPath& path) {
        // Scrolls without animation, then settles, so cellForItemAtIndexPath returns a laid-out
        // cell at its final place. tapOn then refuses a missing, hidden or covered cell.
        grid->scrollToItemAtIndexPath(path, CollectionView::ScrollPosition::Center, false);
        settle();
        return tapOn(grid->cellForItemAtIndexPath(path));
    }
    void limitEndsIn(qint64 seconds) {
        // Stores the limit's end as an absolute wall-clock epoch second in the server's state. For
        // example, 3725 makes the home's leftTime come back close to 3725, which is 1 hour, 2
        // minutes and 5 seconds.
        server.state().setValue(QStringLiteral("mall_limit_ends"),
                                QDateTime::currentSecsSinceEpoch() + seconds);
    }
};

} // namespace

TEST_F(MallHome, ASignedInUserGetsTheStatesGoodsTypesAndCoinsOnce) {
    KXMallViewController* home = openHome();
    ASSERT_TRUE(home);
    // sentParameters drops m, c and a, so the signed-in user's id is the only parameter a GET of
    // the home carries.
    EXPECT_EQ(sentParameters("main_page"), "user_id=1001");
    EXPECT_EQ(server.lastRequest("ShopItem", "main_page")->method, "GET");
    EXPECT_TRUE(home->isLoaded());
    EXPECT_EQ(home->myLeftCoinLabel()->text(), "320");
    EXPECT_EQ(home->myGlod(), 320);
    CollectionView* grid = home->myCollectionView();
    // TypeSection has a single item because the whole type strip is one cell; the strip test reads
    // its buttons by index.
    EXPECT_EQ(grid->numberOfItemsInSection(KXMallViewController::LimitSection), 4);
    EXPECT_EQ(grid->numberOfItemsInSection(KXMallViewController::TypeSection), 1);
    EXPECT_EQ(grid->numberOfItemsInSection(KXMallViewController::RecommendSection), 2);
    EXPECT_EQ(grid->numberOfItemsInSection(KXMallViewController::LatestSection), 5);
    EXPECT_EQ(home->mallItems().size(), 5);
    EXPECT_FALSE(home->signInPrompt()->isVisible());
    EXPECT_EQ(home->title(), "Mall");
    ASSERT_TRUE(header(home));
    // The home's header uses the arrowed form of the countdown, built from the home's own
    // leftTime.
    EXPECT_EQ(header(home)->countdownText(), KXMallCountdown::header(home->leftTime(), true).text);

    // The disclaimer under the last section names no maker.
    grid->scrollToItemAtIndexPath(IndexPath::forItem(4, KXMallViewController::LatestSection),
                                  CollectionView::ScrollPosition::End, false);
    // Content height minus view height is the lowest offset. Setting it lays out the disclaimer
    // below the last section, which an item scrolled to End may still leave short of.
    grid->setContentOffset(QPointF(0, grid->contentSize().height() - grid->height()));
    settle();
    auto* disclaimer = qobject_cast<QLabel*>(UiDriver::findWidget(window.get(), "mallDisclaimer"));
    ASSERT_TRUE(disclaimer);
    EXPECT_FALSE(disclaimer->text().isEmpty());
    EXPECT_FALSE(disclaimer->text().contains("apple", Qt::CaseInsensitive));

    // Back from a good's detail: nothing is asked again.
    ASSERT_TRUE(tapItem(grid, IndexPath::forItem(0, KXMallViewController::LatestSection)));
    ASSERT_TRUE(topAs<KXMItemDetailViewController>());
    ASSERT_TRUE(tapNamed("mallBack"));
    EXPECT_EQ(top(), home);
    // Waits long enough for any reload triggered by the home reappearing to be sent before the
    // request count is checked.
    settle(300);
    EXPECT_EQ(server.requestsFor("ShopItem", "main_page").size(), 1);
}

TEST_F(MallHome, TenClockSecondsLowerTheHeaderAndWhatTheDetailAndTheLimitedTypeAreHanded) {
    limitEndsIn(3725);
    KXMallViewController* home = openHome();
    ASSERT_TRUE(home);
    const qint64 start = home->leftTime();
    // The end time comes from the wall clock while the app's timers run on AnimationClock, so a
    // few real seconds may pass before the reply. That is why there is a 5-second tolerance.
    EXPECT_NEAR(double(start), 3725, 5);
    // Ten separate 1000 ms clock steps lower the home's leftTime by exactly 10, so its timer ticks
    // once per clock second. The header's text is rebuilt from the same value.
    seconds(10);
    EXPECT_EQ(home->leftTime(), start - 10);
    ASSERT_TRUE(header(home));
    EXPECT_EQ(header(home)->countdownText(), KXMallCountdown::header(start - 10, true).text);

    // Tapping the second limited good hands the detail the home's current seconds, the good's id
    // (402) and the session's user (1001).
    ASSERT_TRUE(tapItem(home->myCollectionView(), IndexPath::forItem(1, KXMallViewController::LimitSection)));
    auto* detail = topAs<KXMItemDetailViewController>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->leftTime(), start - 10);
    EXPECT_EQ(detail->itemModel()->item_id.value_or(0), 402);
    EXPECT_EQ(detail->userId(), 1001);
    ASSERT_TRUE(tapNamed("mallBack"));

    // The countdown's tap opens the limited exchange with the home's seconds.
    analytics.clear();
    ASSERT_TRUE(tapNamed("mallCountdownButton"));
    auto* limited = topAs<KXMallClassifyController>();
    ASSERT_TRUE(limited);
    // The countdown opens the classify screen as type id "1" with index 0, whose title matches
    // KXMallTypes::title(0).
    EXPECT_EQ(limited->typeId(), "1");
    EXPECT_EQ(limited->type(), 0);
    EXPECT_EQ(limited->leftTime(), start - 10);
    EXPECT_EQ(limited->myCoins(), 320);
    EXPECT_EQ(limited->title(), "Limit Exchange");
    EXPECT_EQ(analytics.names(), QStringList({"UM_MALL_LIMITEDEXG"}));
}

TEST_F(MallHome, AHeaderScrolledAwayStopsAndComesBackWithTheHomesSeconds) {
    limitEndsIn(3725);
    KXMallViewController* home = openHome();
    ASSERT_TRUE(home);
    QPointer<KXMItemCollectionHeaderView> shown = header(home);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->isCountingDown());
    CollectionView* grid = home->myCollectionView();
    // 900 points down takes the header off screen. The QPointer turns null if the view is deleted,
    // so the next assertion checks it survives off screen.
    grid->setContentOffset(QPointF(0, 900)); // the user scrolled down to the latest goods
    settle();
    EXPECT_FALSE(header(home));
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown->isCountingDown()); // it stopped as it left
    const qint64 before = shown->leftTime();
    seconds(5);
    // A stopped header keeps its last value instead of following the clock.
    EXPECT_EQ(shown->leftTime(), before);
    // A negative offset pulls above the top so the header shows again. It must take the home's
    // seconds, not its own frozen ones.
    grid->setContentOffset(QPointF(0, -40));
    settle();
    ASSERT_TRUE(header(home));
    EXPECT_EQ(header(home)->leftTime(), home->leftTime());
    EXPECT_TRUE(header(home)->isCountingDown());
}

TEST_F(MallHome, AnotherTypeFromTheStripIsHandedNoSeconds) {
    limitEndsIn(3725);
    KXMallViewController* home = openHome();
    ASSERT_TRUE(home);
    CollectionView* grid = home->myCollectionView();
    grid->scrollToItemAtIndexPath(IndexPath::forItem(0, KXMallViewController::TypeSection),
                                  CollectionView::ScrollPosition::Center, false);
    settle();
    auto* strip = qobject_cast<KXMItemTypeCollectionCell*>(
        grid->cellForItemAtIndexPath(IndexPath::forItem(0, KXMallViewController::TypeSection)));
    ASSERT_TRUE(strip);
    // The strip's third button is labelled "Tessel Store", but the screen it opens is titled
    // "Tessel Cargo"; the label and the title come from different places.
    EXPECT_EQ(strip->labelAt(2)->text(), QString::fromUtf8("Tessel Store"));
    analytics.clear();
    ASSERT_TRUE(tapOn(strip->buttonAt(2)));
    auto* cargo = topAs<KXMallClassifyController>();
    ASSERT_TRUE(cargo);
    EXPECT_EQ(cargo->typeId(), "3");
    EXPECT_EQ(cargo->type(), 2);
    // Only the limited type is handed seconds, so this type gets 0.
    EXPECT_EQ(cargo->leftTime(), 0);
    EXPECT_EQ(cargo->title(), "Tessel Cargo");
    EXPECT_EQ(analytics.names(), QStringList({"UM_MALL_SHOPINGS"}));
}

TEST_F(MallHome, SignedOutTheHomePromptsToSignInAndAsksNothing) {
    // Set before presenting, so the fixture's account links report no profile, user 0 and not
    // logged in from the home's first look.
    signedIn = false;
    presentMall();
    auto* home = topAs<KXMallViewController>();
    ASSERT_TRUE(home);
    settle(300);
    EXPECT_TRUE(home->signInPrompt()->isVisible());
    EXPECT_TRUE(UiDriver::showsText(window.get(), "You need login first"));
    EXPECT_TRUE(server.requestsFor("ShopItem", "main_page").isEmpty());
    EXPECT_FALSE(home->isLoaded());

    // The sign-in button presents a base navigation from the mall itself, with the login screen on
    // top.
    ASSERT_TRUE(tapNamed("mallSignInButton"));
    auto* presented = qobject_cast<KXBaseNavigationController*>(mall->presentedViewController());
    ASSERT_TRUE(presented);
    auto* login = qobject_cast<KXLoginViewController*>(presented->topViewController());
    ASSERT_TRUE(login);
    // Signed in there, the home loads.
    signedIn = true;
    login->loginSuccessNavigation();
    ASSERT_TRUE(waitForReplies("main_page"));
    settle();
    EXPECT_TRUE(home->isLoaded());
    EXPECT_FALSE(home->signInPrompt()->isVisible());
}

TEST_F(MallHome, AFailedLoadShowsOneToastAndNoHeader) {
    // Every main_page reply becomes an error carrying this message. The home must toast it once
    // and leave the limited section empty.
    server.setOverride("ShopItem", "main_page", TestReply::error("error_900", QString::fromUtf8("服务器忙")));
    KXMallViewController* home = openHome();
    ASSERT_TRUE(home);
    EXPECT_EQ(recorder.toasts(), QStringList({QString::fromUtf8("服务器忙")}));
    EXPECT_FALSE(home->isLoaded());
    EXPECT_FALSE(header(home));
    EXPECT_FALSE(home->isCountingDown());
    EXPECT_EQ(home->myCollectionView()->numberOfItemsInSection(KXMallViewController::LimitSection), 0);
}

TEST_F(MallHome, TheLeftButtonClosesTheMallAndTheRightOneGoesHomeThroughTheDelegate) {
    GoHomeListener listener;
    openHome();
    // Each presentMall builds a new mall navigation, so the delegate has to be set again after
    // every openHome.
    mall->setMallDelegate(&listener);
    analytics.clear();
    ASSERT_TRUE(tapNamed("mallBack"));
    // The left button dismisses the mall (the host presents nothing) without calling the delegate.
    // The right one dismisses it and calls the delegate once.
    EXPECT_EQ(host->presentedViewController(), nullptr);
    EXPECT_EQ(listener.calls, 0);
    EXPECT_EQ(analytics.names(), QStringList({"UM_MALL_BACK"}));

    openHome();
    mall->setMallDelegate(&listener);
    analytics.clear();
    ASSERT_TRUE(tapNamed("mallHome"));
    EXPECT_EQ(host->presentedViewController(), nullptr);
    EXPECT_EQ(listener.calls, 1);
    EXPECT_EQ(analytics.names(), QStringList({"UM_MALL_BACKMAIN"}));
}
