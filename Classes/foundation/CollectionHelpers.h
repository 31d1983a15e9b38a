#pragma once
// Deep copies of nested containers and property reflection over model classes.
#include <QMetaObject>
#include <QMetaProperty>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace KXCollection {

// Copies whose nested lists and dictionaries are rebuilt at every level; every other value is
// copied (Qt values are implicitly shared: changing a copy never changes the source). Qt
// containers have no immutable form, so the mutable copies equal the plain ones.
QVariant deepCopy(const QVariant& value);
QVariantList deepCopy(const QVariantList& list);
QVariantMap deepCopy(const QVariantMap& dictionary);
QVariantList mutableDeepCopy(const QVariantList& list);
QVariantMap mutableDeepCopy(const QVariantMap& dictionary);

} // namespace KXCollection

namespace KXObject {

// The names of the properties the class itself declares (not inherited), in declaration order.
QStringList allPropertyNames(const QMetaObject& metaObject);
inline QStringList allPropertyNames(const QObject& object) {
    return allPropertyNames(*object.metaObject());
}
template <typename T> QStringList allPropertyNames() {
    return allPropertyNames(T::staticMetaObject);
}

// For every name of the receiver's own properties (or the given names), the model's value
// under that name, when it has one, is set on the receiver. Missing values change nothing.
void setByModel(QObject& receiver, const QObject& model);
void setByModel(QObject& receiver, const QObject& model, const QStringList& properties);

// The same for gadgets (Q_GADGET value classes).
void setByModel(void* receiver, const QMetaObject& receiverMeta, const void* model,
                const QMetaObject& modelMeta, const QStringList& properties);
template <typename R, typename M> void setByModel(R& receiver, const M& model) {
    setByModel(&receiver, R::staticMetaObject, &model, M::staticMetaObject, allPropertyNames<R>());
}
template <typename R, typename M>
void setByModel(R& receiver, const M& model, const QStringList& properties) {
    setByModel(&receiver, R::staticMetaObject, &model, M::staticMetaObject, properties);
}

} // namespace KXObject
