/*
 * Gives models name-based access through their class's descriptor: each method looks a property
 * name up in the field table and hands the work (read, set, clear, presence, copy, fill) to that
 * field's access object. Names without a field go to the two virtual hooks at the end, which
 * subclasses may override. loadFromDictionaryWith layers per-key rules for numbers, dates and
 * nulls over setValue. mapDefault and mapDefaultList feed a whole dictionary or array through the
 * descriptor's default mapping instead.
 */
#include "net/JSONModel.h"

#include "core/KXLog.h"
#include "net/FieldTable.h"
#include "net/JSONMapping.h"

#include <QTimeZone>

JSModel::~JSModel() = default;

// An unknown key returns whatever valueForUndefinedKey gives, which is Undefined unless a subclass
// overrides it.
QJsonValue JSModel::valueForKey(const QString& key) const {
    const FieldSpec* f = descriptor().field(key);
    if (!f)
        return valueForUndefinedKey(key);
    return f->access->get(*this);
}

void JSModel::setValue(const QJsonValue& value, const QString& key) {
    const FieldSpec* f = descriptor().field(key);
    if (!f) {
        setValueForUndefinedKey(value, key);
        return;
    }
    // Null and Undefined both clear the field, so an explicit null from a reply makes the value
    // absent rather than zero or empty.
    if (value.isNull() || value.isUndefined())
        f->access->clear(*this);
    else
        f->access->set(*this, value);
}

bool JSModel::hasValueForKey(const QString& key) const {
    const FieldSpec* f = descriptor().field(key);
    return f && f->access->present(*this);
}

QJsonObject JSModel::dictionaryWithValuesForKeys(const QStringList& keys) const {
    QJsonObject out;
    for (const QString& k : keys) {
        QJsonValue v = valueForKey(k);
        // Undefined cannot be stored meaningfully in a QJsonObject, so it is written as null;
        // every requested key therefore appears in the result exactly once.
        out.insert(k, v.isUndefined() ? QJsonValue(QJsonValue::Null) : v);
    }
    return out;
}

void JSModel::setValuesForKeysWithDictionary(const QJsonObject& values) {
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        setValue(it.value(), it.key());
}

QJsonObject JSModel::toJson() const {
    QJsonObject out;
    // Absent fields are left out, not written as null, so reading the result back with
    // setValuesForKeysWithDictionary leaves them absent.
    for (const FieldSpec& f : descriptor().fields())
        if (f.access->present(*this))
            out.insert(f.name, f.access->get(*this));
    return out;
}

void JSModel::copyValuesFrom(const JSModel& other, const QStringList& keys, bool presentOnly) {
    // Classes are compared by descriptor identity, so copying between two different model classes
    // does nothing at all.
    if (&other.descriptor() != &descriptor())
        return;
    for (const QString& k : keys) {
        const FieldSpec* f = descriptor().field(k);
        if (!f || (presentOnly && !f->access->present(other)))
            continue;
        f->access->copy(*this, other);
    }
}

void JSModel::fillAbsentValues(const QStringList& keys) {
    for (const QString& k : keys) {
        const FieldSpec* f = descriptor().field(k);
        if (f && !f->access->present(*this))
            f->access->fill(*this, f->nullRule);
    }
}

void JSModel::loadFromDictionaryWith(const QJsonObject& dictionary, const LoadRules& rules) {
    for (auto it = dictionary.constBegin(); it != dictionary.constEnd(); ++it) {
        const QString& key = it.key();
        const QJsonValue value = it.value();
        // A null is skipped before any rule runs, so unlike setValue it keeps whatever value the
        // field already had instead of clearing it.
        if (value.isNull()) {
            if (rules.logNulls)
                KXLog("key : %@ is Null", key);
            continue;
        }
        if (rules.numericKeys.contains(key)) {
            if (value.isString()) {
                auto number = JSONTransform::parseDecimalInteger(value.toString());
                // Text "12" becomes 12; text "abc" gives no number, and the null passed to
                // setValue clears the field.
                setValue(number ? QJsonValue(*number) : QJsonValue(QJsonValue::Null), key);
            } else {
                setValue(value, key);
            }
            continue;
        }
        if (rules.dateKeys.contains(key)) {
            const FieldSpec* f = descriptor().field(key);
            // A date key that names no field is skipped, so it never reaches
            // setValueForUndefinedKey.
            if (!f)
                continue;
            QDateTime date;
            if (value.isString()) {
                // Only the full form with seconds is accepted here; a non-text value or any other
                // form leaves the date invalid and clears the field.
                date = QDateTime::fromString(value.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                if (date.isValid())
                    date.setTimeZone(QTimeZone::systemTimeZone());
            }
            if (date.isValid())
                f->access->setDate(*this, date);
            else
                f->access->clear(*this);
            continue;
        }
        setValue(value, key);
    }
}

// Each call builds a new model from the default mapping; keys the mapping does not name are
// dropped.
std::shared_ptr<JSModel> JSModel::mapDefault(const ModelDescriptor& descriptor, const QJsonObject& object) {
    return descriptor.defaultMapping().map(object);
}

QList<std::shared_ptr<JSModel>> JSModel::mapDefaultList(const ModelDescriptor& descriptor,
                                                        const QJsonArray& array) {
    return descriptor.defaultMapping().mapList(array);
}

// Default hook: values for keys without a field are silently discarded.
void JSModel::setValueForUndefinedKey(const QJsonValue&, const QString&) {}

QJsonValue JSModel::valueForUndefinedKey(const QString&) const {
    return QJsonValue(QJsonValue::Undefined);
}
