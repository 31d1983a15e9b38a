// The goods of one type against the test server: the pages it asks for as the user pulls at the bottom,
// the end of the list told once, the "See I Can Exchange" switch starting the list afresh, a failed page
// asked again, and the limited exchange's countdown header and the seconds it hands a good's detail.
#include "MallServer.h"

#include "mall/KXMItemCollectionHeaderView.h"
#include "mall/KXMItemDetailViewController.h"
#include "mall/KXMallClassifyController.h"
#include "mall/KXMallItemCells.h"
#include "mall/KXMallRules.h"
#include "ui/Button.h"
#include "ui/ProgressView.h"

#include <QLabel>

using namespace MallTest;

namespace {

class MallClassify : public Fixture {
  protected:
    KXMallClassifyController* open(const QString& typeId, qint64 leftTime = 0) {
        auto* page = qobject_cast<KXMallClassifyController*>(make(KXScreenIds::kMallClassifyController));
        page->setTypeId(typeId);
        page->setMyCoins(320);
        page->setType(typeId.toLongLong() - 1);
        if (typeId == "1")
            page->setLeftTime(leftTime);
        presentMall(page);
        EXPECT_TRUE(waitForReplies("shop_item"));
        settle();
        return page;
    }
    // Goods of a type beyond the demo's, so that the list runs over pages.
    void addGoods(int count, qint64 type, qint64 gold) {
        for (int i = 0; i < count; ++i)
            server.state().insert(QStringLiteral("mall"),
                                  QJsonObject{{"item_name", QStringLiteral("good %1").arg(i)},
                                              {"item_gold", gold},
                                              {"item_type", type},
                                              {"item_exnum", 1},
                                              {"item_totalnum", 10},
                                              {"item_url", "app/mall/408.jpg"}});
    }
    // The user drags the list to its end: the load-more control asks when the end comes into view.
    void pullAtBottom(KXMallClassifyController* page) {
        CollectionView* grid = page->myCollectionView();
        grid->setContentOffset(QPointF(0, 0));
        settle();
        grid->setContentOffset(QPointF(
            0, std::max(0.0, grid->contentSize().height() + grid->contentInset().bottom() - grid->height())));
        settle();
    }
    QList<QString> pagesAsked() const {
        QList<QString> pages;
        for (const auto& request : server.requestsFor("ShopItem", "shop_item"))
            pages.append(request.formValue("can_buy") + ":" + request.formValue("page_id"));
        return pages;
    }
};

} // namespace

TEST_F(MallClassify, PagesFollowThePullsUntilAnEmptyPageAndTheEndIsToldOnce) {
    addGoods(9, 3, 100); // 12 goods of type 3: two full pages, then an empty one
    KXMallClassifyController* page = open("3");
    ASSERT_TRUE(page);
    EXPECT_EQ(sentParameters("shop_item"), "can_buy=0&page_id=1&type_id=3&user_id=1001");
    EXPECT_EQ(page->title(), "Tessel Cargo");
    EXPECT_EQ(page->myLeftCoinLabel()->text(), "320");
    EXPECT_EQ(page->mallItemsArray().size(), 6);
    // No countdown header, no share bars outside the limited exchange.
    EXPECT_FALSE(page->myCollectionView()->supplementaryView(CollectionView::kSectionHeader, IndexPath()));
    auto* first =
        qobject_cast<KXMItemCollectionCell*>(page->myCollectionView()->cellForItemAtIndexPath(IndexPath()));
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->progress()->isVisible());

    pullAtBottom(page);
    ASSERT_TRUE(waitForReplies("shop_item", 2));
    settle();
    EXPECT_EQ(page->mallItemsArray().size(), 12);
    pullAtBottom(page);
    ASSERT_TRUE(waitForReplies("shop_item", 3));
    settle();
    EXPECT_EQ(pagesAsked(), QList<QString>({"0:1", "0:2", "0:3"}));
    EXPECT_TRUE(page->isAll());
    EXPECT_TRUE(recorder.toasts().isEmpty());

    pullAtBottom(page);
    settle(300);
    EXPECT_EQ(recorder.toasts(), QStringList({"That's all."}));
    pullAtBottom(page);
    settle(300);
    EXPECT_EQ(recorder.toasts(), QStringList({"That's all."}));
    EXPECT_EQ(server.requestsFor("ShopItem", "shop_item").size(), 3);

    // The switch starts the list afresh with what the user can exchange, and pages go on again.
    ASSERT_TRUE(tapNamed("seeCanExchangeButton"));
    ASSERT_TRUE(waitForReplies("shop_item", 4));
    settle();
    EXPECT_TRUE(page->isOnlySeeExchange());
    EXPECT_EQ(sentParameters("shop_item"), "can_buy=1&page_id=1&type_id=3&user_id=1001");
    EXPECT_FALSE(page->isAll());
    EXPECT_EQ(page->mallItemsArray().size(), 6); // 407, 408 and the cheap ones; not 409 (420 coins)
    pullAtBottom(page);
    ASSERT_TRUE(waitForReplies("shop_item", 5));
    settle();
    EXPECT_EQ(pagesAsked().last(), "1:2");
    EXPECT_EQ(page->mallItemsArray().size(), 11);
}

TEST_F(MallClassify, AFailedPageIsAskedForAgainAtTheNextPull) {
    addGoods(9, 3, 100);
    KXMallClassifyController* page = open("3");
    ASSERT_TRUE(page);
    server.setOverride("ShopItem", "shop_item", TestReply::error("error_900", QString::fromUtf8("服务器忙")),
                       1);
    pullAtBottom(page);
    ASSERT_TRUE(waitForReplies("shop_item", 2));
    settle();
    EXPECT_EQ(recorder.toasts(), QStringList({QString::fromUtf8("服务器忙")}));
    EXPECT_EQ(page->mallItemsArray().size(), 6);
    pullAtBottom(page);
    ASSERT_TRUE(waitForReplies("shop_item", 3));
    settle();
    EXPECT_EQ(pagesAsked(), QList<QString>({"0:1", "0:2", "0:2"}));
    EXPECT_EQ(page->mallItemsArray().size(), 12);
}

TEST_F(MallClassify, TheLimitedExchangeCountsDownUnderItsHeaderAndHandsTheSecondsOn) {
    KXMallClassifyController* page = open("1", 3725);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), "Limit Exchange");
    auto* header = qobject_cast<KXMItemCollectionHeaderView*>(
        page->myCollectionView()->supplementaryView(CollectionView::kSectionHeader, IndexPath()));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->countdownText(), "Countdown: 1Hor 2Min 5Sec"); // no arrows: nothing to tap
    auto* first =
        qobject_cast<KXMItemCollectionCell*>(page->myCollectionView()->cellForItemAtIndexPath(IndexPath()));
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->progress()->isVisible());
    EXPECT_EQ(first->itemDetailLabelThird()->text(),
              KXMallTexts::progress(*page->mallItemsArray().first()).text);

    seconds(10);
    EXPECT_EQ(header->countdownText(), "Countdown: 1Hor 1Min 55Sec");
    analytics.clear();
    ASSERT_TRUE(tapNamed("mallCountdownButton"));
    EXPECT_EQ(top(), page);
    EXPECT_TRUE(analytics.names().isEmpty());

    ASSERT_TRUE(tapOn(page->myCollectionView()->cellForItemAtIndexPath(IndexPath::forItem(1, 0))));
    auto* detail = topAs<KXMItemDetailViewController>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->leftTime(), 3715);
    EXPECT_EQ(detail->itemModel()->item_id.value_or(0), 402);
}
