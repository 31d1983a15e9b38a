#pragma once
// The arithmetic of a date wheel (year, month, day), without widgets: which rows each wheel shows
// between the earliest and latest date, and the date a turn of one wheel leaves. A day the new month
// does not have is pulled back to the month's last day (31 March, month turned to February: 28 or
// 29 February), and every date is kept inside the range. DatePickerView draws it; tests ask it
// directly. A plain value type; dates are proleptic Gregorian.
#include <QDate>

class DateWheel {
  public:
    enum Component { Year = 0, Month = 1, Day = 2 };
    static constexpr int kComponents = 3;

    static bool isLeapYear(int year);
    // 28 to 31; 0 for a month outside 1…12.
    static int daysInMonth(int year, int month);

    // The range runs from minimum to maximum (swapped when given the other way round); an invalid
    // bound is replaced by 1900-01-01 or the given day. The date starts at the maximum.
    DateWheel(QDate minimum, QDate maximum);

    QDate minimum() const { return m_minimum; }
    QDate maximum() const { return m_maximum; }
    QDate date() const { return m_date; }
    // An invalid date is ignored; others are clamped into the range.
    void setDate(QDate date);

    // Rows of a wheel for the current date: years from the minimum's; months and days of the
    // current year and month that lie in the range.
    int rowCount(int component) const;
    // The value a row stands for (a year, a month 1…12, a day 1…31); 0 out of range.
    int valueAt(int component, int row) const;
    // The row of the current date's value on that wheel; -1 for an unknown component.
    int selectedRow(int component) const;
    // A wheel turned to a row: the date it leaves (also stored). Out-of-range rows change nothing.
    QDate selectRow(int component, int row);

  private:
    int firstValue(int component) const;
    int lastValue(int component) const;
    QDate clamped(int year, int month, int day) const;

    QDate m_minimum;
    QDate m_maximum;
    QDate m_date;
};
