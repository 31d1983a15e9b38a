#include "Packages.h"

#include "DrawnImages.h"
#include "core/ZipArchive.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTemporaryDir>

namespace Packages {

namespace {

using DrawnImages::Shape;

const char* const kCreated = "2016-05-01 10:00:00";

struct PartDraft {
    const char* key; // the part key, also the file name stem
    int category;    // its category id
    Shape shape;
    QColor color;
    int count; // how many variants
};

struct PackageDraft {
    const char* name;
    int number; // 1…6; the ids of the package's rows are built from it
    const char* title;
    const char* tag;
    QList<PartDraft> parts;
    // Index pairs (front part, back part) of parts that are worn together.
    QList<QPair<int, int>> bindings;
};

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
          {"shoes-m", 61, Shape::Shoes, QColor(90, 60, 40), 2}},
         {{0, 1}}},
        {"diy_female_01",
         2,
         "Girls",
         "f",
         {{"hairs_front-f", 53, Shape::Hair, QColor(150, 80, 40), 3},
          {"hairs_back-f", 50, Shape::HairBack, QColor(150, 80, 40), 3},
          {"tops-f", 66, Shape::Top, QColor(240, 130, 160), 3},
          {"skirts-f", 76, Shape::Skirt, QColor(180, 90, 200), 2},
          {"shoes-f", 60, Shape::Shoes, QColor(200, 60, 80), 2}},
         {{0, 1}}},
        {"diy_accessories_01",
         3,
         "Accessories",
         "t",
         {{"accessories", 73, Shape::Accessory, QColor(250, 200, 60), 4},
          {"hands-items", 75, Shape::Hand, QColor(250, 210, 180), 2}},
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
          {"noses", 15, Shape::Nose, QColor(230, 170, 150), 2}},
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

QString id(qint64 value) {
    return QString::number(value);
}

bool writeJson(const QString& path, const QJsonArray& rows) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(rows).toJson(QJsonDocument::Indented));
    return file.commit();
}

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

} // namespace

QStringList builtInNames() {
    QStringList names;
    for (const auto& draft : packageTable())
        names.append(QString::fromLatin1(draft.name));
    return names;
}

bool writePackage(const QString& name, const QString& folder, QString* message) {
    const PackageDraft* draft = nullptr;
    for (const auto& s : packageTable())
        if (name == QLatin1String(s.name))
            draft = &s;
    if (!draft) {
        *message = QStringLiteral("no package named %1").arg(name);
        return false;
    }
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
    int k = 0;
    for (const PartDraft& part : draft->parts) {
        partIds.append(QList<QPair<qint64, qint64>>());
        categories.append(categoryRow(part.category, QString::fromLatin1(part.key), 0, packageId, false));
        for (int i = 1; i <= part.count; ++i) {
            ++k;
            const qint64 resId = draft->number * 1000 + k;
            const qint64 atomId = draft->number * 10000 + k;
            partIds.last().append(qMakePair(resId, atomId));
            const QString stem =
                QStringLiteral("diy/%1/%2_%3").arg(name, QString::fromLatin1(part.key)).arg(i);
            // Each variant a little different in hue, so the parts can be told apart.
            const QColor color = QColor::fromHsv((part.color.hsvHue() + 25 * (i - 1) + 360) % 360,
                                                 part.color.hsvSaturation(), part.color.value());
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
                            {"code", QStringLiteral("%1_%2").arg(QString::fromLatin1(part.key)).arg(i)},
                            {"thumbnail", stem + "_s.png"},
                            {"thumbnailx2", stem + "_s.png"},
                            {"publish_type", 1},
                            {"created", kCreated}});
            atoms.append(
                QJsonObject{{"db_id", id(atomId)},
                            {"res_id", id(resId)},
                            {"category_id", id(part.category)},
                            {"name", QStringLiteral("%1 %2").arg(QString::fromLatin1(part.key)).arg(i)},
                            {"code", QStringLiteral("%1_%2").arg(QString::fromLatin1(part.key)).arg(i)},
                            {"data", ""},
                            {"filename", stem + ".png"},
                            {"is_animated", 0},
                            {"bound_x", 128},
                            {"bound_y", 128},
                            {"default_x", 0},
                            {"default_y", 0},
                            {"fps", 0},
                            {"frames", 0},
                            {"publish_type", 1},
                            {"created", kCreated}});
            packageRes.append(
                QJsonObject{{"db_id", id(resId)}, {"package_id", id(packageId)}, {"res_id", id(resId)}});
            tags.append(QJsonObject{
                {"db_id", id(atomId)}, {"tag", QString::fromLatin1(draft->tag)}, {"resatom_id", id(atomId)}});
        }
    }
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
    if (auto error = ZipArchive::create(staging.path(), QDir(folder).filePath(name + ".zip"))) {
        *message = error->description();
        return false;
    }
    return true;
}

QJsonObject partRecord(const QString& package, const QString& partKey, int variant) {
    for (const PackageDraft& draft : packageTable()) {
        if (package != QLatin1String(draft.name))
            continue;
        int k = 0;
        for (const PartDraft& part : draft.parts) {
            if (partKey != QLatin1String(part.key) || variant < 1 || variant > part.count) {
                k += part.count;
                continue;
            }
            k += variant;
            const QString stem = QStringLiteral("%1_%2").arg(partKey).arg(variant);
            return QJsonObject{{"filename", QStringLiteral("diy/%1/%2.png").arg(package, stem)},
                               {"bound_x", 128},
                               {"bound_y", 128},
                               {"default_x", 0},
                               {"default_y", 0},
                               {"category_id", part.category},
                               {"code", stem},
                               {"data", ""},
                               {"db_id", draft.number * 10000 + k},
                               {"res_id", draft.number * 1000 + k},
                               {"fps", 0},
                               {"frames", 0},
                               {"is_animated", 0},
                               {"name", QStringLiteral("%1 %2").arg(partKey).arg(variant)},
                               {"publish_type", 1},
                               {"iscloud", false}};
        }
    }
    return {};
}

QJsonArray categoryList() {
    QJsonArray rows;
    // The roots of the material kinds.
    const QList<QPair<int, const char*>> roots{{24, "backgrounds"}, {91, "characters"}, {23, "props"},
                                               {22, "items"},       {72, "dialogs"},    {111, "free text"},
                                               {110, "foregrounds"}};
    for (const auto& [categoryId, name] : roots)
        rows.append(categoryRow(categoryId, QString::fromLatin1(name), 0, 0, true));
    // The character-part categories of the built-in packages.
    for (const auto& draft : packageTable())
        for (const PartDraft& part : draft.parts)
            if (part.category != 91)
                rows.append(categoryRow(part.category, QString::fromLatin1(part.key), 0, 0, false));
    return rows;
}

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
