/*
 * Maps the app's font names, a family part plus an optional style after the first dash, to an
 * installed family and a QFont. A name whose family part matches a table prefix takes that entry's
 * family, or the Latin family when the entry has none. Any other name is used as is when
 * installed, else the Latin family. The style part sets weight, italic and condensed stretch.
 * Installed-family answers are cached behind a mutex, so the font database is asked once per
 * distinct name.
 */
#include "core/HouseFonts.h"

#include <QFontDatabase>
#include <QHash>
#include <QMutex>

namespace HouseFonts {

namespace {

struct Family {
    const char* prefix;
    const char* family; // null: the Latin family
};

// Each prefix is compared with the whole family part, ignoring case, so "Helvetica" does not catch
// "HelveticaNeue-Light" and the order of entries does not matter.
const Family kFamilies[] = {
    {"HelveticaNeue", nullptr},
    {"Helvetica", nullptr},
    {"Arial", nullptr},
    {"PingFangSC", kChineseFamily},
    {"NotoSansCJKsc", kChineseFamily},
    {"STHeitiSC", kChineseFamily},
};

QString baseOf(const QString& name) {
    const int dash = name.indexOf(QLatin1Char('-'));
    return dash >= 0 ? name.left(dash) : name;
}

QString styleOf(const QString& name) {
    const int dash = name.indexOf(QLatin1Char('-'));
    return dash >= 0 ? name.mid(dash + 1) : QString();
}

const Family* houseFamily(const QString& name) {
    const QString base = baseOf(name);
    for (const Family& f : kFamilies)
        if (base.compare(QLatin1String(f.prefix), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

// The tests are substring matches, so their order matters: "ultralight" must win over "light" and
// "semibold" over "bold". For example, "UltraLightItalic" gives Thin and "SemiBold" gives
// DemiBold.
QFont::Weight weightFor(const QString& style) {
    const QString s = style.toLower();
    if (s.contains(QLatin1String("ultralight")) || s.contains(QLatin1String("thin")))
        return QFont::Thin;
    if (s.contains(QLatin1String("light")))
        return QFont::Light;
    if (s.contains(QLatin1String("medium")))
        return QFont::Medium;
    if (s.contains(QLatin1String("semibold")))
        return QFont::DemiBold;
    if (s.contains(QLatin1String("bold")) || s.contains(QLatin1String("heavy")))
        return QFont::Bold;
    return QFont::Normal;
}

} // namespace

bool isHouseName(const QString& name) {
    return houseFamily(name) != nullptr;
}

bool isInstalled(const QString& family) {
    static QMutex mutex;
    // Keyed by the exact string, so spellings that differ only in case are each looked up once. A
    // miss is cached as well as a hit.
    static QHash<QString, bool> known;
    QMutexLocker lock(&mutex);
    const auto it = known.constFind(family);
    if (it != known.constEnd())
        return *it;
    const bool installed = QFontDatabase::families().contains(family, Qt::CaseInsensitive);
    known.insert(family, installed);
    return installed;
}

QString latinFamily() {
    static const QString family = QString::fromLatin1(
        isInstalled(QString::fromLatin1(kLatinFamily)) ? kLatinFamily : kFallbackLatinFamily);
    return family;
}

QString familyFor(const QString& name) {
    if (const Family* f = houseFamily(name))
        return f->family ? QString::fromLatin1(f->family) : latinFamily();
    return isInstalled(name) ? name : latinFamily();
}

QFont font(const QString& name, int pixelSize) {
    QFont f(familyFor(name));
    const QString style = styleOf(name);
    f.setWeight(weightFor(style));
    if (style.contains(QLatin1String("Italic"), Qt::CaseInsensitive))
        f.setItalic(true);
    if (style.contains(QLatin1String("Condensed"), Qt::CaseInsensitive))
        f.setStretch(QFont::Condensed);
    // Clamped to at least 1 pixel because QFont does not accept a zero or negative pixel size.
    f.setPixelSize(qMax(1, pixelSize));
    return f;
}

} // namespace HouseFonts
