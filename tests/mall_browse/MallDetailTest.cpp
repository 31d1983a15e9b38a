// A good's detail against the test server: the exchange bar for the records the server sends (sold
// out, ended, the titles by type, the limited exchange's countdown), a detail opened by id, the
// description with its scripts off and the row at the engine's height, links leaving only after a
// confirmation, the sign-in gate and the order form, and a recommended good's own detail.
#include "MallServer.h"

#include "account/KXLoginViewController.h"
#include "mall/KXMItemDetailParts.h"
#include "mall/KXMItemDetailViewController.h"
#include "mall/KXMallStripCells.h"
#include "mall_orders/KXMOrderListViewController.h"
#include "support/UrlRecorder.h"
#include "ui/AlertController.h"
#include "ui/Button.h"
#include "uikit/KXBaseNavigationController.h"
#include "web/WebView.h"

#include <QDateTime>
#include <QLabel>

using namespace MallTest;

namespace {

// MallDetail adds goods to the test server's state and opens a good's detail screen on them.
class MallDetail : public Fixture {
  protected:
    // A good in the state with these fields over a plain record, as a list would hand it over.
    qint64 addGood(const QJsonObject& fields) {
        // addGood starts from a plain record whose description is entity-encoded as the server
        // sends it. Fields given by the test replace the matching keys.
        QJsonObject row{{"item_name", "测试商品"},
                        {"item_gold", 100},
                        {"item_type", 2},
                        {"item_exnum", 1},
                        {"item_totalnum", 10},
                        {"item_url", "app/mall/405.jpg"},
                        {"url_list", QJsonArray{"app/mall/405_1.jpg"}},
                        {"item_desc", "&lt;p&gt;说明&lt;/p&gt;"}};
        for (auto it = fields.begin(); it != fields.end(); ++it)
            row.insert(it.key(), it.value());
        const qint64 id = server.state().insert(QStringLiteral("mall"), row);
        // The row's own id is written back as item_id, so the stored record names the good it is.
        server.state().update(QStringLiteral("mall"), id, {{"item_id", id}});
        return id;
    }
    // open builds the detail screen from its screen id, hands it the handoff, presents it and
    // waits for the show_item reply before returning.
    KXMItemDetailViewController* open(const KXMallItemHandoff& handoff) {
        auto* detail =
            qobject_cast<KXMItemDetailViewController*>(make(KXScreenIds::kMItemDetailViewController));
        detail->setMallItem(handoff);
        presentMall(detail);
        EXPECT_TRUE(waitForReplies("show_item"));
        settle();
        return detail;
    }
    KXMItemDetailViewController* openGood(qint64 id, std::optional<qint64> leftTime = 3600) {
        // The handoff carries the fixture's good for the id, a zero, user 1001 and the seconds
        // left, which default to 3600.
        return open({good(id), 0, 1001, leftTime});
    }
};

// BarCase holds one record's fields and the bar it should give: whether the button is enabled, its
// title and the count text. The name is used for the test name and for printing.
struct BarCase {
    const char* name;
    QJsonObject fields;
    bool enabled;
    const char* title;
    const char* count;
};

// PrintTo makes gtest print a failing case by its name alone, instead of dumping the whole struct.
void PrintTo(const BarCase& c, std::ostream* out) {
    *out << c.name;
}

class MallDetailBar : public MallDetail, public ::testing::WithParamInterface<BarCase> {};

} // namespace

TEST_P(MallDetailBar, TheBarFollowsTheServersRecord) {
    const BarCase c = GetParam();
    KXMItemDetailViewController* detail = openGood(addGood(c.fields));
    ASSERT_TRUE(detail);
    Button* button = detail->exchangeButton();
    EXPECT_EQ(button->isEnabled(), c.enabled);
    EXPECT_EQ(button->titleForState(Button::Normal), QString::fromLatin1(c.title));
    // An enabled button is #fc6970 and a disabled one #7e7e7e.
    EXPECT_EQ(button->backgroundColor(), QColor(c.enabled ? "#fc6970" : "#7e7e7e"));
    auto* count = qobject_cast<QLabel*>(UiDriver::findWidget(window.get(), "mallItemCount"));
    ASSERT_TRUE(count);
    EXPECT_EQ(count->text(), QString::fromLatin1(c.count));
    // Outside the limited exchange the button takes the whole bar and nothing counts down.
    EXPECT_EQ(button->width(), detail->exchangeBar()->width());
    EXPECT_FALSE(detail->isCountingDown());
}

