// Dates and comic category names of KXUtil.
#include "foundation/KXUtil.h"

#include "core/Clock.h"
#include "core/Localization.h"

#include <QDate>
#include <QLocale>

namespace {
// The one format shared by getDateString's default and getDateFromString, so a date written by one
// is read back by the other.
const QString kStoreFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// A single display name can cover several tags, e.g. "category:anime" and "category:comics" both
// name "Doujinshi".
struct TagName {
    QStringList tags;
    const char* name;
};

// Localised display names, tested in this order.
const TagName kLocalizedNames[] = {
    {{QStringLiteral("category:original")}, KX_TEXT("Original")},
    {{QStringLiteral("category:doujinshi"), QStringLiteral("category:anime"),
      QStringLiteral("category:comics")},
     KX_TEXT("Doujinshi")},
    {{QStringLiteral("category:mood"), QStringLiteral("category:pet"), QStringLiteral("category:art")},
     KX_TEXT("Mood")},
    {{QStringLiteral("category:joke")}, KX_TEXT("Jokes")},
    {{QStringLiteral("category:school")}, KX_TEXT("School")},
    {{QStringLiteral("category:movie")}, KX_TEXT("Movies")},
    {{QStringLiteral("category:vintage")}, KX_TEXT("Vintage")},
    {{QStringLiteral("category:love")}, KX_TEXT("Love")},
    {{QStringLiteral("category:cos")}, KX_TEXT("Cosplay")},
    {{QStringLiteral("category:adventure")}, KX_TEXT("Adventure")},
    {{QStringLiteral("category:game")}, KX_TEXT("Games")},
    {{QStringLiteral("category:star")}, KX_TEXT("Stars")},
    {{QStringLiteral("category:otaku"), QStringLiteral("category:fujoshi")}, KX_TEXT("Otaku")},
    {{QStringLiteral("category:serial")}, KX_TEXT("Serial")},
    {{QStringLiteral("category:daily")}, KX_TEXT("Daily")},
    {{QStringLiteral("category:manga")}, KX_TEXT("Manga")},
    {{QStringLiteral("hot")}, KX_TEXT("Hot")},
};

// English names; aliases of the localised table are not known here.
const TagName kEnglishNames[] = {
    {{QStringLiteral("category:original")}, "Original"},
    {{QStringLiteral("category:doujinshi")}, "Doujinshi"},
    {{QStringLiteral("category:mood")}, "Mood"},
    {{QStringLiteral("category:joke")}, "Jokes"},
    {{QStringLiteral("category:love")}, "Love"},
    {{QStringLiteral("category:movie")}, "Movies"},
    {{QStringLiteral("category:vintage")}, "Vintage"},
    {{QStringLiteral("category:adventure")}, "Adventure"},
    {{QStringLiteral("category:cos")}, "Cosplay"},
    {{QStringLiteral("category:daily")}, "Daily"},
    {{QStringLiteral("category:game")}, "Games"},
    {{QStringLiteral("category:star")}, "Stars"},
    {{QStringLiteral("category:otaku")}, "Otaku"},
    {{QStringLiteral("category:serial")}, "Serial"},
    {{QStringLiteral("category:school")}, "School"},
    {{QStringLiteral("hot")}, "Hot"},
};

// A linear scan in which the first entry listing the tag wins; with no match the fallback is
// returned. For example, "category:anime" gives "Doujinshi" in the localised table but the "Manga"
// fallback in the English one.
template <size_t N> const char* nameFor(const TagName (&table)[N], const QString& tag, const char* fallback) {
    for (const TagName& entry : table)
        if (entry.tags.contains(tag))
            return entry.name;
    return fallback;
}

} // namespace

QString KXUtil::currentDateString() {
    // Local time from Clock::now, 14 digits, e.g. 20240305143000 for 14:30:00 on 5 March.
    return Clock::now().toString(QStringLiteral("yyyyMMddHHmmss"));
}

QString KXUtil::getDateString(const QDateTime& date, const QString& format) {
    // An empty format means the store format; any other format is used as given.
    return date.toString(format.isEmpty() ? kStoreFormat : format);
}

QDateTime KXUtil::getDateFromString(const QString& text) {
    QDateTime date = QDateTime::fromString(text, kStoreFormat);
    // Returns a default-constructed QDateTime for any text that does not match the store format
    // exactly.
    return date.isValid() ? date : QDateTime();
}

int KXUtil::getNumberOfDaysInMonth() {
    // The length of the current month by Clock::now, e.g. 29 in a leap-year February.
    return Clock::now().date().daysInMonth();
}

namespace {

// Whether the date lies in the window of the given length that ends now: 0 <= now - date < window.
// A future date is not in the last anything.
bool dateInLastWindow(const QDateTime& date, qint64 windowSeconds) {
    if (!date.isValid())
        return false;
    // Positive when the date lies before now, negative for a future date.
    const qint64 ago = date.msecsTo(Clock::now());
    // The window is half-open: a date exactly 24 hours ago gives 86400000 ms, which is not below
    // the limit, so the result is false.
    return ago >= 0 && ago < windowSeconds * 1000;
}

} // namespace

bool KXUtil::dateInLast24Hours(const QDateTime& date) {
    // 24 hours × 3600 seconds.
    return dateInLastWindow(date, 86400);
}

bool KXUtil::dateInLast7Days(const QDateTime& date) {
    // 7 days × 86400 seconds.
    return dateInLastWindow(date, 604800);
}

QString KXUtil::getStringByCategoryTag(const QString& tag) {
    // An unknown tag shows as the localised "Serial".
    return KXLocalizedString(nameFor(kLocalizedNames, tag, "Serial"));
}

QString KXUtil::getStringByCategoryTagWithoutLocalized(const QString& tag) {
    // An unknown tag gives "Manga", and so do the aliases listed only in the localised table.
    return QString::fromLatin1(nameFor(kEnglishNames, tag, "Manga"));
}

QString KXUtil::getCategoryNameBy(const QString& tags) {
    // Splits on commas and returns the name of the first usable tag only.
    for (const QString& tag : tags.split(QLatin1Char(','))) {
        // Empty pieces (from ",," or a trailing comma) and the manga tag itself are passed over,
        // so "category:manga,category:love" is named after love.
        if (tag.isEmpty() || tag == QLatin1String("category:manga"))
            continue;
        const QString english = getStringByCategoryTagWithoutLocalized(tag);
        // When the English lookup gives "Manga" (an unknown tag), the raw tag is used as the
        // localisation key. Otherwise the key is the English name plus " Long", e.g.
        // "category:love" gives "Love Long".
        const QString key = english == QLatin1String("Manga") ? tag : QStringLiteral("%1 Long").arg(english);
        return KXLocalizedString(key);
    }
    // Used when no tag is left after skipping, e.g. for "" or "category:manga".
    return KXLocalizedString("Manga");
}
