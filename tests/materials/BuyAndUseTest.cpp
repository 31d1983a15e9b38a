// Buy-and-use in a window against the test server: the popup's parts and places, a purchase with and
// without enough coins, a free package, a failed picture fetch that the start-create button retries,
// and the hand-over to the open editor or to a new one.
#include "MaterialsServer.h"

#include "materials/KXLiveBeacon.h"
#include "materials/KXResLoadingView.h"
#include "materials/KXShopPurchaseManager.h"
#include "store/JSCloudPackage.h"
#include "store/JSCloudRes.h"
#include "store/JSUserProfile.h"
#include "store/KXPackage.h"
#include "support/AnalyticsRecorder.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/Storyboard.h"
#include "ui/UiDriver.h"
#include "ui/UiRecorder.h"
#include "ui/Window.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXScreenIds.h"

using namespace MaterialsTest;

namespace {

// The editor screen as the purchase flow sees it: it takes a bought resource, and a new one is told
// to start a comic and who to tell when its data is ready.
class FakeEditor : public ViewController,
                   public KXShopPurchaseManagerDelegate,
                   public KXCreateDirectlyReceiver,
                   public KXDrawLoadingReceiver {
  public:
    void shopPurchaseManagerAddResFromPackage(KXShopPurchaseManager*, const std::shared_ptr<JSCloudRes>& res,
                                              const std::shared_ptr<JSCloudPackage>& package) override {
        received.append({res, package});
    }
    void setCreateDirectly(bool value) override { createDirectly = value; }
    void setLoadingDelegate(QObject* delegate) override { loadingDelegate = delegate; }

    QList<std::pair<std::shared_ptr<JSCloudRes>, std::shared_ptr<JSCloudPackage>>> received;
    bool createDirectly = false;
    QPointer<QObject> loadingDelegate;
};

std::shared_ptr<JSCloudPackage> featuredPackage(qint64 id) {
    QFile file(QDir(TestServer::defaultDataDir()).filePath("CloudPackage/featured_page.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonArray list = QJsonDocument::fromJson(file.readAll())
                                .object()
                                .value("reply")
                                .toObject()
                                .value("data")
                                .toObject()
                                .value("featured_list")
                                .toArray();
    for (const QJsonValue& v : list)
        if (v.toObject().value("package_id").toInteger() == id)
            return JSCloudPackage::fromJson(v.toObject());
    ADD_FAILURE() << "no package " << id;
    return nullptr;
}

class BuyAndUse : public ServerFixture {
  protected:
    void SetUp() override {
        ServerFixture::SetUp();
        AnimationClock::setManual(true);
        profile = std::make_shared<JSUserProfile>();
        KXLinks::account().currentProfile = [this]() { return profile; };
        Settings::setDIYMergeStatus(true);
        window = std::make_unique<Window>(QSize(375, 667));
        editor = new FakeEditor;
        navigation = new NavigationController(editor);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        shop = new ViewController;
        navigation->pushViewController(shop, false);
        Storyboard::registerViewController(KXScreenIds::kMainStoryboard, KXScreenIds::kDrawViewController,
                                           [this]() { return newEditor = new FakeEditor; });
    }
    void TearDown() override {
        manager.reset();
        window.reset();
        AnimationClock::finishAll();
        KXProgressHUD::reset();
        Storyboard::clear(KXScreenIds::kMainStoryboard);
        Settings::setDIYMergeStatus(false);
        ServerFixture::TearDown();
    }

    // The flow for the first resource of a featured package, its popup shown.
    void open(qint64 packageId, bool purchased, qint64 userId) {
        Settings::setInstallToken(server.signIn(userId));
        package = featuredPackage(packageId);
        ASSERT_TRUE(package);
        res = package->res_list->first();
        manager = std::make_unique<KXShopPurchaseManager>(package, res, purchased, shop);
        manager->show();
        AnimationClock::finishAll();
        ASSERT_TRUE(popup());
        ASSERT_EQ(popup()->parentWidget(), window.get());
    }
    KXShopPurchaseView* popup() const { return manager ? manager->purchaseView() : nullptr; }
    // The button in front, as the user sees it.
    QString frontButton() const {
        return popup()->purchaseButton()->isVisible()    ? "buy"
               : popup()->beginEditButton()->isVisible() ? "start"
                                                         : "";
    }
    bool tapFront() {
        Button* button =
            popup()->purchaseButton()->isVisible() ? popup()->purchaseButton() : popup()->beginEditButton();
        return UiDriver::tap(window.get(), button->objectName());
    }
    int purchases() const { return int(server.requestsFor("CloudPackage", "buy_cloud_package").size()); }

    std::shared_ptr<JSUserProfile> profile;
    std::unique_ptr<Window> window;
    NavigationController* navigation = nullptr;
    FakeEditor* editor = nullptr;
    FakeEditor* newEditor = nullptr;
    ViewController* shop = nullptr;
    std::shared_ptr<JSCloudPackage> package;
    std::shared_ptr<JSCloudRes> res;
    std::unique_ptr<KXShopPurchaseManager> manager;
    UiRecorder recorder;
    AnalyticsRecorder analytics;
};

TEST(ShopPurchaseView, ThePartsSitWhereTheLayoutPutsThem) {
    const auto f = KXShopPurchaseView::framesIn(QSizeF(375, 667));
    EXPECT_EQ(f.content, QRectF(65, 190, 245, 287));
    EXPECT_EQ(f.button, QRectF(42.5, 227, 160, 40)); // 20 above the bottom
    EXPECT_EQ(f.image, QRectF(42.5, 52, 160, 160));  // 15 above the button
    EXPECT_EQ(f.title, QRectF(42.5, 14, 160, 30));   // 8 above the picture
    EXPECT_EQ(f.close, QRectF(172.5, 507, 30, 30));  // 30 below the content
}

TEST_F(BuyAndUse, WithEnoughCoinsThePackageIsBoughtThePictureFetchedAndTheOpenEditorGetsIt) {
    KXLiveBeacon::shareBeacon().setDrawViewController(editor);
    open(202, false, 1001); // 30 coins of 320
    EXPECT_EQ(popup()->title(), res->title.value());
    EXPECT_EQ(popup()->price(), "30");
    EXPECT_EQ(popup()->imagePath(), server.publicFilesBase() + "app/packages/thumbs/res_2020.png");
    EXPECT_EQ(frontButton(), "buy");
    ASSERT_TRUE(tapFront());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !editor->received.isEmpty(); }));
    EXPECT_EQ(purchases(), 1);
    EXPECT_EQ(server.lastRequest("CloudPackage", "buy_cloud_package")->queryValue("package_id"), "202");
    // The balance the reply carries, in the profile.
    EXPECT_EQ(profile->coins.value_or(-1), 290);
    // The first atom's picture is in the cache as served.
    EXPECT_EQ(readFile(QDir(Settings::getResourcesCacheDirectory()).filePath("atom_2020.png")),
              server.publicFile("atom_2020.png").value());
    // Handed over unchanged, back on the editor, the package's list dropped; the popup is gone.
    EXPECT_EQ(editor->received.first().first, res);
    EXPECT_EQ(editor->received.first().second, package);
    EXPECT_FALSE(package->res_list.has_value());
    AnimationClock::finishAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(navigation->topViewController(), editor);
    EXPECT_FALSE(popup());
    EXPECT_EQ(manager->delegate(), editor);
    EXPECT_TRUE(analytics.names().contains("UM_S_RECOMMEND_RES_BUY"));
    EXPECT_TRUE(analytics.names().contains("UM_S_RECOMMEND_RES_CLOSE"));
    EXPECT_EQ(newEditor, nullptr);
}

