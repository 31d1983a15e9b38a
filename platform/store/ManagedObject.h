#pragma once
// One row of an entity, owned by one context (held as std::shared_ptr; the context keeps the
// registered ones in its identity map). Typed get/set by attribute name; entity classes derive
// from it and add typed accessors (EntityDescription::setFactory makes the store create them).
// Use an object only on the thread of its context.
#include "store/ObjectID.h"
#include "store/ObjectModel.h"

#include <QDateTime>
#include <QList>
#include <QVariant>
#include <algorithm>
#include <memory>
#include <vector>

class ManagedObjectContext;

// Which attributes changed: one bit each (a word for the first 64, a vector beyond).
class ChangedAttributes {
  public:
    bool test(size_t i) const {
        return i < 64 ? (m_bits >> i) & 1u : (i - 64 < m_more.size() && m_more[i - 64]);
    }
    void set(size_t i) {
        if (i < 64) {
            m_bits |= quint64(1) << i;
            return;
        }
        if (m_more.size() <= i - 64)
            m_more.resize(i - 63, false);
        m_more[i - 64] = true;
    }
    bool any() const { return m_bits != 0 || std::find(m_more.begin(), m_more.end(), true) != m_more.end(); }
    void clear() {
        m_bits = 0;
        m_more.clear();
    }

  private:
    quint64 m_bits = 0;
    std::vector<bool> m_more;
};

using ManagedObjectPtr = std::shared_ptr<ManagedObject>;

class ManagedObject : public std::enable_shared_from_this<ManagedObject> {
  public:
    ManagedObject() = default;
    virtual ~ManagedObject() = default;
    ManagedObject(const ManagedObject&) = delete;
    ManagedObject& operator=(const ManagedObject&) = delete;

    const EntityDescription* entity() const { return m_entity; }
    QString entityName() const;
    ObjectID objectID() const { return m_id; }
    // The owning context; null once the context is gone.
    std::shared_ptr<ManagedObjectContext> managedObjectContext() const { return m_context.lock(); }

    bool isInserted() const { return m_inserted; } // inserted, not saved yet
    bool isDeleted() const { return m_deleted; }   // deleted in its context (pending or merged)
    bool isUpdated() const;                        // changed since the last save or fetch
    bool hasChanges() const { return m_inserted || m_deleted || isUpdated(); }

    // --- Attributes. An absent value is an invalid QVariant; an unknown name gives an invalid
    // QVariant (value) or false (setters) and logs nothing: check with hasAttribute().
    bool hasAttribute(const QString& name) const;
    QVariant value(const QString& name) const;
    QVariant value(int attributeIndex) const;
    bool hasValue(const QString& name) const { return value(name).isValid(); }
    // Converts the value to the attribute's kind; an invalid/null QVariant makes it absent.
    // False (nothing changed) for an unknown name or a value that does not convert or fit.
    bool setValue(const QString& name, const QVariant& value);
    bool setValue(int attributeIndex, const QVariant& value);
    // Scalar reads: absent gives 0 / false / empty.
    qint16 int16Value(const QString& name) const;
    qint64 int64Value(const QString& name) const;
    quint64 uint64Value(const QString& name) const;
    bool boolValue(const QString& name) const;
    QString stringValue(const QString& name) const;
    QDateTime dateValue(const QString& name) const; // invalid when absent
    bool setInt16(const QString& name, qint16 v) { return setValue(name, QVariant::fromValue<int>(v)); }
    bool setInt64(const QString& name, qint64 v) { return setValue(name, QVariant::fromValue<qlonglong>(v)); }
    bool setUInt64(const QString& name, quint64 v) {
        return setValue(name, QVariant::fromValue<qulonglong>(v));
    }
    bool setBool(const QString& name, bool v) { return setValue(name, QVariant(v)); }
    bool setString(const QString& name, const QString& v) { return setValue(name, QVariant(v)); }
    bool setDate(const QString& name, const QDateTime& v) {
        return setValue(name, v.isValid() ? QVariant(v) : QVariant());
    }
    // The attribute values as a map (absent ones left out).
    QVariantMap dictionaryWithValues() const;
    // Names of attributes changed since the last save/fetch.
    QStringList changedAttributeNames() const;

    // --- Relationships. Members must belong to the same context. Edits keep the inverse side
    // in step. An unknown name or a wrong entity gives an empty result / false.
    ManagedObjectPtr toOne(const QString& name) const;
    bool setToOne(const QString& name, const ManagedObjectPtr& object);
    QList<ManagedObjectPtr> toMany(const QString& name) const; // ordered: in order; else in link order
    qsizetype toManyCount(const QString& name) const;
    bool setToMany(const QString& name, const QList<ManagedObjectPtr>& objects); // duplicates dropped
    bool containsMember(const QString& name, const ManagedObjectPtr& object) const;
    qsizetype indexOfMember(const QString& name, const ManagedObjectPtr& object) const; // -1 when absent
    // Appends at the end; an object already present stays where it is (returns true, no change).
    bool addMember(const QString& name, const ManagedObjectPtr& object);
    bool removeMember(const QString& name, const ManagedObjectPtr& object);
    // Ordered edits. insertMember: an object already present is left where it is (false).
    // replaceMember: false when the index is out of range or the object is elsewhere in the set.
    bool insertMember(const QString& name, const ManagedObjectPtr& object, qsizetype index);
    bool removeMemberAt(const QString& name, qsizetype index);
    bool replaceMember(const QString& name, qsizetype index, const ManagedObjectPtr& object);

  protected:
    // Called after the object's values are loaded from a row or set up on insert.
    virtual void awakeFromFetch() {}
    virtual void awakeFromInsert() {}

  private:
    friend class ManagedObjectContext;
    friend class StoreContextPrivate;

    struct RelationshipState {
        bool loaded = false;
        bool dirty = false;
        QList<ObjectID> members; // to-one: zero or one
    };

    const EntityDescription* m_entity = nullptr;
    std::weak_ptr<ManagedObjectContext> m_context;
    ManagedObjectContext* m_contextRaw = nullptr;
    ObjectID m_id;
    QList<QVariant> m_values; // shared with the change sets of saves (copied on write)
    ChangedAttributes m_changed;
    std::vector<RelationshipState> m_relationships;
    bool m_inserted = false;
    bool m_deleted = false;
    bool m_anyChanged = false;
    quint64 m_sequence = 0; // insertion order within the context
};

// Casts to an entity class: std::dynamic_pointer_cast with a shorter name.
template <typename T> std::shared_ptr<T> managed_cast(const ManagedObjectPtr& object) {
    return std::dynamic_pointer_cast<T>(object);
}
