/*
 * Holds the own profile's rules as plain functions over strings, dates and rectangles, so the
 * screens and tests can call them without widgets. Text rules come in two steps: endEditing trims
 * and cuts when typing ends, and cleanForSending trims only blanks and tabs and rewrites quotes
 * for the server. The birthday wheel's start date and the parameters it sends both go through the
 * same "yyyy-MM-dd" text. A scanned text is accepted either as "user::<id>" or as a share-app URL
 * matching a base, and both paths end in the same strict id check.
 */
#include "profile/KXProfileRules.h"

#include "core/Localization.h"
#include "foundation/ConstellationManager.h"
#include "foundation/KXUtil.h"
#include "store/JSUserProfile.h"

#include <QJsonArray>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>

namespace KXProfileRules {

QString detailOrBlanks(const QString& text) {
    return text.isEmpty() ? QStringLiteral("  ") : text;
}

QString starSign(const QString& birthday) {
    // A birthday such as "" or "5" returns empty without asking the constellation manager.
    if (birthday.size() < 2)
        return {};
    const QString sign = ConstellationManager::shareManager().judgeConstellationBy(birthday);
    return sign.isEmpty() ? KXLocalizedString("Capricorn") : sign;
}

QString sexText(qint64 sex) {
    return sex != 0 ? KXLocalizedString("Male") : KXLocalizedString("Female");
}

// Custom tags come from a JSON value: a missing value or a non-array adds nothing, and empty texts
// are skipped. A system tag that is null is skipped, but one without a name still adds an empty
// string.
QStringList tagTexts(const JSUserProfile& profile) {
    QStringList tags;
    for (const QJsonValue& tag : profile.user_tags.value_or(QJsonValue()).toArray())
        if (!tag.toString().isEmpty())
            tags << tag.toString();
    for (const auto& tag : profile.sys_tags.value_or(QList<std::shared_ptr<JSSystemTag>>()))
        if (tag)
            tags << tag->t_name.value_or(QString());
    return tags;
}

const QStringList& bloodTypes() {
    static const QStringList types{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("AB"),
                                   QStringLiteral("O")};
    return types;
}

QString leftCharacters(const QString& text, int length) {
    // The loop counts characters but advances in UTF-16 units. For "a😀b" and a length of 2, units
    // goes 1 and then 3, which gives "a😀". A high surrogate at the very end counts as one unit,
    // and a length of 0 or less gives an empty string.
    int units = 0;
    for (int characters = 0; characters < length && units < text.size(); ++characters)
        units += text.at(units).isHighSurrogate() && units + 1 < text.size() ? 2 : 1;
    return text.left(units);
}

QString endEditing(const QString& text, bool isNickname) {
    // trimmed() also removes line breaks, and it runs before the cut, so the 15 characters are
    // counted from the first kept one.
    const QString trimmed = text.trimmed();
    return isNickname ? leftCharacters(trimmed, kMaxNameLength) : trimmed;
}

QString cleanForSending(const QString& text) {
    // Only spaces and tabs count as blank here, so a line break at either end survives, unlike in
    // endEditing.
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && blank(text.at(begin)))
        ++begin;
    while (end > begin && blank(text.at(end - 1)))
        --end;
    QString cleaned = text.mid(begin, end - begin);
    return KXUtil::replaceDoubleQuotes(cleaned);
}

QDate wheelDateForBirthday(const QString& birthday, const QDate& today) {
    const QStringList parts = birthday.split(QLatin1Char('-'));
    QDate date;
    // "1990-05-17" gives that day and "5-17" gives 2000-05-17. "9-1-1" has three parts but is
    // under 8 characters, and it fits neither branch, so the date stays invalid.
    if (birthday.size() >= 8 && parts.size() == 3)
        date = QDate(parts.at(0).toInt(), parts.at(1).toInt(), parts.at(2).toInt());
    else if (parts.size() == 2)
        date = QDate(2000, parts.at(0).toInt(), parts.at(1).toInt());
    // Invalid results fall back to today: "1990-5" asks for month 1990, non-numbers parse as 0,
    // and dates before 1900 or after today are out of range.
    if (!date.isValid() || date < QDate(1900, 1, 1) || date > today)
        return today;
    return date;
}

QString birthdayText(const QDate& date) {
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QVariantMap birthdayParameters(const QDate& date) {
    // Going through the text keeps the zero padding: 2001-03-07 gives month "03", date "07" and
    // year "2001". An invalid date formats as an empty string, which yields one part and so an
    // empty map.
    const QStringList parts = birthdayText(date).split(QLatin1Char('-'));
    if (parts.size() != 3)
        return {};
    return {{QStringLiteral("month_id"), parts.at(1)},
            {QStringLiteral("date_id"), parts.at(2)},
            {QStringLiteral("year_id"), parts.at(0)}};
}

namespace {

std::optional<qint64> positiveId(const QString& text) {
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    // The round trip rejects spellings that parse but are not canonical, such as "007" or "+5",
    // because QString::number gives "7" and "5".
    if (!ok || id <= 0 || text != QString::number(id))
        return std::nullopt;
    return id;
}

} // namespace

std::optional<qint64> scannedUserId(const QString& text, const QString& shareBase) {
    const QStringList parts = text.split(QStringLiteral("::"));
    // Only text with exactly one "::" takes this branch, and its prefix must be "user". A text
    // like "user::1::2" splits into three parts and goes on to the URL check.
    if (parts.size() == 2)
        return parts.at(0) == QLatin1String("user") ? positiveId(parts.at(1)) : std::nullopt;
    const QUrl base(shareBase);
    const QUrl url(text, QUrl::StrictMode);
    // Every part of the URL must match the base. With a base path "/s/", the path must be exactly
    // "/s/shareApp.html". A base without a host, a malformed URL or any fragment returns nothing.
    if (!url.isValid() || base.host().isEmpty() || url.scheme() != base.scheme() ||
        url.host() != base.host() || url.port() != base.port() ||
        url.path() != base.path() + QStringLiteral("shareApp.html") || url.hasFragment())
        return std::nullopt;
    const QUrlQuery query(url);
    const QList<QPair<QString, QString>> items = query.queryItems();
    // Exactly one query item, named user_id, is allowed, so extra parameters or a repeated user_id
    // are rejected.
    if (items.size() != 1 || items.first().first != QLatin1String("user_id"))
        return std::nullopt;
    return positiveId(items.first().second);
}

QRect freeTagPlace(const QList<QRect>& taken, const QSize& size, int xBound, int yBound,
                   const std::function<int(int bound)>& randomBelow) {
    const auto free = [&](const QRect& place) {
        return std::none_of(taken.begin(), taken.end(), [&](const QRect& r) { return r.intersects(place); });
    };
    QRect place;
    // Up to 64 random top-left points are tried, and the first one that crosses none of the taken
    // rectangles wins.
    for (int attempt = 0; attempt < 64; ++attempt) {
        place = QRect(QPoint(randomBelow(xBound), randomBelow(yBound)), size);
        if (free(place))
            return place;
    }
    // The scan runs in steps of 5, row by row from the top left. The max(1, …) still tries x or y
    // of 0 when a bound is 0 or less.
    for (int y = 0; y < std::max(1, yBound); y += 5)
        for (int x = 0; x < std::max(1, xBound); x += 5)
            if (free(QRect(QPoint(x, y), size)))
                return QRect(QPoint(x, y), size);
    // When nothing is free, the last random place is returned even though it overlaps a taken
    // rectangle.
    return place;
}

} // namespace KXProfileRules
