#include "LaunchHarness.h"

#include "account/KXStartVCRegistViewController.h"
#include "api/KXAPICore.h"
#include "foundation/Settings.h"
#include "shell/HomeTabController.h"
#include "shell/KXIntroView.h"
#include "shell/KXLaunchSequence.h"
#include "shell/StartViewController.h"
#include "store/KXCoreDataController.h"
#include "store/Predicate.h"
#include "support/ServerReplies.h"
#include "support/TestHome.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/UiRecorder.h"
#include "uikit/KXAppImage.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QLabel>

namespace {

qsizetype syncCount() {
    return LaunchHarness::server().requestsFor(QStringLiteral("App"), QStringLiteral("sync")).size();
}

bool reachedTabBar(const LaunchHarness& app) {
    return qobject_cast<HomeTabController*>(app.root()) != nullptr;
}

// The registration start screen, presented inside its navigation controller.
KXStartVCRegistViewController* registrationOf(const LaunchHarness& app) {
    ViewController* top = app.topmost();
    if (auto* navigation = qobject_cast<NavigationController*>(top))
        top = navigation->topViewController();
    return qobject_cast<KXStartVCRegistViewController*>(top);
}

KXIntroView* introOf(const LaunchHarness& app) {
    return app.window() ? app.window()->findChild<KXIntroView*>() : nullptr;
}

TEST(LaunchTest, FirstRunInstallsLoadsTheProfileShowsTheIntroAndOffersRegistration) {
    LaunchHarness app;
    LaunchHarness::makeFreshInstall();
    app.launch();
    auto* start = qobject_cast<StartViewController*>(app.root());
    ASSERT_NE(start, nullptr);

    // sync → install → profile, each once, in that order.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return introOf(app) != nullptr; }, 15000));
    const QStringList wanted{QStringLiteral("App/sync"), QStringLiteral("App/install"),
                             QStringLiteral("User/user_profile")};
    QStringList road;
    for (const RecordedRequest& request : LaunchHarness::server().requests()) {
        const QString name = request.controller + QLatin1Char('/') + request.action;
        if (request.isApi() && wanted.contains(name))
            road.append(name);
    }
    EXPECT_EQ(road, (QStringList{QStringLiteral("App/sync"), QStringLiteral("App/install"),
                                 QStringLiteral("User/user_profile")}));

    // The install's token and user are stored, and later calls carry the token.
    const auto install =
        LaunchHarness::server().lastRequest(QStringLiteral("App"), QStringLiteral("install"));
    ASSERT_TRUE(install);
    const QString token = Settings::getInstallToken();
    EXPECT_FALSE(token.isEmpty());
    EXPECT_GT(Settings::getUserId(), 0);
    const auto profile =
        LaunchHarness::server().lastRequest(QStringLiteral("User"), QStringLiteral("user_profile"));
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->installToken, token);
    EXPECT_EQ(install->formValue(QStringLiteral("device_brand")), QStringLiteral("apple"));
    EXPECT_EQ(install->formValue(QStringLiteral("device_type")), QStringLiteral("1"));

    // The category list from the app resources is in the main context.
    FetchRequest categories(QStringLiteral("Category"));
    EXPECT_GT(KXCoreDataController::mainContext()->count(categories), 0);

    // Entering leaves the intro; the anonymous install is not signed in: registration comes up.
    introOf(app)->tapEnterButton();
    AnimationClock::finishAll();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return registrationOf(app) != nullptr; }));
    EXPECT_EQ(introOf(app), nullptr);

    // Skipping registration reaches the tab bar.
    KXStartVCRegistViewController* registration = registrationOf(app);
    ASSERT_NE(registration, nullptr);
    registration->skip();
    AnimationClock::finishAll();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return reachedTabBar(app); }));
}

TEST(LaunchTest, ReturningSignedInUserGoesStraightToTheTabBar) {
    LaunchHarness app;
    LaunchHarness::makeReturningUser(true);
    app.launch();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return reachedTabBar(app); }, 15000));
    EXPECT_EQ(introOf(app), nullptr);
    EXPECT_TRUE(
        LaunchHarness::server().requestsFor(QStringLiteral("App"), QStringLiteral("install")).isEmpty());
    EXPECT_EQ(syncCount(), 1);
}

