/*
 * Builds the built-in character-part packages as zip archives, builds the app's category list, and
 * packs the reader application archive. A static table of package drafts lists each package's part
 * kinds, colours and variant counts. `writePackage` turns one draft into drawn PNGs and seven JSON
 * tables in a temporary folder, then zips that folder. The tables hold package, resource, atom,
 * category, package-resource, tag and binding rows. Row ids come from the package number and from
 * one counter that runs across the package's parts in table order. `bodyAtomIds` and `partRecord`
 * repeat that count, so all three must change together.
 */
#include "Packages.h"

#include "DrawnImages.h"
#include "core/ZipArchive.h"
#include "document/KXPartData.h"

#include <QDir>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryDir>

namespace Packages {

namespace {

using DrawnImages::Shape;

// The creation time that every row of a built-in package carries, fixed so each run writes
// identical tables.
const char* const kCreated = "2016-05-01 10:00:00";

// One kind of part in a package: each of its `count` variants becomes one drawn picture with a
// thumbnail, one resource row, one atom row and one tag row.
struct PartDraft {
    const char* key; // the part key, also the file name stem
    int category;    // its category id
    Shape shape;
    QColor color;
    int count; // how many variants
};

struct PackageDraft {
    const char* name;
    // Package 1 gets package id 9001, resource ids from 1001, atom ids from 10001, pair-binding
    // ids from 101 and body-fit binding ids from 100001.
    int number; // 1…6; the ids of the package's rows are built from it
    const char* title;
    const char* tag;
    QList<PartDraft> parts;
    // Index pairs (front part, back part) of parts that are worn together.
    QList<QPair<int, int>> bindings;
};

// The order of packages and of parts within each package fixes every id, because a variant's id is
// its running position in the package. Reordering parts renumbers the rows that `writePackage`,
// `bodyAtomIds` and `partRecord` produce.
const QList<PackageDraft>& packageTable() {
    static const QList<PackageDraft> list{
        {"diy_male_01",
         1,
         "Boys",
         "m",
         {{"hairs_front-m", 54, Shape::Hair, QColor(70, 50, 40), 3},
          {"hairs_back-m", 51, Shape::HairBack, QColor(70, 50, 40), 3},
          {"tops-m", 67, Shape::Top, QColor(70, 130, 200), 3},
          {"pants-m", 57, Shape::Bottom, QColor(60, 70, 110), 2},
          {"shoes-m", 61, Shape::Shoes, QColor(90, 60, 40), 2},
          {"dresses-m", 49, Shape::Robe, QColor(90, 140, 110), 2},
          {"socks-m", 64, Shape::Socks, QColor(80, 80, 90), 2}},
         {{0, 1}}},
        {"diy_female_01",
         2,
         "Girls",
         "f",
         {{"hairs_front-f", 53, Shape::Hair, QColor(150, 80, 40), 3},
          {"hairs_back-f", 50, Shape::HairBack, QColor(150, 80, 40), 3},
          {"tops-f", 66, Shape::Top, QColor(240, 130, 160), 3},
          {"skirts-f", 76, Shape::Skirt, QColor(180, 90, 200), 2},
          {"shoes-f", 60, Shape::Shoes, QColor(200, 60, 80), 2},
          {"dresses-f", 46, Shape::Dress, QColor(120, 190, 230), 2},
          {"pants-f", 56, Shape::Bottom, QColor(90, 120, 180), 2},
          {"socks-f", 63, Shape::Socks, QColor(250, 250, 250), 2}},
         {{0, 1}}},
        {"diy_accessories_01",
         3,
         "Accessories",
         "t",
         {{"accessories", 73, Shape::Accessory, QColor(250, 200, 60), 4},
          {"hands-items", 75, Shape::Hand, QColor(250, 210, 180), 2},
          {"hairsets_front", 25, Shape::HairClip, QColor(240, 90, 130), 3}},
         {}},
        {"diy_bodies_01",
         4,
         "Bodies",
         "t",
         {{"bodies", 18, Shape::Body, QColor(250, 215, 185), 3},
          {"hands", 6, Shape::Hand, QColor(250, 215, 185), 2}},
         {}},
        {"diy_heads_01",
         5,
         "Heads",
         "t",
         {{"faces", 17, Shape::Face, QColor(252, 222, 196), 3},
          {"eyes", 13, Shape::Eyes, QColor(60, 40, 30), 3},
          {"eyebrows", 2, Shape::Brows, QColor(60, 40, 30), 2},
          {"mouses", 79, Shape::Mouth, QColor(220, 80, 90), 3},
          {"noses", 15, Shape::Nose, QColor(230, 170, 150), 2},
          {"facialsets", 12, Shape::FacialSet, QColor(60, 40, 30), 3},
          // Also here: the patch package that brings more comes only with a later start.
          {"features", 16, Shape::Feature, QColor(240, 120, 140), 2}},
         {}},
        {"diy_patch_01",
         6,
         "New Parts",
         "t",
         {{"features", 16, Shape::Feature, QColor(250, 140, 150), 2},
          {"stickers", 91, Shape::Sticker, QColor(120, 200, 140), 3}},
         {}},
    };
    return list;
}

// Ids are stored in the tables as decimal strings, not as JSON numbers.
QString id(qint64 value) {
    return QString::number(value);
}

// An atom's placement in the character's box: its top-left corner and its size.
QJsonObject withPlacement(QJsonObject row, const QString& partKey) {
    // Every classic part picture is 128 × 128, so the bound is constant. The default position is
    // the part's top-left corner from `placeInBox`, which is (0, 0) for a key it does not know.
    const QPoint place = placeInBox(partKey);
    row.insert("bound_x", 128);
    row.insert("bound_y", 128);
    row.insert("default_x", place.x());
    row.insert("default_y", place.y());
    return row;
}

// The classic builder reads a part's code: a body's code ends in its facing digit, any other part's
// is "<stem>_<sex>_<n>" (sex "m", "f" or "t" for both), and the two halves of a hair differ only in
// the "f" or "b" that ends the stem.
QString builderCode(const QString& partKey, int variant) {
    // A body skips the stem rule and gives "B" plus the variant padded to two digits, so variant 3
    // gives "B03".
    if (partKey == QLatin1String("bodies"))
        return QStringLiteral("B%1").arg(variant, 2, 10, QLatin1Char('0'));
    const QString name = partKey.section(QLatin1Char('-'), 0, 0);
    // Anything after the first '-' is the sex, but only "m" and "f" survive below. "hands-items"
    // has the sex "items" and therefore gets "t".
    const QString sex = partKey.contains(QLatin1Char('-')) ? partKey.section(QLatin1Char('-'), 1) : QString();
    QString stem = name;
    if (name == QLatin1String("hairs_front"))
        stem = QStringLiteral("hairf");
    else if (name == QLatin1String("hairs_back"))
        stem = QStringLiteral("hairb");
    else if (name == QLatin1String("hairsets_front"))
        stem = QStringLiteral("hairsetf");
    // Underscores are dropped after the hair stems are mapped. So ("hairs_front-m", 2) gives
    // "hairf_m_2", ("hairsets_front", 1) gives "hairsetf_t_1", and ("hands-items", 1) gives
    // "hands_t_1".
    stem.remove(QLatin1Char('_'));
    const QString letter = sex == QLatin1String("m") || sex == QLatin1String("f") ? sex : QStringLiteral("t");
    return QStringLiteral("%1_%2_%3").arg(stem, letter).arg(variant);
}

// An atom's code: a body's drawn variants face the front (digit 1); other parts' atoms carry their
// resource's code.
QString atomCode(const QString& partKey, int variant) {
    const QString code = builderCode(partKey, variant);
    // ("bodies", 3) gives "B03" and then "B031".
    return partKey == QLatin1String("bodies") ? code + QLatin1Char('1') : code;
}

// The default parts the classic builder puts on: a body facing four ways (atoms 1 to 5, male front 1,
// female front 2), the face atom 32 and the hands 2409 (male) and 2412 (female).
struct BaseAtom {
    qint64 atomId;
    const char* code;
};
struct BasePart {
    const char* package;
    qint64 resId;
    int category;
    const char* code;
    const char* picture; // a drawn part of the package the atoms show
    QList<BaseAtom> atoms;
};
// These resource ids (4900, 4901, 5900) lie outside the drafted range of number·1000 plus up to
// 22. Every atom of one base part shows that part's single picture, which is a drafted variant of
// the same package, so the file is already in the archive.
const QList<BasePart>& baseParts() {
    static const QList<BasePart> parts{
        {"diy_bodies_01", 4900, 18, "B00", "bodies_1", {{1, "B001"}, {2, "B002"}, {3, "B003"}, {5, "B005"}}},
        {"diy_bodies_01", 4901, 6, "hand_t_0", "hands_1", {{2409, "hand_t_0m"}, {2412, "hand_t_0f"}}},
        {"diy_heads_01", 5900, 17, "face_t_0", "faces_1", {{32, "face_t_0"}}},
    };
    return parts;
}

// Every body atom of the built-in packages: what the binding rows fit the other parts to.
QList<qint64> bodyAtomIds();

// Creates the target folder first. QSaveFile writes to a temporary file and replaces the target
// only on `commit`, so a failed write leaves no half-written table.
bool writeJson(const QString& path, const QJsonArray& rows) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(rows).toJson(QJsonDocument::Indented));
    return file.commit();
}

