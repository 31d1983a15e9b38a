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
    if (value.isDouble()) {
        const double d = value.toDouble();
        if (std::trunc(d) == d && std::abs(d) < 9e15)
            return QString::number(static_cast<qint64>(d));
        return QString::number(d, 'g', 17);
    }
    if (value.isBool())
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return QStringLiteral("(null)");
}

QJsonValue recordValue(const QJsonObject& record, const char* key) {
    return record.value(QLatin1String(key));
}

void copyPresent(const QJsonObject& from, QJsonObject& to, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        const QJsonValue v = from.value(QLatin1String(key));
        if (!v.isUndefined())
            to.insert(QLatin1String(key), v);
    }
}

QString characterPartKey(const QJsonObject& record) {
    return QStringLiteral("character_part") + describedValue(recordValue(record, "res_id"));
}

} // namespace

// ---- building ----

KXCharacterModel::KXCharacterModel() {
    data = getEmptyDataModel();
}

KXCharacterModel KXCharacterModel::withData(const QJsonObject& document) {
    KXCharacterModel model;
    model.data = document;
    model.gender = checkGender(document);
    model.isSPDIY = isSPDIYTypeFrom(document);
    model.configureEntityWithData(document);
    return model;
}

std::optional<KXCharacterModel> KXCharacterModel::fromJSONData(const QJsonObject& object) {
    if (text(object.value(QLatin1String("type"))) != QLatin1String("character"))
        return std::nullopt;
    KXCharacterModel model = withData(object);
    model.placement = KXElementPlacement::fromObject(object);
    return model;
}

QString KXCharacterModel::checkGender(const QJsonObject& data) {
    const QString value = text(data.value(QLatin1String("gender")));
    if (value.contains(QLatin1String("female")) || value.contains(QLatin1Char('f')))
        return QStringLiteral("f");
    return QStringLiteral("m");
}

bool KXCharacterModel::isSPDIYTypeFrom(const QJsonObject& data) {
    return boolean(data.value(QLatin1String("spdiy")));
}

void KXCharacterModel::configureEntityWithData(const QJsonObject& document) {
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
    addEntities(records, parts);
}

void KXCharacterModel::configureOriginalEntitiesWithData(const QJsonObject& original) {
    for (auto it = original.begin(); it != original.end(); ++it) {
        if (!KXPartData::isPartKey(it.key()) || !it.value().isObject())
            continue;
        if (const auto record = configurePartDataWithJsonDic(it.value().toObject()))
            originalEntities.insert(it.key(), *record);
    }
}

std::optional<QJsonObject> KXCharacterModel::configurePartDataWithJsonDic(const QJsonObject& partObject) {
    // "name" and "publish_type" are kept as stored (a reader that blanked them would lose them at
    // the next save), and so is "part_id" when the object has one.
    auto record = KXMaterialRecord::fromElementObject(
        partObject, {"category_id", "code", "data", "db_id", "res_id", "name", "publish_type", "part_id"});
    if (!record)
        return std::nullopt;
    for (const char* key : {"name", "publish_type"})
        if (!record->contains(QLatin1String(key)))
            record->insert(QLatin1String(key), QString());
    // An original-part object stores the whole picture's size, not one cell.
    if (text(partObject.value(QLatin1String("type"))) == QLatin1String("character_part")) {
        const QJsonObject properties = partObject.value(QLatin1String("properties")).toObject();
        record->insert(QStringLiteral("bound_x"), static_cast<double>(single(properties.value(QLatin1String("width")))));
        record->insert(QStringLiteral("bound_y"), static_cast<double>(single(properties.value(QLatin1String("height")))));
    }
    return record;
}

// ---- parts ----

bool KXCharacterModel::addEntities(const QList<QJsonObject>& records, const QList<KXPartData>& parts) {
    if (records.size() != parts.size())
        return false;
    for (const KXPartData& part : parts)
        for (const QString& name : KXPartData::getRepelArrayWithPartName(part.partName()))
            cleanEntityByPartName(name);
    for (qsizetype i = 0; i < records.size(); ++i)
        if (!parts.at(i).partName().isEmpty())
            entities.insert(parts.at(i).partName(), KXCharacterPart{records.at(i), parts.at(i)});
    updateData();
    return true;
}