TEST(LaunchTest, FailedSyncIsRetriedEveryFiveSecondsUntilItSucceeds) {
    LaunchHarness app;
    LaunchHarness::makeReturningUser(true);
    LaunchHarness::server().setOverride(QStringLiteral("App"), QStringLiteral("sync"),
                                        TestReply::raw(500, "down"), 3);
    app.launch();
    for (int attempt = 1; attempt <= 3; ++attempt) {
        ASSERT_TRUE(TestSupport::waitUntil([&] { return syncCount() == attempt; }, 10000)) << attempt;
        // The failure arrives and the app takes it (its retry timer starts then, so the clock is moved
        // only after); the screen stays and waits for its timer.
        ASSERT_TRUE(TestSupport::waitForReplies(LaunchHarness::server(), QStringLiteral("App"),
                                                QStringLiteral("sync"), attempt, 100));
        EXPECT_EQ(
            LaunchHarness::server().lastRequest(QStringLiteral("App"), QStringLiteral("sync"))->replyStatus,
            500);
        EXPECT_EQ(syncCount(), attempt);
        EXPECT_FALSE(reachedTabBar(app));
        AnimationClock::advance(KXLaunchSequence::kRetryMs);
    }
    ASSERT_TRUE(TestSupport::waitUntil([&] { return reachedTabBar(app); }, 10000));
    AnimationClock::advance(KXLaunchSequence::kRetryMs * 3);
    TestSupport::waitUntil([] { return false; }, 100);
    EXPECT_EQ(syncCount(), 4); // three retries, then no more
}

// While the app gets ready the start screen shows its artwork, the version and the spinner over it,
// not the bare grey of a screen.
TEST(LaunchTest, TheStartScreenShowsItsArtworkUnderTheVersionAndTheSpinner) {
    StartViewController start;
    QWidget* view = start.view();
    view->resize(375, 667);
    view->show();
    QCoreApplication::processEvents();
    auto* artwork = view->findChild<ImageView*>(QStringLiteral("startBackground"));
    ASSERT_NE(artwork, nullptr);
    const QImage picture = KXAppImage::named(QStringLiteral("StartBackground"));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(artwork->image(), picture);
    EXPECT_EQ(artwork->geometry(), view->rect());
    // The version and the spinner show, stacked over it.
    for (QWidget* shown : {static_cast<QWidget*>(start.versionLabel()), start.syncActivityView()}) {
        EXPECT_TRUE(shown->isVisible()) << shown->objectName().toStdString();
        EXPECT_GT(view->children().indexOf(shown), view->children().indexOf(artwork))
            << shown->objectName().toStdString();
    }
    const QImage drawn = view->grab().toImage();
    const QRgb corner = picture.scaled(view->size(), Qt::KeepAspectRatioByExpanding).pixel(4, 4);
    EXPECT_EQ(drawn.pixel(4, 4), corner);
}

TEST(LaunchTest, StagingConfigurationShowsItsLabel) {
    LaunchHarness app;
    LaunchHarness::makeReturningUser(false);
    QJsonObject document = LaunchHarness::server().defaultConfigDocument();
    QJsonObject config = document.value(QStringLiteral("config")).toObject();
    QJsonArray versions = config.value(QStringLiteral("versions")).toArray();
    QJsonObject entry = versions.first().toObject();
    entry.insert(QStringLiteral("environment"), QStringLiteral("staging"));
    versions.replace(0, entry);
    config.insert(QStringLiteral("versions"), versions);
    document.insert(QStringLiteral("config"), config);
    LaunchHarness::server().setConfigDocument(document);
    // The sync never answers, so the start screen stays while the configuration arrives. Its request
    // gives up after a short time-out, which the test waits for: nothing may be left in flight when
    // the start screen goes.
    LaunchHarness::server().setOverride(QStringLiteral("App"), QStringLiteral("sync"), TestReply::silence());
    KXAPICore::setRequestTimeoutMs(500);
    UiRecorder recorder;
    app.launch();
    auto* start = qobject_cast<StartViewController*>(app.root());
    ASSERT_NE(start, nullptr);
    const bool labelShown = TestSupport::waitUntil(
        [&] { return start->serverMode() && start->serverMode()->isVisible(); }, 10000);
    const bool syncGaveUp = TestSupport::waitUntil([&] { return !recorder.toasts().isEmpty(); }, 10000);
    KXAPICore::setRequestTimeoutMs(0);
    ASSERT_TRUE(labelShown);
    EXPECT_EQ(start->serverMode()->text(), QStringLiteral("STAGING"));
    EXPECT_TRUE(syncGaveUp);
}

} // namespace
