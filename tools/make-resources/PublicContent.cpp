#include "PublicContent.h"

#include "DrawnImages.h"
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
enum class Kind { Background, Foreground, Prop, Effect, Bubble, TopM, TopF, PantsM, SkirtF, ShoesM, ShoesF };

struct KindInfo {
    int category; // the resource's category
    int parent;   // its parent: the material kind's root (0: a root of its own)
    const char* categoryName;
};

KindInfo kindInfo(Kind kind) {
    switch (kind) {
    case Kind::Background:
        return {2401, 24, "starry skies"};
    case Kind::Foreground:
        return {1101, 110, "night overlays"};
    case Kind::Prop:
        return {2301, 23, "summer stickers"};
    case Kind::Effect:
        return {1201, 0, "summer effects"};
    case Kind::Bubble:
        return {7201, 72, "cat bubbles"};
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
    return {0, 0, ""};
}

struct CloudDraft {
    int number; // 1…4: cloud id 200 + number; resource ids 2810 + 10·number + i, atoms 11100 + 10·number + i
    const char* location;
    const char* title;
    QList<Kind> items;
};

// The packages the fixtures name, with the ids and file names of the resources they list (i = 0, 1)
// and a few more of each package's kinds.
const QList<CloudDraft>& cloudTable() {
    static const QList<CloudDraft> table{
        {1,
         "app/packages/zips/p201.zip",
         "Summer stickers",
         {Kind::Prop, Kind::Prop, Kind::Prop, Kind::Prop, Kind::Effect, Kind::Effect}},
        {2,
         "app/packages/zips/p202.zip",
         "Cat bubbles",
         {Kind::Bubble, Kind::Bubble, Kind::Bubble, Kind::Bubble, Kind::Bubble, Kind::Bubble}},
        {3,
         "app/packages/zips/p203.zip",
         "Starry sky",
         {Kind::Background, Kind::Background, Kind::Background, Kind::Background, Kind::Foreground,
          Kind::Foreground}},
        {4,
         "app/packages/zips/diy_204.zip",
         "School uniform",
         {Kind::TopM, Kind::TopF, Kind::PantsM, Kind::SkirtF, Kind::ShoesM, Kind::ShoesF}},
    };
    return table;
}

const char* const kCloudCreated = "2026-09-01 10:00:00";

QColor seededColour(int seed, int saturation = 140, int value = 235) {
    return QColor::fromHsv((seed * 47) % 360, saturation, value);
}

QImage backgroundPicture(int seed) {
    QImage image(640, 400, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 400);
    sky.setColorAt(0, QColor::fromHsv((220 + seed * 17) % 360, 160, 60));
    sky.setColorAt(1, QColor::fromHsv((260 + seed * 17) % 360, 120, 150));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 40; ++i) {
        const int x = (i * 97 + seed * 31) % 640;
        const int y = (i * 53 + seed * 19) % 300;
        p.setBrush(QColor(255, 255, 220, 120 + (i * 13) % 130));
        p.drawEllipse(QPointF(x, y), 1.5 + (i % 3), 1.5 + (i % 3));
    }
    p.setBrush(QColor(250, 245, 200));
    p.drawEllipse(QPointF(120 + seed * 90, 90), 34, 34);
    return image;
}

QImage foregroundPicture(int seed) {
    QImage image = DrawnImages::canvas(640, 400);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromHsv((120 + seed * 30) % 360, 120, 70));
    QPainterPath hills;
    hills.moveTo(0, 400);
    hills.lineTo(0, 330);
    for (int x = 0; x <= 640; x += 80)
        hills.quadTo(x + 40, 290 - (x / 80 + seed) % 3 * 15, x + 80, 330);
    hills.lineTo(640, 400);
    hills.closeSubpath();
    p.drawPath(hills);
    return image;
}

QImage bubblePicture(int seed) {
    QImage image = DrawnImages::canvas(256, 160);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(seededColour(seed, 160, 120), 4));
    p.setBrush(QColor(255, 255, 255));
    QPainterPath path;
    path.addRoundedRect(QRectF(8, 8, 240, 116), 40, 40);
    QPainterPath tail;
    tail.moveTo(70 + seed * 20, 118);
    tail.lineTo(50 + seed * 20, 154);
    tail.lineTo(104 + seed * 20, 118);
    tail.closeSubpath();
    p.drawPath(path.united(tail));
    // Two cat ears on top.
    p.setBrush(seededColour(seed));
    p.drawPolygon(QPolygonF({{40, 22}, {56, 0}, {72, 22}}));
    p.drawPolygon(QPolygonF({{184, 22}, {200, 0}, {216, 22}}));
    return image;
}

