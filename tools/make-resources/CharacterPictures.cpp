#include "CharacterPictures.h"

#include "document/KXDocumentValues.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QSaveFile>
#include <algorithm>

namespace CharacterPictures {

namespace {

constexpr int kSide = 256; // the thumbnail, a square

struct Placed {
    double z;
    QRectF box; // in the character's box
    QString path;
    bool mirrored;
};

QJsonObject readObject(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

// The parts of a character document, as the reader places them.
QList<Placed> partsOf(const QJsonObject& document) {
    QList<Placed> parts;
    for (auto it = document.begin(); it != document.end(); ++it) {
        const QJsonObject part = it.value().toObject();
        if (it.key() == QLatin1String("original") || part.value("type").toString() != QLatin1String("entity"))
            continue;
        const QString path = part.value("fullpath").toString();
        const QJsonObject origin = part.value("origin").toObject();
        const QJsonObject properties = part.value("properties").toObject();
        const double w = properties.value("width").toDouble(), h = properties.value("height").toDouble();
        if (!KXDocumentValues::isSafeRelativePath(path) || w <= 0 || h <= 0)
            continue;
        parts.append({origin.value("z").toDouble(),
                      QRectF(origin.value("x").toDouble(), origin.value("y").toDouble(), w, h), path,
                      properties.value("flipped").toDouble(1) < 0});
    }
    std::stable_sort(parts.begin(), parts.end(), [](const Placed& a, const Placed& b) { return a.z < b.z; });
    return parts;
}

// The part of the character's box a builder's thumbnail shows, so a ready-made character looks as
// big in the lists as one the user makes: the classic builder shoots the canvas around the whole box
// (a little above it), the beauty builder its square scene, which the figure fills to 88 % of its
// height.
QRectF framed(bool beauty) {
    if (beauty) {
        const double side = 200 / 0.88;
        return {256 - side / 2, 256 - side / 2, side, side};
    }
    return {-10, -35, 532, 532};
}

// The parts drawn on white as the builder that makes such a character would shoot it.
QImage thumbnail(const QList<Placed>& parts, const QString& pictures, bool beauty) {
    QImage image(kSide, kSide, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (parts.isEmpty())
        return image;
    const QRectF frame = framed(beauty);
    QPainter p(&image);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(kSide / frame.width(), kSide / frame.height());
    p.translate(-frame.topLeft());
    for (const Placed& part : parts) {
        const QImage picture(QDir(pictures).filePath(part.path));
        if (picture.isNull())
            continue;
        p.drawImage(part.box, part.mirrored ? picture.mirrored(true, false) : picture);
    }
    return image;
}

// "json_data" → "title_thumb" of every character row the fixtures list.
QList<QPair<QString, QString>> charactersOf(const QString& fixtures) {
    QList<QPair<QString, QString>> rows;
    const auto collect = [&rows](const QJsonValue& value, const auto& self) -> void {
        if (value.isArray()) {
            for (const QJsonValue& item : value.toArray())
                self(item, self);
            return;
        }
        const QJsonObject object = value.toObject();
        const QString document = object.value("json_data").toString();
        const QString thumb = object.value("title_thumb").toString();
        if (document.startsWith(QLatin1String("app/characters/")) && !thumb.isEmpty())
            rows.append({document, thumb});
        for (auto it = object.begin(); it != object.end(); ++it)
            self(it.value(), self);
    };
    for (const char* file :
         {"_state/characters.json", "Comic/character_list_new.json", "Spdiy/character_list.json"}) {
        QFile in(QDir(fixtures).filePath(QLatin1String(file)));
        if (in.open(QIODevice::ReadOnly)) {
            const QJsonDocument json = QJsonDocument::fromJson(in.readAll());
            collect(json.isArray() ? QJsonValue(json.array()) : QJsonValue(json.object()), collect);
        }
    }
    return rows;
}

} // namespace

bool write(const QString& demoFolder, const QString& fixtures, QString* message) {
    const QDir user(QDir(demoFolder).filePath(QStringLiteral("user")));
    const QString pictures = QDir(demoFolder).filePath(QStringLiteral("public"));
    for (const auto& [documentKey, thumbKey] : charactersOf(fixtures)) {
        if (!KXDocumentValues::isSafeRelativePath(thumbKey))
            continue;
        const QJsonObject document = readObject(user.filePath(documentKey));
        if (document.isEmpty())
            continue;
        const QString target = user.filePath(thumbKey);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QSaveFile out(target);
        const bool beauty = document.value("spdiy").toBool();
        if (!out.open(QIODevice::WriteOnly) ||
            !thumbnail(partsOf(document), pictures, beauty).save(&out, "PNG") || !out.commit()) {
            *message = QStringLiteral("cannot write %1").arg(target);
            return false;
        }
    }
    return true;
}

} // namespace CharacterPictures