// The full path is "<parent>/<id>". A root such as 24 gets "0/24", and "tops-m" (67) under a
// "tops" category gets "<tops id>/67".
QJsonObject categoryRow(int categoryId, const QString& name, int parentId, qint64 packageId, bool group) {
    return QJsonObject{{"db_id", id(categoryId)},
                       {"name", name},
                       {"code", name},
                       {"fullpath", QStringLiteral("%1/%2").arg(parentId).arg(categoryId)},
                       {"thumbnail", ""},
                       {"thumbnailx2", ""},
                       {"is_group", group},
                       {"parent_id", id(parentId)},
                       {"package_id", id(packageId)}};
}

// Where a part's category hangs in the tree: a sexed key ("tops-m") under its plain part ("tops"),
// a hair half under "hairs", so the classic menu finds a part's packages from the plain part down.
int parentCategoryOf(const QString& partKey) {
    // For "tops-m" the name is "tops", which differs from the key, so the parent is the category
    // of the "tops" part data when it has one. A key without '-' skips that step. The two hair
    // halves and the two hairset halves then fall back to "hairs" and "hairsets". "hairs_front-m"
    // goes to "hairs_front" when that has a category, and `parentCategoryOf("hairs_front")` itself
    // gives "hairs". Anything else is a root (0).
    const QString name = partKey.section(QLatin1Char('-'), 0, 0);
    if (name != partKey)
        if (const auto parent = KXPartData::partDataWithKey(name).categoryID())
            return int(*parent);
    if (name == QLatin1String("hairs_front") || name == QLatin1String("hairs_back"))
        return int(KXPartData::partDataWithKey(QStringLiteral("hairs")).categoryID().value_or(0));
    if (name == QLatin1String("hairsets_front") || name == QLatin1String("hairsets_back"))
        return int(KXPartData::partDataWithKey(QStringLiteral("hairsets")).categoryID().value_or(0));
    return 0;
}

} // namespace

