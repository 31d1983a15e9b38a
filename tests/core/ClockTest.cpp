/*
 * Checks that Clock can be pinned to one instant, driven by a callable source, or returned to the
 * system time. It also checks that Random reseeds to a repeatable sequence and stays within its
 * ranges. Both are process-wide, so each test puts them back with setSource(nullptr) or
 * Random::reset.
 */
#include "core/Clock.h"
#include "Printers.h"

#include <gtest/gtest.h>
#include <set>

TEST(Clock, FixedAndScriptedTimeThenBackToTheSystem) {
    const QDateTime fixed(QDate(2016, 3, 1), QTime(12, 0), Qt::UTC);
    Clock::setFixed(fixed);
    EXPECT_EQ(Clock::now(), fixed);
    EXPECT_EQ(Clock::currentMSecsSinceEpoch(), fixed.toMSecsSinceEpoch());

    int ticks = 0;
    // Each call advances the source by one minute: the first now() gives fixed plus 60 s and the
    // second fixed plus 120 s, so now() asks the source on every call.
    Clock::setSource([&ticks, fixed]() { return fixed.addSecs(60 * ++ticks); });
    EXPECT_EQ(Clock::now(), fixed.addSecs(60));
    EXPECT_EQ(Clock::now(), fixed.addSecs(120));

    // A null source returns to the system clock, so the result is no earlier than the real
    // timestamp taken just before and later than the fixed instant.
    Clock::setSource(nullptr);
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const qint64 now = Clock::currentMSecsSinceEpoch();
    EXPECT_GE(now, before);
    EXPECT_GT(now, fixed.toMSecsSinceEpoch());
}

TEST(Random, SeedGivesARepeatableSequence) {
    auto draw = []() {
        QList<double> values;
        for (int i = 0; i < 5; ++i) {
            values.append(Random::next());
            values.append(Random::bounded(10));
            values.append(Random::unit());
        }
        return values;
    };
    Random::seed(1234);
    const QList<double> first = draw();
    Random::seed(1234);
    EXPECT_EQ(draw(), first);
    Random::seed(99);
    EXPECT_NE(draw(), first);
    Random::reset();
}

TEST(Random, RangesHold) {
    Random::reset();
    std::set<quint32> seen;
    for (int i = 0; i < 500; ++i) {
        const quint32 b = Random::bounded(6);
        EXPECT_LT(b, 6u);
        seen.insert(b);
        const double u = Random::unit();
        EXPECT_GE(u, 0.0);
        EXPECT_LT(u, 1.0);
    }
    EXPECT_EQ(seen.size(), 6u); // 500 draws of a fair die show every face
    // A zero bound is accepted and yields zero.
    EXPECT_EQ(Random::bounded(0), 0u);
}
