#pragma once
// Internal helpers of the store layer: value conversion by attribute kind, SQL text for the
// schema and for predicates (names from the model only, values as bound parameters), and the
// in-memory evaluation that matches the SQL.
#include "core/KXError.h"
#include "store/ObjectModel.h"
#include "store/Predicate.h"

#include <QByteArray>
#include <QDateTime>
#include <QVariant>
#include <optional>

struct sqlite3_stmt;
class ManagedObject;
class SqliteConnection;

namespace StoreSql {

// Our mark beside a store file in whose use SQLite reported damage: the next open sets it aside.
inline constexpr const char* kDamageMark = "-damaged";
// The files kept beside a store file (SQLite's, and the mark of damage), moved and removed with it.
inline constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal", kDamageMark};

// Converts a caller's value to the canonical QVariant of the kind (absent: invalid QVariant).
// False when it does not convert or fit.
bool convert(AttributeKind kind, const QVariant& in, QVariant* out);
// Reads column `column` of the current row as the attribute's kind.
QVariant readColumn(sqlite3_stmt* stmt, int column, AttributeKind kind);

QByteArray quote(const QString& identifier); // "name" with embedded quotes doubled
// "_pk", "a", "b" ... of the entity.
QByteArray selectColumns(const EntityDescription& entity);

// Creates missing tables, columns and indexes of the model.
bool ensureSchema(SqliteConnection& db, const ObjectModel& model, KXError* error);

// WHERE text of a predicate with its bound values; false with an error for unknown names or
// values that do not fit their attribute.
bool compile(const Predicate& predicate, const EntityDescription& entity, QByteArray* sql,
             QVariantList* values, KXError* error);
// ORDER BY text (without the keywords), ending with the primary key as a tie-break.
bool compileSort(const QList<SortDescriptor>& sort, const EntityDescription& entity, QByteArray* sql,
                 KXError* error);

// The same predicate evaluated on an object's values (the pending changes of a context).
bool evaluate(const Predicate& predicate, const ManagedObject& object);
// Compares two values of a kind the way SQLite orders them (absent first). caseInsensitive folds ASCII.
int compare(AttributeKind kind, const QVariant& a, const QVariant& b, bool caseInsensitive = false);

QString escapeLike(const QString& text);

// Milliseconds since the epoch of a date, without a time-zone lookup per call for local times
// (offsets are cached per hour that has no offset change).
qint64 epochMs(const QDateTime& date);
// A stored date as a QDateTime that shows local wall-clock time: a fixed offset equal to the
// local offset at that instant (cached per hour), or local time itself near an offset change.
QDateTime dateFromEpochMs(qint64 ms);

} // namespace StoreSql
