#include "scene/SceneFonts.h"

#include <QFontDatabase>
#include <QHash>

namespace SceneFonts {

namespace {

SceneFonts::Resolver& resolver() {
    static SceneFonts::Resolver r;
    return r;
}

struct House {
    const char* prefix;
    const char* family;
};

// House names of the app and the installed families that stand in for them.
const House kHouse[] = {
    {"HelveticaNeue", "DejaVu Sans"},
    {"Helvetica", "DejaVu Sans"},
    {"NotoSansCJKsc", "Noto Sans CJK SC"},
    {"PingFangSC", "Noto Sans CJK SC"},
    {"Arial", "DejaVu Sans"},
};

QFont::Weight weightOf(const QString& style) {
    const QString s = style.toLower();
    if (s.contains(QLatin1String("ultralight")) || s.contains(QLatin1String("thin")))
        return QFont::Thin;
    if (s.contains(QLatin1String("light")))
        return QFont::Light;
    if (s.contains(QLatin1String("medium")))
        return QFont::Medium;
    if (s.contains(QLatin1String("bold")))
        return QFont::Bold;
    return QFont::Normal;
}

bool familyInstalled(const QString& family) {
    static QHash<QString, bool> known;
    auto it = known.constFind(family);
    if (it != known.constEnd())
        return *it;
    const bool has = QFontDatabase::families().contains(family, Qt::CaseInsensitive);
    known.insert(family, has);
    return has;
}

} // namespace

void setResolver(Resolver r) { resolver() = std::move(r); }

QFont font(const QString& name, int pixelSize) {
    if (pixelSize <= 0)
        pixelSize = kReferencePixelSize;
    if (resolver()) {
        QFont f = resolver()(name, pixelSize);
        if (!f.family().isEmpty()) {
            f.setPixelSize(pixelSize);
            return f;
        }
    }
    QFont f;
    const int dash = name.indexOf(QLatin1Char('-'));
    const QString base = dash >= 0 ? name.left(dash) : name;
    const QString style = dash >= 0 ? name.mid(dash + 1) : QString();
    bool mapped = false;
    for (const House& h : kHouse) {
        if (base.compare(QLatin1String(h.prefix), Qt::CaseInsensitive) == 0) {
            f.setFamily(QString::fromLatin1(h.family));
            mapped = true;
            break;
        }
    }
    if (!mapped)
        f.setFamily(familyInstalled(name) ? name : QStringLiteral("DejaVu Sans"));
    f.setWeight(weightOf(style));
    if (style.contains(QLatin1String("Condensed"), Qt::CaseInsensitive))
        f.setStretch(QFont::Condensed);
    if (style.contains(QLatin1String("Italic"), Qt::CaseInsensitive))
        f.setItalic(true);
    f.setPixelSize(pixelSize);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

bool isAvailable(const QString& name) {
    if (name.isEmpty())
        return false;
    if (resolver() && !resolver()(name, kReferencePixelSize).family().isEmpty())
        return true;
    const int dash = name.indexOf(QLatin1Char('-'));
    const QString base = dash >= 0 ? name.left(dash) : name;
    for (const House& h : kHouse)
        if (base.compare(QLatin1String(h.prefix), Qt::CaseInsensitive) == 0)
            return true;
    return familyInstalled(name);
}

} // namespace SceneFonts
