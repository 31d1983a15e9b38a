#pragma once
// Identity of one row: its entity and its SQLite rowid. An object inserted but not saved yet
// carries a temporary id (unique in the process) until its first successful save.
// Permanent ids are the same in every context of a coordinator.
#include <QHashFunctions>
#include <QString>

class EntityDescription;

class ObjectID {
  public:
    ObjectID() = default;
    static ObjectID permanent(const EntityDescription* entity, qint64 rowId) {
        return ObjectID(entity, rowId, 0);
    }
    static ObjectID temporary(const EntityDescription* entity, quint64 tempId) {
        return ObjectID(entity, 0, tempId);
    }

    bool isNull() const { return m_entity == nullptr; }
    bool isTemporary() const { return m_temp != 0; }
    const EntityDescription* entity() const { return m_entity; }
    QString entityName() const;
    qint64 rowId() const { return m_row; } // 0 while temporary
    quint64 temporaryId() const { return m_temp; }
    // "x-tessel://<Entity>/p<rowid>" or ".../t<temp>".
    QString uriRepresentation() const;

    bool operator==(const ObjectID& o) const {
        return m_entity == o.m_entity && m_row == o.m_row && m_temp == o.m_temp;
    }
    bool operator!=(const ObjectID& o) const { return !(*this == o); }

  private:
    ObjectID(const EntityDescription* e, qint64 row, quint64 temp) : m_entity(e), m_row(row), m_temp(temp) {}
    const EntityDescription* m_entity = nullptr;
    qint64 m_row = 0;
    quint64 m_temp = 0;
};

inline size_t qHash(const ObjectID& id, size_t seed = 0) {
    return qHashMulti(seed, reinterpret_cast<quintptr>(id.entity()), id.rowId(), id.temporaryId());
}
