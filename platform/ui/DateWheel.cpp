/*
 * Computes each wheel's first and last value from the range and the current date. Row counts, row
 * values and selected rows are offsets from that first value. Turning a wheel builds a new year,
 * month and day, pulls the day into the month and clamps the result into the range.
 */
#include "ui/DateWheel.h"

#include <algorithm>

bool DateWheel::isLeapYear(int year) {
    // Gregorian rule: 2000 is a leap year, 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateWheel::daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

DateWheel::DateWheel(QDate minimum, QDate maximum)
    : m_minimum(minimum.isValid() ? minimum : QDate(1900, 1, 1)),
      m_maximum(maximum.isValid() ? maximum : m_minimum) {
    // The swap keeps minimum ≤ maximum, which std::clamp in setDate and clamped needs.
    if (m_maximum < m_minimum)
        std::swap(m_minimum, m_maximum);
    m_date = m_maximum;
}

void DateWheel::setDate(QDate date) {
    if (date.isValid())
        m_date = std::clamp(date, m_minimum, m_maximum);
}

int DateWheel::firstValue(int component) const {
    switch (component) {
    case Year:
        return m_minimum.year();
    case Month:
        // Months start at the minimum's month only within the minimum's year; e.g. with a range
        // from 2020-03-15 and a date in 2020, the months run 3…12 (10 rows) and May is row 2.
        return m_date.year() == m_minimum.year() ? m_minimum.month() : 1;
    case Day:
        return m_date.year() == m_minimum.year() && m_date.month() == m_minimum.month() ? m_minimum.day() : 1;
    default:
        return 0;
    }
}

int DateWheel::lastValue(int component) const {
    switch (component) {
    case Year:
        return m_maximum.year();
    case Month:
        return m_date.year() == m_maximum.year() ? m_maximum.month() : 12;
    case Day:
        return m_date.year() == m_maximum.year() && m_date.month() == m_maximum.month()
                   ? m_maximum.day()
                   : daysInMonth(m_date.year(), m_date.month());
    default:
        return -1;
    }
}

int DateWheel::rowCount(int component) const {
    // A negative difference gives 0 rows; an unknown component has first 0 and last -1, so 0 rows
    // too.
    return std::max(0, lastValue(component) - firstValue(component) + 1);
}

int DateWheel::valueAt(int component, int row) const {
    if (row < 0 || row >= rowCount(component))
        return 0;
    return firstValue(component) + row;
}

int DateWheel::selectedRow(int component) const {
    switch (component) {
    case Year:
        return m_date.year() - firstValue(Year);
    case Month:
        return m_date.month() - firstValue(Month);
    case Day:
        return m_date.day() - firstValue(Day);
    default:
        return -1;
    }
}

QDate DateWheel::clamped(int year, int month, int day) const {
    // The day is cut to the month's length before clamping: 2024-03-31 turned to February gives
    // 2024-02-29, and then the range bounds apply.
    const QDate date(year, month, std::min(day, daysInMonth(year, month)));
    return std::clamp(date, m_minimum, m_maximum);
}

QDate DateWheel::selectRow(int component, int row) {
    const int value = valueAt(component, row);
    // valueAt answers 0 for a row out of range, and a 0 leaves the date as it is.
    if (value == 0)
        return m_date;
    const int year = component == Year ? value : m_date.year();
    const int month = component == Month ? value : m_date.month();
    const int day = component == Day ? value : m_date.day();
    m_date = clamped(year, month, day);
    return m_date;
}
