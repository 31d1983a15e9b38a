// Roads of the Daily tab: the demo user opens the tab, signs in for the day behind the weekly gift,
// claims the tasks the demo data has done (a comment, a follow, the introduction tile), completes the
// nickname task in the profile's nickname editor and claims it, and goes through both doors.
#include "RoadApp.h"
#include "RoadPlaces.h"

#include "profile/ModifyInfoViewController.h"

#include "rewards/HoveringCoin.h"
#include "rewards/KXDailyCells.h"
#include "rewards/KXDailyLoginGiftView.h"
#include "rewards/KXDailyTodayCell.h"
#include "rewards/KXDailyViewController.h"
#include "rewards/KXNewManTaskCell.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "uikit/KXScreenIds.h"

#include <gtest/gtest.h>

namespace {

qint64 coinsOnServer() {
    return RoadApp::server().state().row("users", RoadApp::kDemoUser)->value("coins").toInteger();
}

int statusOnServer(int kind) {
    const auto row =
        RoadApp::server().state().findFirst(QStringLiteral("tasks"), [kind](const QJsonObject& r) {
            return r.value("user_id").toInteger() == RoadApp::kDemoUser && r.value("type_id").toInt() == kind;
        });
    return row ? row->value("status").toInt() : -1;
}

KXTodayCollectionViewCell* lineOf(RoadApp& app, const QString& name) {
    for (auto* line : app.window()->findChildren<KXTodayCollectionViewCell*>())
        if (line->isVisible() && line->nameLabel()->text() == name)
            return line;
    return nullptr;
}

KXNewManTaskView* tileOf(RoadApp& app, int kind) {
    for (auto* tile : app.window()->findChildren<KXNewManTaskView*>())
        if (tile->isVisible() && tile->tag() == kind)
            return tile;
    return nullptr;
}

// Scrolls the tab as a finger would until the widget shows; false when it never does.
bool reveal(RoadApp& app, QWidget* widget) {
    for (int i = 0; i < 6 && !app.isOnScreen(widget); ++i) {
        const bool below = app.centreOf(widget).y() > app.window()->height() / 2;
        app.dragPoints(QPoint(300, below ? 520 : 300), QPoint(300, below ? 300 : 520));
        app.settle(800);
    }
    return app.isOnScreen(widget);
}

TEST(DailyRoad, TheDemoUserSignsInClaimsAndOpensTheTasksAndDoors) {
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.tapText(QStringLiteral("Daily"))) << app.lastFailure().toStdString();
    auto* tab = app.waitForScreen<KXDailyViewController>();
    ASSERT_NE(tab, nullptr) << app.screenshot(QStringLiteral("daily-no-tab")).toStdString();
    ASSERT_TRUE(app.waitUntil([&] { return lineOf(app, KXLocalizedString("每日签到")) != nullptr; }))
        << app.screenshot(QStringLiteral("daily-no-lines")).toStdString();
    app.screenshot(QStringLiteral("daily-tab"));
    const qint64 before = coinsOnServer();

