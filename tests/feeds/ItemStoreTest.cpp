// The older item store in a window against the test server: tiles drawn from the lists, buying a
// priced and a free item, refused purchases, the download that follows, a download that finishes
// while its tile is off screen, a failed download, and category lists with hostile items.
#include "shop/ShopServer.h"

#include "core/Localization.h"
#include "feeds/KXFeaturedRows.h"
#include "feeds/KXFeedsScreens.h"
#include "feeds/KXItemHomeController.h"
#include "foundation/KXFoundationNotifications.h"
#include "store/JSShopItem.h"
#include "ui/Button.h"
#include "ui/Storyboard.h"
#include "uikit/KXScreenIds.h"

#include <QJsonArray>

using namespace ShopTest;

namespace {

// The form body is read first and the query string after it, so an empty form value also falls
// back to the query.
QString sentValue(const RecordedRequest& request, const QString& key) {
    const QString form = request.formValue(key);
    return form.isEmpty() ? request.queryValue(key) : form;
}

class ItemStore : public ShopFixture {
  protected:
    // Screens are registered and the purchased list is cleared, so no purchase from an earlier
    // test is carried over; the catalogue is keyed by item id, taken from the fixture's item_list
    // reply.
    void SetUp() override {
        ShopFixture::SetUp();
        KXFeedsScreens::registerScreens();
        JSUserProfile::savePurchasedList(QJsonObject());
        const QJsonArray list =
            server.fixtureReply("Item", "item_list")->value("data").toObject().value("item_list").toArray();
        for (const QJsonValue& value : list)
            catalogue.insert(value.toObject().value("id").toInteger(), value.toObject());
        NotificationCenter::defaultCenter().addObserver(&profileObserver,
                                                        KXFoundationNotification::UserProfileChanged,
                                                        [this](const Notification&) { ++profileChanges; });
    }
    // The observer is removed before the base teardown because its handler captures this fixture.
    void TearDown() override {
        NotificationCenter::defaultCenter().removeObserver(&profileObserver);
        ShopFixture::TearDown();
    }

    // Items are stored as a QJsonValue, so a test can also pass a value that is not an array.
    static std::shared_ptr<JSCategory> category(const QString& name, const QJsonArray& items) {
        auto c = std::make_shared<JSCategory>();
        c->name = name;
        c->items = QJsonValue(items);
        return c;
    }
    // Opens the store the way the app would, by its identifier, with the given categories.
    KXItemHomeController* open(const QList<std::shared_ptr<JSCategory>>& categories) {
        // A failed cast returns nullptr, which the tests assert against before using the store.
        auto* store = dynamic_cast<KXItemHomeController*>(
            Storyboard::storyboardWithName(KXScreenIds::kMainStoryboard)
                .instantiateViewController(KXScreenIds::kItemHomeController));
        if (!store)
            return nullptr;
        store->setCategoryOfItems(categories);
        show(store);
        // Animations are finished and events processed so the tiles exist before any lookup.
        AnimationClock::finishAll();
        QCoreApplication::processEvents();
        return store;
    }
    KXItemHomeController* openFirstThree() {
        // Two categories: 301 and 302 in the first, 303 in the second.
        return open({category("贴纸", {catalogue[301], catalogue[302]}), category("背景", {catalogue[303]})});
    }
    // Gives null when the item's tile is not on screen, for example after it was scrolled away.
    Button* buttonOf(KXItemHomeController* store, const QString& id) const {
        KXItemCollectionCell* tile = store->getItemCellBy(id);
        return tile ? tile->downloadBtn() : nullptr;
    }
    // The title the button shows now (disabled buttons show their disabled title).
    QString titleOf(KXItemHomeController* store, const QString& id) const {
        Button* button = buttonOf(store, id);
        return button ? button->currentTitle() : QStringLiteral("<no tile>");
    }
    void tapTile(KXItemHomeController* store, const QString& id) {
        Button* button = buttonOf(store, id);
        ASSERT_TRUE(button && button->isVisible() && button->isEnabled()) << id.toStdString();
        UiDriver::tapAt(button, button->rect().center());
    }
    // Returns once either a finish or an error notification has been posted.
    bool waitForDownloadEnd() {
        return waitFor([&] {
            return !postedNamed(KXMaterialsNotification::DownloadFinish).isEmpty() ||
                   !postedNamed(KXMaterialsNotification::DownloadError).isEmpty();
        });
    }
    // A purchase counts as in flight while the refresh animation runs.
    bool waitForPurchaseReply(KXItemHomeController* store) {
        return waitFor([&] { return !store->isRefreshAnimating(); });
    }

