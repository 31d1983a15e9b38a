/*
 * Turns a stored character document into two part maps and regenerates the document from them. The
 * entities map holds each worn part by part name, and originalEntities holds the head components.
 * withData sets gender and the SPDIY flag before configureParts, because part keys are resolved
 * with that flag. The parts are then converted into material records, and updateData rebuilds data
 * through KXCharacterJson::updatedData. Most mutators end with updateData so data follows the
 * maps, while putOnParts, removePartEntityByKey and flip leave data as it is. The KXCharacterJson
 * functions produce the entity objects, the "character_part" originals, the placed form built from
 * placement, and the bare document form.
 */
#include "document/KXCharacterModel.h"

#include "document/KXDocumentValues.h"
#include "document/KXMaterialRecord.h"
#include "document/KXPageUnits.h"

#include <QJsonArray>
#include <cmath>

using namespace KXDocumentValues;

namespace {

// "%@" of a record value: numbers in decimal, text as it is.
QString describedValue(const QJsonValue& value) {
    if (value.isString())
        return value.toString();
    // Whole numbers below 9e15 in size print without a fraction, so 3.0 gives "3". Other numbers
    // print with 17 significant digits, and booleans print as "1" or "0".
    if (value.isDouble()) {
        const double d = value.toDouble();
        if (std::trunc(d) == d && std::abs(d) < 9e15)
            return QString::number(static_cast<qint64>(d));
        return QString::number(d, 'g', 17);
    }
    if (value.isBool())
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    // A missing or null value, or an array or object, prints as "(null)", so a record without
    // res_id gets the key "character_part(null)".
    return QStringLiteral("(null)");
}

QJsonValue recordValue(const QJsonObject& record, const char* key) {
    return record.value(QLatin1String(key));
}

QString characterPartKey(const QJsonObject& record) {
    // For example, res_id 42 gives "character_part42".
    return QStringLiteral("character_part") + describedValue(recordValue(record, "res_id"));
}

} // namespace

// ---- building ----

KXCharacterModel::KXCharacterModel() {
    // data starts as the empty model for the members' initial gender and isSPDIY values.
    data = getEmptyDataModel();
}

KXCharacterModel KXCharacterModel::withData(const QJsonObject& document) {
    return withData(document, true);
}

KXCharacterModel KXCharacterModel::withData(const QJsonObject& document, bool updating) {
    KXCharacterModel model;
    model.data = document;
    model.gender = checkGender(document);
    // isSPDIY is read before configureParts, because partDataWithKey uses it to resolve each part
    // key.
    model.isSPDIY = isSPDIYTypeFrom(document);
    model.configureParts(document);
    // When updating is false, the document is kept exactly as given, as fromJSONData requires.
    if (updating)
        model.updateData();
    return model;
}

std::optional<KXCharacterModel> KXCharacterModel::fromJSONData(const QJsonObject& object) {
    // Any object whose type is not "character" is rejected. The placement is read after the parts.
    if (text(object.value(QLatin1String("type"))) != QLatin1String("character"))
        return std::nullopt;
    KXCharacterModel model = withData(object, false);
    model.placement = KXElementPlacement::fromObject(object);
    return model;
}

QString KXCharacterModel::checkGender(const QJsonObject& data) {
    const QString value = text(data.value(QLatin1String("gender")));
    // Any value containing a lowercase f gives "f". Everything else, including an empty or missing
    // value, gives "m".
    if (value.contains(QLatin1String("female")) || value.contains(QLatin1Char('f')))
        return QStringLiteral("f");
    return QStringLiteral("m");
}

bool KXCharacterModel::isSPDIYTypeFrom(const QJsonObject& data) {
    return boolean(data.value(QLatin1String("spdiy")));
}

void KXCharacterModel::configureEntityWithData(const QJsonObject& document) {
    configureParts(document);
    updateData();
}

// The "original" object fills the originals map. Only part keys whose values are objects and
// convert to records become parts. They are put on in one batch, so repelled parts are cleaned
// before any insertion, and data is not refreshed here.
void KXCharacterModel::configureParts(const QJsonObject& document) {
    QList<QJsonObject> records;
    QList<KXPartData> parts;
    for (auto it = document.begin(); it != document.end(); ++it) {
        if (it.key() == QLatin1String("original")) {
            configureOriginalEntitiesWithData(it.value().toObject());
            continue;
        }
        if (!KXPartData::isPartKey(it.key()) || !it.value().isObject())
            continue;
        const auto record = configurePartDataWithJsonDic(it.value().toObject());
        if (!record)
            continue;
        records.append(*record);
        parts.append(KXPartData::partDataWithKey(it.key(), isSPDIY));
    }
    putOnParts(records, parts);
}

