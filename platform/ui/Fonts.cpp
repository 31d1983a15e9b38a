#include "ui/Fonts.h"

#include <QFontDatabase>
#include <QHash>

namespace Fonts {

namespace {

const QString kLatin = QStringLiteral("DejaVu Sans");
const QString kChinese = QStringLiteral("Noto Sans CJK SC");

struct Family {
    const char* prefix;
    const QString* family;
};

const Family kFamilies[] = {
    {"HelveticaNeue", &kLatin}, {"Helvetica", &kLatin},       {"Arial", &kLatin},
    {"PingFangSC", &kChinese},  {"NotoSansCJKsc", &kChinese}, {"STHeitiSC", &kChinese},
};

QFont::Weight weightFor(const QString& suffix) {
    const QString s = suffix.toLower();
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

bool isInstalled(const QString& family) {
    static QHash<QString, bool> known;
    const auto it = known.constFind(family);
    if (it != known.constEnd())
        return *it;
    const bool installed = QFontDatabase::families().contains(family, Qt::CaseInsensitive);
    known.insert(family, installed);
    return installed;
}

QString familyFor(const QString& name) {
    const int dash = name.indexOf(QLatin1Char('-'));
    const QString base = dash >= 0 ? name.left(dash) : name;
    for (const Family& f : kFamilies) {
        if (base.compare(QLatin1String(f.prefix), Qt::CaseInsensitive) == 0)
            return *f.family;
    }
    return isInstalled(name) ? name : kLatin;
}

QFont font(const QString& name, double pointSize) {
    QFont f(familyFor(name));
    const int dash = name.indexOf(QLatin1Char('-'));
    f.setWeight(weightFor(dash >= 0 ? name.mid(dash + 1) : QString()));
    if (name.contains(QLatin1String("Italic"), Qt::CaseInsensitive))
        f.setItalic(true);
    f.setPixelSize(qMax(1, qRound(pointSize)));
    // Chinese text in a Latin house font still finds its glyphs.
    f.setFamilies({f.family(), kChinese});
    return f;
}

QFont systemFont(double pointSize) {
    return font(QStringLiteral("HelveticaNeue"), pointSize);
}

QFont boldSystemFont(double pointSize) {
    return font(QStringLiteral("HelveticaNeue-Bold"), pointSize);
}

} // namespace Fonts