// Three lookups are tried in turn: the exact key, the text before the first '-', then the text
// before the last '_'. "hands-items" matches at once, "tops-m" matches as "tops" and "bodies_1"
// matches as "bodies". "stickers" has no '_', so `left(-1)` returns it whole, it is still unknown,
// and the result is QPoint's default (0, 0).
QPoint placeInBox(const QString& partKey) {
    // A face about 128 units high on a body below it, feet 80 units above the box's bottom (the
    // classic builder's part grid overlaps the bottom of its canvas).
    static const QHash<QString, QPoint> places{
        {"hairs_back", {192, 72}}, {"faces", {192, 80}},         {"eyebrows", {192, 72}},
        {"eyes", {192, 84}},       {"noses", {192, 88}},         {"mouses", {192, 92}},
        {"features", {192, 86}},   {"hairs_front", {192, 56}},   {"accessories", {248, 32}},
        {"bodies", {192, 196}},    {"hands", {192, 216}},        {"hands-items", {232, 236}},
        {"tops", {192, 206}},      {"skirts", {192, 276}},       {"pants", {192, 286}},
        {"shoes", {192, 312}},     {"facialsets", {192, 84}},    {"dresses", {192, 206}},
        {"socks", {192, 300}},     {"hairsets_front", {226, 28}}};
    // "tops-m" and "hairs_front-f" sit as their plain parts do; a base picture is named "<part>_<n>".
    QString key = partKey;
    if (!places.contains(key))
        key = partKey.section(QLatin1Char('-'), 0, 0);
    if (!places.contains(key))
        key = partKey.left(partKey.lastIndexOf(QLatin1Char('_')));
    return places.value(key);
}