INSTANTIATE_TEST_SUITE_P(
    Records, MallDetailBar,
    ::testing::Values(
        BarCase{
            "sold out", {{"item_exnum", 20}, {"item_totalnum", 20}}, false, "ExchangeNow", "20exchangeNum"},
        BarCase{"ended", {{"ends", 1000}}, false, "ExchangeNow", "1exchangeNum"},
        BarCase{"lucky draw", {{"item_type", 5}}, true, "Lucky draw", "1exchangeNum"},
        BarCase{"gift", {{"item_type", 4}}, true, "ExchangeNow", "1exchangeNum"}),
    [](const auto& info) { return QString::fromLatin1(info.param.name).replace(' ', '_').toStdString(); });

TEST_F(MallDetail, TheLimitedExchangeCountsDownBesideTheButtonAndCloses) {
    // 12 exchanged of 50 leaves 38, shown as "Only remain38unit".
    const qint64 id = addGood({{"item_type", 1}, {"item_totalnum", 50}, {"item_exnum", 12}});
    KXMItemDetailViewController* detail = openGood(id, 3725);
    ASSERT_TRUE(detail);
    EXPECT_EQ(sentParameters("show_item"), QStringLiteral("user_id=1001&item_id=%1").arg(id));
    EXPECT_EQ(sentParameters("relative_item"), QStringLiteral("item_id=%1&type_id=1").arg(id));
    auto* count = qobject_cast<QLabel*>(UiDriver::findWidget(window.get(), "mallItemCount"));
    ASSERT_TRUE(count);
    EXPECT_EQ(count->text(), "Only remain38unit");
    // 3725 seconds is 1 hour, 2 minutes and 5 seconds, shown without padding. After 5 more seconds
    // the label reads 1:2:0.
    EXPECT_EQ(detail->timeLabel()->text(), "Time To End 1:2:5");
    const int half = detail->exchangeBar()->width() / 2;
    // In the limited exchange the time label takes the left half of the 50-high bar, and the
    // button starts at that half.
    EXPECT_EQ(detail->timeLabel()->geometry(), QRect(0, 0, half, 50));
    EXPECT_EQ(detail->exchangeButton()->geometry().left(), half);
    seconds(5);
    EXPECT_EQ(detail->timeLabel()->text(), "Time To End 1:2:0");

    // Handed nothing left: zeros, and the first tick closes the button.
    KXMItemDetailViewController* ended = openGood(id, 0);
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->timeLabel()->text(), "Time To End 00:00:00");
    EXPECT_TRUE(ended->exchangeButton()->isEnabled());
    seconds(1);
    EXPECT_FALSE(ended->exchangeButton()->isEnabled());
    EXPECT_EQ(ended->exchangeButton()->backgroundColor(), QColor("#7e7e7e"));
}

TEST_F(MallDetail, AnExchangeTheCountdownEndedStaysClosedWhenTheScreenIsLaidOutAgain) {
    // The record's own seconds are plenty; the count handed over runs out.
    const qint64 id = addGood({{"item_type", 1}, {"ends", QDateTime::currentSecsSinceEpoch() + 3600}});
    KXMItemDetailViewController* detail = openGood(id, 1);
    ASSERT_TRUE(detail);
    seconds(2);
    ASSERT_FALSE(detail->exchangeButton()->isEnabled());
    // The screen's view resized (a navigation bar shown or hidden, the window turned) lays the bar out anew.
    const QSize size = detail->view()->size();
    // Shrinking the view by 64 and restoring it forces a second layout of the bar. The button must
    // stay closed, and tapping it must open no order form.
    detail->view()->resize(size.width(), size.height() - 64);
    settle();
    detail->view()->resize(size);
    settle();
    EXPECT_FALSE(detail->exchangeButton()->isEnabled());
    EXPECT_EQ(detail->exchangeButton()->backgroundColor(), QColor("#7e7e7e"));
    tapNamed("mallExchangeButton");
    EXPECT_EQ(top(), detail) << "no order form for an ended exchange";
}

