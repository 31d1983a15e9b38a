/*
 * Maps a birthday text to one of twelve star signs and returns its localised name or picture name.
 * signIndex parses and checks the month and day, then finds the sign by comparing month*100+day
 * against each sign's start date. Both lookups share that index, and -1 gives the empty text.
 */
#include "foundation/ConstellationManager.h"

#include "core/Localization.h"

#include <QStringList>
#include <array>

namespace {

// key is the untranslated name for KXLocalizedString; firstMonth and firstDay give the sign's
// first day.
struct StarSign {
    const char* key;
    const char* picture;
    int firstMonth;
    int firstDay;
};

// In order from Capricorn; each sign runs from its first day to the day before the next one's.
constexpr std::array<StarSign, 12> kStarSigns = {{
    {KX_TEXT("Capricorn"), "H_capricorn", 12, 22},
    {KX_TEXT("Aquarius"), "H_aquarius", 1, 20},
    {KX_TEXT("Pisces"), "H_pisces", 2, 19},
    {KX_TEXT("Aries"), "H_aries", 3, 21},
    {KX_TEXT("Taurus"), "H_taurus", 4, 20},
    {KX_TEXT("Gemini"), "H_gemini", 5, 21},
    {KX_TEXT("Cancer"), "H_cancer", 6, 22},
    {KX_TEXT("Leo"), "H_leo", 7, 23},
    {KX_TEXT("Virgo"), "H_virgo", 8, 23},
    {KX_TEXT("Libra"), "H_libra", 9, 23},
    {KX_TEXT("Scorpio"), "H_scorpio", 10, 24},
    {KX_TEXT("Sagittarius"), "H_sagittarius", 11, 23},
}};

// February allows 29 days, so "2-29" counts as a day of the year whatever the year.
constexpr std::array<int, 12> kDaysInMonth = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

} // namespace

ConstellationManager& ConstellationManager::shareManager() {
    static ConstellationManager manager;
    return manager;
}

int ConstellationManager::signIndex(const QString& birthday) {
    // An empty or blank text counts as 2000-1-1, which is Capricorn.
    const QString text = birthday.trimmed().isEmpty() ? QStringLiteral("2000-1-1") : birthday.trimmed();
    const QStringList parts = text.split(QLatin1Char('-'));
    if (parts.size() < 2 || parts.size() > 3)
        return -1;
    bool monthOk = false;
    bool dayOk = false;
    // Month and day are the last two parts, so "3-15" and "2000-3-15" parse alike; the year is
    // never read or checked.
    const int month = parts.at(parts.size() - 2).toInt(&monthOk);
    const int day = parts.last().toInt(&dayOk);
    if (!monthOk || !dayOk || month < 1 || month > 12 || day < 1 || day > kDaysInMonth.at(month - 1))
        return -1;
    // For example, 3-15 gives 315, and 12-25 gives 1225.
    const int key = month * 100 + day;
    // The last sign whose first day is on or before the date; before Aquarius it is Capricorn.
    int found = 0;
    // With 315, Pisces (219) is the last start not after it, since Aries starts at 321, so the
    // index is 2.
    for (int i = 1; i < int(kStarSigns.size()); ++i)
        if (key >= kStarSigns.at(i).firstMonth * 100 + kStarSigns.at(i).firstDay)
            found = i;
    // Capricorn's start (1222) is the only one late in the year. For 12-25 the loop picks
    // Sagittarius (11), but 1225 >= 1222 gives 0; for 1-5, 105 is below every start and stays 0.
    if (key >= kStarSigns.front().firstMonth * 100 + kStarSigns.front().firstDay)
        found = 0;
    return found;
}

QString ConstellationManager::judgeConstellationBy(const QString& birthday) const {
    const int index = signIndex(birthday);
    // Any invalid date gives the empty text rather than a sign.
    return index < 0 ? QString() : KXLocalizedString(kStarSigns.at(index).key);
}

QString ConstellationManager::constellationImageBy(const QString& birthday) const {
    const int index = signIndex(birthday);
    return index < 0 ? QString() : QString::fromLatin1(kStarSigns.at(index).picture);
}