// The names come in table order, from "diy_male_01" to "diy_patch_01".
QStringList builtInNames() {
    QStringList names;
    for (const auto& draft : packageTable())
        names.append(QString::fromLatin1(draft.name));
    return names;
}

// On every failure path `message` is written, so a caller must pass a valid pointer. Pictures and
// rows are built first, then the pair bindings, then the base parts, then the body-fit bindings.
// The tables are written and the staging folder is zipped last, so a failure leaves at most a
// partial archive from `ZipArchive::create`.
bool writePackage(const QString& name, const QString& folder, QString* message) {
    const PackageDraft* draft = nullptr;
    for (const auto& s : packageTable())
        if (name == QLatin1String(s.name))
            draft = &s;
    if (!draft) {
        *message = QStringLiteral("no package named %1").arg(name);
        return false;
    }
    // The staging folder and everything drawn into it are deleted when this function returns,
    // whether it succeeds or fails.
    QTemporaryDir staging;
    if (!staging.isValid()) {
        *message = QStringLiteral("no temporary folder");
        return false;
    }
    const QString jsons = staging.filePath(QStringLiteral("app/jsons"));
    const QString images = staging.filePath(QStringLiteral("app/resources"));
    const qint64 packageId = 9000 + draft->number;

    QJsonArray package{QJsonObject{{"db_id", id(packageId)},
                                   {"name", QString::fromLatin1(draft->title)},
                                   {"version", "1.0"},
                                   {"type", "2"},
                                   {"created", kCreated}}};
    QJsonArray res, atoms, categories, packageRes, tags, bindings;
    QList<QList<QPair<qint64, qint64>>> partIds; // per part: (res id, atom id) of each variant
    // `k` is not reset per part. In "diy_male_01", the three "hairs_front-m" variants take k 1 to
    // 3, and "hairs_back-m" continues at 4.
    int k = 0;
    for (const PartDraft& part : draft->parts) {
        partIds.append(QList<QPair<qint64, qint64>>());
        categories.append(categoryRow(part.category, QString::fromLatin1(part.key),
                                      parentCategoryOf(QString::fromLatin1(part.key)), packageId, false));
        for (int i = 1; i <= part.count; ++i) {
            ++k;
            // In package 1, k = 4 gives resource 1004 and atom 10004. Both ranges stay separate as
            // long as a package has fewer than 1000 variants.
            const qint64 resId = draft->number * 1000 + k;
            const qint64 atomId = draft->number * 10000 + k;
            partIds.last().append(qMakePair(resId, atomId));
            const QString stem =
                QStringLiteral("diy/%1/%2_%3").arg(name, QString::fromLatin1(part.key)).arg(i);
            // Each variant a little different in hue, so the parts can be told apart.
            const QColor color = QColor::fromHsv((part.color.hsvHue() + 25 * (i - 1) + 360) % 360,
                                                 part.color.hsvSaturation(), part.color.value());
            // Each variant is drawn twice: "<stem>.png" for the atom and "<stem>_s.png", drawn
            // with 64 as the size argument, which both thumbnail columns of its resource row name.
            if (!DrawnImages::savePng(DrawnImages::part(part.shape, color),
                                      QDir(images).filePath(stem + ".png")) ||
                !DrawnImages::savePng(DrawnImages::part(part.shape, color, 64),
                                      QDir(images).filePath(stem + "_s.png"))) {
                *message = QStringLiteral("could not write the images of %1").arg(stem);
                return false;
            }
            res.append(
                QJsonObject{{"db_id", id(resId)},
                            {"category_id", id(part.category)},
                            {"name", QStringLiteral("%1 %2").arg(QString::fromLatin1(part.key)).arg(i)},
                            {"code", builderCode(QString::fromLatin1(part.key), i)},
                            {"thumbnail", stem + "_s.png"},
                            {"thumbnailx2", stem + "_s.png"},
                            {"publish_type", 1},
                            {"created", kCreated}});
            // The atom row takes its code from `atomCode`, so a body's atom code is its resource
            // code plus '1'.
            atoms.append(withPlacement(
                QJsonObject{{"db_id", id(atomId)},
                            {"res_id", id(resId)},
                            {"category_id", id(part.category)},
                            {"name", QStringLiteral("%1 %2").arg(QString::fromLatin1(part.key)).arg(i)},
                            {"code", atomCode(QString::fromLatin1(part.key), i)},
                            {"data", ""},
                            {"filename", stem + ".png"},
                            {"is_animated", 0},
                            {"fps", 0},
                            {"frames", 0},
                            {"publish_type", 1},
                            {"created", kCreated}},
                QString::fromLatin1(part.key)));
            // A package-resource row reuses the resource id as its own id. There is one such row
            // per resource, so the two never collide.
            packageRes.append(
                QJsonObject{{"db_id", id(resId)}, {"package_id", id(packageId)}, {"res_id", id(resId)}});
            // A tag row reuses the atom id and carries the package's sex letter from the draft.
            tags.append(QJsonObject{
                {"db_id", id(atomId)}, {"tag", QString::fromLatin1(draft->tag)}, {"resatom_id", id(atomId)}});
        }
    }
    // Pair bindings match variant i of the front part with variant i of the back part, and only as
    // many pairs as the shorter list holds. The two hair halves of package 1 each have 3 variants,
    // which gives rows 101 to 103 binding atoms 10001 to 10003 to atoms 10004 to 10006.
    int b = 0;
    for (const auto& [front, back] : draft->bindings) {
        const auto& fronts = partIds.at(front);
        const auto& backs = partIds.at(back);
        for (qsizetype i = 0; i < std::min(fronts.size(), backs.size()); ++i) {
            ++b;
            bindings.append(QJsonObject{{"db_id", id(draft->number * 100 + b)},
                                        {"description", "worn together"},
                                        {"subject_id", id(fronts.at(i).second)},
                                        {"dependant_id", id(backs.at(i).second)},
                                        {"subject_res_id", fronts.at(i).first},
                                        {"dependant_res_id", backs.at(i).first}});
        }
    }
    // Only the base parts whose package is the one being written are added, so "diy_male_01" gets
    // none of them.
    for (const BasePart& base : baseParts()) {
        if (name != QLatin1String(base.package))
            continue;
        const QString picture = QStringLiteral("diy/%1/%2.png").arg(name, QString::fromLatin1(base.picture));
        const QString thumb = QStringLiteral("diy/%1/%2_s.png").arg(name, QString::fromLatin1(base.picture));
        res.append(QJsonObject{{"db_id", id(base.resId)},
                               {"category_id", id(base.category)},
                               {"name", QString::fromLatin1(base.code)},
                               {"code", QString::fromLatin1(base.code)},
                               {"thumbnail", thumb},
                               {"thumbnailx2", thumb},
                               {"publish_type", 1},
                               {"created", kCreated}});
        packageRes.append(QJsonObject{
            {"db_id", id(base.resId)}, {"package_id", id(packageId)}, {"res_id", id(base.resId)}});
        // Each base part adds its own entry to `partIds`, past the drafted parts, so the fit loop
        // below binds hand and face atoms to the bodies. A base body's entry stays empty, so the
        // bodies are not bound to themselves.
        partIds.append(QList<QPair<qint64, qint64>>());
        for (const BaseAtom& atom : base.atoms) {
            atoms.append(withPlacement(QJsonObject{{"db_id", id(atom.atomId)},
                                                   {"res_id", id(base.resId)},
                                                   {"category_id", id(base.category)},
                                                   {"name", QString::fromLatin1(atom.code)},
                                                   {"code", QString::fromLatin1(atom.code)},
                                                   {"data", ""},
                                                   {"filename", picture},
                                                   {"is_animated", 0},
                                                   {"fps", 0},
                                                   {"frames", 0},
                                                   {"publish_type", 1},
                                                   {"created", kCreated}},
                                       QString::fromLatin1(base.picture)));
            if (base.category != 18)
                partIds.last().append(qMakePair(base.resId, atom.atomId));
        }
    }
    // Every part but a body fits every body: one binding row per body atom and part atom.
    const QList<qint64> bodies = bodyAtomIds();
    qint64 fit = 0;
    for (qsizetype p = 0; p < partIds.size(); ++p) {
        // Only drafted parts are checked by category here. Base parts, at indices past the drafted
        // ones, rely on their empty entry instead.
        if (p < draft->parts.size() && draft->parts.at(p).category == 18)
            continue;
        for (const auto& [resId, atomId] : partIds.at(p))
            for (const qint64 body : bodies)
                bindings.append(QJsonObject{{"db_id", id(draft->number * 100000 + ++fit)},
                                            {"description", "fits the body"},
                                            {"subject_id", id(body)},
                                            {"dependant_id", id(atomId)},
                                            {"subject_res_id", 0},
                                            {"dependant_res_id", resId}});
    }
    // All seven tables are written even when one is empty. A package with no bindings still gets
    // an empty "binding.json".
    const QList<QPair<const char*, QJsonArray>> tables{
        {"package.json", package},       {"res.json", res},
        {"resatom.json", atoms},         {"category.json", categories},
        {"packageres.json", packageRes}, {"resatomtag.json", tags},
        {"binding.json", bindings}};
    for (const auto& [file, rows] : tables)
        if (!writeJson(QDir(jsons).filePath(QString::fromLatin1(file)), rows)) {
            *message = QStringLiteral("could not write %1").arg(QString::fromLatin1(file));
            return false;
        }
    // The archive is named after the package and zips the whole staging folder, so its entries
    // start at "app/".
    if (auto error = ZipArchive::create(staging.path(), QDir(folder).filePath(name + ".zip"))) {
        *message = error->description();
        return false;
    }
    return true;
}