    QHash<qint64, QJsonObject> catalogue;
    QObject profileObserver;
    int profileChanges = 0;
};

// Three sections: the banner row first, then one section per category.
TEST_F(ItemStore, TilesAreLaidOutByCategoryWithTheirPriceOrFreeAndTheBannerRowFirst) {
    KXItemHomeController* store = openFirstThree();
    ASSERT_TRUE(store);
    store->setFeatureImages({"app/items/f301.jpg"});
    TableView* table = store->tableView();
    EXPECT_EQ(table->numberOfSections(), 3);
    EXPECT_TRUE(qobject_cast<KXAdvertisementCell*>(table->cellForRowAtIndexPath(IndexPath::forRow(0, 0))));
    EXPECT_EQ(store->itemMap().value("302"), 1);
    EXPECT_EQ(store->itemMap().value("303"), 1000);
    EXPECT_EQ(titleOf(store, "301"), KXLocalizedString("Free"));
    EXPECT_EQ(titleOf(store, "302"), "30coins");
    EXPECT_EQ(titleOf(store, "303"), "50coins");
    KXItemCollectionCell* tile = store->getItemCellBy("303");
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->titleLabel()->text(),
              catalogue[303].value("packages").toObject().value("name").toString());
    // The downloads label begins with the localized "Total download" followed by a space.
    EXPECT_TRUE(tile->downloadedLabel()->text().startsWith(KXLocalizedString("Total download") + " "));
    EXPECT_TRUE(UiDriver::showsText(window.get(), "背景"));
    // An id that is in no category has no tile.
    EXPECT_FALSE(store->getItemCellBy("999"));
}

TEST_F(ItemStore, APricedItemIsBoughtOnceLowersTheCoinsAndIsDownloadedAtOnce) {
    KXItemHomeController* store = openFirstThree();
    ASSERT_TRUE(store);
    const qint64 coinsBefore = profile->coins.value_or(0);
    tapTile(store, "303");
    // One request at a time: the other buy buttons take no taps until the reply.
    EXPECT_TRUE(store->isRefreshAnimating());
    EXPECT_FALSE(buttonOf(store, "302")->isEnabled());
    ASSERT_TRUE(waitForPurchaseReply(store));
    ASSERT_EQ(requestCount("Item", "item_buy"), 1);
    const auto sent = server.requestsFor("Item", "item_buy").first();
    EXPECT_EQ(sentValue(sent, "item_id"), "303");
    EXPECT_EQ(sentValue(sent, "price_type"), "coins");
    EXPECT_EQ(sentValue(sent, "receipt_number"), "1");

    const QString location = catalogue[303].value("packages").toObject().value("package_location").toString();
    EXPECT_EQ(store->purchasedList().value("303").toString(), location);
    EXPECT_EQ(JSUserProfile::getPurchasedList().value_or(QJsonObject()).value("303").toString(), location);
    // The balance is the server's after the purchase, taken off once.
    EXPECT_EQ(profile->coins.value_or(0), coinsBefore - 50);
    EXPECT_GE(profileChanges, 1);

    ASSERT_TRUE(waitForDownloadEnd());
    ASSERT_EQ(postedNamed(KXMaterialsNotification::DownloadFinish).size(), 1);
    EXPECT_EQ(postedNamed(KXMaterialsNotification::DownloadFinish).first().identifier, "303");
    EXPECT_TRUE(store->downloadedList().contains("303"));
    // The first item of category 1 is 303, whose state must now be Downloaded.
    EXPECT_EQ(store->tileState(store->itemsOfCategory(1).first()),
              KXItemHomeController::TileState::Downloaded);
    EXPECT_EQ(titleOf(store, "303"), KXLocalizedString("Downloaded"));
    EXPECT_FALSE(buttonOf(store, "303")->isEnabled());
    EXPECT_FALSE(store->getItemCellBy("303")->progressView()->isVisible());
}

