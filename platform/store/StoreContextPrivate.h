#pragma once
// Internal: the parts of ManagedObjectContext that ManagedObject calls into.
#include "store/ManagedObject.h"
#include "store/ManagedObjectContext.h"

struct sqlite3_stmt;
extern "C" int sqlite3_reset(sqlite3_stmt*);

// Resets a statement when leaving scope, so that no read stays open on the connection.
struct StatementReset {
    sqlite3_stmt* stmt;
    ~StatementReset() {
        if (stmt)
            sqlite3_reset(stmt);
    }
};

class StoreContextPrivate {
  public:
    using State = ManagedObject::RelationshipState;

    static void markChanged(ManagedObject& object);
    static bool attributesChanged(const ManagedObject& object);
    static bool save(ManagedObjectContext& context, KXError* error);
    // The relationship's members, loaded from the file on first use.
    static State* state(ManagedObject& object, const RelationshipDescription& r);
    static ManagedObjectPtr resolve(ManagedObjectContext& context, const ObjectID& id);
    // Makes b a member of a.r (at index, or appended) and a a member of b's inverse.
    static bool relate(ManagedObject& a, const RelationshipDescription& r, ManagedObject& b, qsizetype index);
    // Removes the member with id from a.r and a from its inverse.
    static void unrelate(ManagedObject& a, const RelationshipDescription& r,
                         ObjectID id); // by value: callers pass list elements
    static ManagedObjectPtr objectFromRow(ManagedObjectContext& context, const EntityDescription& entity,
                                          sqlite3_stmt* stmt);
};
