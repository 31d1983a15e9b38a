#pragma once
// Date texts of the server's format, "yyyy-MM-dd HH:mm:ss" in the device's time zone.
#include <QDateTime>
#include <QString>

namespace KXDate {

inline constexpr const char* kAPIDateFormat = "yyyy-MM-dd HH:mm:ss";

// The date of a server text; an invalid QDateTime when the text does not match.
QDateTime kx_dateFromAPIDateString(const QString& text);
// The date formatted with the pattern; no pattern means the server's format.
QString kx_stringUsingFormat(const QDateTime& date, const QString& pattern = {});
// "MM-dd HH:mm", as the feeds show comic dates.
QString kx_briefFormatString(const QDateTime& date);

} // namespace KXDate