namespace {

// This must count exactly as `writePackage` does: k runs across all parts of a draft, and atom id
// = number·10000 + k. "diy_bodies_01" (4) puts "bodies" first, so its body atoms are 40001 to
// 40003.
QList<qint64> bodyAtomIds() {
    QList<qint64> ids;
    for (const BasePart& base : baseParts())
        if (base.category == 18)
            for (const BaseAtom& atom : base.atoms)
                ids.append(atom.atomId);
    for (const PackageDraft& draft : packageTable()) {
        int k = 0;
        for (const PartDraft& part : draft.parts) {
            for (int i = 1; i <= part.count; ++i) {
                ++k;
                if (part.category == 18)
                    ids.append(draft.number * 10000 + k);
            }
        }
    }
    return ids;
}

} // namespace

// The atom id and resource id are rebuilt by the same running count `writePackage` uses. They are
// returned as JSON numbers rather than strings, with "iscloud" set to false.
QJsonObject partRecord(const QString& package, const QString& partKey, int variant) {
    for (const PackageDraft& draft : packageTable()) {
        if (package != QLatin1String(draft.name))
            continue;
        int k = 0;
        for (const PartDraft& part : draft.parts) {
            // A non-matching part, or a variant outside 1 to count, adds that part's whole count.
            // For ("diy_male_01", "tops-m", 2), k = 3 + 3 + 2 = 8, giving db_id 10008 and res_id
            // 1008. An unknown package, key or variant ends in the empty object below.
            if (partKey != QLatin1String(part.key) || variant < 1 || variant > part.count) {
                k += part.count;
                continue;
            }
            k += variant;
            const QString stem = QStringLiteral("%1_%2").arg(partKey).arg(variant);
            return withPlacement(QJsonObject{{"filename", QStringLiteral("diy/%1/%2.png").arg(package, stem)},
                                             {"category_id", part.category},
                                             {"code", atomCode(partKey, variant)},
                                             {"data", ""},
                                             {"db_id", draft.number * 10000 + k},
                                             {"res_id", draft.number * 1000 + k},
                                             {"fps", 0},
                                             {"frames", 0},
                                             {"is_animated", 0},
                                             {"name", QStringLiteral("%1 %2").arg(partKey).arg(variant)},
                                             {"publish_type", 1},
                                             {"iscloud", false}},
                                 partKey);
        }
    }
    return {};
}

