/*
 * Gives a managed object its attribute and relationship accessors. Attribute names are turned into
 * indexes through the entity description, and the values live in m_values at those indexes.
 * setValue converts through StoreSql and, for objects that are not newly inserted, records the
 * index in m_changed and registers the object as dirty with its context. Relationship reads and
 * edits go through StoreContextPrivate: state() lazily loads the member ID list, resolve() turns
 * IDs into objects, and relate/unrelate edit both sides. Every relationship accessor returns
 * empty, -1 or false once the owning context no longer exists.
 */
#include "store/ManagedObject.h"

#include "store/ManagedObjectContext.h"
#include "store/StoreContextPrivate.h"
#include "store/StoreSql.h"

#include <algorithm>

QString ManagedObject::entityName() const {
    return m_entity ? m_entity->name() : QString();
}

// An inserted or deleted object is never reported as updated, even when its values changed;
// m_anyChanged is set by markChanged.
bool ManagedObject::isUpdated() const {
    return !m_inserted && !m_deleted && m_anyChanged;
}

bool ManagedObject::hasAttribute(const QString& name) const {
    return m_entity && m_entity->attributeIndex(name) >= 0;
}

QVariant ManagedObject::value(const QString& name) const {
    return m_entity ? value(m_entity->attributeIndex(name)) : QVariant();
}

// An out-of-range index, including the -1 that attributeIndex gives for an unknown name, yields an
// invalid QVariant.
QVariant ManagedObject::value(int index) const {
    if (index < 0 || index >= m_values.size())
        return QVariant();
    return m_values.at(index);
}

bool ManagedObject::setValue(const QString& name, const QVariant& v) {
    return m_entity && setValue(m_entity->attributeIndex(name), v);
}

bool ManagedObject::setValue(int index, const QVariant& v) {
    if (!m_entity || index < 0 || index >= m_values.size())
        return false;
    QVariant converted;
    // A value that does not convert to the attribute's kind leaves the stored value untouched.
    if (!StoreSql::convert(m_entity->attributes()[index].kind, v, &converted))
        return false;
    QVariant& slot = m_values[index];
    // Two absent values count as equal, and a present and an absent value never do, so clearing a
    // set value is a change. With a stored 5, writing 5 returns here; writing an invalid QVariant
    // goes on and clears it.
    if (slot.isValid() == converted.isValid() && (!slot.isValid() || slot == converted))
        return true;
    slot = std::move(converted);
    // Inserted objects track no bits: insertNewObject already put them in the dirty map, and
    // changedAttributeNames reports all their present values.
    if (!m_inserted) {
        m_changed.set(size_t(index));
        StoreContextPrivate::markChanged(*this);
    }
    return true;
}

// The value is read as int and then narrowed to 16 bits by the cast.
qint16 ManagedObject::int16Value(const QString& name) const {
    return qint16(value(name).toInt());
}
qint64 ManagedObject::int64Value(const QString& name) const {
    return value(name).toLongLong();
}
quint64 ManagedObject::uint64Value(const QString& name) const {
    return value(name).toULongLong();
}
bool ManagedObject::boolValue(const QString& name) const {
    return value(name).toBool();
}
QString ManagedObject::stringValue(const QString& name) const {
    return value(name).toString();
}
QDateTime ManagedObject::dateValue(const QString& name) const {
    return value(name).toDateTime();
}

// Keys come from the entity's attribute list, so a key is present exactly when hasValue would be
// true.
QVariantMap ManagedObject::dictionaryWithValues() const {
    QVariantMap map;
    if (!m_entity)
        return map;
    for (const auto& a : m_entity->attributes()) {
        if (m_values.at(a.index).isValid())
            map.insert(a.name, m_values.at(a.index));
    }
    return map;
}

QStringList ManagedObject::changedAttributeNames() const {
    QStringList names;
    if (!m_entity)
        return names;
    for (const auto& a : m_entity->attributes()) {
        // An inserted object reports every attribute holding a value; any other object reports the
        // bits that setValue recorded.
        if (m_inserted ? m_values.at(a.index).isValid() : m_changed.test(size_t(a.index)))
            names.append(a.name);
    }
    return names;
}

namespace {

// The relationship by name with the expected cardinality, or null.
const RelationshipDescription* relationshipOf(const ManagedObject& o, const QString& name, bool toMany) {
    if (!o.entity())
        return nullptr;
    const auto* r = o.entity()->relationship(name);
    // A to-many name asked for as to-one, or the reverse, yields null, so callers fail just as for
    // an unknown name.
    return (r && r->toMany == toMany) ? r : nullptr;
}

bool acceptable(const ManagedObject& owner, const RelationshipDescription& r,
                const ManagedObjectPtr& member) {
    // The destination is compared by entity-description pointer. A member whose context is gone,
    // or differs from the owner's, is rejected, as is any deleted owner or member.
    return member && member->entity() == r.destination && !member->isDeleted() && !owner.isDeleted() &&
           member->managedObjectContext() && member->managedObjectContext() == owner.managedObjectContext();
}

} // namespace

ManagedObjectPtr ManagedObject::toOne(const QString& name) const {
    const auto* r = relationshipOf(*this, name, false);
    auto context = m_context.lock();
    if (!r || !context)
        return nullptr;
    // The const_cast is needed because state() loads the members from the link table on first use
    // and caches them in the object, even for a read.
    auto* st = StoreContextPrivate::state(const_cast<ManagedObject&>(*this), *r);
    // The first member that resolves and is not deleted is returned.
    for (const auto& id : st->members) {
        auto object = StoreContextPrivate::resolve(*context, id);
        if (object && !object->isDeleted())
            return object;
    }
    return nullptr;
}

