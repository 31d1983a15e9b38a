#pragma once
// The schema of a store, declared in code: entities with typed attributes and relationships.
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class ManagedObject;
struct KXError;

// Kinds of attribute. Storage in SQLite:
//   Int16, Int64, Bool  INTEGER
//   UInt64              INTEGER holding the same 64 bits (values above 2^63 read back unchanged;
//                       equality works, but ordering and < > compare them as negative numbers)
//   String              TEXT
//   Date                INTEGER, milliseconds since 1970-01-01 UTC (time-zone free, orders correctly);
//                       read back as a QDateTime showing local wall-clock time (a fixed offset equal
//                       to the local offset at that instant): compare dates as instants (==, <)
// An absent value is SQL NULL and reads as an invalid QVariant; it is never the same as 0.
enum class AttributeKind { Int16, Int64, UInt64, Bool, String, Date };

struct AttributeOptions {
    bool optional = true;  // false: NOT NULL (a save with the value absent fails)
    QVariant defaultValue; // set on newly inserted objects
    bool indexed = false;  // an index on the column
    bool unique = false;   // a UNIQUE index (absent values never collide)
};

struct AttributeDescription {
    QString name;
    AttributeKind kind = AttributeKind::String;
    AttributeOptions options;
    int index = -1; // position among the entity's attributes
};

enum class DeleteRule { Nullify, Cascade, NoAction };

struct RelationshipOptions {
    bool ordered = false; // to-many only: keeps its order (a position column in the link table)
    QString inverse;      // name of the inverse relationship on the destination, or empty
    DeleteRule deleteRule = DeleteRule::Nullify;
};

class EntityDescription;

struct RelationshipDescription {
    QString name;
    QString destinationName;
    bool toMany = false;
    RelationshipOptions options;
    int index = -1;
    // Filled by ObjectModel::finalize():
    const EntityDescription* destination = nullptr;
    const RelationshipDescription* inverse = nullptr;
    // One link table holds a relationship and its inverse; it belongs to the "canonical" side.
    bool canonical = true;
    QString linkTable; // "_link_<Entity>_<relationship>" of the canonical side
};

class EntityDescription {
  public:
    using Factory = std::function<std::shared_ptr<ManagedObject>()>;

    explicit EntityDescription(QString name) : m_name(std::move(name)) {}

    const QString& name() const { return m_name; }
    // Table name in the file: the entity name (quoted in SQL).
    QString tableName() const { return m_name; }

    EntityDescription& addAttribute(const QString& name, AttributeKind kind, AttributeOptions options = {});
    EntityDescription& addToOne(const QString& name, const QString& destination,
                                RelationshipOptions options = {});
    EntityDescription& addToMany(const QString& name, const QString& destination,
                                 RelationshipOptions options = {});
    // The class the store instantiates for rows of this entity (default: ManagedObject).
    EntityDescription& setFactory(Factory factory);

    const QList<AttributeDescription>& attributes() const { return m_attributes; }
    const QList<RelationshipDescription>& relationships() const { return m_relationships; }
    int attributeIndex(const QString& name) const { return m_attributeIndex.value(name, -1); }
    const AttributeDescription* attribute(const QString& name) const;
    int relationshipIndex(const QString& name) const { return m_relationshipIndex.value(name, -1); }
    const RelationshipDescription* relationship(const QString& name) const;
    QStringList attributeNames() const;
    std::shared_ptr<ManagedObject> instantiate() const;

  private:
    friend class ObjectModel;
    QString m_name;
    QList<AttributeDescription> m_attributes;
    QList<RelationshipDescription> m_relationships;
    QHash<QString, int> m_attributeIndex;
    QHash<QString, int> m_relationshipIndex;
    Factory m_factory;
};

// A versioned model. Declare every entity, then finalize() (the coordinator does it if needed).
// Entities are kept at stable addresses for the life of the model.
class ObjectModel {
  public:
    explicit ObjectModel(int version = 1) : m_version(version) {}
    ObjectModel(const ObjectModel&) = delete;
    ObjectModel& operator=(const ObjectModel&) = delete;

    int version() const { return m_version; }
    EntityDescription& addEntity(const QString& name);
    const EntityDescription* entity(const QString& name) const;
    EntityDescription* mutableEntity(const QString& name);
    QList<const EntityDescription*> entities() const;

    // Resolves destinations and inverses and checks names; false with an error when the
    // declaration is inconsistent. Idempotent.
    bool finalize(KXError* error = nullptr);
    bool isFinalized() const { return m_finalized; }

  private:
    int m_version;
    bool m_finalized = false;
    std::vector<std::unique_ptr<EntityDescription>> m_entities;
    QHash<QString, EntityDescription*> m_byName;
};

// The error domain of the store layer.
inline constexpr const char* kStoreErrorDomain = "TesselStoreErrorDomain";
enum StoreErrorCode {
    StoreErrorNoStore = 1,        // the coordinator has no open store
    StoreErrorInvalidRequest = 2, // unknown entity, attribute or relationship; value of the wrong kind
    StoreErrorSQLite = 3,         // SQLite failed; userInfo "sqliteCode", "sqliteMessage"
    StoreErrorSetAside = 4,       // the file could not be opened and was moved aside
    StoreErrorMigration = 5,      // a migration step failed
    StoreErrorModel = 6,          // inconsistent model declaration
};