    // The sign-in: the gift shows at once; the server counts the day and pays it.
    KXTodayCollectionViewCell* sign = lineOf(app, KXLocalizedString("每日签到"));
    ASSERT_TRUE(reveal(app, sign->reqeustBtn()));
    ASSERT_TRUE(app.tap(sign->reqeustBtn())) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.waitUntil([&] { return app.window()->findChild<KXDailyLoginGiftView*>() != nullptr; }));
    ASSERT_TRUE(app.waitForReplies("App", "get_sevenday_sign"));
    EXPECT_EQ(statusOnServer(5), 2);
    EXPECT_EQ(coinsOnServer(), before + 20);
    ASSERT_TRUE(app.tapText(KXLocalizedString("OK"))) << app.lastFailure().toStdString();
    app.settle();

    // Claims of today's done tasks: the comment, then the follow (in English: the device's locale).
    for (const char* name : {"Comment a comic", "Follow an artist"}) {
        const qint64 was = coinsOnServer();
        KXTodayCollectionViewCell* line = nullptr;
        ASSERT_TRUE(app.waitUntil([&] {
            line = lineOf(app, QString::fromUtf8(name));
            return line && line->reqeustBtn()->isEnabled();
        })) << name;
        ASSERT_TRUE(reveal(app, line->reqeustBtn()))
            << app.screenshot(QStringLiteral("daily-no-line")).toStdString();
        ASSERT_TRUE(app.tap(line->reqeustBtn())) << app.lastFailure().toStdString();
        ASSERT_TRUE(app.waitUntil([&] { return coinsOnServer() > was; })) << name;
        ASSERT_TRUE(app.waitUntil([&] { return !app.window()->findChildren<HoveringCoin*>().isEmpty(); }))
            << name;
        app.settle(2500);
    }
    EXPECT_EQ(statusOnServer(8), 2);
    EXPECT_EQ(statusOnServer(9), 2);

    // The introduction tile claims itself and leaves the strip.
    KXNewManTaskView* intro = tileOf(app, 4);
    ASSERT_NE(intro, nullptr) << app.screenshot(QStringLiteral("daily-no-tiles")).toStdString();
    ASSERT_TRUE(reveal(app, intro->titleButton()));
    ASSERT_TRUE(app.tap(intro->titleButton())) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.waitUntil([] { return statusOnServer(4) == 2; }));
    app.settle(2000);
    EXPECT_EQ(tileOf(app, 4), nullptr);
    app.screenshot(QStringLiteral("daily-claimed"));

    // The nickname tile opens the profile's nickname editor over the tab, which hides the tab bar; a
    // new nickname saved there completes the task on the server and its tile turns claimable.
    KXNewManTaskView* nickname = tileOf(app, 2);
    ASSERT_NE(nickname, nullptr);
    ASSERT_EQ(statusOnServer(2), 0);
    ASSERT_TRUE(reveal(app, nickname->backgroundImageButton()));
    ASSERT_TRUE(app.tap(nickname->backgroundImageButton())) << app.lastFailure().toStdString();
    auto* editor = app.waitForScreen<ModifyInfoViewController>();
    ASSERT_NE(editor, nullptr) << app.screenshot(QStringLiteral("daily-no-nickname-editor")).toStdString();
    EXPECT_EQ(editor->type(), KXLocalizedString("Nickname"));
    EXPECT_TRUE(editor->hidesBottomBarWhenPushed());
    ASSERT_TRUE(app.tap(editor->textField())) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.pressKey(Qt::Key_A, Qt::ControlModifier));
    ASSERT_TRUE(app.type(QStringLiteral("Daily Deer")));
    const qsizetype edits = RoadApp::server().requestsFor("User", "user_edit").size();
    ASSERT_TRUE(app.tap(RoadPlaces::waitForNamed(app, QStringLiteral("okBtn"))))
        << app.lastFailure().toStdString();
    ASSERT_TRUE(app.waitForReplies("User", "user_edit", edits + 1));
    ASSERT_EQ(app.waitForScreen<KXDailyViewController>(), tab)
        << app.screenshot(QStringLiteral("daily-after-nickname")).toStdString();
    EXPECT_EQ(statusOnServer(2), 1);
    ASSERT_TRUE(app.waitUntil([&] {
        KXNewManTaskView* tile = tileOf(app, 2);
        return tile && tile->titleButton()->isVisible() &&
               tile->titleButton()->currentTitle() == KXLocalizedString("领取");
    })) << app.screenshot(QStringLiteral("daily-nickname-not-claimable")).toStdString();
    const qint64 beforeNickname = coinsOnServer();
    nickname = tileOf(app, 2);
    ASSERT_TRUE(reveal(app, nickname->titleButton()));
    ASSERT_TRUE(app.tap(nickname->titleButton())) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.waitUntil([] { return statusOnServer(2) == 2; }));
    EXPECT_GT(coinsOnServer(), beforeNickname);
    app.settle(2000);
    EXPECT_EQ(tileOf(app, 2), nullptr);
    EXPECT_EQ(RoadApp::server().state().row("users", RoadApp::kDemoUser)->value("nickname").toString(),
              QStringLiteral("Daily Deer"));

    // The doors: the game house (its visit reported first) and the mall.
    auto* top = app.window()->findChild<KXDailyTopCell*>();
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(reveal(app, top->gameHouseButton()));
    const qsizetype visits = RoadApp::server().requestsFor("Task", "game_house").size();
    ASSERT_TRUE(app.tap(top->gameHouseButton())) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.waitForReplies("Task", "game_house", visits + 1));
    app.settle();
    ASSERT_NE(app.visibleScreen(), tab);
    EXPECT_EQ(app.visibleScreen()->storyboardIdentifier(), KXScreenIds::kGameViewController);
    EXPECT_EQ(statusOnServer(12), 1);
    tab->dismissViewController(false);
    app.settle();
    ASSERT_TRUE(app.tap(app.window()->findChild<KXDailyTopCell*>()->mallButton()))
        << app.lastFailure().toStdString();
    app.settle();
    ASSERT_NE(app.visibleScreen(), tab) << "the mall opens without a sign-in";
    EXPECT_NE(qobject_cast<NavigationController*>(app.visibleScreen()->navigationController()), nullptr);
    app.screenshot(QStringLiteral("daily-mall"));
}

} // namespace
