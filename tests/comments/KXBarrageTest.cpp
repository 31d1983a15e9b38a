// Bullet comments: where bubbles start and how they are put together, the schedule on a stepped
// clock for long and short lists, the switch, the pool of faded-out bubbles, and tiny containers.
#include "comments/KXBarrageLayout.h"
#include "comments/KXBarrageManager.h"
#include "core/AnimationClock.h"
#include "foundation/Settings.h"
#include "store/JSComicComment.h"
#include "ui/ViewAnimation.h"

#include <QLabel>
#include <QSet>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// One start-point case: the container size, the three random numbers given to randomPoint, and the
// point expected back.
struct PointCase {
    const char* name;
    QSizeF container;
    quint32 r1, r2, r3;
    QPointF expected;
};

TEST(BarrageLayout, StartPointsLieInTheOuterSixthsAndInsideTheContainer) {
    // The sixth is the container width divided by 6 and truncated (345 gives 57), and y ranges
    // over the height minus 24 (216 gives 192). So "right sixth" is at 345 − 100 % 57 = 302 and y
    // 1000 % 192 = 40. In these cases an even r2 picks the left sixth and an odd one the right.
    const PointCase cases[] = {
        {"left sixth", {345, 216}, 100, 2, 1000, {100 % 57, 1000 % 192}},
        {"right sixth", {345, 216}, 100, 3, 1000, {345 - 100 % 57, 1000 % 192}},
        {"fraction of a point truncated", {100.5, 60}, 7, 1, 5, {std::trunc(100.5 - 7 % 16), 5 % 36}},
        {"narrower than 6 points", {5, 216}, 100, 3, 1000, {0, 1000 % 192}},
        {"lower than 25 points", {345, 20}, 100, 2, 1000, {100 % 57, 0}},
        {"both", {5, 20}, 100, 3, 1000, {0, 0}},
        {"empty", {0, 0}, 1, 1, 1, {0, 0}},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KXBarrageLayout::randomPoint(c.container, c.r1, c.r2, c.r3), c.expected);
    }
}

TEST(BarrageLayout, TheAvatarLeadsOnTheLeftAndTrailsOnTheRight) {
    const QSizeF pill(60, 20);
    const auto left = KXBarrageLayout::assemble({40, 10}, pill, true, 300);
    EXPECT_EQ(left.avatar, QRectF(0, 0, 24, 24));
    // The frame is 24 + 60 − 10 = 74 wide because of this overlap. The label centre is 3 points
    // beyond the pill's centre, away from the avatar: 14 + 30 + 3 = 47 here, and 30 − 3 = 27 on
    // the right.
    EXPECT_EQ(left.pill, QRectF(14, 2, 60, 20)); // the avatar covers the pill's first 10 points
    EXPECT_EQ(left.labelCenter, QPointF(47, 12));
    EXPECT_EQ(left.frame, QRectF(40, 10, 74, 24)); // begins at the start point

    const auto right = KXBarrageLayout::assemble({280, 10}, pill, true, 300);
    EXPECT_EQ(right.pill, QRectF(0, 2, 60, 20));
    EXPECT_EQ(right.avatar, QRectF(50, 0, 24, 24));
    EXPECT_EQ(right.labelCenter, QPointF(27, 12));
    // On the right, the frame ends at the start point: 280 − 74 = 206. Without a pill, the 24-wide
    // avatar alone ends there, at 256.
    EXPECT_EQ(right.frame, QRectF(206, 10, 74, 24)); // ends at the start point

    const auto avatarOnly = KXBarrageLayout::assemble({280, 10}, {}, false, 300);
    EXPECT_TRUE(avatarOnly.pill.isEmpty());
    EXPECT_EQ(avatarOnly.frame, QRectF(256, 10, 24, 24));
}

std::shared_ptr<JSComicComment> barrageComment(const QString& message) {
    auto comment = std::make_shared<JSComicComment>();
    comment->message = message;
    comment->avatar = QStringLiteral("app/users/avatars/a.jpg");
    return comment;
}