void KXCharacterModel::configureOriginalEntitiesWithData(const QJsonObject& original) {
    for (auto it = original.begin(); it != original.end(); ++it) {
        if (!KXPartData::isPartKey(it.key()) || !it.value().isObject())
            continue;
        // A later duplicate key replaces an earlier record. Objects that fail conversion are
        // skipped.
        if (const auto record = configurePartDataWithJsonDic(it.value().toObject()))
            originalEntities.insert(it.key(), *record);
    }
}

std::optional<QJsonObject> KXCharacterModel::configurePartDataWithJsonDic(const QJsonObject& partObject) {
    // "name" and "publish_type" are kept as stored (a reader that blanked them would lose them at
    // the next save), and so is "part_id" when the object has one.
    auto record = KXMaterialRecord::fromElementObject(
        partObject, {"category_id", "code", "data", "db_id", "res_id", "name", "publish_type", "part_id"});
    // Objects that KXMaterialRecord cannot read are rejected, and the caller skips them.
    if (!record)
        return std::nullopt;
    for (const char* key : {"name", "publish_type"})
        if (!record->contains(QLatin1String(key)))
            record->insert(QLatin1String(key), QString());
    // An original-part object stores the whole picture's size, not one cell.
    if (text(partObject.value(QLatin1String("type"))) == QLatin1String("character_part")) {
        const QJsonObject properties = partObject.value(QLatin1String("properties")).toObject();
        // bound_x and bound_y later become the original part's width and height in originalPart.
        record->insert(QStringLiteral("bound_x"),
                       static_cast<double>(single(properties.value(QLatin1String("width")))));
        record->insert(QStringLiteral("bound_y"),
                       static_cast<double>(single(properties.value(QLatin1String("height")))));
    }
    return record;
}

// ---- parts ----

bool KXCharacterModel::addEntities(const QList<QJsonObject>& records, const QList<KXPartData>& parts) {
    // Lists of different lengths reject the whole batch and leave the model unchanged.
    if (records.size() != parts.size())
        return false;
    putOnParts(records, parts);
    updateData();
    return true;
}

void KXCharacterModel::putOnParts(const QList<QJsonObject>& records, const QList<KXPartData>& parts) {
    // Every repelled part is removed before any insertion. Incoming parts that repel each other
    // therefore all stay, and a later entry with the same part name overwrites an earlier one.
    for (const KXPartData& part : parts)
        for (const QString& name : KXPartData::getRepelArrayWithPartName(part.partName()))
            cleanEntityByPartName(name);
    for (qsizetype i = 0; i < records.size() && i < parts.size(); ++i)
        if (!parts.at(i).partName().isEmpty())
            entities.insert(parts.at(i).partName(), KXCharacterPart{records.at(i), parts.at(i)});
}

void KXCharacterModel::addPartEntity(const QJsonObject& record, const KXPartData& part) {
    // Entries with an empty part name are ignored. Unlike putOnParts, no repelled parts are
    // removed here.
    if (part.partName().isEmpty())
        return;
    entities.insert(part.partName(), KXCharacterPart{record, part});
    updateData();
}

void KXCharacterModel::cleanAllEntity() {
    entities.clear();
    updateData();
}

void KXCharacterModel::cleanEntityByPartName(const QString& name) {
    if (entities.contains(name)) {
        removePartEntityByKey(name);
    } else if (name.contains(QLatin1String("hair"))) {
        removePartEntityByKey(name + QStringLiteral("_front"));
        removePartEntityByKey(name + QStringLiteral("_back"));
    }
}

void KXCharacterModel::removePartEntityByKey(const QString& name) {
    // data is not refreshed here, so callers must call updateData when they are done.
    entities.remove(name);
}

bool KXCharacterModel::replaceCharacterByEntities(const QList<QJsonObject>& records,
                                                  const QList<KXPartData>& parts, qint64 flipStatus) {
    if (records.size() != parts.size())
        return false;
    entities.clear();
    addEntities(records, parts);
    // A negative flipStatus asks for -1, and zero or above asks for 1. The placement flips only
    // when it differs, so flipped 1 with flipStatus -1 becomes -1.
    if ((flipStatus < 0 ? -1 : 1) != placement.flipped)
        flip();
    return true;
}