TEST_F(ItemStore, AFreeItemIsBoughtAndDownloadedWithoutChangingTheBalance) {
    KXItemHomeController* store = openFirstThree();
    ASSERT_TRUE(store);
    const qint64 coinsBefore = profile->coins.value_or(0);
    tapTile(store, "301");
    ASSERT_TRUE(waitForPurchaseReply(store));
    EXPECT_TRUE(store->purchasedList().contains("301"));
    EXPECT_EQ(profile->coins.value_or(0), coinsBefore);
    ASSERT_TRUE(waitForDownloadEnd());
    EXPECT_EQ(titleOf(store, "301"), KXLocalizedString("Downloaded"));
}

TEST_F(ItemStore, ARefusedPurchaseShowsTheServersReasonRecordsNothingAndKeepsTheBuyButton) {
    // Each case changes the server state, then opens a fresh store and tries to buy one item.
    struct Case {
        const char* name;
        std::function<void(TestServerState&)> arrange;
        qint64 itemId;
        QString tileTitle;
    };
    const QList<Case> cases{
        {"too few coins",
         [](TestServerState& state) {
             // Ten coins are fewer than the 50 that 303 costs.
             state.update("users", 1001, {{"coins", 10}});
         },
         303, "50coins"},
        {"unknown item", [](TestServerState& state) { state.remove("packages", 302); }, 302, "30coins"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange(server.state());
        KXItemHomeController* store = openFirstThree();
        ASSERT_TRUE(store);
        // The toast count is taken per case, so each case checks only its own new toast.
        const int toastsBefore = int(recorder.toasts().size());
        const QString id = QString::number(c.itemId);
        tapTile(store, id);
        ASSERT_TRUE(waitForPurchaseReply(store));
        ASSERT_EQ(recorder.toasts().size(), toastsBefore + 1) << recorder.toasts().join("|").toStdString();
        EXPECT_FALSE(recorder.toasts().last().isEmpty());
        EXPECT_FALSE(store->purchasedList().contains(id));
        EXPECT_FALSE(JSUserProfile::getPurchasedList().value_or(QJsonObject()).contains(id));
        EXPECT_TRUE(postedNamed(KXMaterialsNotification::StartDownload).isEmpty());
        EXPECT_EQ(titleOf(store, id), c.tileTitle);
        EXPECT_TRUE(buttonOf(store, id)->isEnabled());
    }
}

TEST_F(ItemStore, ADownloadThatFinishesOffScreenShowsAsDownloadedWhenItsTileComesBack) {
    // Enough categories that the last strip starts below the window.
    QList<std::shared_ptr<JSCategory>> categories;
    // Six one-item categories: the last holds 303 (301 + 2 when i is 5) and the rest hold 301, so
    // 303's strip starts below the window.
    for (int i = 0; i < 6; ++i)
        categories.append(category(QStringLiteral("分类%1").arg(i), {catalogue[301 + (i == 5 ? 2 : 0)]}));
    KXItemHomeController* store = open(categories);
    ASSERT_TRUE(store);
    // 303 is marked as purchased with its package location, and the table is reloaded, so a
    // download can run without a buy.
    store->setPurchasedList({{"303", catalogue[303].value("packages").toObject().value("package_location")}});
    store->tableView()->reloadData();
    ASSERT_FALSE(store->getItemCellBy("303"));

    // The download starts while 303 has no tile on screen.
    store->download(KXItemTileCode::code(5, 0));
    ASSERT_TRUE(waitForDownloadEnd());
    ASSERT_EQ(postedNamed(KXMaterialsNotification::DownloadFinish).size(), 1);

    // Section 6 is the last category, since section 0 is the banner row.
    store->tableView()->scrollToRowAtIndexPath(IndexPath::forRow(0, 6), TableView::ScrollPosition::Bottom,
                                               false);
    AnimationClock::finishAll();
    QCoreApplication::processEvents();
    ASSERT_TRUE(store->getItemCellBy("303"));
    EXPECT_EQ(titleOf(store, "303"), KXLocalizedString("Downloaded"));
}

TEST_F(ItemStore, AFailedDownloadReturnsTheTileToDownloadAndAnItemWithoutAPackageCannotBeQueued) {
    QJsonObject broken = catalogue[302];
    // 302 gets a package location with no file behind it, so its download fails; 303 has no
    // package at all.
    QJsonObject package = broken.value("packages").toObject();
    package.insert("package_location", "app/packages/zips/missing.zip");
    broken.insert("packages", package);
    QJsonObject bare = catalogue[303];
    bare.remove("packages");
    KXItemHomeController* store = open({category("贴纸", {broken, bare})});
    ASSERT_TRUE(store);
    // 303 is purchased with an empty location: it shows Download but stays disabled, and
    // download() must not queue it.
    store->setPurchasedList({{"302", "app/packages/zips/missing.zip"}, {"303", ""}});
    store->tableView()->reloadData();
    EXPECT_EQ(titleOf(store, "303"), KXLocalizedString("Download"));
    EXPECT_FALSE(buttonOf(store, "303")->isEnabled());
    store->download(KXItemTileCode::code(0, 1));
    EXPECT_FALSE(KXDownloadManager::sharedInstance().isInDownloadList("303"));

    tapTile(store, "302");
    ASSERT_TRUE(waitForDownloadEnd());
    ASSERT_EQ(postedNamed(KXMaterialsNotification::DownloadError).size(), 1);
    // The title passes through Waiting before it returns to Download.
    ASSERT_TRUE(waitFor([&] { return titleOf(store, "302") != KXLocalizedString("Waiting"); }));
    EXPECT_EQ(titleOf(store, "302"), KXLocalizedString("Download"));
    EXPECT_TRUE(buttonOf(store, "302")->isVisible());
    EXPECT_TRUE(buttonOf(store, "302")->isEnabled());
    EXPECT_FALSE(store->currentProgressView());
}

// The first category mixes a string, an object without an id, a valid 302 and a null; the second
// category's items are not a list, and the third category is null.
TEST_F(ItemStore, HostileCategoryItemsAreLeftOutAndTheRestIsShown) {
    const QJsonArray hostile{QJsonValue("text"), QJsonObject{{"name", "no id"}}, catalogue[302],
                             QJsonValue()};
    auto notAList = std::make_shared<JSCategory>();
    notAList->name = QStringLiteral("坏");
    notAList->items = QJsonValue(QStringLiteral("not a list"));
    KXItemHomeController* store = open({category("贴纸", hostile), notAList, nullptr});
    ASSERT_TRUE(store);
    EXPECT_EQ(store->tableView()->numberOfSections(), 3);
    // Only 302 survives from the mixed list, and the category whose items are not a list shows no
    // items.
    ASSERT_EQ(store->itemsOfCategory(0).size(), 1);
    EXPECT_EQ(titleOf(store, "302"), "30coins");
    EXPECT_TRUE(store->itemsOfCategory(1).isEmpty());
}

} // namespace
