// The order result inside the mall's own stack: the goods the server relates to the ordered one in
// their grid row (each opening its detail), and the go-home button that lets the mall's opener hear
// letUsGoHome before the mall closes.
#include "MallOrderFixture.h"

#include "mall/KXMItemDetailViewController.h"
#include "mall/KXMallStripCells.h"
#include "mall_orders/KXMallExchangeViewController.h"
#include "store/JSMItem.h"
#include "store/JSOrderBackInfo.h"
#include "ui/CollectionView.h"
#include "uikit/KXMallNavigationController.h"

#include <QJsonArray>

namespace {

// Counts the letUsGoHome calls, so a test can see the mall's delegate was told exactly once.
class HomeListener : public QObject, public KXMallNavigationDelegate {
  public:
    void letUsGoHome() override { ++heard; }
    int heard = 0;
};

// Fixture that puts an order result on a mall stack presented from home. The mall's delegate is a
// listener owned by the fixture.
class OrderResult : public MallOrderFixture {
  protected:
    // The result as the order form leaves it, for good 402 (a limited exchange; 401, 403 and 404 are
    // of its type), on top of a presented mall stack.
    KXMallExchangeViewController* openResult() {
        auto item = std::make_shared<JSMItem>();
        item->item_id = 402;
        item->item_type = 1;
        item->item_name = QStringLiteral("Good");
        auto reply = std::make_shared<JSOrderBackInfo>();
        reply->left_gold = 80;
        reply->order_id = QStringLiteral("M1");
        // The result gets the values the form would hand over: the good, the user, a quantity of 1
        // and the server's reply. The tests then wait for its relative_item request.
        auto* result = new KXMallExchangeViewController();
        result->setItemModel(item);
        result->setUserId(1001);
        result->setExchangeNum(1);
        result->setBackInfo(reply);
        // The mall stack starts from an empty root, is presented from home, and gets the result
        // pushed on top. Closing the mall can then be seen as home presenting nothing.
        mall = new KXMallNavigationController(new ViewController());
        // The listener is a fixture member, so it lives for the whole test while the mall refers
        // to it.
        mall->setMallDelegate(&listener);
        home->presentViewController(mall, false);
        mall->pushViewController(result, false);
        settle();
        return result;
    }
    QAbstractButton* mallBarButton(const QString& name) {
        // Looks the bar widget up by object name. It gives null when the name is absent or the
        // widget is not a button.
        return qobject_cast<QAbstractButton*>(UiDriver::findWidget(mall->navigationBar(), name));
    }

    HomeListener listener;
    KXMallNavigationController* mall = nullptr;
};

TEST_F(OrderResult, RelatedGoodsFillOneGridRowAndEachOpensItsDetail) {
    signInAs(1001);
    KXMallExchangeViewController* result = openResult();
    ASSERT_TRUE(waitForReplies("ShopItem", "relative_item", 1));
    // Three related goods come back. They must fill a single grid row in section 2, whose height
    // matches calculateCellHeightWith for those three.
    ASSERT_EQ(result->dataRelative().size(), 3);
    TableView* table = result->tableView();
    ASSERT_EQ(table->numberOfRowsInSection(2), 1);
    table->scrollToRowAtIndexPath(IndexPath::forRow(0, 2), TableView::ScrollPosition::Top, false);
    settle();
    auto* grid = qobject_cast<KXMRecommentCell*>(table->cellForRowAtIndexPath(IndexPath::forRow(0, 2)));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->relativeArray().size(), 3);
    EXPECT_DOUBLE_EQ(grid->height(), KXMRecommentCell::calculateCellHeightWith(result->dataRelative()));
    // Tapping the second good (index 1) pushes its detail onto the mall's own stack, with the
    // matching item id.
    ASSERT_TRUE(tap(grid->collectionView()->cellForItemAtIndexPath(IndexPath::forItem(1, 0))));
    auto* detail = qobject_cast<KXMItemDetailViewController*>(mall->topViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->itemModel()->item_id, result->dataRelative().at(1)->item_id);
}

TEST_F(OrderResult, WithoutRelatedGoodsOnlyTheHeaderShows) {
    signInAs(1001);
    server->setOverride(QStringLiteral("ShopItem"), QStringLiteral("relative_item"),
                        TestReply::ok(QJsonArray()));
    KXMallExchangeViewController* result = openResult();
    ASSERT_TRUE(waitForReplies("ShopItem", "relative_item", 1));
    EXPECT_EQ(result->tableView()->numberOfRowsInSection(2), 0);
    EXPECT_TRUE(UiDriver::showsText(result->view(), KXLocalizedString("Maybe you would like")));
}

TEST_F(OrderResult, GoingHomeTellsTheMallsDelegateThenClosesTheMall) {
    signInAs(1001);
    openResult();
    // One tap on resultHome makes the delegate hear letUsGoHome once, and home ends up presenting
    // nothing.
    ASSERT_TRUE(tap(mallBarButton(QStringLiteral("resultHome"))));
    EXPECT_EQ(listener.heard, 1);
    EXPECT_EQ(home->presentedViewController(), nullptr);
}

} // namespace