void KXCharacterModel::addEntitiesToOriginalForParts(const QList<QJsonObject>& records,
                                                     const QList<KXPartData>& parts) {
    if (records.size() != parts.size())
        return;
    // Originals repelled by the incoming parts are dropped. Only incoming head components are then
    // stored, so other parts never enter the originals.
    for (const KXPartData& part : parts)
        for (const QString& name : KXPartData::getRepelArrayWithPartName(part.partName()))
            originalEntities.remove(name);
    for (qsizetype i = 0; i < parts.size(); ++i)
        if (parts.at(i).isComponentsOfHead())
            originalEntities.insert(parts.at(i).partName(), records.at(i));
    updateData();
}

void KXCharacterModel::removeEntitiesFromOriginalByPart(const KXPartData& part) {
    const QString name = part.partName();
    // Dual parts are also stored as _front and _back halves, which are removed with the base name.
    if (part.isDualResAtom()) {
        originalEntities.remove(name + QStringLiteral("_front"));
        originalEntities.remove(name + QStringLiteral("_back"));
    }
    originalEntities.remove(name);
    updateData();
}

void KXCharacterModel::flip() {
    // Toggles between 1 and -1, where any value of zero or above becomes -1.
    placement.flipped = placement.flipped < 0 ? 1 : -1;
}

// ---- JSON ----