bool ManagedObject::setToOne(const QString& name, const ManagedObjectPtr& object) {
    const auto* r = relationshipOf(*this, name, false);
    if (!r || !m_context.lock() || (object && !acceptable(*this, *r, object)))
        return false;
    auto* st = StoreContextPrivate::state(*this, *r);
    // Setting the same object again returns true without marking anything changed.
    if (object && st->members.size() == 1 && st->members.first() == object->objectID())
        return true;
    // The list is copied because unrelate removes from st->members during the loop.
    const QList<ObjectID> current = st->members;
    for (const auto& id : current)
        StoreContextPrivate::unrelate(*this, *r, id);
    // A null object just clears the relationship; index -1 tells relate to append.
    return !object || StoreContextPrivate::relate(*this, *r, *object, -1);
}

QList<ManagedObjectPtr> ManagedObject::toMany(const QString& name) const {
    QList<ManagedObjectPtr> list;
    const auto* r = relationshipOf(*this, name, true);
    auto context = m_context.lock();
    if (!r || !context)
        return list;
    auto* st = StoreContextPrivate::state(const_cast<ManagedObject&>(*this), *r);
    list.reserve(st->members.size());
    // Unresolvable or deleted members are skipped, so the list can be shorter than the stored IDs.
    for (const auto& id : st->members) {
        auto object = StoreContextPrivate::resolve(*context, id);
        if (object && !object->isDeleted())
            list.append(object);
    }
    return list;
}

qsizetype ManagedObject::toManyCount(const QString& name) const {
    // Counts through toMany, so every member is resolved and deleted ones are left out.
    return toMany(name).size();
}

bool ManagedObject::setToMany(const QString& name, const QList<ManagedObjectPtr>& objects) {
    const auto* r = relationshipOf(*this, name, true);
    if (!r || !m_context.lock())
        return false;
    // Every object is checked before anything changes, so one unacceptable object leaves the
    // relationship as it was.
    for (const auto& o : objects) {
        if (!acceptable(*this, *r, o))
            return false;
    }
    auto* st = StoreContextPrivate::state(*this, *r);
    const QList<ObjectID> current = st->members;
    for (const auto& id : current)
        StoreContextPrivate::unrelate(*this, *r, id);
    // relate returns true for an ID already present, so a repeated object keeps its first
    // position.
    for (const auto& o : objects)
        StoreContextPrivate::relate(*this, *r, *o, -1);
    return true;
}

bool ManagedObject::containsMember(const QString& name, const ManagedObjectPtr& object) const {
    return indexOfMember(name, object) >= 0;
}

qsizetype ManagedObject::indexOfMember(const QString& name, const ManagedObjectPtr& object) const {
    const auto* r = relationshipOf(*this, name, true);
    if (!r || !object || !m_context.lock())
        return -1;
    // The index is into the stored ID list, the same list that insertMember and removeMemberAt
    // address.
    return StoreContextPrivate::state(const_cast<ManagedObject&>(*this), *r)
        ->members.indexOf(object->objectID());
}

bool ManagedObject::addMember(const QString& name, const ManagedObjectPtr& object) {
    const auto* r = relationshipOf(*this, name, true);
    if (!r || !acceptable(*this, *r, object))
        return false;
    // relate returns true with no change when the object is already a member.
    return StoreContextPrivate::relate(*this, *r, *object, -1);
}

bool ManagedObject::removeMember(const QString& name, const ManagedObjectPtr& object) {
    const auto* r = relationshipOf(*this, name, true);
    if (!r || !object || !m_context.lock())
        return false;
    // An object that is not a member still gives true.
    if (StoreContextPrivate::state(*this, *r)->members.contains(object->objectID()))
        StoreContextPrivate::unrelate(*this, *r, object->objectID());
    return true;
}

bool ManagedObject::insertMember(const QString& name, const ManagedObjectPtr& object, qsizetype index) {
    const auto* r = relationshipOf(*this, name, true);
    if (!r || !acceptable(*this, *r, object))
        return false;
    auto* st = StoreContextPrivate::state(*this, *r);
    // An index equal to the size is allowed and appends: with 3 members, index 3 appends and 4
    // fails.
    if (index < 0 || index > st->members.size() || st->members.contains(object->objectID()))
        return false;
    return StoreContextPrivate::relate(*this, *r, *object, index);
}

bool ManagedObject::removeMemberAt(const QString& name, qsizetype index) {
    const auto* r = relationshipOf(*this, name, true);
    if (!r || !m_context.lock())
        return false;
    auto* st = StoreContextPrivate::state(*this, *r);
    if (index < 0 || index >= st->members.size())
        return false;
    StoreContextPrivate::unrelate(*this, *r, st->members[index]);
    return true;
}

bool ManagedObject::replaceMember(const QString& name, qsizetype index, const ManagedObjectPtr& object) {
    const auto* r = relationshipOf(*this, name, true);
    if (!r || !acceptable(*this, *r, object))
        return false;
    auto* st = StoreContextPrivate::state(*this, *r);
    if (index < 0 || index >= st->members.size())
        return false;
    // With members [A,B,C], replacing at 1 with B returns true unchanged; with C it fails because
    // C is at 2; with D it gives [A,D,C].
    const qsizetype existing = st->members.indexOf(object->objectID());
    if (existing == index)
        return true;
    if (existing >= 0)
        return false;
    // The old member is removed first so that the index points at the place it left; relate then
    // inserts there and also links the inverse side.
    StoreContextPrivate::unrelate(*this, *r, st->members[index]);
    return StoreContextPrivate::relate(*this, *r, *object, index);
}
