/*
 * Draws the pictures and thumbnails of every part in the beauty catalogue and saves them as PNG
 * files. `write` reads the catalogue through `catalogue` and walks each package's parts and poses.
 * For each direction key a record names, it renders the record's layer with `picture`, which crops
 * the figure to the record's rectangle from `areaOf`. It then draws one `thumbnail` per group of
 * records sharing an id, and one for the package from all its parts. The shared `written` set
 * makes sure each path is drawn and saved at most once per run, so the first record that names a
 * path decides its picture. The first failed save stops the whole run with its message.
 */
#include "BeautyParts.h"

#include "BeautyLayers.h"
#include "DrawnImages.h"
#include "document/KXDocumentValues.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QSet>

namespace BeautyParts {

namespace {

using BeautyLayers::Layer;
using BeautyLayers::View;

// The layer's rectangle in the figure's units, from the record's placement.
QRectF areaOf(const QJsonObject& record) {
    // The placement is in the character's box, so taking away the figure's corner gives figure
    // units: default_x 223, default_y 166 and bounds 60 × 40 become the rectangle (30, 10, 60,
    // 40).
    const QJsonObject place = record.value("data").toObject();
    return {place.value("default_x").toDouble() - kFigureX, place.value("default_y").toDouble() - kFigureY,
            place.value("bound_x").toDouble(), place.value("bound_y").toDouble()};
}

// The canvas has two pixels per unit of the area, truncated by int(): a 60 × 40 area gives 120 ×
// 80 pixels. The painter scales first and then translates in figure units, so the area's top-left
// lands on pixel (0, 0) and anything outside the area is clipped away.
QImage picture(const QJsonObject& record, View view) {
    const QRectF area = areaOf(record);
    QImage image =
        DrawnImages::canvas(int(area.width() * kPixelsPerUnit), int(area.height() * kPixelsPerUnit));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kPixelsPerUnit, kPixelsPerUnit);
    p.translate(-area.topLeft());
    BeautyLayers::drawLayer(p, BeautyLayers::layerOf(record), view);
    return image;
}

// A round thumbnail of a part among what it needs to be recognised: hair on a head, an expression on
// a face; clothes alone.
QImage thumbnail(const QList<QJsonObject>& records) {
    // With no records the result is the blank 160-pixel canvas, with no disc.
    QImage image = DrawnImages::canvas(160, 160);
    if (records.isEmpty())
        return image;
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(246, 240, 236));
    p.drawEllipse(QRectF(2, 2, 156, 156));
    // The first record alone decides what is framed. Clothes (4) show the lower body; every other
    // category shows the head.
    const int category = int(records.first().value("category").toInteger());
    const QRectF shown = category == 4 ? QRectF(8, 74, 110, 126) : QRectF(17, 0, 92, 100);
    // The larger side of the framed rectangle is fitted to 132 pixels: the head, 92 × 100, scales
    // by 1.32, and the clothes, 110 × 126, by about 1.05. The next three steps put the centre of
    // that rectangle on the middle of the disc.
    const double scale = 132 / std::max(shown.width(), shown.height());
    p.translate(80, 80);
    p.scale(scale, scale);
    p.translate(-shown.center());
    QList<Layer> layers;
    if (category == 1 || category == 3)
        layers.append({QStringLiteral("face_round"), 2, false});
    for (const QJsonObject& record : records)
        layers.append(BeautyLayers::layerOf(record));
    // Back hair behind the head, the rest over it.
    std::stable_sort(layers.begin(), layers.end(),
                     [](const Layer& a, const Layer& b) { return a.back > b.back; });
    // Because the sort is stable, layers with the same back flag keep their order: the face, then
    // the records in the order given.
    for (const Layer& layer : layers)
        BeautyLayers::drawLayer(p, layer, View::Front);
    return image;
}

// Paths that fail the relative-path check are rejected before anything is written. Both failures
// leave their reason in `message`.
bool save(const QImage& image, const QString& folder, const QString& path, QString* message) {
    if (!KXDocumentValues::isSafeRelativePath(path)) {
        *message = QStringLiteral("not a safe picture path: %1").arg(path);
        return false;
    }
    if (!DrawnImages::savePng(image, QDir(folder).filePath(path))) {
        *message = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    return true;
}

// An unreadable file gives an empty list, which `write` reports as having no packages. Both a
// plain list and an object holding "rows" are accepted.
QJsonArray catalogue(const QString& fixtures) {
    QFile file(QDir(fixtures).filePath(QStringLiteral("_state/spdiy_packages.json")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonDocument json = QJsonDocument::fromJson(file.readAll());
    return json.isArray() ? json.array() : json.object().value("rows").toArray();
}

} // namespace

bool write(const QString& fixtures, const QString& publicFolder, QString* message) {
    const QJsonArray packages = catalogue(fixtures);
    if (packages.isEmpty()) {
        *message = QStringLiteral("no beauty packages under %1").arg(fixtures);
        return false;
    }
    QSet<QString> written;
    // An empty path means the record has no picture in that slot, which counts as success. The
    // path is recorded before drawing, and `draw` runs only for a path not yet written.
    const auto once = [&](const QString& path, const std::function<QImage()>& draw) {
        if (path.isEmpty() || written.contains(path))
            return true;
        written.insert(path);
        return save(draw(), publicFolder, path, message);
    };
    for (const QJsonValue& p : packages) {
        const QJsonObject package = p.toObject();
        QHash<qint64, QList<QJsonObject>> byId; // a hair's front and back share an id and a thumbnail
        QList<QJsonObject> all;
        for (const char* list : {"parts", "poses"})
            for (const QJsonValue& r : package.value(QLatin1String(list)).toArray()) {
                const QJsonObject record = r.toObject();
                // Poses are grouped by id together with the parts, so a part and a pose with the
                // same id in one package share one thumbnail group.
                byId[record.value("id").toInteger()].append(record);
                // Only parts, not poses, make up the package's own thumbnail.
                if (QLatin1String(list) == QLatin1String("parts"))
                    all.append(record);
                // "turn" and "turn_front" are both drawn from the front, so they get the same
                // picture when their paths differ.
                const QList<QPair<const char*, View>> views{{"turn", View::Front},
                                                            {"turn_front", View::Front},
                                                            {"turn_right_front", View::RightFront},
                                                            {"turn_right_back", View::RightBack}};
                for (const auto& entry : views) {
                    const View view = entry.second;
                    if (!once(record.value(QLatin1String(entry.first)).toString(),
                              [&record, view] { return picture(record, view); }))
                        return false;
                }
            }
        // The group's path comes from its first record, in catalogue order. QHash order is not
        // fixed, so when two groups name the same path, which one is drawn is not fixed either.
        for (const QList<QJsonObject>& records : std::as_const(byId))
            if (!once(records.first().value("title_thumb").toString(), [&] { return thumbnail(records); }))
                return false;
        // The package thumbnail is framed by the category of the package's first part.
        if (!once(package.value("title_thumb").toString(), [&] { return thumbnail(all); }))
            return false;
    }
    return true;
}

} // namespace BeautyParts