TEST_F(MallDetail, OpenedByIdTheBarIsRebuiltFromTheFetchedRecordWhoseOwnSecondsCount) {
    const qint64 id = addGood({{"item_type", 1}, {"ends", QDateTime::currentSecsSinceEpoch() + 600}});
    // The record is kept back until the screen has been looked at without it.
    const ApiHandler showItem = server.handler("ShopItem", "show_item");
    ASSERT_TRUE(showItem);
    server.addHandler("ShopItem", "show_item",
                      [showItem](const ApiRequest& request, TestServerState& state, qint64 userId) {
                          // The handler is captured by value, so the wrapper keeps its own copy of
                          // it.
                          return showItem(request, state, userId).heldBack();
                      });
    auto* detail = qobject_cast<KXMItemDetailViewController*>(make(KXScreenIds::kMItemDetailViewController));
    // Opened with no good and only its id and no seconds, the screen has no record until show_item
    // answers.
    detail->setMallItem({nullptr, id, 1001, std::nullopt});
    presentMall(detail);
    // Before the record: nothing to exchange.
    EXPECT_FALSE(detail->exchangeButton()->isEnabled());
    EXPECT_EQ(detail->exchangeButton()->titleForState(Button::Normal), "Lucky draw");
    ASSERT_TRUE(
        TestSupport::waitUntil([this] { return !server.requestsFor("ShopItem", "show_item").isEmpty(); }));
    server.releaseHeld();
    ASSERT_TRUE(waitForReplies("show_item"));
    settle();
    EXPECT_EQ(sentParameters("show_item"), QStringLiteral("user_id=1001&item_id=%1").arg(id));
    // Opened by id, the screen sends no relative_item request.
    EXPECT_TRUE(server.requestsFor("ShopItem", "relative_item").isEmpty());
    EXPECT_TRUE(detail->exchangeButton()->isEnabled());
    EXPECT_EQ(detail->exchangeButton()->titleForState(Button::Normal), "ExchangeNow");
    // With no seconds handed over, the countdown comes from the record's own end time, about 600
    // seconds away, within 5 seconds for the time the test takes.
    EXPECT_NEAR(double(detail->leftTime()), 600, 5);
    EXPECT_TRUE(detail->isCountingDown());
}

TEST_F(MallDetail, TheDescriptionRunsNoScriptAndItsRowTakesTheDocumentsHeight) {
    // Markup as the server sends it, entity-encoded; its script would swell the page and rename it.
    const QString html = QStringLiteral("<div style=\"height:180px\">说明 &amp; 细节</div>"
                                        "<script>document.title='changed';document.body.innerHTML='<div "
                                        "style=\"height:3000px\"></div>';</script>");
    QString encoded = html;
    // Ampersands are encoded first, so the ampersands added by the later replacements are not
    // encoded twice.
    encoded.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace("\"", "&quot;");
    KXMItemDetailViewController* detail = openGood(addGood({{"item_desc", encoded}}));
    ASSERT_TRUE(detail);
    // The test waits up to 60000 ms for the description to take a height above 1, then lets it
    // settle for 500 ms more so the final height is read.
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] {
            settle(16);
            return detail->description() && detail->description()->height() > 1;
        },
        60000));
    settle(500);
    const int height = detail->description()->height();
    EXPECT_GE(height, 180);
    // The script would have made the page 3000 high, so a height under 400 shows it did not run.
    EXPECT_LT(height, 400); // the script never ran
    // The description's row, row 0 of section 1, and its web view both take the document's height.
    EXPECT_EQ(detail->tableView()->rectForRowAtIndexPath(IndexPath::forRow(0, 1)).height(), height);
    EXPECT_EQ(detail->description()->webView()->height(), height);
    EXPECT_FALSE(detail->description()->webView()->isTrustedOrigin(detail->description()->webView()->url()));
    EXPECT_EQ(detail->title(), "ItemDetail");
}