QList<std::shared_ptr<JSComicComment>> barrageComments(int n) {
    QList<std::shared_ptr<JSComicComment>> list;
    for (int i = 0; i < n; ++i)
        list.append(barrageComment(QStringLiteral("comment %1").arg(i)));
    return list;
}

class BarrageManagerTest : public ::testing::Test {
  protected:
    // The manual clock moves only when run() advances it, so show times are exact multiples of 100
    // ms. Seed 7 makes the positions repeat from run to run.
    void SetUp() override {
        AnimationClock::setManual(true);
        Settings::saveDanMaKuStatus(true);
        container.resize(345, 216);
        manager.setContainerView(&container);
        manager.setRandomSeed(7);
        QObject::connect(&manager, &KXBarrageManager::bubbleShown, &manager,
                         [this](qsizetype index, KXBarrageView*) {
                             // Each shown bubble is recorded with the fixture's clock time and its
                             // comment index.
                             shown.append({now, index});
                         });
    }
    void TearDown() override {
        AnimationClock::finishAll();
        AnimationClock::setManual(false);
        // The switch is turned back on, since one test leaves it off.
        Settings::saveDanMaKuStatus(true);
    }
    // Steps the clock as the app's frame timer does, 100 ms at a time.
    void run(qint64 untilMs) {
        // Advances in 100 ms steps until now reaches untilMs. now may end at the next multiple of
        // 100 past untilMs and carries over into later calls.
        while (now < untilMs) {
            now += 100;
            AnimationClock::advance(100);
        }
    }
    QList<qint64> times() const {
        QList<qint64> t;
        for (const auto& s : shown)
            t.append(s.first);
        return t;
    }

    QWidget container;
    KXBarrageManager manager;
    qint64 now = 0;
    QList<QPair<qint64, qsizetype>> shown;
};

// Five comments cycle every 1.5 s and wrap back to index 0. With four or fewer, singleDanMaKu
// holds: three comments show at 0, 1.5 and 3 s, and index 0 only comes back at 7.5 s; a single
// comment comes back every 7.5 s.
TEST_F(BarrageManagerTest, LongListsCycleEveryOneAndAHalfSecondsShortOnesWaitForAFadeOut) {
    struct Case {
        int comments;
        QList<qint64> times;
        QList<qsizetype> indexes;
    };
    const Case cases[] = {
        {5, {0, 1500, 3000, 4500, 6000, 7500}, {0, 1, 2, 3, 4, 0}},
        {3, {0, 1500, 3000, 7500, 9000, 10500}, {0, 1, 2, 0, 1, 2}},
        {1, {0, 7500, 15000}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comments);
        shown.clear();
        manager.setCommentArr(barrageComments(c.comments));
        ASSERT_TRUE(manager.startBarrage());
        // The extra 50 ms makes sure the last expected show has happened. Times are taken relative
        // to the first show because now carries over from the previous case.
        run(now + c.times.last() + 50);
        const qint64 start = shown.value(0).first;
        QList<qint64> relative;
        QList<qsizetype> indexes;
        for (const auto& s : shown) {
            relative.append(s.first - start);
            indexes.append(s.second);
        }
        EXPECT_EQ(relative, c.times);
        EXPECT_EQ(indexes, c.indexes);
        EXPECT_EQ(manager.singleDanMaKu(), c.comments <= 4);
        manager.stopBarrage();
        // One more second after stopping lets every visible bubble fade out, so the next case
        // starts with no views in use.
        run(now + 1000);
        EXPECT_TRUE(manager.usingViews().isEmpty());
    }
}

