/*
 * Converts between a stored birthday text, the wheel's date and the three numbers sent to the
 * server, keeping the year as an offset from kFirstYear.
 */
#include "games/KXBirthdayPick.h"

#include "ui/DateWheel.h"

#include <QStringList>
#include <algorithm>

KXBirthdayPick KXBirthdayPick::fromBirthday(const QString& birthday) {
    KXBirthdayPick pick;
    pick.yearSelected = pick.monthSelected = pick.daySelected = 0;
    const QStringList parts = birthday.split(QLatin1Char('-'));
    if (!birthday.isEmpty() && parts.size() == 3) {
        pick.yearSelected = parts.at(0).toLongLong() - kFirstYear;
        pick.monthSelected = parts.at(1).toLongLong();
        pick.daySelected = parts.at(2).toLongLong();
    } else if (!birthday.isEmpty() && parts.size() == 2) {
        pick.monthSelected = parts.at(0).toLongLong();
        pick.daySelected = parts.at(1).toLongLong();
    }
    // Fallbacks: an empty or unreadable birthday gives offset 100, month 3 and day 15; a two-part
    // "3-8" keeps month 3 and day 8 with the default year offset.
    if (pick.yearSelected < 1)
        pick.yearSelected = 100;
    if (pick.monthSelected < 1 || pick.monthSelected > 12)
        pick.monthSelected = 3;
    if (pick.daySelected < 1)
        pick.daySelected = 15;
    // The day never goes above what DateWheel::daysInMonth gives for that year and month.
    pick.daySelected =
        std::min<qint64>(pick.daySelected, DateWheel::daysInMonth(int(kFirstYear + pick.yearSelected),
                                                                  int(pick.monthSelected)));
    return pick;
}

bool KXBirthdayPick::isKnownBirthday(const QString& birthday) {
    // Needs three parts and at least seven characters: "1995-7-4" counts, while "3-8" and "--" do
    // not.
    return birthday.split(QLatin1Char('-')).size() == 3 && birthday.size() >= 7;
}

void KXBirthdayPick::setDate(const QDate& date) {
    // An invalid date leaves the pick unchanged.
    if (!date.isValid())
        return;
    yearSelected = date.year() - kFirstYear;
    monthSelected = date.month();
    daySelected = date.day();
}

QDate KXBirthdayPick::date() const {
    return QDate(int(kFirstYear + yearSelected), int(monthSelected), int(daySelected));
}

QString KXBirthdayPick::birthdayText() const {
    // No zero padding: month 7 is written "7", giving text such as "1995-7-4".
    return QStringLiteral("%1-%2-%3").arg(kFirstYear + yearSelected).arg(monthSelected).arg(daySelected);
}

QVariantMap KXBirthdayPick::saveParameters() const {
    // The year is sent as a full year; the month and day are sent as their plain numbers.
    return {{QStringLiteral("month_id"), QString::number(monthSelected)},
            {QStringLiteral("date_id"), QString::number(daySelected)},
            {QStringLiteral("year_id"), QString::number(kFirstYear + yearSelected)}};
}
