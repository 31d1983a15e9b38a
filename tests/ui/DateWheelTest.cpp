// The date wheel's arithmetic without widgets: month lengths, the range's edges, and the day
// pulled back into a shorter month.
#include "ui/DateWheel.h"

#include <gtest/gtest.h>

namespace {

// The range every test here uses; kToday doubles as the maximum.
const QDate kEarliest(1900, 1, 1);
const QDate kToday(2026, 12, 14);

TEST(DateWheelTest, MonthLengthsFollowTheGregorianLeapYears) {
    struct Case {
        int year, month, days;
    };
    // Covers the century rule (1900 and 2100 are not leap years, 2000 is), every 30-day month, and
    // months 0 and 13, which give 0.
    const Case cases[] = {{2023, 1, 31},  {2023, 2, 28}, {2024, 2, 29}, {1900, 2, 28}, {2000, 2, 29},
                          {2100, 2, 28},  {2023, 4, 30}, {2023, 6, 30}, {2023, 9, 30}, {2023, 11, 30},
                          {2023, 12, 31}, {2023, 0, 0},  {2023, 13, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(DateWheel::daysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
        // Months 0 and 13 have no valid QDate to compare with, so only real months are checked
        // against Qt.
        if (c.days > 0)
            EXPECT_EQ(DateWheel::daysInMonth(c.year, c.month), QDate(c.year, c.month, 1).daysInMonth());
    }
}

TEST(DateWheelTest, RowsStopAtTheRangesEdges) {
    DateWheel wheel(kEarliest, kToday);
    EXPECT_EQ(wheel.date(), kToday);
    // 127 year rows, with 1900 in the first and 2026 in the last.
    EXPECT_EQ(wheel.rowCount(DateWheel::Year), 2026 - 1900 + 1);
    EXPECT_EQ(wheel.valueAt(DateWheel::Year, 0), 1900);
    EXPECT_EQ(wheel.valueAt(DateWheel::Year, wheel.rowCount(DateWheel::Year) - 1), 2026);
    // In today's month no day after today.
    EXPECT_EQ(wheel.rowCount(DateWheel::Month), 12);
    EXPECT_EQ(wheel.rowCount(DateWheel::Day), 14);
    // November 2026 is not limited by today, so all 30 days are offered.
    wheel.setDate(QDate(2026, 11, 20));
    EXPECT_EQ(wheel.rowCount(DateWheel::Day), 30);

    // A minimum of 10 March 1900 limits 1900 to March onwards, and March 1900 to the 10th onwards.
    DateWheel late(QDate(1900, 3, 10), QDate(2026, 6, 5));
    late.setDate(QDate(1900, 3, 12));
    EXPECT_EQ(late.rowCount(DateWheel::Month), 10); // March to December
    EXPECT_EQ(late.valueAt(DateWheel::Month, 0), 3);
    EXPECT_EQ(late.rowCount(DateWheel::Day), 22); // the 10th to the 31st
    EXPECT_EQ(late.valueAt(DateWheel::Day, 0), 10);
    // The 12th is in row 2 because the rows start at the 10th.
    EXPECT_EQ(late.selectedRow(DateWheel::Day), 2);
    // Rows outside 0 to 21 give 0 instead of a day.
    EXPECT_EQ(late.valueAt(DateWheel::Day, 22), 0);
    EXPECT_EQ(late.valueAt(DateWheel::Day, -1), 0);
}

TEST(DateWheelTest, DatesOutsideTheRangeAreClampedAndInvalidOnesIgnored) {
    DateWheel wheel(kEarliest, kToday);
    wheel.setDate(QDate(1899, 12, 31));
    EXPECT_EQ(wheel.date(), kEarliest);
    wheel.setDate(QDate(2027, 1, 1));
    EXPECT_EQ(wheel.date(), kToday);
    wheel.setDate(QDate(1990, 3, 5));
    wheel.setDate(QDate());
    EXPECT_EQ(wheel.date(), QDate(1990, 3, 5));
    // Bounds given the other way round, and a missing earliest date.
    EXPECT_EQ(DateWheel(kToday, kEarliest).minimum(), kEarliest);
    EXPECT_EQ(DateWheel(QDate(), kToday).minimum(), kEarliest);
}

TEST(DateWheelTest, TurningAWheelKeepsTheDayInsideTheMonthAndTheRange) {
    struct Case {
        QDate from;
        int component;
        int value;
        QDate expected;
    };
    // The 31st is pulled into 28-, 29- and 30-day months, 29 February survives only into a leap
    // year (2000 but not 2023), and a 28th stays the 28th.
    const Case cases[] = {
        {QDate(2023, 3, 31), DateWheel::Month, 2, QDate(2023, 2, 28)},
        {QDate(2024, 3, 31), DateWheel::Month, 2, QDate(2024, 2, 29)},
        {QDate(2024, 2, 29), DateWheel::Year, 2023, QDate(2023, 2, 28)},
        {QDate(2024, 2, 29), DateWheel::Year, 2000, QDate(2000, 2, 29)},
        {QDate(1900, 2, 28), DateWheel::Year, 1904, QDate(1904, 2, 28)},
        {QDate(2023, 1, 31), DateWheel::Month, 4, QDate(2023, 4, 30)},
        {QDate(1990, 3, 1), DateWheel::Day, 5, QDate(1990, 3, 5)},
        // A later year than today's month allows comes back to today.
        {QDate(2020, 12, 25), DateWheel::Year, 2026, kToday},
    };
    for (const Case& c : cases) {
        DateWheel wheel(kEarliest, kToday);
        wheel.setDate(c.from);
        // The row is looked up by its value because a wheel's first row depends on the range.
        int row = 0;
        while (row < wheel.rowCount(c.component) && wheel.valueAt(c.component, row) != c.value)
            ++row;
        ASSERT_LT(row, wheel.rowCount(c.component))
            << c.from.toString(Qt::ISODate).toStdString() << " to " << c.value;
        // selectRow returns the resulting date, and date() must then report the same date.
        EXPECT_EQ(wheel.selectRow(c.component, row), c.expected)
            << c.from.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(wheel.date(), c.expected);
    }
    DateWheel wheel(kEarliest, kToday);
    wheel.setDate(QDate(1990, 3, 5));
    // Row 12 is past the last of the twelve month rows and component 7 is not a wheel; both leave
    // the date unchanged.
    EXPECT_EQ(wheel.selectRow(DateWheel::Month, 12), QDate(1990, 3, 5)); // no thirteenth month
    EXPECT_EQ(wheel.selectRow(7, 0), QDate(1990, 3, 5));
}

} // namespace
