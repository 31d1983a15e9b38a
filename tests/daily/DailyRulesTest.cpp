// The Daily tab's rules without widgets: where each task goes, the line button's look by kind,
// status and name, heights by width, the coin's start, the avatar crop's shape and the events.
#include "rewards/KXDailyTaskRules.h"
#include "store/KXTask.h"

#include <gtest/gtest.h>

namespace {

using namespace KXDailyTaskRules;

// Only type_id, status and name are set; every other field keeps KXTask's defaults, and the
// default name is for cases where the name must not matter.
std::shared_ptr<KXTask> task(qint64 kind, qint64 status, const QString& name = QStringLiteral("任务")) {
    auto t = std::make_shared<KXTask>();
    t->type_id = kind;
    t->status = status;
    t->name = name;
    return t;
}

// Lists are compared as kinds read through kindOf, so a mismatch prints numbers rather than
// pointers.
QList<qint64> kinds(const QList<std::shared_ptr<KXTask>>& tasks) {
    QList<qint64> out;
    for (const auto& t : tasks)
        out << kindOf(*t);
    return out;
}

TEST(DailyRules, NewcomerTasksLeaveOnceClaimedAndTheLastOtherKindTakesTheTopRow) {
    // Kind 2 with status 2 is dropped from the newcomer list while kinds 1 and 4 stay; kinds 5 to
    // 11 keep their order in today, and 12 goes to the top row.
    const Sorted sorted = sortTasks({task(1, 1), task(4, 0), task(2, 2), task(5, 0), task(6, 1), task(7, 2),
                                     task(8, 0), task(9, 1), task(10, 0), task(11, 0), task(12, 0)});
    EXPECT_EQ(kinds(sorted.newcomer), (QList<qint64>{1, 4}));
    EXPECT_EQ(kinds(sorted.today), (QList<qint64>{5, 6, 7, 8, 9, 10, 11}));
    ASSERT_NE(sorted.top, nullptr);
    EXPECT_EQ(kindOf(*sorted.top), 12);
    // The row count is 4 with a newcomer row and 3 without one.
    EXPECT_EQ(rowCount(!sorted.newcomer.isEmpty()), 4);

    // A claimed newcomer task after the game-house row takes the top row; nothing else: no top task.
    const Sorted later = sortTasks({task(12, 1), task(3, 2)});
    EXPECT_EQ(kindOf(*later.top), 3);
    EXPECT_TRUE(later.newcomer.isEmpty());
    EXPECT_EQ(rowCount(false), 3);
    // A single today task leaves the top row empty.
    EXPECT_EQ(sortTasks({task(5, 0)}).top, nullptr);
}

TEST(DailyRules, LineLooksByKindStatusAndName) {
    struct Case {
        qint64 kind;
        qint64 status;
        QString name;
        bool signedIn;
        QString title;
        bool enabled;
        Background background;
        bool white;
        bool done;
    };
    // A name other than the sign-in or recommend names, used to show which looks depend on the
    // name.
    const QString other = QStringLiteral("别的名字");
    // An empty title means the line is expected to show no title.
    const QList<Case> cases = {
        // The sign-in keeps its look under its own name, whatever the status.
        {5, 0, kSignInName, true, {}, true, Background::Clear, true, true},
        {5, 2, kSignInName, true, {}, true, Background::Clear, true, true},
        {5, 1, kSignInName, false, QStringLiteral("签到"), true, Background::Brand, true, false},
        // Under another name the status rules are laid over it.
        {5, 0, other, true, QStringLiteral("未完成"), false, Background::Clear, false, true},
        {11, 0, kRecommendName, true, QStringLiteral("分享"), true, Background::Brand, true, false},
        {11, 1, kRecommendName, true, QStringLiteral("领取"), true, Background::Brand, true, false},
        {11, 2, kRecommendName, true, QStringLiteral("已分享"), true, Background::Brand, false, false},
        {11, 0, other, true, QStringLiteral("未完成"), false, Background::Clear, false, false},
        {8, 0, other, true, QStringLiteral("未完成"), false, Background::Clear, false, false},
        {8, 1, other, true, QStringLiteral("领取"), true, Background::Brand, true, false},
        {8, 2, other, true, {}, false, Background::Clear, false, true},
        {8, 7, other, true, {}, true, Background::Clear, false, false},
    };
    for (const Case& c : cases) {
        const LineLook look = lineLook(*task(c.kind, c.status, c.name), c.signedIn);
        const std::string what =
            QStringLiteral("kind %1 status %2 %3").arg(c.kind).arg(c.status).arg(c.name).toStdString();
        EXPECT_EQ(look.title, c.title) << what;
        EXPECT_EQ(look.enabled, c.enabled) << what;
        EXPECT_EQ(look.background, c.background) << what;
        // whiteTitle is only compared when a title is expected, since an empty title has no colour
        // to check.
        if (!c.title.isEmpty())
            EXPECT_EQ(look.whiteTitle, c.white) << what;
        EXPECT_EQ(look.doneImage, c.done) << what;
    }
}

TEST(DailyRules, OnlyLinesOneToFiveTakeTheDoneLookAndWhatCallsBackAtOnce) {
    // Indices 0 to 7 are tried: only 1 to 5 take the done look, and only while the second argument
    // is true.
    for (int index = 0; index < 8; ++index)
        EXPECT_EQ(takesDoneLookOnTap(index, true), index >= 1 && index <= 5) << index;
    EXPECT_FALSE(takesDoneLookOnTap(3, false));
    // With true as the second argument, 5/1, 11/0 and 11/2 call back at once while 11/1 and 8/1
    // don't; with false, 8/1 does.
    EXPECT_TRUE(callsBackAtOnce(*task(5, 1), true));
    EXPECT_TRUE(callsBackAtOnce(*task(11, 0), true));
    EXPECT_TRUE(callsBackAtOnce(*task(11, 2), true));
    EXPECT_FALSE(callsBackAtOnce(*task(11, 1), true));
    EXPECT_FALSE(callsBackAtOnce(*task(8, 1), true));
    EXPECT_TRUE(callsBackAtOnce(*task(8, 1), false));
}

TEST(DailyRules, HeightsAndTheCoinsStartByScreenWidth) {
    EXPECT_EQ(lineHeight(320), 45);
    EXPECT_EQ(lineHeight(375), 60);
    EXPECT_EQ(todayRowHeight(320), 360);
    EXPECT_EQ(todayRowHeight(414), 480);
    // The x coordinate is kept while y moves down by 240 at width 375 and by 180 at width 320.
    EXPECT_EQ(coinStart(QPointF(300, 30), 3, 375), QPointF(300, 270));
    EXPECT_EQ(coinStart(QPointF(250, 22), 3, 320), QPointF(250, 202));
    // 300 gives the same 56 as 320, so a width below 320 takes the 320 offset.
    const QList<QPair<double, double>> dots = {{320, 56}, {375, 70}, {414, 78}, {768, 170}, {300, 56}};
    for (const auto& [width, left] : dots)
        EXPECT_EQ(redDotLeft(width), left) << width;
}

TEST(DailyRules, ClaimAndSignInEvents) {
    EXPECT_EQ(todayClaimEvent(8), "UM_D_TASK_G_D_COMMENT");
    EXPECT_EQ(todayClaimEvent(11), "UM_D_TASK_G_D_SHAREAPP");
    // Kind 5 has no claim event of its own; its events come from signInEvents, where days 3 and 7
    // add one more name and day 8 doesn't.
    EXPECT_TRUE(todayClaimEvent(5).isEmpty());
    EXPECT_EQ(newcomerClaimEvent(1), "UM_D_TASK_G_AVATAR");
    EXPECT_TRUE(newcomerClaimEvent(5).isEmpty());
    EXPECT_EQ(signInEvents(1), (QStringList{"UM_D_TASK_G_D_DAYSIGN"}));
    EXPECT_EQ(signInEvents(3), (QStringList{"UM_D_TASK_G_D_DAYSIGN", "UM_D_THREEDAY"}));
    EXPECT_EQ(signInEvents(7), (QStringList{"UM_D_TASK_G_D_DAYSIGN", "UM_D_SEVENDAY"}));
    EXPECT_EQ(signInEvents(8), (QStringList{"UM_D_TASK_G_D_DAYSIGN"}));
}

} // namespace