TEST_F(BuyAndUse, WithoutEnoughCoinsThePopupStaysToBuyAndShowsTheServersText) {
    open(203, false, 1006); // 50 coins of 30
    ASSERT_TRUE(tapFront());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !recorder.toasts().isEmpty(); }));
    EXPECT_EQ(purchases(), 1);
    EXPECT_EQ(frontButton(), "buy");
    // The refusal still carries the balance.
    EXPECT_EQ(profile->coins.value_or(-1), 30);
    EXPECT_FALSE(recorder.toasts().last().isEmpty());
    TestSupport::settle(100);
    EXPECT_EQ(requestsFor("/resources/atom_2030.png"), 0); // nothing fetched
    EXPECT_TRUE(editor->received.isEmpty());
    EXPECT_TRUE(popup() && popup()->isVisible());
    EXPECT_FALSE(analytics.names().contains("UM_S_RECOMMEND_RES_BUY"));
}

TEST_F(BuyAndUse, AFreePackageIsStillBoughtFirstThenANewEditorIsOpenedAndGetsTheResource) {
    KXLiveBeacon::shareBeacon().setDrawViewController(nullptr);
    open(201, false, 1006); // free, not bought by this user
    EXPECT_EQ(frontButton(), "start");
    EXPECT_FALSE(manager->purchased());
    ASSERT_TRUE(tapFront());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return newEditor != nullptr; }));
    EXPECT_EQ(purchases(), 1);
    EXPECT_EQ(navigation->topViewController(), newEditor);
    EXPECT_TRUE(newEditor->createDirectly);
    EXPECT_EQ(newEditor->loadingDelegate, manager.get());
    // The new editor tells once its data is ready; then it gets the resource, the list kept.
    EXPECT_TRUE(newEditor->received.isEmpty());
    dynamic_cast<DrawViewLoadingProgressDelegate*>(newEditor->loadingDelegate.data())->didFinishPrepareData();
    ASSERT_EQ(newEditor->received.size(), 1);
    EXPECT_EQ(newEditor->received.first().first, res);
    EXPECT_TRUE(package->res_list.has_value());
    EXPECT_TRUE(editor->received.isEmpty());
}