namespace KXCharacterJson {

namespace {

void copyPresent(const QJsonObject& from, KXJson& to, std::initializer_list<QLatin1String> keys) {
    for (const QLatin1String key : keys) {
        const QJsonValue v = from.value(key);
        // Keys absent from the source are left out rather than written as null.
        if (!v.isUndefined())
            to.insert(key, KXJson::raw(v));
    }
}

} // namespace

KXJson emptyModel(const QString& gender, bool spdiy) {
    // Any gender other than "m" or "male", including "f", is written as "female".
    const bool male = gender == QLatin1String("m") || gender == QLatin1String("male");
    return KXJson::object(
        {{"type", "character"},
         {"spdiy", spdiy},
         {"gender", male ? KXJson("male") : KXJson("female")},
         {"origin", KXJson::object({{"default_x", 0}, {"default_y", 0}, {"x", 0}, {"y", 0}, {"z", 0}})},
         {"properties", KXJson::object({{"flipped", 1},
                                        {"rotation", 0},
                                        {"scale", 1},
                                        {"width", KXJson::single(512)},
                                        {"height", KXJson::single(512)}})},
         {"tween", KXJson::object({{"type", 0}, {"dir", ""}})},
         {"category_id", "-1"},
         {"db_id", "-1"},
         {"id", "-1"},
         {"res_id", "-1"},
         {"code", ""},
         {"path", ""},
         {"data", ""},
         {"key", ""},
         {"tag", ""}},
        40);
}

KXJson part(const KXCharacterPart& part) {
    const QJsonObject& record = part.record;
    // The entity mirrors db_id as "id" and category_id as "part_id". Its file name is split into
    // "fullpath", "filename" and "path", and its width and height are the record's cell size
    // rounded down.
    KXJson object = KXJson::object({{"type", "entity"}, {"key", characterPartKey(record)}}, 20);
    copyPresent(record, object,
                {QLatin1String("code"), QLatin1String("data"), QLatin1String("db_id"),
                 QLatin1String("res_id"), QLatin1String("category_id"), QLatin1String("publish_type"),
                 QLatin1String("name")});
    const QJsonValue dbId = recordValue(record, "db_id");
    if (!dbId.isUndefined())
        object.insert("id", KXJson::raw(dbId));
    const QString path = KXMaterialRecord::filename(record);
    object.insert("fullpath", path);
    object.insert("filename", lastComponent(path));
    object.insert("path", withoutLastComponent(path));
    const QJsonValue category = recordValue(record, "category_id");
    if (!category.isUndefined())
        object.insert("part_id", KXJson::raw(category));
    object.insert("iscloud", boolean(recordValue(record, "iscloud")));

    const QSizeF cell = KXMaterialRecord::naturalSize(record);
    object.insert("properties",
                  KXJson::object({{"rotation", 0},
                                  {"scale", KXJson::single(1)},
                                  {"width", KXJson::single(static_cast<float>(std::floor(cell.width())))},
                                  {"height", KXJson::single(static_cast<float>(std::floor(cell.height())))},
                                  {"flipped", 1},
                                  {"colormatrix_r", -1},
                                  {"colormatrix_g", -1},
                                  {"colormatrix_b", -1}}));
    // x and y repeat default_x and default_y. z comes from the part, or 0 when it has none.
    const KXJson x = KXJson::single(single(recordValue(record, "default_x")));
    const KXJson y = KXJson::single(single(recordValue(record, "default_y")));
    object.insert("origin", KXJson::object({{"default_x", x},
                                            {"default_y", y},
                                            {"x", x},
                                            {"y", y},
                                            {"z", part.part.zPosition().value_or(0)}}));
    object.insert("tween", KXElementPlacement::tweenJson());
    // is_animated is 1 exactly when the record describes a sprite sheet.
    KXJson animation = KXJson::object({{"is_animated", KXMaterialRecord::sheetOf(record) ? 1 : 0}});
    copyPresent(record, animation, {QLatin1String("frames"), QLatin1String("fps")});
    object.insert("animation", std::move(animation));
    return object;
}

KXJson originalPart(const QJsonObject& record, const QString& partName) {
    const QString path = KXMaterialRecord::filename(record);
    KXJson object = KXJson::object({{"type", "character_part"},
                                    {"key", characterPartKey(record)},
                                    {"id", ""},
                                    {"tag", ""},
                                    {"fullpath", path},
                                    {"filename", lastComponent(path)},
                                    {"path", withoutLastComponent(path)}},
                                   18);
    copyPresent(record, object,
                {QLatin1String("category_id"), QLatin1String("code"), QLatin1String("data"),
                 QLatin1String("db_id"), QLatin1String("res_id")});
    // A stored part_id wins. Otherwise it is looked up from the part name, and it is omitted when
    // neither exists.
    const QJsonValue partId = recordValue(record, "part_id");
    if (!partId.isUndefined())
        object.insert("part_id", KXJson::raw(partId));
    else if (const auto category = KXPartData::cateforyIdForName(partName))
        object.insert("part_id", *category);
    KXJson animation = KXJson::object({});
    copyPresent(record, animation,
                {QLatin1String("fps"), QLatin1String("frames"), QLatin1String("is_animated")});
    object.insert("animation", std::move(animation));
    // Origin keys appear only when the record has them. z comes from the part name, not the
    // record.
    KXJson origin = KXJson::object({});
    const QJsonValue x = recordValue(record, "default_x");
    const QJsonValue y = recordValue(record, "default_y");
    if (!x.isUndefined()) {
        origin.insert("default_x", KXJson::raw(x));
        origin.insert("x", KXJson::raw(x));
    }
    if (!y.isUndefined()) {
        origin.insert("default_y", KXJson::raw(y));
        origin.insert("y", KXJson::raw(y));
    }
    if (const auto z = KXPartData::zPositionForName(partName))
        origin.insert("z", *z);
    object.insert("origin", std::move(origin));
    KXJson properties = KXJson::object({{"colormatrix_r", "-1"},
                                        {"colormatrix_g", "-1"},
                                        {"colormatrix_b", "-1"},
                                        {"flipped", 1},
                                        {"rotation", 0},
                                        {"scale", 1}});
    // Width and height come from the bound_x and bound_y values written when the original was
    // read.
    const QJsonValue width = recordValue(record, "bound_x");
    const QJsonValue height = recordValue(record, "bound_y");
    if (!width.isUndefined())
        properties.insert("width", KXJson::raw(width));
    if (!height.isUndefined())
        properties.insert("height", KXJson::raw(height));
    object.insert("properties", std::move(properties));
    object.insert("tween", KXJson::object({{"dir", ""}, {"type", 0}}));
    return object;
}

KXJson originals(const KXCharacterModel& character) {
    // Each original is written under its part name inside a fresh empty model.
    KXJson original = emptyModel(character.gender, character.isSPDIY);
    for (auto it = character.originalEntities.begin(); it != character.originalEntities.end(); ++it)
        original.insert(it.key(), originalPart(it.value(), it.key()));
    return original;
}

KXJson updatedData(const KXCharacterModel& character) {
    KXJson copy =
        KXJson::object({}, static_cast<size_t>(character.data.size() + character.entities.size()) + 4);
    // Part keys in the old data are dropped, so the entity map is the only source of parts. Every
    // other key, such as "direction", is carried over.
    for (auto it = character.data.begin(); it != character.data.end(); ++it)
        if (!KXPartData::isPartKey(it.key()))
            copy.insert(it.key(), KXJson::raw(it.value()));
    for (auto it = character.entities.begin(); it != character.entities.end(); ++it)
        copy.insert(it.key(), part(it.value()));
    // "original" is always regenerated, replacing whatever data held.
    copy.insert("original", originals(character));
    return copy;
}

KXJson placed(const KXCharacterModel& character, bool withDirection) {
    KXJson object = updatedData(character);
    // Origin and properties come from placement, with the size rounded down from naturalSize.
    object.insert("origin", character.placement.originJson());
    KXJson properties = character.placement.propertiesJson();
    const QSizeF size = character.naturalSize();
    properties.insert("width", KXJson::single(static_cast<float>(std::floor(size.width()))));
    properties.insert("height", KXJson::single(static_cast<float>(std::floor(size.height()))));
    object.insert("properties", std::move(properties));
    if (withDirection) {
        // A non-positive direction removes any "direction" copied from data. When withDirection is
        // false, a copied key is left as it is.
        if (character.direction > 0)
            object.insert("direction", character.direction);
        else
            object.remove("direction");
    }
    return object;
}

KXJson document(const KXCharacterModel& character, bool withDirection) {
    // Built on a fresh empty model, so data's other keys and the placement are not included.
    KXJson document = emptyModel(character.gender, character.isSPDIY);
    for (auto it = character.entities.begin(); it != character.entities.end(); ++it)
        document.insert(it.key(), part(it.value()));
    document.insert("original", originals(character));
    if (withDirection && character.direction > 0)
        document.insert("direction", character.direction);
    return document;
}

} // namespace KXCharacterJson

