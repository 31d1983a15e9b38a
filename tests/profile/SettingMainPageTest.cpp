// The main settings page in a window against the test server: its two layouts, the cellular switch,
// the cache row and the sign-out.
#include "SettingsScreenSupport.h"

#include "core/Device.h"
#include "net/ImageCache.h"

#include <QDir>
#include <QFile>

namespace {

class SettingMainPage : public SettingsScreenTest {
  protected:
    // Reads the text label of each visible cell in table order.
    QStringList titles(SettingViewController* page) {
        QStringList out;
        for (TableViewCell* cell : page->tableView()->visibleCells())
            out << cell->textLabel()->text();
        return out;
    }
};

TEST_F(SettingMainPage, AGuestSeesThreeSectionsAndAMemberNine) {
    // A guest sees five rows. Signing in adds the feedback, recommend, account association and
    // logout rows, for nine.
    SettingViewController* guest = pushPage(QStringLiteral("SettingController"));
    EXPECT_EQ(titles(guest),
              (QStringList{"Notification", "General", "Delete Cache", "Download When Cellular", "About"}));
    // Popped before signing in, so the member rows come from a newly pushed page.
    navigation->popViewController(false);
    signInDemoUser();
    SettingViewController* member = pushPage(QStringLiteral("SettingController"));
    EXPECT_EQ(member->title(), QStringLiteral("Setting"));
    EXPECT_EQ(
        titles(member),
        (QStringList{"Notification", "General", "Want Comment? Go Tessel", "Recommend friends to Tessel",
                     "Delete Cache", "Download When Cellular", "Account Association", "About", "Logout"}));
    auto* reward =
        qobject_cast<KXSettingRewardCell*>(row(member, QStringLiteral("Recommend friends to Tessel")));
    ASSERT_NE(reward, nullptr);
    // The recommend row is a reward cell showing +20.
    EXPECT_EQ(reward->coinCountLabel()->text(), QStringLiteral("+20"));
    // Switch rows carry no accessory; rows that open a page carry the disclosure indicator.
    EXPECT_EQ(row(member, QStringLiteral("Download When Cellular"))->accessoryType(),
              TableViewCell::Accessory::None);
    EXPECT_EQ(row(member, QStringLiteral("General"))->accessoryType(),
              TableViewCell::Accessory::DisclosureIndicator);
}

TEST_F(SettingMainPage, TheCellularSwitchStoresWhatItShows) {
    // Starts from a stored false, so the first flip turns both the switch and the flag on.
    Settings::saveDownloadAnyNetworkStatus(false);
    SettingViewController* page = pushPage(QStringLiteral("SettingController"));
    const QString title = QStringLiteral("Download When Cellular");
    flipSwitch(page, title);
    EXPECT_TRUE(Settings::downloadAnyNetworkStatus());
    EXPECT_TRUE(switchOn(page, title));
    // A stored flag that changed behind the page's back does not turn the switch's meaning around.
    Settings::saveDownloadAnyNetworkStatus(false);
    flipSwitch(page, title);
    EXPECT_FALSE(Settings::downloadAnyNetworkStatus());
    EXPECT_FALSE(switchOn(page, title));
}

TEST_F(SettingMainPage, ClearingRemovesTheFolderOnceAndASecondTapWhileDeletingStartsNothing) {
    const QString folder = SettingMainController::appImageCacheFolder();
    // A 3 MiB file in a nested folder makes the measured text end in MB, since anything under one
    // MiB shows as empty text.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/comics/bgs")));
    {
        QFile file(folder + QStringLiteral("/comics/bgs/a.jpg"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(3 * 1048576));
    }
    SettingViewController* page = pushPage(QStringLiteral("SettingController"));
    auto* main = qobject_cast<SettingMainController*>(page->controller());
    ASSERT_NE(main, nullptr);
    // A single blank is the text before the size is known and again after clearing. Waiting for
    // anything else therefore waits for the measure.
    ASSERT_TRUE(
        TestSupport::waitUntil([main] { return main->deleteCacheItemString() != QStringLiteral(" "); }));
    EXPECT_TRUE(main->deleteCacheItemString().endsWith(QStringLiteral("MB")));
    // Lets the row reload so its detail text matches the controller's string.
    TestSupport::settle(50);
    EXPECT_EQ(row(page, QStringLiteral("Delete Cache"))->detailTextLabel()->text(),
              main->deleteCacheItemString());

    // The first tap starts deleting, and the row shows Deleting.. until it ends.
    tapRow(page, QStringLiteral("Delete Cache"));
    EXPECT_TRUE(main->deletingCache());
    EXPECT_EQ(row(page, QStringLiteral("Delete Cache"))->detailTextLabel()->text(),
              QStringLiteral("Deleting.."));
    // A second tap while deleting starts nothing, so only one success toast follows.
    tapRow(page, QStringLiteral("Delete Cache"));
    ASSERT_TRUE(TestSupport::waitUntil([main] { return !main->deletingCache(); }));
    TestSupport::settle(100);
    EXPECT_FALSE(QDir(folder).exists());
    EXPECT_EQ(recorder->toasts(), QStringList{QStringLiteral("Delete Cache Successful")});
    // After clearing, the folder itself is gone and the row text is back to the single blank.
    EXPECT_EQ(main->deleteCacheItemString(), QStringLiteral(" "));
}

TEST_F(SettingMainPage, SignOutRegistersTheDeviceAnewAndLeavesThePage) {
    signInDemoUser();
    // Kept to check that the install token is replaced.
    const QString oldToken = Settings::getInstallToken();
    SettingViewController* page = pushPage(QStringLiteral("SettingController"));
    tapRow(page, QStringLiteral("Logout"));
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->message(), QStringLiteral("Sure to logout?"));
    ASSERT_TRUE(UiDriver::tap(alert()->view(), QStringLiteral("Sure")));
    // Confirming registers the device again with an App/install request.
    ASSERT_TRUE(waitForRequests("App", "install", 1));
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !posted.isEmpty(); }));
    AnimationClock::finishAll();
    const auto sent = server->lastRequest(QStringLiteral("App"), QStringLiteral("install"));
    QStringList keys;
    for (const auto& [key, value] : sent->form)
        keys << key;
    // Exactly these five form fields in this order, with the device token set to the install UUID.
    EXPECT_EQ(keys, (QStringList{"device_brand", "device_token", "device_type", "device_model", "language"}));
    EXPECT_EQ(sent->formValue(QStringLiteral("device_token")), Device::installUUID());
    EXPECT_EQ(posted, QStringList{SettingMainController::kLogoutNotification});
    EXPECT_FALSE(Settings::isLogin());
    // A new non-empty token replaces the old one. The user id moves off 1001 and the navigation
    // returns to the root page.
    EXPECT_NE(Settings::getInstallToken(), oldToken);
    EXPECT_FALSE(Settings::getInstallToken().isEmpty());
    EXPECT_NE(Settings::getUserId(), 1001);
    EXPECT_EQ(top(), root);
}