TEST_F(BarrageManagerTest, ABubbleShowsTheFirstWordsAndStaysInsideItsContainer) {
    // The second comment has no message, so its bubble is the 24-wide avatar with no label.
    manager.setCommentArr({barrageComment(QStringLiteral("Hello world, this is great")), barrageComment({})});
    ASSERT_TRUE(manager.startBarrage());
    ASSERT_EQ(manager.usingViews().size(), 1);
    KXBarrageView* first = manager.usingViews().first();
    ASSERT_NE(first->commentLabel(), nullptr);
    // Only the first four words of the message are shown on the label.
    EXPECT_EQ(first->commentLabel()->text(), QStringLiteral("Hello world, this is"));
    EXPECT_EQ(first->parentWidget(), &container);
    EXPECT_DOUBLE_EQ(ViewAnimation::alpha(first), 0); // fades in from nothing
    run(1000);
    EXPECT_DOUBLE_EQ(ViewAnimation::alpha(first), 1);
    EXPECT_GE(first->frameInContainer().top(), 0);
    EXPECT_LE(first->frameInContainer().bottom(), container.height());

    run(1500);
    ASSERT_EQ(manager.usingViews().size(), 2);
    KXBarrageView* avatarOnly = manager.usingViews().last();
    EXPECT_EQ(avatarOnly->commentLabel(), nullptr);
    EXPECT_EQ(avatarOnly->frameInContainer().width(), 24);
}

TEST_F(BarrageManagerTest, TheSwitchIsObeyedAtTheStartAndAtEveryStep) {
    manager.setCommentArr(barrageComments(6));
    Settings::saveDanMaKuStatus(false);
    EXPECT_FALSE(manager.startBarrage());
    EXPECT_TRUE(shown.isEmpty());

    Settings::saveDanMaKuStatus(true);
    ASSERT_TRUE(manager.startBarrage());
    run(1500);
    ASSERT_EQ(shown.size(), 2);
    // A second start neither restarts nor moves the position in the list.
    EXPECT_FALSE(manager.startBarrage());
    EXPECT_EQ(manager.index(), 2);

    // Turning the switch off during a run means no new bubble shows at the next step and isShowing
    // turns false. The bubbles already on screen fade out and leave the container by 4100 ms.
    Settings::saveDanMaKuStatus(false);
    run(3000);
    EXPECT_EQ(shown.size(), 2);
    EXPECT_FALSE(manager.isShowing());
    run(4100);
    EXPECT_TRUE(manager.usingViews().isEmpty());
    EXPECT_TRUE(container.findChildren<KXBarrageView*>().isEmpty()); // faded out within a second
}

TEST_F(BarrageManagerTest, FadedOutBubblesAreReusedSoTheirNumberStaysSmall) {
    manager.setCommentArr(barrageComments(200));
    ASSERT_TRUE(manager.startBarrage());
    QSet<KXBarrageView*> bubbles;
    QObject::connect(&manager, &KXBarrageManager::bubbleShown, &manager,
                     [&bubbles](qsizetype, KXBarrageView* view) { bubbles.insert(view); });
    run(120000);
    // A bubble every 1.5 s from 0 to 120000 ms gives 120000 / 1500 + 1 = 81 shows, the last one
    // being index 80.
    EXPECT_EQ(shown.size(), 81);
    // 6.5 s on screen, a new one every 1.5 s: never more than 5 at once.
    EXPECT_LE(bubbles.size(), 5);
    EXPECT_EQ(shown.last().second, 80);
}

TEST_F(BarrageManagerTest, ATinyContainerStillGetsItsBubblesAtItsOrigin) {
    // At 5 × 20 the container is both narrower than 6 and lower than 25 points, so every start
    // point falls back to the origin.
    container.resize(5, 20);
    manager.setCommentArr(barrageComments(2));
    ASSERT_TRUE(manager.startBarrage());
    run(20000);
    ASSERT_FALSE(shown.isEmpty());
    for (KXBarrageView* view : manager.usingViews())
        EXPECT_EQ(view->point(), QPointF(0, 0));
}

TEST_F(BarrageManagerTest, WithoutCommentsOrContainerNothingStarts) {
    EXPECT_FALSE(manager.startBarrage());
    manager.setCommentArr(barrageComments(3));
    // With comments but no container, startBarrage still returns true, but no bubble is ever
    // shown.
    manager.setContainerView(nullptr);
    EXPECT_TRUE(manager.startBarrage());
    run(3000);
    EXPECT_TRUE(shown.isEmpty());
}

} // namespace