TEST_F(BuyAndUse, WithoutTheBuiltInMergeThePackagesAreMergedBeforeTheNewEditorOpens) {
    KXLiveBeacon::shareBeacon().setDrawViewController(nullptr);
    Settings::setDIYMergeStatus(false);
    open(201, true, 1001);
    ASSERT_TRUE(tapFront());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return window->findChild<KXResLoadingView*>() != nullptr; }));
    EXPECT_EQ(newEditor, nullptr); // not before the merge
    ASSERT_TRUE(TestSupport::waitUntil([&] { return newEditor != nullptr; }, 60000));
    EXPECT_TRUE(Settings::getDIYMergeStatus());
    EXPECT_TRUE(row<KXPackage>(9001)); // the built-in packages are in the library
    EXPECT_EQ(navigation->topViewController(), newEditor);
}

TEST_F(BuyAndUse, AFailedFetchKeepsStartCreateAndTheNextTapBuysAgainAndFetches) {
    KXLiveBeacon::shareBeacon().setDrawViewController(editor);
    server.setPathOverride("/resources/atom_2020.png", TestReply::raw(404, "not found"), 1);
    open(202, false, 1001);
    ASSERT_TRUE(tapFront());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !recorder.toasts().isEmpty(); }));
    EXPECT_EQ(frontButton(), "start");
    EXPECT_TRUE(editor->received.isEmpty());
    EXPECT_EQ(profile->coins.value_or(-1), 290);

    // Not bought as far as the caller knew: start-create buys again (already owned: fine), then fetches.
    ASSERT_TRUE(tapFront());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !editor->received.isEmpty(); }));
    EXPECT_EQ(purchases(), 2);
    EXPECT_EQ(profile->coins.value_or(-1), 290); // charged once
    EXPECT_EQ(requestsFor("/resources/atom_2020.png"), 2);
}

TEST_F(BuyAndUse, ABoughtPackageSkipsThePurchase) {
    KXLiveBeacon::shareBeacon().setDrawViewController(editor);
    open(201, true, 1001);
    EXPECT_EQ(frontButton(), "start");
    ASSERT_TRUE(tapFront());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !editor->received.isEmpty(); }));
    EXPECT_EQ(purchases(), 0);
    // Back in a shop (the last one was popped), the close button takes the popup away and nothing else.
    shop = new ViewController;
    navigation->pushViewController(shop, false);
    manager = std::make_unique<KXShopPurchaseManager>(package, res, true, shop);
    manager->show();
    AnimationClock::finishAll();
    ASSERT_TRUE(UiDriver::tap(window.get(), "dismissButton"));
    AnimationClock::finishAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(popup());
    EXPECT_EQ(editor->received.size(), 1);
}

} // namespace
