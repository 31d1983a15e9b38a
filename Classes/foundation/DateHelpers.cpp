/*
 * Converts between server date texts and QDateTime in local time, with the C locale so month and
 * day names never change with the device language.
 */
#include "foundation/DateHelpers.h"

#include <QLocale>

namespace KXDate {

QDateTime kx_dateFromAPIDateString(const QString& text) {
    QDateTime date = QLocale::c().toDateTime(text, QString::fromLatin1(kAPIDateFormat));
    if (!date.isValid())
        return {};
    // The parsed clock time is treated as the device's local time.
    date.setTimeSpec(Qt::LocalTime);
    return date;
}

QString kx_stringUsingFormat(const QDateTime& date, const QString& pattern) {
    // An empty pattern falls back to the server format.
    const QString format = pattern.isEmpty() ? QString::fromLatin1(kAPIDateFormat) : pattern;
    return QLocale::c().toString(date.toLocalTime(), format);
}

QString kx_briefFormatString(const QDateTime& date) {
    return kx_stringUsingFormat(date, QStringLiteral("MM-dd HH:mm"));
}

} // namespace KXDate
