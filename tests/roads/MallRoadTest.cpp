// The coin mall through the running app: a mall push message (type 11), handed over as a second
// `tessel --push` would, opens the mall over the tab bar; the demo user browses from the home to a type's
// goods and to a good's detail, goes back, and leaves the mall by its go-home button.
#include "RoadApp.h"

#include "mall/KXMItemDetailParts.h"
#include "mall/KXMItemDetailViewController.h"
#include "mall/KXMallClassifyController.h"
#include "mall/KXMallViewController.h"
#include "shell/HomeTabController.h"
#include "store/JSMItem.h"
#include "ui/CollectionView.h"
#include "ui/UiDriver.h"
#include "uikit/KXMallNavigationController.h"

#include <QLabel>
#include <gtest/gtest.h>

TEST(MallRoad, AMallPushOpensTheMallWhereTheUserBrowsesToAGoodAndGoesHome) {
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.push(R"({"aps":{},"payload":"u1::11::0"})")) << app.lastFailure().toStdString();

    QPointer<KXMallViewController> home = app.waitForScreen<KXMallViewController>();
    ASSERT_TRUE(home) << app.screenshot("mall-road-no-home").toStdString();
    ASSERT_TRUE(app.waitForReplies("ShopItem", "main_page"));
    app.settle();
    EXPECT_EQ(home->myLeftCoinLabel()->text(), "320");
    EXPECT_TRUE(qobject_cast<KXMallNavigationController*>(home->navigationController()));
    app.screenshot("mall-road-home");

    // Down to the strip of types in short drags, then the general goods.
    QWidget* cargo = nullptr;
    for (int drag = 0; drag < 12 && !(cargo && app.isOnScreen(cargo)); ++drag) {
        app.dragPoints(QPoint(187, 560), QPoint(187, 500), 1000, 10);
        app.settle(300);
        cargo = UiDriver::findWidget(app.window(), "mallTypeButton2");
    }
    ASSERT_TRUE(app.tap(cargo)) << app.lastFailure().toStdString()
                                << app.screenshot("mall-road-strip").toStdString();
    QPointer<KXMallClassifyController> type = app.waitForScreen<KXMallClassifyController>();
    ASSERT_TRUE(type);
    ASSERT_TRUE(app.waitForReplies("ShopItem", "shop_item"));
    app.settle();
    EXPECT_EQ(type->title(), "Tessel Cargo");
    ASSERT_EQ(type->mallItemsArray().size(), 3);
    app.screenshot("mall-road-type");

    ASSERT_TRUE(app.tap(type->myCollectionView()->cellForItemAtIndexPath(IndexPath::forItem(1, 0))))
        << app.lastFailure().toStdString();
    QPointer<KXMItemDetailViewController> detail = app.waitForScreen<KXMItemDetailViewController>();
    ASSERT_TRUE(detail);
    ASSERT_TRUE(app.waitForReplies("ShopItem", "show_item"));
    app.settle();
    EXPECT_EQ(detail->itemModel()->item_id.value_or(0), 408);
    auto* name = qobject_cast<QLabel*>(UiDriver::findWidget(app.window(), "mallItemName"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), QString::fromUtf8("Comic Notebook"));
    EXPECT_TRUE(app.isOnScreen(detail->exchangeButton()));
    // The description, server HTML, is laid out by the app's web view and its row takes its height.
    EXPECT_TRUE(app.waitUntil(
        [&detail] { return detail->description() && detail->description()->height() > 1; }, 60000));
    app.screenshot("mall-road-detail");

    ASSERT_TRUE(app.tapBack()) << app.lastFailure().toStdString();
    EXPECT_EQ(app.waitForScreen<KXMallClassifyController>(), type.data());
    ASSERT_TRUE(app.tap(UiDriver::findWidget(app.window(), "mallHome"))) << app.lastFailure().toStdString();
    app.settle();
    auto* tabs = qobject_cast<HomeTabController*>(app.window()->rootViewController());
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->presentedViewController(), nullptr);
    EXPECT_TRUE(app.waitUntil([&home] { return home.isNull(); })); // the whole mall went
}
