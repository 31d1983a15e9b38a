/*
 * Copies nested QVariant lists and maps by rebuilding every level, and copies property values
 * between objects or gadgets by name through their meta-objects. The QVariant overload dispatches
 * to the list and map overloads, which call back into it for each element, so the recursion
 * reaches any depth. The setByModel overloads look names up on each side's meta-object and copy
 * only valid values.
 */
#include "foundation/CollectionHelpers.h"

namespace KXCollection {

QVariant deepCopy(const QVariant& value) {
    // Only lists and maps are rebuilt, so a map holding a list of maps is copied at all three
    // levels.
    switch (value.typeId()) {
    case QMetaType::QVariantList:
        return deepCopy(value.toList());
    case QMetaType::QVariantMap:
        return deepCopy(value.toMap());
    default:
        // Texts, numbers and JSON values are implicitly shared values: a change to the copy
        // detaches it and never reaches the source.
        return value;
    }
}

QVariantList deepCopy(const QVariantList& list) {
    QVariantList copy;
    copy.reserve(list.size());
    for (const QVariant& item : list)
        copy.append(deepCopy(item));
    return copy;
}

QVariantMap deepCopy(const QVariantMap& dictionary) {
    QVariantMap copy;
    // Keys keep their values one to one; a QVariantMap has no duplicate keys to merge.
    for (auto it = dictionary.constBegin(); it != dictionary.constEnd(); ++it)
        copy.insert(it.key(), deepCopy(it.value()));
    return copy;
}

QVariantList mutableDeepCopy(const QVariantList& list) {
    return deepCopy(list);
}

QVariantMap mutableDeepCopy(const QVariantMap& dictionary) {
    return deepCopy(dictionary);
}

} // namespace KXCollection

namespace KXObject {

QStringList allPropertyNames(const QMetaObject& metaObject) {
    QStringList names;
    // Starting at propertyOffset skips properties inherited from base classes.
    for (int i = metaObject.propertyOffset(); i < metaObject.propertyCount(); ++i)
        names.append(QString::fromLatin1(metaObject.property(i).name()));
    return names;
}

void setByModel(QObject& receiver, const QObject& model) {
    setByModel(receiver, model, allPropertyNames(receiver));
}

void setByModel(QObject& receiver, const QObject& model, const QStringList& properties) {
    for (const QString& name : properties) {
        const QByteArray key = name.toLatin1();
        if (receiver.metaObject()->indexOfProperty(key.constData()) < 0)
            continue; // only declared properties, never new dynamic ones
        const QVariant value = model.property(key.constData());
        // An invalid value, which the model has under no such name, leaves the receiver's property
        // unchanged.
        if (value.isValid())
            receiver.setProperty(key.constData(), value);
    }
}

void setByModel(void* receiver, const QMetaObject& receiverMeta, const void* model,
                const QMetaObject& modelMeta, const QStringList& properties) {
    for (const QString& name : properties) {
        const QByteArray key = name.toLatin1();
        const int from = modelMeta.indexOfProperty(key.constData());
        const int to = receiverMeta.indexOfProperty(key.constData());
        // A name must exist on both gadgets; any other is skipped.
        if (from < 0 || to < 0)
            continue;
        const QVariant value = modelMeta.property(from).readOnGadget(model);
        if (value.isValid())
            receiverMeta.property(to).writeOnGadget(receiver, value);
    }
}

} // namespace KXObject
