/*
 * Macros that give each generated entity base its class members and typed accessors. Every
 * accessor maps to the base's untyped calls (value, setValue, the typed readers and writers,
 * toMany and setToMany), with the attribute or relationship name taken from the macro's first
 * argument as text. Ordered relationship edits read the whole member list, run it through a
 * KXEntitySupport edit and write the result back with one setToMany call. The .cpp half of each
 * relationship macro belongs where the member class is complete; the header half only declares.
 */
#pragma once
// Building blocks of the generated entity bases: typed attribute accessors (object form,
// scalar form and the primitive forms), the entity's class members, and ordered to-many
// edits that work on a copy of the member list and store it back whole.
#include "store/ManagedObject.h"
#include "store/ManagedObjectContext.h"
#include "store/StoreCoordinator.h"

#include <QList>
#include <QSet>
#include <QString>
#include <algorithm>

namespace KXEntitySupport {

// "<attr>Value" of an integer or Boolean attribute is affected by "<attr>".
QSet<QString> keyPathsForValuesAffectingValueForKey(const QString& entityName, const QString& key);

// Narrows an untyped member list to the member class. Entries that are null or not of type T are
// dropped, so the result can be shorter than the input and positions no longer line up with the
// stored order.
template <typename T> QList<std::shared_ptr<T>> typed(const QList<ManagedObjectPtr>& list) {
    QList<std::shared_ptr<T>> out;
    out.reserve(list.size());
    for (const auto& o : list)
        if (auto t = std::dynamic_pointer_cast<T>(o))
            out.append(t);
    return out;
}

// Widens a typed list back to ManagedObjectPtr for setToMany and the edits. Every entry is kept,
// nulls included; the edits below then skip the nulls.
template <typename T> QList<ManagedObjectPtr> untyped(const QList<std::shared_ptr<T>>& list) {
    QList<ManagedObjectPtr> out;
    out.reserve(list.size());
    for (const auto& o : list)
        out.append(o);
    return out;
}

// Ordered-set edits on a copy, as an ordered set does them: a member is never held twice.
QList<ManagedObjectPtr> orderedUnion(QList<ManagedObjectPtr> current, const QList<ManagedObjectPtr>& added);
// Removes every occurrence of each listed object and keeps the order of the rest; objects that are
// not held are ignored.
QList<ManagedObjectPtr> orderedMinus(QList<ManagedObjectPtr> current, const QList<ManagedObjectPtr>& removed);
// Inserts at an index from 0 to size inclusive. The list is returned unchanged for a null object,
// an object already held or an index outside that range.
QList<ManagedObjectPtr> orderedInsert(QList<ManagedObjectPtr> current, const ManagedObjectPtr& object,
                                      qsizetype index);
// Indexes are sorted and deduplicated before they are paired with the objects in list order, so
// each index refers to a position after the earlier inserts. This pairing differs from the order
// in which the caller listed the indexes.
QList<ManagedObjectPtr> orderedInsert(QList<ManagedObjectPtr> current, const QList<ManagedObjectPtr>& objects,
                                      QList<qsizetype> indexes);
// Indexes are applied from the highest down, so each index refers to the list as it was before any
// removal. Repeated and out-of-range indexes are ignored.
QList<ManagedObjectPtr> orderedRemove(QList<ManagedObjectPtr> current, QList<qsizetype> indexes);
// Each pair overwrites one slot in place. A slot is left as it is when its object is null, the
// index is out of range, the object is already there, or the object is held at another position,
// because moving it would place it in the list twice.
QList<ManagedObjectPtr> orderedReplace(QList<ManagedObjectPtr> current, QList<qsizetype> indexes,
                                       const QList<ManagedObjectPtr>& objects);

} // namespace KXEntitySupport

// The class members every generated base has.
#define KX_ENTITY(Logic, Name)                                                                               \
  public:                                                                                                    \
    static QString entityName() {                                                                            \
        return QStringLiteral(Name);                                                                         \
    }                                                                                                        \
    static std::shared_ptr<Logic> insertInManagedObjectContext(const ManagedObjectContextPtr& context);      \
    static const EntityDescription* entityInManagedObjectContext(const ManagedObjectContextPtr& context) {   \
        return context ? context->coordinator()->model().entity(entityName()) : nullptr;                     \
    }                                                                                                        \
    static QSet<QString> keyPathsForValuesAffectingValueForKey(const QString& key) {                         \
        return KXEntitySupport::keyPathsForValuesAffectingValueForKey(entityName(), key);                    \
    }

// Goes in the base's .cpp. A null context gives a null object; otherwise the context creates a row
// of the entity named by entityName() and returns it as the logic class.
#define KX_ENTITY_INSERT(Base, Logic)                                                                        \
    std::shared_ptr<Logic> Base::insertInManagedObjectContext(const ManagedObjectContextPtr& context) {      \
        return context ? context->insertNewObject<Logic>(entityName()) : nullptr;                            \
    }