// The roots come first with no parent and no package, marked as groups. Next come the part
// categories, each listed once, with the parent it hangs under. Last come those plain parts that
// are a parent of some listed category.
QJsonArray categoryList() {
    QJsonArray rows;
    // The roots of the material kinds.
    const QList<QPair<int, const char*>> roots{{24, "backgrounds"}, {91, "characters"}, {23, "props"},
                                               {22, "items"},       {72, "dialogs"},    {111, "free text"},
                                               {110, "foregrounds"}};
    for (const auto& [categoryId, name] : roots)
        rows.append(categoryRow(categoryId, QString::fromLatin1(name), 0, 0, true));
    // The character-part categories of the built-in packages, and the plain parts they hang under.
    QSet<int> parents;
    QSet<int> listed;
    for (const auto& draft : packageTable())
        for (const PartDraft& part : draft.parts)
            if (part.category != 91 && !listed.contains(part.category)) {
                listed.insert(part.category); // a part kind in two packages is one category
                const int parent = parentCategoryOf(QString::fromLatin1(part.key));
                rows.append(categoryRow(part.category, QString::fromLatin1(part.key), parent, 0, false));
                if (parent != 0)
                    parents.insert(parent);
            }
    // A plain part is listed only when some part category hangs under it. "hairs" is always
    // listed, because the plain "hairs_front" and "hairs_back" categories hang under it through
    // `parentCategoryOf`.
    const QStringList plainParts{"tops",       "pants", "skirts",  "shoes", "hairs_front",
                                 "hairs_back", "hairs", "dresses", "socks", "hairsets"};
    for (const QString& plain : plainParts) {
        const int category = int(KXPartData::partDataWithKey(plain).categoryID().value_or(0));
        if (parents.contains(category) || plain == QLatin1String("hairs"))
            rows.append(categoryRow(category, plain, parentCategoryOf(plain), 0, true));
    }
    return rows;
}

// `sources` must hold "index.html" at its top; otherwise nothing is written. The whole folder is
// zipped into "mobile.zip" in `folder`.
bool writeReaderArchive(const QString& sources, const QString& folder, QString* message) {
    if (!QFileInfo::exists(QDir(sources).filePath(QStringLiteral("index.html")))) {
        *message = QStringLiteral("no index.html in %1").arg(sources);
        return false;
    }
    if (auto error = ZipArchive::create(sources, QDir(folder).filePath(QStringLiteral("mobile.zip")))) {
        *message = error->description();
        return false;
    }
    return true;
}

} // namespace Packages
