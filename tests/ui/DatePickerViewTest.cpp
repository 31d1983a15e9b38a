// The date picker's wheels as a user turns them: a tap on a row of one wheel changes the date, the
// rows of the wheels after it follow the new year and month, and only the user's turns are reported.
#include "ui/DatePickerView.h"
#include "core/Clock.h"
#include "ui/UiDriver.h"

#include <QListWidget>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// The clock is fixed before the picker is built, because the picker's starting date and its
// maximum are today, as the first test shows.
class DatePickerViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Clock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
        host.resize(375, 240);
        picker = new DatePickerView(&host);
        picker->setGeometry(0, 20, 375, 200);
        host.show();
    }
    // Resets the clock source so the fixed time does not carry over into other tests.
    void TearDown() override { Clock::setSource(nullptr); }

    QListWidget* wheel(int component) {
        // Wheel `component` is taken as the list at that index among the picker view's QListWidget
        // children; value() gives null when there is no such list, which tapRow asserts against.
        return picker->pickerView()->findChildren<QListWidget*>().value(component);
    }
    // Taps the row showing `title` on a wheel, where it is on screen.
    void tapRow(int component, const QString& title) {
        QListWidget* list = wheel(component);
        ASSERT_NE(list, nullptr);
        const QList<QListWidgetItem*> found = list->findItems(title, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << title.toStdString();
        // The row is scrolled to the centre first so the tap lands on a visible row, whose
        // rectangle is then mapped from the viewport into host coordinates.
        list->scrollToItem(found.first(), QAbstractItemView::PositionAtCenter);
        const QPoint centre = list->visualItemRect(found.first()).center();
        UiDriver::tapAt(&host, list->viewport()->mapTo(&host, centre));
    }

    QWidget host;
    DatePickerView* picker = nullptr;
};

TEST_F(DatePickerViewTest, StartsOnTodayWithinTheCenturyRange) {
    EXPECT_EQ(picker->date(), QDate(2026, 12, 14));
    EXPECT_EQ(picker->minimumDate(), QDate(1900, 1, 1));
    EXPECT_EQ(picker->maximumDate(), QDate(2026, 12, 14));
    EXPECT_EQ(picker->pickerView()->numberOfComponents(), 3);
    EXPECT_EQ(picker->pickerView()->numberOfRowsInComponent(2), 14) << "no day after today";
    EXPECT_EQ(picker->pickerView()->titleForRow(0, 1), QStringLiteral("01"));
}

TEST_F(DatePickerViewTest, TappedRowsChangeTheDateAndTheLaterWheelsFollow) {
    QSignalSpy changes(picker, &DatePickerView::dateChanged);
    // The 31 March date is set in code, so it must not emit dateChanged.
    picker->setDate(QDate(2024, 3, 31));
    EXPECT_EQ(changes.count(), 0) << "a date set in code is not a user's change";
    EXPECT_EQ(picker->pickerView()->numberOfRowsInComponent(2), 31);

    // Picking February from 31 March 2024 pulls the day back to 29, since 2024 is a leap year.
    tapRow(DateWheel::Month, QStringLiteral("02"));
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(picker->date(), QDate(2024, 2, 29));
    EXPECT_EQ(picker->pickerView()->numberOfRowsInComponent(2), 29);
    EXPECT_EQ(picker->pickerView()->titleForRow(picker->pickerView()->selectedRowInComponent(2), 2),
              QStringLiteral("29"));

    // 1990 is not a leap year, so 29 February becomes the 28th.
    tapRow(DateWheel::Year, QStringLiteral("1990"));
    EXPECT_EQ(picker->date(), QDate(1990, 2, 28));
    EXPECT_EQ(picker->pickerView()->numberOfRowsInComponent(2), 28);

    tapRow(DateWheel::Month, QStringLiteral("03"));
    tapRow(DateWheel::Day, QStringLiteral("05"));
    EXPECT_EQ(picker->date(), QDate(1990, 3, 5));
    // One change for each of the four taps.
    EXPECT_EQ(changes.count(), 4);
    EXPECT_EQ(changes.last().first().toDate(), QDate(1990, 3, 5));
}

TEST_F(DatePickerViewTest, TheCurrentYearOffersNoMonthAfterToday) {
    // Fixing the clock again after SetUp gives this second picker a maximum of 10 June 2026.
    Clock::setFixed(QDateTime(QDate(2026, 6, 10), QTime(9, 0)));
    DatePickerView early(&host);
    early.setDate(QDate(2025, 8, 20));
    EXPECT_EQ(early.pickerView()->numberOfRowsInComponent(1), 12);
    // Picking the last year row, 2026, in code would give 20 August 2026, which is after the
    // maximum, so the date is clamped to today.
    early.pickerView()->pickRow(early.pickerView()->numberOfRowsInComponent(0) - 1, 0);
    EXPECT_EQ(early.date(), QDate(2026, 6, 10)) << "August 2026 is after today";
    EXPECT_EQ(early.pickerView()->numberOfRowsInComponent(1), 6);
    // With 1 June 2026 as the minimum and 10 June 2026 as the maximum, only one year is left and
    // the day wheel runs from 1 to 10.
    early.setMinimumDate(QDate(2026, 6, 1));
    EXPECT_EQ(early.pickerView()->numberOfRowsInComponent(0), 1);
    EXPECT_EQ(early.pickerView()->numberOfRowsInComponent(2), 10);
}

} // namespace
