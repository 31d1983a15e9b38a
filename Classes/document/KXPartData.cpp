/*
 * One row table of (key, category, z) in fixed order is the single source for the key, category
 * and z lists and for the key-to-category, key-to-z and category-to-key maps. Each of these is
 * built on its first call and kept in a function-local static. The repel table is written out
 * separately and is keyed by part names. A KXPartData descriptor holds a key, its part name, an
 * optional category and a beauty flag, and its predicates read these tables by part name. Beauty
 * resource records map to keys through their category and sub-type.
 */
#include "document/KXPartData.h"

#include "store/JSSPDIYResInfo.h"

#include <QSet>

namespace {

// z is copied as it stands into the z list and the key-to-z map. Some rows carry −1 or 0.
struct PartRow {
    const char* key;
    qint64 category;
    qint64 z;
};

// The catalogue in its fixed order; the three parallel tables are read from it.
const QList<PartRow>& partRows() {
    // The row index is shared by partKeyArray, categoryArray and zPositionArray. Every key is
    // distinct. Category 0 is the only category that appears twice, for "futuremod" and
    // "bodies_front".
    static const QList<PartRow> rows{
        {"futuremod", 0, 100},
        {"bodies_front", 0, 99},
        {"eyebrows", 2, 98},
        {"accessories", 73, 96},
        {"hairsets_front", 25, 94},
        {"facialsets", 12, 91},
        {"hairs_front-f", 53, 92},
        {"hairs_front-m", 54, 92},
        {"hairs_front-t", 55, 92},
        {"hands-gesture", 74, 90},
        {"hands-items", 75, 90},
        {"suits", 88, -1},
        {"tops-f", 66, 84},
        {"tops-m", 67, 84},
        {"tops-t", 68, 84},
        {"skirts-f", 76, 82},
        {"skirts-m", 77, 82},
        {"skirts-t", 78, 82},
        {"dresses-f", 46, 80},
        {"dresses-m", 49, 80},
        {"dresses-t", 48, 80},
        {"shoes-t", 62, 78},
        {"shoes-f", 60, 78},
        {"shoes-m", 61, 78},
        {"pants-f", 56, 76},
        {"pants-m", 57, 76},
        {"pants-t", 59, 76},
        {"socks-f", 63, 74},
        {"socks-m", 64, 74},
        {"socks-t", 65, 74},
        {"unders", 9, 72},
        {"eyes", 13, 68},
        {"mouses", 79, 66},
        {"noses", 15, 64},
        {"features", 16, 62},
        {"faces", 17, 60},
        {"bodies", 18, 58},
        {"stickers", 91, 58},
        {"hairs_back-f", 50, 56},
        {"hairs_back-m", 51, 56},
        {"hairs_back-t", 52, 56},
        {"hairsets_back", 26, 54},
        {"hairs_front", 27, 92},
        {"hands", 6, 90},
        {"skirts", 31, 82},
        {"tops", 7, 84},
        {"dresses", 30, 80},
        {"pants", 8, 76},
        {"shoes", 11, 78},
        {"socks", 10, 74},
        {"hairs_back", 28, 56},
        {"hairs", 5, 0},
        {"hairsets", 3, 0},
        {"background", 24, -1},
        {"effects", 21, 500},
        {"dialogues", 20, 0},
        {"sounds", 22, 0},
        {"items", 23, 0},
        {"dialogues_adjustable", 69, 0},
        {"dialogues_connered", 70, 0},
        {"dialogues_free", 72, 0},
    };
    return rows;
}

// Membership is tested by part name, not by key, so "hairs_front-f" is not in the set.
const QSet<QString>& headComponentNames() {
    static const QSet<QString> names{"eyebrows",   "eyes",        "hairs_front",   "hairs_back",
                                     "mouses",     "noses",       "hairsets_back", "hairsets_front",
                                     "facialsets", "accessories", "features"};
    return names;
}

const QSet<QString>& defaultComponentNames() {
    static const QSet<QString> names{"faces", "bodies", "hands"};
    return names;
}

} // namespace

// ---- tables ----

const QStringList& KXPartData::partKeyArray() {
    // Built once, on the first call. C++ runs a function-local static's initialisation exactly
    // once, even when callers arrive at the same time.
    static const QStringList keys = [] {
        QStringList list;
        for (const PartRow& row : partRows())
            list.append(QString::fromLatin1(row.key));
        return list;
    }();
    return keys;
}

const QList<qint64>& KXPartData::categoryArray() {
    static const QList<qint64> list = [] {
        QList<qint64> out;
        for (const PartRow& row : partRows())
            out.append(row.category);
        return out;
    }();
    return list;
}

