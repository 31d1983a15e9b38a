// The beauty half of the character model: facing directions, the server's part records, turning and
// part exchange.
#include "document/KXCharacterModel.h"
#include "document/KXDocumentValues.h"
#include "store/JSSPDIYResInfo.h"

#include <QJsonArray>
#include <QSet>

using namespace KXDocumentValues;

namespace {

// A part entry's image may be drawn only from a safe relative path (or none).
bool drawablePath(const QString& path) {
    return path.isEmpty() || isSafeRelativePath(path);
}

// Walks arrays and objects depth first. A key equal to "fullpath" in any letter case with a string
// value is taken when the path is safe, and is not descended into. Every other value is searched,
// so duplicates are kept in traversal order.
void collectFullpaths(const QJsonValue& value, QStringList& out) {
    if (value.isArray()) {
        for (const QJsonValue& item : value.toArray())
            collectFullpaths(item, out);
        return;
    }
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key().compare(QLatin1String("fullpath"), Qt::CaseInsensitive) == 0 && it.value().isString()) {
            if (isSafeRelativePath(it.value().toString()))
                out.append(it.value().toString());
            continue;
        }
        collectFullpaths(it.value(), out);
    }
}

} // namespace

// Builds the model through withData, so parts are read and data regenerated first. Only for SPDIY
// documents that carry a "direction" key is the facing applied. Mirrored facings then toggle the
// placement, for example a stored 0 becomes 2 and flips.
KXCharacterModel KXCharacterModel::initSPDIYCharacterWithData(const QJsonObject& document) {
    KXCharacterModel model = withData(document);
    if (model.isSPDIY && document.contains(QLatin1String("direction"))) {
        const qint64 stored = whole(document.value(QLatin1String("direction")));
        // A stored value of zero or below falls back to facing 2.
        model.direction = stored <= 0 ? 2 : stored;
        if (isMirroredDirection(model.direction))
            model.flip();
    }
    return model;
}

// Unlike initSPDIYCharacterWithData, the direction is set whether or not the key is present, and
// no flip follows. The placement already comes from the object's own properties through
// fromJSONData.
std::optional<KXCharacterModel> KXCharacterModel::spdiy_fromJSONData(const QJsonObject& object) {
    auto model = fromJSONData(object);
    if (model && model->isSPDIY) {
        const qint64 stored = whole(object.value(QLatin1String("direction")));
        model->direction = stored <= 0 ? 2 : stored;
    }
    return model;
}

// Only a positive stored value replaces the current direction. Otherwise the model keeps its
// facing and is never flipped. A flip happens only when mirror is requested and the new facing is
// 2 or 3.
void KXCharacterModel::spdiy_configDirectionFromSPDIYJSON(const QJsonObject& dictionary, bool mirror) {
    const qint64 stored = whole(dictionary.value(QLatin1String("direction")));
    if (stored <= 0)
        return;
    direction = stored;
    if (mirror && isMirroredDirection(direction))
        flip();
}

// The placed form plus "direction", which is written only when it is positive.
QJsonObject KXCharacterModel::spdiy_toJSONData() const {
    return KXCharacterJson::placed(*this, true).toObject();
}

// The bare document form over an empty model, with a positive direction added.
QJsonObject KXCharacterModel::spdiy_entityDataToJson() const {
    return KXCharacterJson::document(*this, true).toObject();
}

// Turning walks the cycle 1→2→3→5→4→1, so starting at 3 gives 5, then 4, then 1. Facing 0 stays 0,
// and any value outside 0..5 restarts at 1.
qint64 KXCharacterModel::nextDirectionOf(qint64 direction) {
    switch (direction) {
    case 0:
        return 0;
    case 1:
        return 2;
    case 2:
        return 3;
    case 3:
        return 5;
    case 4:
        return 1;
    case 5:
        return 4;
    default:
        return 1;
    }
}

// Facings 2 and 3 are drawn as the mirror of another facing. This decides the flip sign used when
// parts are rebuilt.
bool KXCharacterModel::isMirroredDirection(qint64 direction) {
    return direction == 2 || direction == 3;
}

// Out-of-range facings and records without a file for the facing both give an empty string.
// Surrounding whitespace is trimmed.
QString KXCharacterModel::imageAtDirection(qint64 direction, const JSSPDIYResInfo& record) {
    if (direction < 0 || direction > 5)
        return {};
    return record.fileNameOfDirection(direction).value_or(QString()).trimmed();
}

