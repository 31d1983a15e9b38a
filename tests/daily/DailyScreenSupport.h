/*
 * Builds the Daily tab fixture on top of the account fixture. SetUp replaces the screens the tab
 * opens with recording ones and starts collecting posted notifications. showTab then builds the
 * window, the navigation and the tab, and waits for the first my_task load. The row, line, tile
 * and top helpers read the tab that showTab built, and return nullptr when a row or tile isn't
 * there. taskReply builds the my_task body that tests install with setOverride before calling
 * showTab.
 */
#pragma once
// The Daily tab in a window on the manual clock against the test server (the account fixture's
// server and store): a phone screen of the test's width, a signed-in member (1001 unless the test
// says otherwise), recording screens under every identifier the tab opens, the analytics sent and
// the notifications posted. Taps go through the window at the control's centre.
#include "account/AccountScreenFixture.h"
#include "api/KXAPINotifications.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "foundation/KXFoundationNotifications.h"
#include "rewards/KXDailyCells.h"
#include "rewards/KXDailyTodayCell.h"
#include "rewards/KXDailyViewController.h"
#include "rewards/KXNewManTaskCell.h"
#include "rewards/KXRewardsScreens.h"
#include "support/AnalyticsRecorder.h"
#include "support/ServerReplies.h"
#include "testserver/handlers/TaskState.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"
#include "ui/Storyboard.h"
#include "ui/UiDriver.h"
#include "ui/Window.h"
#include "uikit/KXBaseNavigationController.h"
#include "uikit/KXMallNavigationController.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXScreenIds.h"

#include <QJsonArray>

// A screen the tab opens: it keeps what it was handed.
class DailyRecordedScreen : public ViewController,
                            public KXModifyInfoTypeReceiver,
                            public KXCreateDirectlyReceiver {
    Q_OBJECT
  public:
    // Values are kept as Qt properties, so tests can read what the tab passed in through
    // property() after the handoff.
    explicit DailyRecordedScreen(const QString& identifier) { setProperty("identifier", identifier); }
    void setType(const QString& type) override { setProperty("modifyType", type); }
    void setCreateDirectly(bool createDirectly) override { setProperty("createDirectly", createDirectly); }
    QString identifier() const { return property("identifier").toString(); }
};

class DailyScreenTest : public AccountScreenFixture {
  public:
    void SetUp() override {
        AccountServerTest::SetUp();
        setUpScreens();
        // Every notification name in this list is appended to posted when it fires;
        // UserProfileChanged is the only one.
        for (const QString& name : {KXFoundationNotification::UserProfileChanged})
            NotificationCenter::defaultCenter().addObserver(&observer, name,
                                                            [this, name](const auto&) { posted << name; });
        // Each identifier yields a fresh recorded screen that carries its own id, so
        // top()->identifier() tells which screen the tab opened.
        for (const QString& id : {KXScreenIds::kGameViewController, KXScreenIds::kDrawViewController,
                                  QStringLiteral("ModifyInfoViewController")})
            Storyboard::registerViewController(KXScreenIds::kMainStoryboard, id,
                                               [id] { return new DailyRecordedScreen(id); });
        // The mall entry wraps a recorded screen in a KXMallNavigationController, so the tab is
        // given the navigation type it presents.
        Storyboard::registerViewController(KXScreenIds::kMallStoryboard, KXScreenIds::kMallNavigation, [] {
            return new KXMallNavigationController(new DailyRecordedScreen(KXScreenIds::kMallNavigation));
        });
        KXRewardsScreens::registerScreens();
    }
    void TearDown() override {
        tearDownScreens();
        Storyboard::clear(KXScreenIds::kMallStoryboard);
        AccountServerTest::TearDown();
    }

    void signInAs(qint64 userId) {
        Settings::setInstallToken(server->signIn(userId));
        Settings::setUserId(userId);
        Settings::setLogin(true);
    }

    // The tab at a screen width, as the root of the window's navigation, after its first load.
    KXDailyViewController* showTab(int width) {
        // Only width 320 gets the 568 height; any other width, 414 included, gets 667.
        const QSize size(width, width == 320 ? 568 : 667);
        Screen::setSize(size);
        window = std::make_unique<Window>(size);
        // Each call replaces the window and the recorder, so a second showTab in one test destroys
        // the first window.
        recorder = std::make_unique<UiRecorder>();
        auto* tab = qobject_cast<KXDailyViewController*>(
            Storyboard::storyboardWithName(KXScreenIds::kMainStoryboard)
                .instantiateViewController(KXScreenIds::kDailyViewController));
        EXPECT_NE(tab, nullptr);
        navigation = new KXBaseNavigationController(tab);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        AnimationClock::finishAll();
        // showTab only returns after the tab's first my_task reply, so a my_task override must be
        // set before calling it.
        EXPECT_TRUE(waitForAnswers("Task", "my_task", 1));
        settleAll();
        return tab;
    }
    // Waits for the server's requests to finish first, then lets queued work run and finally
    // finishes the animations that work started.
    void settleAll() {
        TestSupport::waitForRequestsDone(*server);
        TestSupport::settle(30);
        AnimationClock::finishAll();
    }