const QList<qint64>& KXPartData::zPositionArray() {
    static const QList<qint64> list = [] {
        QList<qint64> out;
        for (const PartRow& row : partRows())
            out.append(row.z);
        return out;
    }();
    return list;
}

// Keyed by part names: "tops-f" is absent, so callers must strip the suffix first. Each value is a
// comma-separated list that starts with the part itself.
const QMap<QString, QString>& KXPartData::partRepelDictionary() {
    static const QMap<QString, QString> table{
        {"futuremod", "futuremod"},
        {"bodies_front", "bodies_front,bodies"},
        {"bodies", "bodies,bodies_front"},
        {"eyebrows", "eyebrows,facialsets"},
        {"eyes", "eyes,facialsets"},
        {"noses", "noses,facialsets"},
        {"mouses", "mouses,facialsets"},
        {"facialsets", "facialsets,eyebrows,eyes,noses,mouses"},
        {"accessories", "accessories"},
        {"features", "features"},
        {"faces", "faces"},
        {"hands", "hands"},
        {"suits", "suits"},
        {"tops", "tops,dresses"},
        {"skirts", "skirts,dresses,pants"},
        {"dresses", "dresses,pants,tops,skirts"},
        {"pants", "pants,dresses,skirts"},
        {"shoes", "shoes"},
        {"socks", "socks"},
        {"unders", "unders"},
        {"stickers", "stickers"},
        {"hairsets_front", "hairsets_front,hairsets_back"},
        {"hairsets_back", "hairsets_back,hairsets_front"},
        {"hairsets", "hairsets"},
        {"hairs_front", "hairs_front,hairs_back"},
        {"hairs_back", "hairs_back,hairs_front"},
        {"hairs", "hairs"},
        {"background", "background"},
        {"effects", "effects"},
        {"dialogues", "dialogues"},
        {"sounds", "sounds"},
        {"items", "items"},
        {"dialogues_adjustable", "dialogues_adjustable"},
        {"dialogues_connered", "dialogues_connered"},
        {"dialogues_free", "dialogues_free"},
    };
    return table;
}

const QMap<qint64, QString>& KXPartData::categoryPartDict() {
    static const QMap<qint64, QString> table = [] {
        QMap<qint64, QString> out;
        // Only the first row of each category is kept. Category 0 first meets "futuremod", which
        // the next step replaces.
        for (const PartRow& row : partRows())
            if (!out.contains(row.category))
                out.insert(row.category, QString::fromLatin1(row.key));
        // Category 0: the part characters wear, not the unused "futuremod".
        out.insert(0, QStringLiteral("bodies_front"));
        return out;
    }();
    return table;
}

const QMap<QString, qint64>& KXPartData::partCategoryDict() {
    static const QMap<QString, qint64> table = [] {
        QMap<QString, qint64> out;
        for (const PartRow& row : partRows())
            out.insert(QString::fromLatin1(row.key), row.category);
        return out;
    }();
    return table;
}

const QMap<QString, qint64>& KXPartData::partZPositionDict() {
    static const QMap<QString, qint64> table = [] {
        QMap<QString, qint64> out;
        for (const PartRow& row : partRows())
            out.insert(QString::fromLatin1(row.key), row.z);
        return out;
    }();
    return table;
}

// ---- descriptors ----

KXPartData::KXPartData(qint64 categoryID) : m_categoryID(categoryID) {
    // An unknown id gives an empty key and an empty part name, because QMap::value returns a
    // default string. m_categoryID still holds the id.
    setKey(categoryPartDict().value(categoryID));
}

// The category stays empty, so categoryID() reports none for a descriptor made this way.
KXPartData KXPartData::withPartKey(const QString& partKey) {
    KXPartData part;
    part.setKey(partKey);
    return part;
}

void KXPartData::setKey(const QString& key) {
    m_partKey = key;
    m_partName = partNameOfKey(key);
}

KXPartData KXPartData::partDataWithKey(const QString& partKey, bool spDIY) {
    if (spDIY) {
        KXPartData part = withPartKey(partKey);
        part.m_spDIY = true;
        return part;
    }
    // Classic keys are round-tripped through their category: "tops-f" → 66 → "tops-f", but
    // "futuremod" → 0 → "bodies_front".
    const auto category = partCategoryIdFor(partKey);
    // A key outside the catalogue gives a descriptor with no key, no part name and no category.
    KXPartData part = category ? KXPartData(*category) : KXPartData();
    part.m_spDIY = false;
    return part;
}

std::optional<KXPartData> KXPartData::partDataWithSPDIYRes(const JSSPDIYResInfo& record) {
    const QString key = partKeyOfSPDIYRes(record);
    // An empty key means the record's category and sub-type map to no part.
    if (key.isEmpty())
        return std::nullopt;
    return partDataWithKey(key, true);
}