// Integer and Boolean attributes: object accessors (an invalid variant is "no value"), scalar
// accessors (no value reads as 0 / false) and their primitive forms.
#define KX_SCALAR_ATTR(attr, Attr, Type, reader, writer)                                                     \
    QVariant attr() const {                                                                                  \
        return value(QStringLiteral(#attr));                                                                 \
    }                                                                                                        \
    bool set##Attr(const QVariant& v) {                                                                      \
        return setValue(QStringLiteral(#attr), v);                                                           \
    }                                                                                                        \
    QVariant primitive##Attr() const {                                                                       \
        return value(QStringLiteral(#attr));                                                                 \
    }                                                                                                        \
    bool setPrimitive##Attr(const QVariant& v) {                                                             \
        return setValue(QStringLiteral(#attr), v);                                                           \
    }                                                                                                        \
    Type attr##Value() const {                                                                               \
        return reader(QStringLiteral(#attr));                                                                \
    }                                                                                                        \
    void set##Attr##Value(Type v) {                                                                          \
        writer(QStringLiteral(#attr), v);                                                                    \
    }                                                                                                        \
    Type primitive##Attr##Value() const {                                                                    \
        return reader(QStringLiteral(#attr));                                                                \
    }                                                                                                        \
    void setPrimitive##Attr##Value(Type v) {                                                                 \
        writer(QStringLiteral(#attr), v);                                                                    \
    }

// The QVariant forms pass values through unchanged, and an invalid variant means no value. The
// Value forms read and write qint16 through int16Value and setInt16, and no value reads as 0. The
// primitive variants are identical to the plain ones.
#define KX_INT16_ATTR(attr, Attr) KX_SCALAR_ATTR(attr, Attr, qint16, int16Value, setInt16)
// Same shape with qint64, through int64Value and setInt64.
#define KX_INT64_ATTR(attr, Attr) KX_SCALAR_ATTR(attr, Attr, qint64, int64Value, setInt64)
// Same shape with quint64, through uint64Value and setUInt64.
#define KX_UINT64_ATTR(attr, Attr) KX_SCALAR_ATTR(attr, Attr, quint64, uint64Value, setUInt64)
// Same shape with bool, through boolValue and setBool; no value reads as false.
#define KX_BOOL_ATTR(attr, Attr) KX_SCALAR_ATTR(attr, Attr, bool, boolValue, setBool)

// Text attributes: a null QString is "no value".
#define KX_STRING_ATTR(attr, Attr)                                                                           \
    QString attr() const {                                                                                   \
        return stringValue(QStringLiteral(#attr));                                                           \
    }                                                                                                        \
    void set##Attr(const QString& v) {                                                                       \
        setValue(QStringLiteral(#attr), v.isNull() ? QVariant() : QVariant(v));                              \
    }                                                                                                        \
    QString primitive##Attr() const {                                                                        \
        return attr();                                                                                       \
    }                                                                                                        \
    void setPrimitive##Attr(const QString& v) {                                                              \
        set##Attr(v);                                                                                        \
    }

// Date attributes: an invalid QDateTime is "no value".
#define KX_DATE_ATTR(attr, Attr)                                                                             \
    QDateTime attr() const {                                                                                 \
        return dateValue(QStringLiteral(#attr));                                                             \
    }                                                                                                        \
    void set##Attr(const QDateTime& v) {                                                                     \
        setDate(QStringLiteral(#attr), v);                                                                   \
    }                                                                                                        \
    QDateTime primitive##Attr() const {                                                                      \
        return attr();                                                                                       \
    }                                                                                                        \
    void setPrimitive##Attr(const QDateTime& v) {                                                            \
        set##Attr(v);                                                                                        \
    }

// Unordered to-many: the members and single-member edits (declared here, defined in the
// base's .cpp with KX_TO_MANY_IMPL, where the member class is complete).
#define KX_TO_MANY(rel, Rel, Type)                                                                           \
    QList<std::shared_ptr<Type>> rel() const;                                                                \
    bool set##Rel(const QList<std::shared_ptr<Type>>& v);                                                    \
    bool add##Rel##Object(const std::shared_ptr<Type>& o);                                                   \
    bool remove##Rel##Object(const std::shared_ptr<Type>& o);

// The getter narrows with typed, so members of another class are dropped from the result. The
// setter widens with untyped and replaces the whole set. Single adds and removes go to addMember
// and removeMember with the name.
#define KX_TO_MANY_IMPL(Base, rel, Rel, Type)                                                                \
    QList<std::shared_ptr<Type>> Base::rel() const {                                                         \
        return KXEntitySupport::typed<Type>(toMany(QStringLiteral(#rel)));                                   \
    }                                                                                                        \
    bool Base::set##Rel(const QList<std::shared_ptr<Type>>& v) {                                             \
        return setToMany(QStringLiteral(#rel), KXEntitySupport::untyped(v));                                 \
    }                                                                                                        \
    bool Base::add##Rel##Object(const std::shared_ptr<Type>& o) {                                            \
        return addMember(QStringLiteral(#rel), o);                                                           \
    }                                                                                                        \
    bool Base::remove##Rel##Object(const std::shared_ptr<Type>& o) {                                         \
        return removeMember(QStringLiteral(#rel), o);                                                        \
    }

// Ordered to-many: the members and the ten generated accessors. Index edits copy the current
// members, change the copy and store it whole.
#define KX_ORDERED_TO_MANY(rel, Rel, Type)                                                                   \
    KX_TO_MANY(rel, Rel, Type)                                                                               \
    void add##Rel(const QList<std::shared_ptr<Type>>& v);                                                    \
    void remove##Rel(const QList<std::shared_ptr<Type>>& v);                                                 \
    void insertObject(const std::shared_ptr<Type>& o, qsizetype index);                                      \
    void removeObjectFrom##Rel##AtIndex(qsizetype index);                                                    \
    void insert##Rel(const QList<std::shared_ptr<Type>>& v, const QList<qsizetype>& indexes);                \
    void remove##Rel##AtIndexes(const QList<qsizetype>& indexes);                                            \
    void replaceObjectIn##Rel##AtIndex(qsizetype index, const std::shared_ptr<Type>& o);                     \
    void replace##Rel##AtIndexes(const QList<qsizetype>& indexes, const QList<std::shared_ptr<Type>>& v);

// Every edit below reads toMany afresh, so it sees the current stored order. It then writes the
// edited copy back whole, and the return value of setToMany is discarded. Single-index forms wrap
// the index, and the object, in one-element lists. insertObject takes no relationship name, so a
// base can use this macro for only one ordered relationship; a second one would declare
// insertObject with the same signature twice.
#define KX_ORDERED_TO_MANY_IMPL(Base, rel, Rel, Type)                                                        \
    KX_TO_MANY_IMPL(Base, rel, Rel, Type)                                                                    \
    void Base::add##Rel(const QList<std::shared_ptr<Type>>& v) {                                             \
        setToMany(QStringLiteral(#rel),                                                                      \
                  KXEntitySupport::orderedUnion(toMany(QStringLiteral(#rel)), KXEntitySupport::untyped(v))); \
    }                                                                                                        \
    void Base::remove##Rel(const QList<std::shared_ptr<Type>>& v) {                                          \
        setToMany(QStringLiteral(#rel),                                                                      \
                  KXEntitySupport::orderedMinus(toMany(QStringLiteral(#rel)), KXEntitySupport::untyped(v))); \
    }                                                                                                        \
    void Base::insertObject(const std::shared_ptr<Type>& o, qsizetype index) {                               \
        setToMany(QStringLiteral(#rel),                                                                      \
                  KXEntitySupport::orderedInsert(toMany(QStringLiteral(#rel)), ManagedObjectPtr(o), index)); \
    }                                                                                                        \
    void Base::removeObjectFrom##Rel##AtIndex(qsizetype index) {                                             \
        setToMany(QStringLiteral(#rel),                                                                      \
                  KXEntitySupport::orderedRemove(toMany(QStringLiteral(#rel)), {index}));                    \
    }                                                                                                        \
    void Base::insert##Rel(const QList<std::shared_ptr<Type>>& v, const QList<qsizetype>& indexes) {         \
        setToMany(QStringLiteral(#rel),                                                                      \
                  KXEntitySupport::orderedInsert(toMany(QStringLiteral(#rel)), KXEntitySupport::untyped(v),  \
                                                 indexes));                                                  \
    }                                                                                                        \
    void Base::remove##Rel##AtIndexes(const QList<qsizetype>& indexes) {                                     \
        setToMany(QStringLiteral(#rel),                                                                      \
                  KXEntitySupport::orderedRemove(toMany(QStringLiteral(#rel)), indexes));                    \
    }                                                                                                        \
    void Base::replaceObjectIn##Rel##AtIndex(qsizetype index, const std::shared_ptr<Type>& o) {              \
        setToMany(QStringLiteral(#rel), KXEntitySupport::orderedReplace(toMany(QStringLiteral(#rel)),        \
                                                                        {index}, {ManagedObjectPtr(o)}));    \
    }                                                                                                        \
    void Base::replace##Rel##AtIndexes(const QList<qsizetype>& indexes,                                      \
                                       const QList<std::shared_ptr<Type>>& v) {                              \
        setToMany(QStringLiteral(#rel),                                                                      \
                  KXEntitySupport::orderedReplace(toMany(QStringLiteral(#rel)), indexes,                     \
                                                  KXEntitySupport::untyped(v)));                             \
    }
