#include "foundation/ParseData.h"

#include "core/KXLog.h"
#include "foundation/StringHelpers.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QStringList>

namespace {

bool isNullValue(const QVariant& value) {
    if (!value.isValid() || value.typeId() == QMetaType::Nullptr)
        return true;
    return value.typeId() == QMetaType::QJsonValue && value.toJsonValue().isNull();
}

// A JSON value held in a variant, as the variant of its own kind.
QVariant unwrap(const QVariant& value) {
    if (value.typeId() != QMetaType::QJsonValue)
        return value;
    const QJsonValue json = value.toJsonValue();
    if (json.isObject())
        return QVariant(json.toObject());
    if (json.isArray())
        return QVariant(json.toArray());
    return json.toVariant();
}

bool isDictionary(const QVariant& value) {
    return value.typeId() == QMetaType::QVariantMap || value.typeId() == QMetaType::QJsonObject;
}

bool isList(const QVariant& value) {
    return value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QJsonArray ||
           value.typeId() == QMetaType::QStringList;
}

} // namespace

QVariantMap ParseData::parseDictionary(const QVariantMap& dictionary) {
    QVariantMap result = dictionary;
    for (auto it = result.begin(); it != result.end(); ++it) {
        if (isNullValue(it.value()))
            it.value() = QString::fromLatin1("");
    }
    return result;
}

QJsonObject ParseData::parseDictionary(const QJsonObject& dictionary) {
    QJsonObject result = dictionary;
    for (auto it = result.begin(); it != result.end(); ++it) {
        if (it.value().isNull())
            it.value() = QString::fromLatin1("");
    }
    return result;
}

QVariant ParseData::parseDictionary(const QVariant& dictionary) {
    const QVariant value = unwrap(dictionary);
    if (value.typeId() == QMetaType::QVariantMap)
        return parseDictionary(value.toMap());
    if (value.typeId() == QMetaType::QJsonObject)
        return parseDictionary(value.toJsonObject());
    if (isNullValue(value))
        KXLog("Dictionary to parese is nil.");
    return {};
}

QVariant ParseData::parseDictionaryForKeyPath(const QVariant& data, const QString& keyPath) {
    QVariant current = unwrap(data);
    if (isNullValue(current)) {
        KXLog("Dictionary to parese is nil.");
        return {};
    }
    if (keyPath.isNull()) {
        KXLog("Keypath of Dictionary is nil.");
        return {};
    }
    if (!isDictionary(current)) {
        KXLog("Data to parse is not NSDictionaray class.");
        return {};
    }
    const QStringList components = keyPath.split(u'.');
    for (const QString& component : components) {
        if (current.typeId() == QMetaType::QVariantMap) {
            const QVariantMap map = current.toMap();
            const auto found = map.constFind(component);
            if (found == map.constEnd())
                return {};
            current = unwrap(found.value());
        } else if (current.typeId() == QMetaType::QJsonObject) {
            const QJsonObject object = current.toJsonObject();
            const auto found = object.constFind(component);
            if (found == object.constEnd())
                return {};
            current = unwrap(QVariant(found.value()));
        } else if (isList(current)) {
            const qint64 index = KXString::integerValue(component);
            if (index == 0 && component != u"0") {
                KXLog("Array keypath is not a integer Value.");
                return {};
            }
            const bool json = current.typeId() == QMetaType::QJsonArray;
            const QJsonArray array = json ? current.toJsonArray() : QJsonArray();
            const QVariantList list = json ? QVariantList() : current.toList();
            const qint64 count = json ? array.size() : list.size();
            if (index < 0 || index >= count) {
                KXLog("Index %ld beyond array bounds", index);
                return {};
            }
            current = json ? unwrap(QVariant(array.at(index))) : unwrap(list.at(index));
        } else {
            KXLog("Unkonwn Error in parse data. Running %@ %@", QStringLiteral("ParseData"),
                  QStringLiteral("parseDictionaryForKeyPath"));
            return {};
        }
    }
    return current;
}

bool ParseData::parseStringIsAvaliable(const QString& text) {
    return !(text.isEmpty() || text == u" ");
}