std::optional<qint64> KXPartData::zPosition() const {
    return zPositionForName(m_partKey);
}

QList<qint64> KXPartData::categoriesForThisPart() const {
    QList<qint64> out;
    if (m_partName.isEmpty())
        return out;
    const auto& table = categoryPartDict();
    // Substring match on the key: for "tops", the keys "tops", "tops-f", "tops-m" and "tops-t"
    // give 7, 66, 67 and 68, in the map's ascending order. For "bodies", "bodies_front" also
    // matches, so the result is 0 and 18.
    for (auto it = table.begin(); it != table.end(); ++it)
        if (it.value().contains(m_partName))
            out.append(it.key());
    return out;
}

bool KXPartData::isSexSensitive() const {
    if (m_partName.isEmpty())
        return false;
    const auto& keys = partCategoryDict();
    // True when a "-t" variant exists. "tops" finds "tops-t", and "hairs" finds "hairs_back-t".
    return keys.contains(m_partName + QStringLiteral("-t")) ||
           keys.contains(m_partName + QStringLiteral("_back-t"));
}

bool KXPartData::isDualResAtom() const {
    if (m_partName.isEmpty())
        return false;
    // "hairs_front" counts through "_front", and "hairs" counts because "hairs_back" is a key.
    // "bodies" is false, since there is no "bodies_back".
    return m_partName.contains(QLatin1String("_front")) || m_partName.contains(QLatin1String("_back")) ||
           partCategoryDict().contains(m_partName + QStringLiteral("_back"));
}

bool KXPartData::isFaces() const {
    return m_partName == QLatin1String("faces");
}

bool KXPartData::isBodies() const {
    return m_partName == QLatin1String("bodies");
}

bool KXPartData::isComponentsOfHead() const {
    return isComponentsOfHeadWithPartName(m_partName);
}

// Only "faces", "bodies" and "hands".
bool KXPartData::isDefaultComponents() const {
    return defaultComponentNames().contains(m_partName);
}

// ---- lookups ----

std::optional<qint64> KXPartData::partCategoryIdFor(const QString& partKey) {
    const auto& table = partCategoryDict();
    const auto it = table.find(partKey);
    if (it == table.end())
        return std::nullopt;
    return it.value();
}

std::optional<qint64> KXPartData::cateforyIdForName(const QString& partKey) {
    // Returns the same result as partCategoryIdFor.
    return partCategoryIdFor(partKey);
}

std::optional<qint64> KXPartData::zPositionForName(const QString& partKey) {
    const auto& table = partZPositionDict();
    const auto it = table.find(partKey);
    if (it == table.end())
        return std::nullopt;
    return it.value();
}

QString KXPartData::partNameForCategoryID(qint64 categoryID) {
    // An unknown id gives an empty string.
    return partNameOfKey(categoryPartDict().value(categoryID));
}

QStringList KXPartData::getRepelArrayWithPartName(const QString& partName) {
    const auto& table = partRepelDictionary();
    const auto it = table.find(partName);
    if (it == table.end())
        return {};
    // "dresses" gives ["dresses", "pants", "tops", "skirts"].
    return it.value().split(QLatin1Char(','));
}

bool KXPartData::isPartKey(const QString& text) {
    return partCategoryDict().contains(text);
}

bool KXPartData::isComponentsOfHeadWithPartName(const QString& partName) {
    return headComponentNames().contains(partName);
}

QString KXPartData::partKeyOfSPDIYRes(const JSSPDIYResInfo& record) {
    // An absent category or sub-type counts as 0, so it falls to the default branch or the last
    // sub-type branch.
    const qint64 category = record.category.value_or(0);
    const qint64 subType = record.sp_type.value_or(0);
    switch (category) {
    case 1:
        if (subType == 1)
            return QStringLiteral("hairs_front");
        if (subType == 2)
            return QStringLiteral("hairs_back");
        return {};
    case 2:
        return QStringLiteral("faces");
    case 3:
        return QStringLiteral("facialsets");
    case 4:
        // Any sub-type other than 1, including an absent one, gives "bodies".
        return subType == 1 ? QStringLiteral("bodies_front") : QStringLiteral("bodies");
    default:
        return {};
    }
}

QString KXPartData::partNameOfKey(const QString& partKey) {
    // "hairs_back-t" gives "hairs_back". A key without "-", and the empty string, come back whole.
    const qsizetype dash = partKey.indexOf(QLatin1Char('-'));
    return dash < 0 ? partKey : partKey.left(dash);
}
