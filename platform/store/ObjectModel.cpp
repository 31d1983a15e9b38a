/*
 * Builds the schema through chained calls that only record names, then checks and links it in
 * finalize. finalize rejects bad or repeated names, resolves each relationship's destination and
 * matching inverse, picks which side of each pair owns the shared link table, and names that
 * table. Adding an entity clears the finalized flag, so the next finalize reruns every pass.
 */
#include "store/ObjectModel.h"

#include "core/KXError.h"
#include "store/ManagedObject.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// Accepts a letter followed by letters, digits or underscores: "cover_url" passes, while "2x" and
// an empty name fail. The pattern is compiled once.
bool validName(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

// Fills the error only when the caller passed one, and always returns false so checks can end with
// return fail(...).
bool fail(KXError* error, const QString& text) {
    if (error)
        *error = KXError(QString::fromLatin1(kStoreErrorDomain), StoreErrorModel, text);
    return false;
}

} // namespace

EntityDescription& EntityDescription::addAttribute(const QString& name, AttributeKind kind,
                                                   AttributeOptions options) {
    AttributeDescription a;
    a.name = name;
    a.kind = kind;
    a.options = std::move(options);
    // The index is the position before append, so the first attribute gets 0. A repeated name
    // points the lookup at the later entry; finalize rejects the repetition.
    a.index = int(m_attributes.size());
    m_attributeIndex.insert(name, a.index);
    m_attributes.append(std::move(a));
    return *this;
}

EntityDescription& EntityDescription::addToOne(const QString& name, const QString& destination,
                                               RelationshipOptions options) {
    RelationshipDescription r;
    r.name = name;
    r.destinationName = destination;
    r.toMany = false;
    r.options = std::move(options);
    r.options.ordered = false;
    r.index = int(m_relationships.size());
    m_relationshipIndex.insert(name, r.index);
    m_relationships.append(std::move(r));
    return *this;
}

EntityDescription& EntityDescription::addToMany(const QString& name, const QString& destination,
                                                RelationshipOptions options) {
    // Reuses the to-one path, then flips the appended entry to to-many and restores the requested
    // ordered flag that addToOne cleared.
    addToOne(name, destination, options);
    m_relationships.last().toMany = true;
    m_relationships.last().options.ordered = options.ordered;
    return *this;
}

EntityDescription& EntityDescription::setFactory(Factory factory) {
    m_factory = std::move(factory);
    return *this;
}

const AttributeDescription* EntityDescription::attribute(const QString& name) const {
    const int i = attributeIndex(name);
    return i < 0 ? nullptr : &m_attributes[i];
}

const RelationshipDescription* EntityDescription::relationship(const QString& name) const {
    const int i = relationshipIndex(name);
    return i < 0 ? nullptr : &m_relationships[i];
}

QStringList EntityDescription::attributeNames() const {
    QStringList names;
    for (const auto& a : m_attributes)
        names.append(a.name);
    return names;
}

std::shared_ptr<ManagedObject> EntityDescription::instantiate() const {
    // A factory that returns null falls back to a plain ManagedObject, the same as having no
    // factory.
    if (m_factory) {
        if (auto object = m_factory())
            return object;
    }
    return std::make_shared<ManagedObject>();
}

EntityDescription& ObjectModel::addEntity(const QString& name) {
    // A repeated name returns the entity already declared rather than adding a second.
    if (auto* existing = m_byName.value(name))
        return *existing;
    m_entities.push_back(std::make_unique<EntityDescription>(name));
    m_byName.insert(name, m_entities.back().get());
    m_finalized = false;
    return *m_entities.back();
}

const EntityDescription* ObjectModel::entity(const QString& name) const {
    return m_byName.value(name);
}
EntityDescription* ObjectModel::mutableEntity(const QString& name) {
    return m_byName.value(name);
}

QList<const EntityDescription*> ObjectModel::entities() const {
    QList<const EntityDescription*> list;
    for (const auto& e : m_entities)
        list.append(e.get());
    return list;
}

bool ObjectModel::finalize(KXError* error) {
    if (m_finalized)
        return true;
    // First pass: attributes and relationships share one name set per entity, and each destination
    // is resolved by name. The first problem returns false.
    for (const auto& e : m_entities) {
        if (!validName(e->name()))
            return fail(error, QStringLiteral("Invalid entity name %1").arg(e->name()));
        QSet<QString> names;
        for (const auto& a : e->m_attributes) {
            if (!validName(a.name) || names.contains(a.name))
                return fail(error,
                            QStringLiteral("Invalid or repeated attribute %1.%2").arg(e->name(), a.name));
            names.insert(a.name);
        }
        for (auto& r : e->m_relationships) {
            if (!validName(r.name) || names.contains(r.name))
                return fail(error,
                            QStringLiteral("Invalid or repeated relationship %1.%2").arg(e->name(), r.name));
            names.insert(r.name);
            r.destination = m_byName.value(r.destinationName);
            if (!r.destination)
                return fail(error, QStringLiteral("Unknown destination %1 of %2.%3")
                                       .arg(r.destinationName, e->name(), r.name));
        }
    }
    // Second pass, run after every destination is set, because the inverse check compares
    // inv->destination. An inverse must point back to this entity and name this relationship.
    for (const auto& e : m_entities) {
        for (auto& r : e->m_relationships) {
            r.inverse = nullptr;
            r.canonical = true;
            if (!r.options.inverse.isEmpty()) {
                const auto* inv = r.destination->relationship(r.options.inverse);
                if (!inv || inv->destination != e.get() || inv->options.inverse != r.name)
                    return fail(error, QStringLiteral("Inverse %1 of %2.%3 does not match")
                                           .arg(r.options.inverse, e->name(), r.name));
                r.inverse = inv;
                // The side that owns the link table: the ordered one, else the to-many one, else
                // the first by name.
                auto rank = [](const RelationshipDescription& x) {
                    return (x.options.ordered ? 2 : 0) + (x.toMany ? 1 : 0);
                };
                // A to-one ranks 0, since its ordered flag is forced false. Example: Comic.series
                // (0) against Series.comics (1) makes Series.comics canonical; equal ranks go to
                // the smaller (entity, relationship) name pair.
                const int mine = rank(r), theirs = rank(*inv);
                if (mine != theirs)
                    r.canonical = mine > theirs;
                else
                    r.canonical =
                        std::make_pair(e->name(), r.name) < std::make_pair(r.destination->name(), inv->name);
                // A relationship that is its own inverse owns its table.
                if (inv == &r)
                    r.canonical = true;
            }
        }
    }
    // Third pass, once every canonical flag is known: both sides take the canonical side's name,
    // so Series.comics and Comic.series both get "_link_Series_comics".
    for (const auto& e : m_entities) {
        for (auto& r : e->m_relationships) {
            if (r.canonical)
                r.linkTable = QStringLiteral("_link_%1_%2").arg(e->name(), r.name);
            else
                r.linkTable = QStringLiteral("_link_%1_%2").arg(r.destination->name(), r.inverse->name);
        }
    }
    m_finalized = true;
    return true;
}