void KXCharacterModel::addPartEntity(const QJsonObject& record, const KXPartData& part) {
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
    entities.remove(name);
}

bool KXCharacterModel::replaceCharacterByEntities(const QList<QJsonObject>& records,
                                                  const QList<KXPartData>& parts, qint64 flipStatus) {
    if (records.size() != parts.size())
        return false;
    entities.clear();
    addEntities(records, parts);
    if ((flipStatus < 0 ? -1 : 1) != placement.flipped)
        flip();
    return true;
}

void KXCharacterModel::addEntitiesToOriginalForParts(const QList<QJsonObject>& records,
                                                     const QList<KXPartData>& parts) {
    if (records.size() != parts.size())
        return;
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
    if (part.isDualResAtom()) {
        originalEntities.remove(name + QStringLiteral("_front"));
        originalEntities.remove(name + QStringLiteral("_back"));
    }
    originalEntities.remove(name);
    updateData();
}

void KXCharacterModel::flip() {
    placement.flipped = placement.flipped < 0 ? 1 : -1;
}

// ---- JSON ----

QJsonObject KXCharacterModel::getEmptyDataModel() const {
    const bool male = gender == QLatin1String("m") || gender == QLatin1String("male");
    return {{"type", "character"},
            {"spdiy", isSPDIY},
            {"gender", male ? "male" : "female"},
            {"origin", QJsonObject{{"default_x", 0}, {"default_y", 0}, {"x", 0}, {"y", 0}, {"z", 0}}},
            {"properties", QJsonObject{{"flipped", 1},
                                       {"rotation", 0},
                                       {"scale", 1},
                                       {"width", singleJson(512)},
                                       {"height", singleJson(512)}}},
            {"tween", QJsonObject{{"type", 0}, {"dir", ""}}},
            {"category_id", "-1"},
            {"db_id", "-1"},
            {"id", "-1"},
            {"res_id", "-1"},
            {"code", ""},
            {"path", ""},
            {"data", ""},
            {"key", ""},
            {"tag", ""}};
}

QJsonObject KXCharacterModel::getPartJsonDataWithEntityData(const KXCharacterPart& part) {
    const QJsonObject& record = part.record;
    QJsonObject object{{"type", "entity"}, {"key", characterPartKey(record)}};
    copyPresent(record, object, {"code", "data", "db_id", "res_id", "category_id", "publish_type", "name"});
    const QJsonValue dbId = recordValue(record, "db_id");
    if (!dbId.isUndefined())
        object.insert(QStringLiteral("id"), dbId);
    const QString path = KXMaterialRecord::filename(record);
    object.insert(QStringLiteral("fullpath"), path);
    object.insert(QStringLiteral("filename"), lastComponent(path));
    object.insert(QStringLiteral("path"), withoutLastComponent(path));
    const QJsonValue category = recordValue(record, "category_id");
    if (!category.isUndefined())
        object.insert(QStringLiteral("part_id"), category);
    object.insert(QStringLiteral("iscloud"), boolean(recordValue(record, "iscloud")));

    const QSizeF cell = KXMaterialRecord::naturalSize(record);
    object.insert(QStringLiteral("properties"),
                  QJsonObject{{"rotation", 0},
                              {"scale", singleJson(1)},
                              {"width", singleJson(static_cast<float>(std::floor(cell.width())))},
                              {"height", singleJson(static_cast<float>(std::floor(cell.height())))},
                              {"flipped", 1},
                              {"colormatrix_r", -1},
                              {"colormatrix_g", -1},
                              {"colormatrix_b", -1}});
    const QJsonValue x = singleJson(single(recordValue(record, "default_x")));
    const QJsonValue y = singleJson(single(recordValue(record, "default_y")));
    object.insert(QStringLiteral("origin"), QJsonObject{{"default_x", x},
                                                        {"default_y", y},
                                                        {"x", x},
                                                        {"y", y},
                                                        {"z", part.part.zPosition().value_or(0)}});
    object.insert(QStringLiteral("tween"), KXElementPlacement::tweenJson());
    QJsonObject animation{{"is_animated", KXMaterialRecord::sheetOf(record) ? 1 : 0}};
    copyPresent(record, animation, {"frames", "fps"});
    object.insert(QStringLiteral("animation"), animation);
    return object;
}

