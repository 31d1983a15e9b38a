#pragma once
// The birthday panel's pick, apart from its widgets: the year (as its row from 1900), the month
// and the day, prepared from the profile's birthday text ("2000-3-15", or "3-15") with the
// default 15 March 2000 and the day kept inside its month (DateWheel's calendar arithmetic), taken
// from the date wheel, and written back as the birthday text and the save parameters.
#include <QDate>
#include <QString>
#include <QVariantMap>

struct KXBirthdayPick {
    static constexpr int kFirstYear = 1900;
    qint64 yearSelected = 100; // year − 1900
    qint64 monthSelected = 3;
    qint64 daySelected = 15;

    static KXBirthdayPick fromBirthday(const QString& birthday);
    // Whether the text is a whole stored birthday (three parts, at least 7 characters).
    static bool isKnownBirthday(const QString& birthday);

    // The wheel's date; an invalid one changes nothing.
    void setDate(const QDate& date);
    QDate date() const;
    // "2000-3-15".
    QString birthdayText() const;
    // "month_id", "date_id", "year_id".
    QVariantMap saveParameters() const;
};
