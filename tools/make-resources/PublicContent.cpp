/*
 * Fills a demo server's folder with the pictures and archives the app fetches. The "public" folder
 * is emptied first. Each catalogue cloud package is then drawn into its zip and its loose
 * pictures, the built-in packages' pictures are copied out of their archives, and the beauty-part
 * and character-picture writers run. Last, every fixture JSON file is scanned for relative picture
 * paths. Each one that no earlier step produced gets a seeded placeholder, under "user/" or
 * "public/" by its folder. Because of that order, the placeholder step only fills gaps and never
 * replaces a drawn picture.
 */
#include "PublicContent.h"

#include "BeautyParts.h"
#include "CharacterPictures.h"
#include "DrawnImages.h"
#include "MaterialPictures.h"
#include "Packages.h"
#include "core/Digest.h"
#include "core/FileUtil.h"
#include "core/ZipArchive.h"
#include "document/KXDocumentValues.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

namespace PublicContent {

namespace {

using DrawnImages::Shape;

// What one resource of a drawn cloud package is.
enum class Kind {
    Background,
    DayBackground,
    Foreground,
    Prop,
    Bubble,
    PlainBubble,
    TextSemi,
    TextOpaque,
    TextClear,
    // `isClassicPart` treats TopM and every kind declared after it as a classic character part, so
    // any new non-classic kind must be declared above this one.
    TopM,
    TopF,
    PantsM,
    SkirtF,
    ShoesM,
    ShoesF
};

// The category row a resource's kind needs inside its cloud package.
struct KindInfo {
    int category; // the resource's category
    int parent;   // its parent: the material kind's root (0: a root of its own)
    const char* categoryName;
};

// The three text-box kinds share category 11101, so a package mixing them writes one category row.
// Classic parts reuse the ids of the part catalogue's categories, such as 67 for "tops-m".
KindInfo kindInfo(Kind kind) {
    switch (kind) {
    case Kind::Background:
        return {2401, 24, "starry skies"};
    case Kind::DayBackground:
        return {2402, 24, "sunny days"};
    case Kind::Foreground:
        return {1101, 110, "night overlays"};
    case Kind::Prop:
        return {2301, 23, "summer stickers"};
    case Kind::Bubble:
        return {7201, 72, "cat bubbles"};
    case Kind::PlainBubble:
        return {7202, 72, "plain bubbles"};
    case Kind::TextSemi:
    case Kind::TextOpaque:
    case Kind::TextClear:
        return {11101, 111, "text boxes"};
    // Classic character parts: the part catalogue's categories.
    case Kind::TopM:
        return {67, 0, "tops-m"};
    case Kind::TopF:
        return {66, 0, "tops-f"};
    case Kind::PantsM:
        return {57, 0, "pants-m"};
    case Kind::SkirtF:
        return {76, 0, "skirts-f"};
    case Kind::ShoesM:
        return {61, 0, "shoes-m"};
    case Kind::ShoesF:
        return {60, 0, "shoes-f"};
    }
    // This is only reached for a value outside the enumerators.
    return {0, 0, ""};
}

struct CloudDraft {
    int number; // cloud id 200 + number; resource ids 2810 + 10·number + i, atoms 11100 + 10·number + i
    const char* location;
    const char* title;
    QList<Kind> items;
};

// The packages of the shop's catalogue (the state table "cloud_packages" lists the same resources
// with the same ids, files, sizes and data): the free ones (201, 206, 207, 208) beside the paid.
const QList<CloudDraft>& cloudTable() {
    // Six resources of one kind, as most catalogue packages hold; package 5 holds three.
    const auto six = [](Kind kind) { return QList<Kind>(6, kind); };
    // The numbers must stay single digits, and no package may exceed ten items, because stems and
    // ids are built from them: number 1 with items 0 to 5 gives resources 2820 to 2825 and atoms
    // 11110 to 11115.
    static const QList<CloudDraft> table{
        {1, "app/packages/zips/p201.zip", "Summer stickers", six(Kind::Prop)},
        {2, "app/packages/zips/p202.zip", "Cat bubbles", six(Kind::Bubble)},
        {3, "app/packages/zips/p203.zip", "Starry sky", six(Kind::Background)},
        {4,
         "app/packages/zips/diy_204.zip",
         "School uniform",
         {Kind::TopM, Kind::TopF, Kind::PantsM, Kind::SkirtF, Kind::ShoesM, Kind::ShoesF}},
        {5, "app/packages/zips/p205.zip", "Club night", QList<Kind>(3, Kind::Foreground)},
        {6, "app/packages/zips/p206.zip", "Sunny days", six(Kind::DayBackground)},
        {7, "app/packages/zips/p207.zip", "Plain bubbles", six(Kind::PlainBubble)},
        {8,
         "app/packages/zips/p208.zip",
         "Text boxes",
         {Kind::TextSemi, Kind::TextOpaque, Kind::TextClear, Kind::TextSemi, Kind::TextOpaque,
          Kind::TextClear}},
    };
    return table;
}

// The creation time of every cloud package row, fixed so repeated runs write the same tables.
const char* const kCloudCreated = "2026-09-01 10:00:00";

// The hue steps 47° per seed. Seed 12 gives hue 564 % 360 = 204, while saturation and value come
// from the caller.
QColor seededColour(int seed, int saturation = 140, int value = 235) {
    return QColor::fromHsv((seed * 47) % 360, saturation, value);
}

// `seed` is number·10 + index, so each resource of a package draws differently. The text boxes
// ignore it and depend on their style alone.
QImage atomPicture(Kind kind, int seed) {
    switch (kind) {
    case Kind::Background:
        return MaterialPictures::nightSky(seed);
    case Kind::DayBackground:
        return MaterialPictures::daySky(seed);
    case Kind::Foreground:
        return MaterialPictures::foreground(seed);
    case Kind::Prop:
        return DrawnImages::part(Shape::Sticker, seededColour(seed));
    case Kind::Bubble:
        return MaterialPictures::catBubble(seed);
    case Kind::PlainBubble:
        return MaterialPictures::plainBubble(seed);
    case Kind::TextSemi:
        return MaterialPictures::textBox(QStringLiteral("semi"));
    case Kind::TextOpaque:
        return MaterialPictures::textBox(QStringLiteral("opaque"));
    case Kind::TextClear:
        return MaterialPictures::textBox(QStringLiteral("transparent"));
    case Kind::TopM:
    case Kind::TopF:
        return DrawnImages::part(Shape::Top, seededColour(seed, 110, 200));
    case Kind::PantsM:
        return DrawnImages::part(Shape::Bottom, seededColour(seed, 120, 140));
    case Kind::SkirtF:
        return DrawnImages::part(Shape::Skirt, seededColour(seed, 120, 220));
    case Kind::ShoesM:
    case Kind::ShoesF:
        return DrawnImages::part(Shape::Shoes, seededColour(seed, 150, 120));
    }
    return {};
}

// The resource's data: a bubble's text area, a text box's kind, area and style.
QString atomData(Kind kind) {
    // Bubbles carry "bubble|" followed by `kBubbleBounds`. Text boxes carry the adjustable flag,
    // their full 200 × 64 area and their style. Every other kind has empty data.
    switch (kind) {
    case Kind::Bubble:
    case Kind::PlainBubble:
        return QStringLiteral("bubble|%1").arg(QLatin1String(MaterialPictures::kBubbleBounds));
    case Kind::TextSemi:
        return QStringLiteral("adjustable|bounds[0,0,200,64]|semi");
    case Kind::TextOpaque:
        return QStringLiteral("adjustable|bounds[0,0,200,64]|opaque");
    case Kind::TextClear:
        return QStringLiteral("adjustable|bounds[0,0,200,64]|transparent");
    default:
        return {};
    }
}

// This relies on the enumerator order: TopM and everything after it are classic parts.
bool isClassicPart(Kind kind) {
    return kind >= Kind::TopM;
}

// Creates the parent folder and then writes the bytes, failing if either step fails.
bool writeBytes(const QString& path, const QByteArray& bytes) {
    return FileUtil::makePath(QFileInfo(path).absolutePath()) && FileUtil::writeAtomically(path, bytes);
}

// Encodes the image into memory in the given format, so the same bytes can be written to more than
// one place.
QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Stops at the first table that cannot be written and reports false without naming it.
bool writeTables(const QString& jsons, const QList<QPair<QString, QJsonArray>>& tables) {
    for (const auto& [file, rows] : tables)
        if (!writeBytes(QDir(jsons).filePath(file), QJsonDocument(rows).toJson(QJsonDocument::Indented)))
            return false;
    return true;
}

// Unlike the root rows of `Packages::categoryList`, these rows are never groups and carry the
// package id.
QJsonObject cloudCategoryRow(int categoryId, const QString& name, int parentId, qint64 packageId) {
    return QJsonObject{{"db_id", QString::number(categoryId)},
                       {"name", name},
                       {"code", name},
                       {"fullpath", QStringLiteral("%1/%2").arg(parentId).arg(categoryId)},
                       {"thumbnail", ""},
                       {"thumbnailx2", ""},
                       {"is_group", false},
                       {"parent_id", QString::number(parentId)},
                       {"package_id", QString::number(packageId)}};
}

// One cloud package: its archive at its location below public/, and each picture of it at its
// resource path below public/ as well (where a lookup of a single resource finds it).
bool writeCloudPackage(const CloudDraft& draft, const QString& publicFolder, QString* message) {
    QTemporaryDir staging;
    if (!staging.isValid()) {
        *message = QStringLiteral("no temporary folder");
        return false;
    }
    // Catalogue package 1 becomes cloud package 201, matching `cloudPackages`.
    const qint64 packageId = 200 + draft.number;
    QJsonArray package{QJsonObject{{"db_id", QString::number(packageId)},
                                   {"name", QString::fromUtf8(draft.title)},
                                   {"version", "1.0"},
                                   {"type", "1"},
                                   {"created", kCloudCreated}}};
    QJsonArray res, atoms, categories, packageRes, tags, bindings;
    // Remembers which category ids already have a row, so each distinct category appears once per
    // package.
    QSet<int> categoriesWritten;
    for (int i = 0; i < draft.items.size(); ++i) {
        const Kind kind = draft.items.at(i);
        const KindInfo info = kindInfo(kind);
        if (!categoriesWritten.contains(info.category)) {
            categoriesWritten.insert(info.category);
            categories.append(cloudCategoryRow(info.category, QString::fromLatin1(info.categoryName),
                                               info.parent, packageId));
        }
        const qint64 resId = 2810 + 10 * draft.number + i;
        const qint64 atomId = 11100 + 10 * draft.number + i;
        // Number 1 at index 0 gives "2010", hence "atom_2010.png", thumbnail
        // "app/packages/thumbs/res_2010.png", resource code "s2010" and atom code "c2010".
        const QString stem = QStringLiteral("20%1%2").arg(draft.number).arg(i);
        const QString atomFile = QStringLiteral("atom_%1.png").arg(stem);
        const QString thumbFile = QStringLiteral("app/packages/thumbs/res_%1.png").arg(stem);
        const QImage picture = atomPicture(kind, draft.number * 10 + i);
        // The thumbnail fits into 64 × 64 while keeping the picture's proportions. A 640 × 400 sky
        // or a 256 × 160 bubble gives 64 × 40, and a 200 × 64 text box gives 64 × 20.
        const QImage thumb = picture.scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // Each picture and thumbnail is written twice: once into the staging folder, which becomes
        // the archive, and once at the same relative path below public/.
        for (const QString& root : {staging.filePath("app/resources"), publicFolder}) {
            if (!writeBytes(QDir(root).filePath(atomFile), encoded(picture, "PNG")) ||
                !writeBytes(QDir(root).filePath(thumbFile), encoded(thumb, "PNG"))) {
                *message = QStringLiteral("could not write the pictures of %1").arg(atomFile);
                return false;
            }
        }
        const QString name = QStringLiteral("%1 %2").arg(QString::fromUtf8(draft.title)).arg(i + 1);
        // A classic part lies where the built-in packages put that part; other pictures centre.
        const QPoint place = isClassicPart(kind)
                                 ? Packages::placeInBox(QString::fromLatin1(info.categoryName))
                                 : QPoint(picture.width() / 2, picture.height() / 2);
        res.append(QJsonObject{{"db_id", QString::number(resId)},
                               {"category_id", QString::number(info.category)},
                               {"name", name},
                               {"code", QStringLiteral("s%1").arg(stem)},
                               {"thumbnail", thumbFile},
                               {"thumbnailx2", thumbFile},
                               {"publish_type", 1},
                               {"created", kCloudCreated}});
        // The bound is the picture's own size. The default position is the classic part's top-left
        // corner from `placeInBox`, such as (192, 206) for "tops-m", or the picture's centre for
        // other kinds, such as (320, 200) for a 640 × 400 sky.
        atoms.append(QJsonObject{{"db_id", QString::number(atomId)},
                                 {"res_id", QString::number(resId)},
                                 {"category_id", QString::number(info.category)},
                                 {"name", QStringLiteral("atom%1").arg(stem)},
                                 {"code", QStringLiteral("c%1").arg(stem)},
                                 {"data", atomData(kind)},
                                 {"filename", atomFile},
                                 {"is_animated", 0},
                                 {"bound_x", picture.width()},
                                 {"bound_y", picture.height()},
                                 {"default_x", place.x()},
                                 {"default_y", place.y()},
                                 {"fps", 0},
                                 {"frames", 1},
                                 {"publish_type", 1},
                                 {"created", kCloudCreated}});
        packageRes.append(QJsonObject{{"db_id", QString::number(resId)},
                                      {"package_id", QString::number(packageId)},
                                      {"res_id", QString::number(resId)}});
        tags.append(QJsonObject{
            {"db_id", QString::number(atomId)}, {"tag", "cloud"}, {"resatom_id", QString::number(atomId)}});
    }
    // No cloud package has bindings, but "binding.json" is still written as an empty table.
    const QList<QPair<QString, QJsonArray>> tables{
        {"package.json", package},       {"res.json", res},
        {"resatom.json", atoms},         {"category.json", categories},
        {"packageres.json", packageRes}, {"resatomtag.json", tags},
        {"binding.json", bindings}};
    if (!writeTables(staging.filePath("app/jsons"), tables)) {
        *message =
            QStringLiteral("could not write the tables of %1").arg(QString::fromLatin1(draft.location));
        return false;
    }
    // The archive lands at its catalogue location below public/, such as
    // "public/app/packages/zips/p201.zip". Its folder is created first.
    const QString archive = QDir(publicFolder).filePath(QString::fromLatin1(draft.location));
    FileUtil::makePath(QFileInfo(archive).absolutePath());
    if (auto error = ZipArchive::create(staging.path(), archive)) {
        *message = error->description();
        return false;
    }
    return true;
}

// The built-in packages' pictures at their resource paths, as cloud storage holds every resource.
bool writeBuiltInPictures(const QString& resources, const QString& publicFolder, QString* message) {
    // Each "<name>.zip" must already exist in `resources`, as `Packages::writePackage` writes it.
    // Otherwise the extraction fails and the message reports it.
    for (const QString& name : Packages::builtInNames()) {
        QTemporaryDir unpacked;
        // Each archive is extracted into its own temporary folder, deleted when the loop body
        // ends.
        const QString folder = unpacked.filePath("x");
        if (auto error = ZipArchive::extract(QDir(resources).filePath(name + ".zip"), folder)) {
            *message = error->description();
            return false;
        }
        // Paths are taken relative to the archive's "app/resources".
        // "diy/diy_male_01/tops-m_1.png" therefore lands at "public/diy/diy_male_01/tops-m_1.png",
        // where the resource rows point.
        const QDir root(QDir(folder).filePath("app/resources"));
        QDirIterator it(root.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            QFile in(file);
            if (!in.open(QIODevice::ReadOnly) ||
                !writeBytes(QDir(publicFolder).filePath(root.relativeFilePath(file)), in.readAll())) {
                *message = QStringLiteral("could not copy %1").arg(file);
                return false;
            }
        }
    }
    return true;
}

// Every text of the fixtures that is the relative path of a picture.
void collectPicturePaths(const QJsonValue& value, QSet<QString>* paths) {
    // Accepts only a string that starts with a letter, digit or underscore, uses only those
    // characters plus '.', '/' and '-', and ends in a lower-case ".png", ".jpg" or ".jpeg". A
    // string must also pass `isSafeRelativePath`.
    static const QRegularExpression picture(
        QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_./-]*\\.(png|jpg|jpeg)$"));
    if (value.isString()) {
        const QString text = value.toString();
        if (picture.match(text).hasMatch() && KXDocumentValues::isSafeRelativePath(text))
            paths->insert(text);
    } else if (value.isArray()) {
        for (const QJsonValue& item : value.toArray())
            collectPicturePaths(item, paths);
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            collectPicturePaths(it.value(), paths);
    }
}

// Pictures the app reads from the image host (users' uploads, banners, category, position, topic and
// news pictures, cloud comics' covers) live in the users' files; every other picture is public.
bool isUserUpload(const QString& path) {
    // Only the path's leading folder decides this, so "app/users/a.png" goes under "user/" and
    // "app/resources/a.png" under "public/".
    for (const char* folder :
         {"app/users/", "app/comics/", "app/characters/", "app/features/", "app/categories/", "app/pos/",
          "app/topics/", "app/news/", "app/cloud/titles/"})
        if (path.startsWith(QLatin1String(folder)))
            return true;
    return false;
}

QImage namedPicture(const QString& path) {
    // The seed is the first six hex digits of the path's MD5 modulo 997, so it lies in 0 to 996
    // and one path always draws the same picture.
    const int seed = int(Digest::md5Hex(path.toUtf8()).left(6).toUInt(nullptr, 16) % 997);
    // Any path containing "avatar" gets a 128 × 128 face: a seeded background, a head oval and two
    // dark eyes.
    if (path.contains(QLatin1String("avatar"))) {
        QImage face(128, 128, QImage::Format_RGB32);
        face.fill(seededColour(seed, 60, 250));
        QPainter p(&face);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(seededColour(seed + 3, 70, 240));
        p.drawEllipse(QRectF(24, 20, 80, 88));
        p.setBrush(QColor(60, 40, 30));
        p.drawEllipse(QRectF(46, 54, 10, 12));
        p.drawEllipse(QRectF(72, 54, 10, 12));
        return face;
    }
    // Any other PNG gets a 160-pixel seeded thumbnail. Every JPEG path gets a seeded night sky.
    if (path.endsWith(QLatin1String(".png")))
        return DrawnImages::thumbnail(seed, 160);
    return MaterialPictures::nightSky(seed);
}

} // namespace

// One entry per catalogue draft: its cloud id (200 + number), its archive location and its number
// of resources.
QList<CloudPackage> cloudPackages() {
    QList<CloudPackage> list;
    for (const CloudDraft& draft : cloudTable())
        list.append({200 + draft.number, QString::fromLatin1(draft.location), qint64(draft.items.size())});
    return list;
}

// `message` must be a valid pointer, because every failure writes to it before returning false.
// Steps run in a fixed order and the first failure stops the run.
bool write(const QString& resources, const QString& demoFolder, const QString& fixtures, QString* message) {
    const QString publicFolder = QDir(demoFolder).filePath("public");
    // Deleting public/ first leaves only what this run writes, so the existence check below cannot
    // be satisfied by an earlier run's files.
    QDir(publicFolder).removeRecursively();
    for (const CloudDraft& draft : cloudTable())
        if (!writeCloudPackage(draft, publicFolder, message))
            return false;
    // These writers run before the fixture scan, so the pictures they draw already exist when the
    // scan checks its targets.
    if (!writeBuiltInPictures(resources, publicFolder, message) ||
        !BeautyParts::write(fixtures, publicFolder, message) ||
        !CharacterPictures::write(demoFolder, fixtures, message))
        return false;

    QSet<QString> paths;
    // Every ".json" file below `fixtures` is read. A file that cannot be opened is skipped.
    QDirIterator it(fixtures, {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly)) {
            // Text that is not valid JSON yields a null document, whose empty object adds no
            // paths.
            const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
            collectPicturePaths(
                document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()), &paths);
        }
    }
    // The paths are sorted so the writes happen in the same order on every run.
    QStringList sorted(paths.begin(), paths.end());
    sorted.sort();
    for (const QString& path : sorted) {
        const QString target =
            QDir(demoFolder)
                .filePath((isUserUpload(path) ? QStringLiteral("user/") : QStringLiteral("public/")) + path);
        if (QFileInfo::exists(target))
            continue; // drawn with its package or its document
        // Both ".jpg" and ".jpeg" paths are encoded as JPEG, and only ".png" paths as PNG.
        const bool jpeg = !path.endsWith(QLatin1String(".png"));
        if (!writeBytes(target, encoded(namedPicture(path), jpeg ? "JPG" : "PNG"))) {
            *message = QStringLiteral("cannot write %1").arg(target);
            return false;
        }
    }
    return true;
}

} // namespace PublicContent