QJsonObject KXCharacterModel::getEmptyDataModel() const {
    return KXCharacterJson::emptyModel(gender, isSPDIY).toObject();
}

QJsonObject KXCharacterModel::getPartJsonDataWithEntityData(const KXCharacterPart& part) {
    return KXCharacterJson::part(part).toObject();
}

QJsonObject KXCharacterModel::originalPartJson(const QJsonObject& record, const QString& partName) {
    return KXCharacterJson::originalPart(record, partName).toObject();
}

QJsonObject KXCharacterModel::getOriginalByData() const {
    return KXCharacterJson::originals(*this).toObject();
}

QJsonObject KXCharacterModel::updatedData() const {
    return KXCharacterJson::updatedData(*this).toObject();
}

void KXCharacterModel::updateData() {
    data = updatedData();
}

QJsonObject KXCharacterModel::toJSONData() const {
    return KXCharacterJson::placed(*this, false).toObject();
}

QJsonObject KXCharacterModel::entityDataToJson() const {
    return KXCharacterJson::document(*this, false).toObject();
}

KXJson KXCharacterModel::writeJson() const {
    // Only SPDIY characters write their direction.
    return KXCharacterJson::placed(*this, isSPDIY);
}

// ---- geometry ----

QSizeF KXCharacterModel::naturalSize() const {
    // SPDIY characters always use the fixed beauty size. Otherwise the stored width and height,
    // defaulting to kCharacterBox, are divided by the sheet's cells, so width 1024 on a 4×1 sheet
    // gives 256.
    if (isSPDIY)
        return {KXPageUnits::kBeautyWidth, KXPageUnits::kBeautyHeight};
    const QJsonObject properties = data.value(QLatin1String("properties")).toObject();
    const QSize cells = KXMaterialRecord::sheetOf(data).value_or(QSize(1, 1));
    return {number(properties.value(QLatin1String("width")), KXPageUnits::kCharacterBox) / cells.width(),
            number(properties.value(QLatin1String("height")), KXPageUnits::kCharacterBox) / cells.height()};
}

QPointF KXCharacterModel::centre(double factor) const {
    return KXPageUnits::characterCentre(QPointF(placement.x, placement.y), factor);
}

void KXCharacterModel::setCentre(const QPointF& centre, double factor) {
    // The inverse of centre(), where the origin is stored as floats.
    const QPointF origin = KXPageUnits::characterOrigin(centre, factor);
    placement.x = static_cast<float>(origin.x());
    placement.y = static_cast<float>(origin.y());
}