QJsonObject KXCharacterModel::originalPartJson(const QJsonObject& record, const QString& partName) {
    const QString path = KXMaterialRecord::filename(record);
    QJsonObject object{{"type", "character_part"},
                       {"key", characterPartKey(record)},
                       {"id", ""},
                       {"tag", ""},
                       {"fullpath", path},
                       {"filename", lastComponent(path)},
                       {"path", withoutLastComponent(path)}};
    copyPresent(record, object, {"category_id", "code", "data", "db_id", "res_id"});
    const QJsonValue partId = recordValue(record, "part_id");
    if (!partId.isUndefined())
        object.insert(QStringLiteral("part_id"), partId);
    else if (const auto category = KXPartData::cateforyIdForName(partName))
        object.insert(QStringLiteral("part_id"), *category);
    QJsonObject animation;
    copyPresent(record, animation, {"fps", "frames", "is_animated"});
    object.insert(QStringLiteral("animation"), animation);
    QJsonObject origin;
    const QJsonValue x = recordValue(record, "default_x");
    const QJsonValue y = recordValue(record, "default_y");
    if (!x.isUndefined()) {
        origin.insert(QStringLiteral("default_x"), x);
        origin.insert(QStringLiteral("x"), x);
    }
    if (!y.isUndefined()) {
        origin.insert(QStringLiteral("default_y"), y);
        origin.insert(QStringLiteral("y"), y);
    }
    if (const auto z = KXPartData::zPositionForName(partName))
        origin.insert(QStringLiteral("z"), *z);
    object.insert(QStringLiteral("origin"), origin);
    QJsonObject properties{{"colormatrix_r", "-1"}, {"colormatrix_g", "-1"}, {"colormatrix_b", "-1"},
                           {"flipped", 1},          {"rotation", 0},         {"scale", 1}};
    const QJsonValue width = recordValue(record, "bound_x");
    const QJsonValue height = recordValue(record, "bound_y");
    if (!width.isUndefined())
        properties.insert(QStringLiteral("width"), width);
    if (!height.isUndefined())
        properties.insert(QStringLiteral("height"), height);
    object.insert(QStringLiteral("properties"), properties);
    object.insert(QStringLiteral("tween"), QJsonObject{{"dir", ""}, {"type", 0}});
    return object;
}

QJsonObject KXCharacterModel::getOriginalByData() const {
    QJsonObject original = getEmptyDataModel();
    for (auto it = originalEntities.begin(); it != originalEntities.end(); ++it)
        original.insert(it.key(), originalPartJson(it.value(), it.key()));
    return original;
}

QJsonObject KXCharacterModel::updatedData() const {
    QJsonObject copy = data;
    for (const QString& key : data.keys())
        if (KXPartData::isPartKey(key))
            copy.remove(key);
    for (auto it = entities.begin(); it != entities.end(); ++it)
        copy.insert(it.key(), getPartJsonDataWithEntityData(it.value()));
    copy.insert(QStringLiteral("original"), getOriginalByData());
    return copy;
}

void KXCharacterModel::updateData() {
    data = updatedData();
}

QJsonObject KXCharacterModel::toJSONData() const {
    QJsonObject object = updatedData();
    object.insert(QStringLiteral("origin"), placement.originJson());
    QJsonObject properties = placement.propertiesJson();
    const QSizeF size = naturalSize();
    properties.insert(QStringLiteral("width"), singleJson(static_cast<float>(std::floor(size.width()))));
    properties.insert(QStringLiteral("height"), singleJson(static_cast<float>(std::floor(size.height()))));
    object.insert(QStringLiteral("properties"), properties);
    return object;
}

QJsonObject KXCharacterModel::entityDataToJson() const {
    QJsonObject document = getEmptyDataModel();
    for (auto it = entities.begin(); it != entities.end(); ++it)
        document.insert(it.key(), getPartJsonDataWithEntityData(it.value()));
    document.insert(QStringLiteral("original"), getOriginalByData());
    return document;
}

// ---- geometry ----

QSizeF KXCharacterModel::naturalSize() const {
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
    const QPointF origin = KXPageUnits::characterOrigin(centre, factor);
    placement.x = static_cast<float>(origin.x());
    placement.y = static_cast<float>(origin.y());
}