    qsizetype requestCount(const char* controller, const char* action) const {
        return server->requestsFor(QLatin1String(controller), QLatin1String(action)).size();
    }
    // The count is cumulative over the whole test, not over replies that arrive after the call.
    bool waitForAnswers(const char* controller, const char* action, qsizetype count) {
        return TestSupport::waitForReplies(*server, QLatin1String(controller), QLatin1String(action), count,
                                           0);
    }

    // Taps a widget at its centre through the window.
    void tapThroughWindow(QWidget* widget) {
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(widget->isVisible());
        // The centre is mapped into window coordinates, so the tap reaches whatever lies on top at
        // that point, as a real tap would.
        const QPoint centre = widget->mapTo(window.get(), widget->rect().center());
        UiDriver::tapAt(window.get(), centre);
    }

    template <class Cell> Cell* rowCell(KXDailyViewController* tab, int row) {
        return qobject_cast<Cell*>(tab->customTableView()->cellForRowAtIndexPath(IndexPath::forRow(row, 0)));
    }
    KXDailyTodayCell* todayRow(KXDailyViewController* tab) {
        // The today row is always the last table row, at cellRowArr() - 1.
        return rowCell<KXDailyTodayCell>(tab, tab->cellRowArr() - 1);
    }
    KXTodayCollectionViewCell* line(KXDailyViewController* tab, int index) {
        KXDailyTodayCell* row = todayRow(tab);
        if (!row)
            return nullptr;
        // The outer table is scrolled to the today row before its inner table is asked for a line.
        tab->customTableView()->scrollToRowAtIndexPath(IndexPath::forRow(tab->cellRowArr() - 1, 0),
                                                       TableView::ScrollPosition::Bottom, false);
        return qobject_cast<KXTodayCollectionViewCell*>(
            row->customTableView()->cellForRowAtIndexPath(IndexPath::forRow(index, 0)));
    }
    KXNewManTaskView* tile(KXDailyViewController* tab, int kind) {
        // The newcomer tiles sit in row 2, and each tile is matched by a tag equal to its task
        // kind.
        auto* row = rowCell<KXNewManTaskCell>(tab, 2);
        if (!row)
            return nullptr;
        for (KXNewManTaskView* t : row->tiles()) {
            if (t->tag() != kind)
                continue;
            // The strip scrolls sideways: bring the tile into view as a swipe would.
            row->taskScrollView()->setContentOffset(
                row->taskScrollView()->clampedOffset(QPointF(t->x() - 10, 0)));
            return t;
        }
        return nullptr;
    }
    // The screen pushed last, if it is a recorded one.
    DailyRecordedScreen* top() const {
        // navigation is only set by showTab, so before showTab this returns nullptr.
        return navigation ? qobject_cast<DailyRecordedScreen*>(navigation->topViewController()) : nullptr;
    }

    // A my_task reply of the given tasks: {kind, status, name}.
    struct TaskRow {
        int kind;
        int status;
        QString name;
        int reward = 10;
    };
    static TestReply taskReply(const QList<TaskRow>& rows, const QJsonObject& asset = {}) {
        QJsonArray list;
        for (const TaskRow& r : rows)
            list.append(QJsonObject{{"id", r.kind},
                                    {"name", r.name},
                                    {"type_id", r.kind},
                                    {"reward_type", 1},
                                    {"reward_num", r.reward},
                                    {"status", r.status},
                                    {"user_id", "1001"},
                                    {"count", 0},
                                    {"mtime", 0}});
        // An empty asset argument falls back to fixed default coin figures.
        QJsonObject assets =
            asset.isEmpty() ? QJsonObject{{"my_coin", 320}, {"total_coin", 85}, {"surplus_coin", 40}} : asset;
        return TestReply::ok(QJsonObject{{"asset_info", assets}, {"task_info", list}});
    }

    NavigationController* navigation = nullptr;
    QStringList posted;
    AnalyticsRecorder analytics;
};