// Every entity is scanned, so if several share the category the one visited last wins, and 0 means
// no match. A record with no category_id reads as -1, so asking for -1 matches it.
qint64 KXCharacterModel::getResIdFromEntityDataByResType(qint64 category) const {
    qint64 found = 0;
    for (auto it = entities.begin(); it != entities.end(); ++it) {
        const QJsonObject& record = it.value().record;
        if (whole(record.value(QLatin1String("category_id")), -1) == category)
            found = whole(record.value(QLatin1String("db_id")));
    }
    return found;
}

void KXCharacterModel::setResInfoArray(const ResInfos& records) {
    // A facing below 1 becomes 2, so later image lookups always have a real facing.
    resInfoArray = records;
    if (direction < 1)
        direction = 2;
}

// Paths are kept in resInfoArray order, skipping null records, empty names and unsafe paths.
QStringList KXCharacterModel::imagesForDirection(qint64 target) const {
    QStringList paths;
    for (const auto& record : resInfoArray.value_or(ResInfos())) {
        if (!record)
            continue;
        const QString path = imageAtDirection(target, *record);
        if (!path.isEmpty() && isSafeRelativePath(path))
            paths.append(path);
    }
    return paths;
}

void KXCharacterModel::turnTo(qint64 target) {
    // The direction is written into data before the parts are rebuilt. updatedData copies every
    // non-part key of data, so the new "direction" survives the updateData calls made while the
    // entities are replaced.
    direction = target;
    data = spdiy_toJSONData();
    applyCurrentResInfoArrayAndDirectionToCharacter();
}

// One entity per usable record is built for the current facing. Records without part data or with
// an unsafe "filename" are dropped. All entities are then replaced, flipping to -1 for mirrored
// facings, and head components are recorded in the originals.
void KXCharacterModel::applyCurrentResInfoArrayAndDirectionToCharacter() {
    QList<QJsonObject> entries;
    QList<KXPartData> parts;
    for (const auto& record : resInfoArray.value_or(ResInfos())) {
        if (!record)
            continue;
        const auto part = KXPartData::partDataWithSPDIYRes(*record);
        const QJsonObject entry = record->toCharaterPartEntityWithDirection(direction);
        if (!part || !drawablePath(text(entry.value(QLatin1String("filename")))))
            continue;
        entries.append(entry);
        parts.append(*part);
    }
    // replaceCharacterByEntities clears every entity first, so parts whose records were skipped
    // disappear from the character.
    replaceCharacterByEntities(entries, parts, isMirroredDirection(direction) ? -1 : 1);
    addEntitiesToOriginalForParts(entries, parts);
}

// The first half of an exchange records the categories being replaced and fills the per-facing
// fields of single-image records. It collects the new images at the current facing. It then
// rebuilds resInfoArray as the old records outside those categories followed by the new ones. For
// example, old [hair 3, eyes 5] with new [hair 3] gives [eyes 5, new hair 3].
QStringList KXCharacterModel::beginReplaceResInfos(const ResInfos& records) {
    QSet<qint64> categories;
    QStringList paths;
    for (const auto& record : records) {
        if (!record)
            continue;
        if (record->category)
            categories.insert(*record->category);
        // A record with one turn and one data value is copied into every facing's fields, so it
        // resolves on each turn. The records are changed through the list's pointers.
        if (record->turn && record->data) {
            record->turn_front = record->turn;
            record->turn_right_back = record->turn;
            record->turn_right_front = record->turn;
            record->data_right_front = record->data;
            record->data_front = record->data;
            record->data_right_back = record->data;
        }
        const QString path = imageAtDirection(direction, *record);
        if (!path.isEmpty() && isSafeRelativePath(path))
            paths.append(path);
    }
    ResInfos kept;
    // Old records with no category are always kept, since they cannot match a replaced category.
    for (const auto& record : resInfoArray.value_or(ResInfos()))
        if (record && !(record->category && categories.contains(*record->category)))
            kept.append(record);
    for (const auto& record : records)
        if (record)
            kept.append(record);
    resInfoArray = kept;
    return paths;
}

// Unlike the apply step, the existing entities stay. addEntities first removes the parts the new
// ones repel, and the flip is not touched.
void KXCharacterModel::finishReplaceResInfos(const ResInfos& records) {
    QList<QJsonObject> entries;
    QList<KXPartData> parts;
    for (const auto& record : records) {
        if (!record)
            continue;
        const auto part = KXPartData::partDataWithSPDIYRes(*record);
        const QJsonObject entry = record->toCharaterPartEntityWithDirection(direction);
        if (!part || !drawablePath(text(entry.value(QLatin1String("filename")))))
            continue;
        entries.append(entry);
        parts.append(*part);
    }
    addEntities(entries, parts);
    addEntitiesToOriginalForParts(entries, parts);
}

QStringList KXCharacterModel::fullpathsInDocument(const QJsonObject& document) {
    QStringList out;
    collectFullpaths(document, out);
    return out;
}