TEST_F(MallDetail, ALinkLeavesTheAppOnlyAfterTheUserConfirms) {
    // UrlRecorder records the http and https URLs the app asks to open outside itself.
    UrlRecorder browser({"https", "http"});
    KXMItemDetailViewController* detail = openGood(addGood({}));
    ASSERT_TRUE(detail);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return detail->description() != nullptr; }));
    KXMallDescription* description = detail->description();
    // decide calls the policy method directly and keeps what its callback hands back. It stays
    // empty if the callback is never called.
    const auto decide = [&](const QString& url, NavigationAction::Type type, bool mainFrame = true) {
        std::optional<NavigationActionPolicy> policy;
        description->decidePolicyForNavigationAction(description->webView(), {QUrl(url), type, mainFrame},
                                                     [&policy](NavigationActionPolicy p) { policy = p; });
        return policy;
    };
    // A data URL loaded in the main frame is allowed. A subframe load, a redirect and a link to a
    // file are cancelled, and none of them raises an alert.
    EXPECT_EQ(decide("data:text/html,x", NavigationAction::Type::Other), NavigationActionPolicy::Allow);
    EXPECT_EQ(decide("https://example.com/frame", NavigationAction::Type::Other, false),
              NavigationActionPolicy::Cancel);
    EXPECT_EQ(decide("https://example.com/redirect", NavigationAction::Type::Redirect),
              NavigationActionPolicy::Cancel);
    EXPECT_EQ(decide("file:///etc/passwd", NavigationAction::Type::LinkActivated),
              NavigationActionPolicy::Cancel);
    EXPECT_TRUE(recorder.alerts().isEmpty());

    // An https link is cancelled in the view but raises one alert. Cancelling it opens nothing,
    // and confirming a second tap with OK opens the URL once.
    EXPECT_EQ(decide("https://example.com/stickers", NavigationAction::Type::LinkActivated),
              NavigationActionPolicy::Cancel);
    settle();
    ASSERT_EQ(recorder.alerts().size(), 1);
    EXPECT_TRUE(browser.urls.isEmpty());
    ASSERT_TRUE(UiDriver::tap(window.get(), "CANCEL"));
    settle();
    EXPECT_TRUE(browser.urls.isEmpty());

    decide("https://example.com/stickers", NavigationAction::Type::LinkActivated);
    settle();
    ASSERT_TRUE(UiDriver::tap(window.get(), "OK"));
    settle();
    EXPECT_EQ(browser.urls, QList<QUrl>({QUrl("https://example.com/stickers")}));
}

TEST_F(MallDetail, TheButtonAsksASignedOutUserToSignInElseOpensTheOrderFormWithTheRecord) {
    const qint64 id = addGood({});
    // Signed out, the tap still records UM_EXG_COUNT, but it presents the login screen in a
    // navigation controller and leaves the detail on top.
    signedIn = false;
    KXMItemDetailViewController* detail = openGood(id);
    ASSERT_TRUE(detail);
    analytics.clear();
    ASSERT_TRUE(tapNamed("mallExchangeButton"));
    EXPECT_EQ(analytics.names(), QStringList({"UM_EXG_COUNT"}));
    auto* presented = qobject_cast<KXBaseNavigationController*>(mall->presentedViewController());
    ASSERT_TRUE(presented);
    EXPECT_TRUE(qobject_cast<KXLoginViewController*>(presented->topViewController()));
    EXPECT_EQ(top(), detail);
    presented->dismissViewController(false);
    settle();

    signedIn = true;
    ASSERT_TRUE(tapNamed("mallExchangeButton"));
    auto* form = topAs<KXMOrderListViewController>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->storyboardIdentifier(), KXScreenIds::kMOrderListViewController);
    ASSERT_TRUE(form->itemModel());
    EXPECT_EQ(form->itemModel()->item_id.value_or(0), id);
    // The full record, not the one the list handed over.
    EXPECT_EQ(form->itemModel()->item_desc.value_or(QString()), "&lt;p&gt;说明&lt;/p&gt;");
}

// Good 402 is opened with 3725 seconds and has three recommended goods.
TEST_F(MallDetail, ARecommendedGoodOpensItsOwnDetailWithThisScreensSeconds) {
    KXMItemDetailViewController* detail = openGood(402, 3725);
    ASSERT_TRUE(detail);
    ASSERT_TRUE(waitForReplies("relative_item"));
    settle();
    EXPECT_EQ(sentParameters("relative_item"), "item_id=402&type_id=1");
    ASSERT_EQ(detail->dataRelative().size(), 3); // 401, 403, 404
    seconds(5);
    TableView* table = detail->tableView();
    // The recommended row is scrolled into view so its grid cell exists and can be tapped.
    table->scrollToRowAtIndexPath(IndexPath::forRow(0, 2), TableView::ScrollPosition::Top, false);
    settle();
    auto* grid = qobject_cast<KXMRecommentCell*>(table->cellForRowAtIndexPath(IndexPath::forRow(0, 2)));
    ASSERT_TRUE(grid);
    ASSERT_TRUE(tapOn(grid->collectionView()->cellForItemAtIndexPath(IndexPath::forItem(1, 0))));
    auto* next = topAs<KXMItemDetailViewController>();
    ASSERT_TRUE(next);
    ASSERT_NE(next, detail);
    EXPECT_EQ(next->itemModel()->item_id.value_or(0), 403);
    // The next detail opens good 403 with this screen's seconds after 5 have passed: 3725 − 5 =
    // 3720.
    EXPECT_EQ(next->leftTime(), 3720);
}