TEST_F(SettingMainPage, SignOutWithTheServerDownSaysOopsAndKeepsTheUser) {
    signInDemoUser();
    const QString token = Settings::getInstallToken();
    // No count is given, so the install request is refused.
    server->setOverride(QStringLiteral("App"), QStringLiteral("install"), TestReply::raw(500, "down"));
    SettingViewController* page = pushPage(QStringLiteral("SettingController"));
    tapRow(page, QStringLiteral("Logout"));
    ASSERT_TRUE(UiDriver::tap(alert()->view(), QStringLiteral("Sure")));
    ASSERT_TRUE(waitForRequests("App", "install", 1));
    // The confirm alert is gone after the tap. This waits for the Oops alert that follows the
    // refused reply.
    ASSERT_TRUE(TestSupport::waitUntil([this] { return alert() != nullptr; }));
    EXPECT_EQ(alert()->alertTitle(), QStringLiteral("Oops"));
    // A refused sign-out changes nothing: still signed in, same token, no notification, page still
    // on top.
    EXPECT_TRUE(Settings::isLogin());
    EXPECT_EQ(Settings::getInstallToken(), token);
    EXPECT_TRUE(posted.isEmpty());
    EXPECT_EQ(top(), page);
}

TEST_F(SettingMainPage, SignOutWhilePackagesImportIsRefused) {
    signInDemoUser();
    Settings::setImportState(true);
    SettingViewController* page = pushPage(QStringLiteral("SettingController"));
    tapRow(page, QStringLiteral("Logout"));
    // Reset right after the tap, so the refusal was decided when the row was tapped.
    Settings::setImportState(false);
    EXPECT_EQ(alert(), nullptr);
    EXPECT_EQ(recorder->toasts(),
              QStringList{QStringLiteral("Packages are still being downloaded, please wait ...")});
    // Refused before any confirm alert: one toast, no alert and no install request.
    EXPECT_EQ(requestCount("App", "install"), 0);
}

TEST_F(SettingMainPage, TheAccountRowOpensTheAssociationListAndTheFeedbackRowTheOwnChat) {
    signInDemoUser();
    SettingViewController* page = pushPage(QStringLiteral("SettingController"));
    tapRow(page, QStringLiteral("Account Association"));
    // Each row pushes the page of the named class. Popping between taps brings the settings page
    // back on top.
    EXPECT_EQ(QString::fromLatin1(top()->metaObject()->className()),
              QStringLiteral("KXLoginThirdPartyListViewController"));
    navigation->popViewController(false);
    AnimationClock::finishAll();
    tapRow(page, QStringLiteral("Want Comment? Go Tessel"));
    EXPECT_EQ(QString::fromLatin1(top()->metaObject()->className()),
              QStringLiteral("FeedBackViewController"));
    navigation->popViewController(false);
    AnimationClock::finishAll();
    tapRow(page, QStringLiteral("About"));
    EXPECT_EQ(QString::fromLatin1(top()->metaObject()->className()), QStringLiteral("KXAboutViewController"));
}

} // namespace