QImage atomPicture(Kind kind, int seed) {
    switch (kind) {
    case Kind::Background:
        return backgroundPicture(seed);
    case Kind::Foreground:
        return foregroundPicture(seed);
    case Kind::Prop:
        return DrawnImages::part(Shape::Sticker, seededColour(seed));
    case Kind::Effect:
        return DrawnImages::particle(seed % 2 ? QStringLiteral("snow") : QStringLiteral("starglow"));
    case Kind::Bubble:
        return bubblePicture(seed);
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

QString atomData(Kind kind) {
    switch (kind) {
    case Kind::Bubble:
        return QStringLiteral("bubble|bounds[24,20,208,96]");
    case Kind::Effect:
        return QStringLiteral("particle|snow");
    default:
        return {};
    }
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    return FileUtil::makePath(QFileInfo(path).absolutePath()) && FileUtil::writeAtomically(path, bytes);
}

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

bool writeTables(const QString& jsons, const QList<QPair<QString, QJsonArray>>& tables) {
    for (const auto& [file, rows] : tables)
        if (!writeBytes(QDir(jsons).filePath(file), QJsonDocument(rows).toJson(QJsonDocument::Indented)))
            return false;
    return true;
}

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
    const qint64 packageId = 200 + draft.number;
    QJsonArray package{QJsonObject{{"db_id", QString::number(packageId)},
                                   {"name", QString::fromUtf8(draft.title)},
                                   {"version", "1.0"},
                                   {"type", "1"},
                                   {"created", kCloudCreated}}};
    QJsonArray res, atoms, categories, packageRes, tags, bindings;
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
        const QString stem = QStringLiteral("20%1%2").arg(draft.number).arg(i);
        const QString atomFile = QStringLiteral("atom_%1.png").arg(stem);
        const QString thumbFile = QStringLiteral("app/packages/thumbs/res_%1.png").arg(stem);
        const QImage picture = atomPicture(kind, draft.number * 10 + i);
        const QImage thumb = picture.scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        for (const QString& root : {staging.filePath("app/resources"), publicFolder}) {
            if (!writeBytes(QDir(root).filePath(atomFile), encoded(picture, "PNG")) ||
                !writeBytes(QDir(root).filePath(thumbFile), encoded(thumb, "PNG"))) {
                *message = QStringLiteral("could not write the pictures of %1").arg(atomFile);
                return false;
            }
        }
        const QString name = QStringLiteral("%1 %2").arg(QString::fromUtf8(draft.title)).arg(i + 1);
        res.append(QJsonObject{{"db_id", QString::number(resId)},
                               {"category_id", QString::number(info.category)},
                               {"name", name},
                               {"code", QStringLiteral("s%1").arg(stem)},
                               {"thumbnail", thumbFile},
                               {"thumbnailx2", thumbFile},
                               {"publish_type", 1},
                               {"created", kCloudCreated}});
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
                                 {"default_x", picture.width() / 2},
                                 {"default_y", picture.height() / 2},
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
    for (const QString& name : Packages::builtInNames()) {
        QTemporaryDir unpacked;
        const QString folder = unpacked.filePath("x");
        if (auto error = ZipArchive::extract(QDir(resources).filePath(name + ".zip"), folder)) {
            *message = error->description();
            return false;
        }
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
    for (const char* folder :
         {"app/users/", "app/comics/", "app/characters/", "app/features/", "app/categories/", "app/pos/",
          "app/topics/", "app/news/", "app/cloud/titles/"})
        if (path.startsWith(QLatin1String(folder)))
            return true;
    return false;
}

QImage namedPicture(const QString& path) {
    const int seed = int(Digest::md5Hex(path.toUtf8()).left(6).toUInt(nullptr, 16) % 997);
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
    if (path.endsWith(QLatin1String(".png")))
        return DrawnImages::thumbnail(seed, 160);
    return backgroundPicture(seed);
}

} // namespace

QList<CloudPackage> cloudPackages() {
    QList<CloudPackage> list;
    for (const CloudDraft& draft : cloudTable())
        list.append({200 + draft.number, QString::fromLatin1(draft.location), qint64(draft.items.size())});
    return list;
}

bool write(const QString& resources, const QString& demoFolder, const QString& fixtures, QString* message) {
    const QString publicFolder = QDir(demoFolder).filePath("public");
    QDir(publicFolder).removeRecursively();
    for (const CloudDraft& draft : cloudTable())
        if (!writeCloudPackage(draft, publicFolder, message))
            return false;
    if (!writeBuiltInPictures(resources, publicFolder, message))
        return false;

    QSet<QString> paths;
    QDirIterator it(fixtures, {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly)) {
            const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
            collectPicturePaths(
                document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()), &paths);
        }
    }
    QStringList sorted(paths.begin(), paths.end());
    sorted.sort();
    for (const QString& path : sorted) {
        const QString target =
            QDir(demoFolder)
                .filePath((isUserUpload(path) ? QStringLiteral("user/") : QStringLiteral("public/")) + path);
        if (QFileInfo::exists(target))
            continue; // drawn with its package or its document
        const bool jpeg = !path.endsWith(QLatin1String(".png"));
        if (!writeBytes(target, encoded(namedPicture(path), jpeg ? "JPG" : "PNG"))) {
            *message = QStringLiteral("cannot write %1").arg(target);
            return false;
        }
    }
    return true;
}

} // namespace PublicContent
