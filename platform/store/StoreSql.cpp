/*
 * Translates between QVariant values and SQLite columns for the store's attribute kinds, and turns
 * predicates and sort descriptors into SQL text with bound values. convert normalizes an input to
 * the kind's QVariant type. Both compile and the in-memory eval go through convert, so a fetch in
 * SQL and evaluate on a loaded object treat values alike. Unsigned integers are stored as bit-cast
 * signed 64-bit values and dates as milliseconds since the epoch; the date helpers cache the local
 * UTC offset per hour in thread_local tables. ensureSchema creates or extends the tables, columns,
 * indexes and link tables the model describes.
 */
#include "store/StoreSql.h"

#include "store/ManagedObject.h"
#include "store/SqliteConnection.h"

#include <QDateTime>
#include <QSet>
#include <limits>
#include <sqlite3.h>

namespace StoreSql {

namespace {

// Reduces a value to a signed 64-bit integer. unsignedHuge marks bit-cast values above INT64_MAX,
// so callers can accept them for UInt64 alone. Returns false for types and texts that are not
// whole numbers.
bool integerOf(const QVariant& in, qint64* value, bool* unsignedHuge) {
    *unsignedHuge = false;
    bool ok = false;
    switch (in.typeId()) {
    case QMetaType::Bool:
        *value = in.toBool() ? 1 : 0;
        return true;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
        *value = in.toLongLong();
        return true;
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        // For example, 2^64-1 becomes -1 with unsignedHuge set.
        const quint64 u = in.toULongLong();
        *value = static_cast<qint64>(u);
        *unsignedHuge = u > quint64(std::numeric_limits<qint64>::max());
        return true;
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = in.toDouble();
        // d != d rejects NaN, and the range is [-2^63, 2^63). The round-trip check rejects
        // fractions, so 3.0 gives 3 and 3.5 fails.
        if (d != d || d < -9.2233720368547758e18 || d >= 9.2233720368547758e18 || double(qint64(d)) != d)
            return false;
        *value = qint64(d);
        return true;
    }
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        const QString text = in.toString();
        *value = text.toLongLong(&ok, 10);
        if (ok)
            return true;
        // Reached only when the text is out of signed range or not a number, so a successful
        // unsigned parse always means a value above INT64_MAX; "18446744073709551615" gives -1
        // with unsignedHuge.
        const quint64 u = text.toULongLong(&ok, 10);
        if (!ok)
            return false;
        *value = static_cast<qint64>(u);
        *unsignedHuge = true;
        return true;
    }
    default:
        return false;
    }
}

// Folds only A to Z, the same folding as SQLite's built-in lower(), so case-insensitive matching
// agrees between compiled SQL and eval.
QString asciiLower(const QString& s) {
    QString out = s;
    for (QChar& c : out) {
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(c.unicode() + 32);
    }
    return out;
}

KXError invalid(const QString& text) {
    return storeError(StoreErrorInvalidRequest, text);
}

const char* opText(Predicate::Op op) {
    switch (op) {
    case Predicate::Op::Equal:
        return " = ?";
    case Predicate::Op::Less:
        return " < ?";
    case Predicate::Op::LessEqual:
        return " <= ?";
    case Predicate::Op::Greater:
        return " > ?";
    case Predicate::Op::GreaterEqual:
        return " >= ?";
    case Predicate::Op::NotEqual:
        // IS NOT instead of != makes a NULL column differ from a non-null value, as eval's
        // NotEqual does.
        return " IS NOT ?";
    default:
        return "";
    }
}

// Escapes the text and adds % wildcards. BeginsWith on "a_b" binds "a\_b%", EndsWith binds "%a\_b"
// and Contains binds "%a\_b%". Case-insensitive patterns are lowered here because compile lowers
// the column too.
QVariant likeValue(const Predicate& p) {
    const QString text = p.caseInsensitive() ? asciiLower(p.value().toString()) : p.value().toString();
    const QString escaped = escapeLike(text);
    switch (p.op()) {
    case Predicate::Op::BeginsWith:
        return escaped + QLatin1Char('%');
    case Predicate::Op::EndsWith:
        return QLatin1Char('%') + escaped;
    default:
        return QLatin1Char('%') + escaped + QLatin1Char('%');
    }
}

// Three-valued result, as SQL: 1 true, 0 false, -1 unknown (NULL).
int eval(const Predicate& p, const ManagedObject& object) {
    using Op = Predicate::Op;
    switch (p.op()) {
    case Op::True:
        return 1;
    case Op::And: {
        // And starts true, becomes unknown if any part is unknown, and becomes false as soon as
        // one part is false; with no parts it is true, like compile's "1".
        int result = 1;
        for (const auto& part : p.parts()) {
            const int r = eval(part, object);
            if (r == 0)
                return 0;
            if (r < 0)
                result = -1;
        }
        return result;
    }
    case Op::Or: {
        // Or with no parts is false, matching compile's "0".
        if (p.parts().isEmpty())
            return 0;
        int result = 0;
        for (const auto& part : p.parts()) {
            const int r = eval(part, object);
            if (r == 1)
                return 1;
            if (r < 0)
                result = -1;
        }
        return result;
    }
    case Op::Not: {
        // Not with no parts negates True and so gives 0, like compile's "NOT (1)"; unknown stays
        // unknown.
        const int r = p.parts().isEmpty() ? 1 : eval(p.parts().first(), object);
        return r < 0 ? -1 : 1 - r;
    }
    default:
        break;
    }
    const AttributeDescription* a = object.entity()->attribute(p.attribute());
    // An unknown attribute evaluates to false here, while compile reports an error for it.
    if (!a)
        return 0;
    const QVariant v = object.value(a->index);
    switch (p.op()) {
    case Op::IsNull:
        return v.isValid() ? 0 : 1;
    case Op::IsNotNull:
        return v.isValid() ? 1 : 0;
    case Op::NotEqual: {
        QVariant target;
        convert(a->kind, p.value(), &target);
        // With a null on one side the result is true only when exactly one side is null, matching
        // IS NOT.
        if (!v.isValid() || !target.isValid())
            return v.isValid() != target.isValid() ? 1 : 0;
        return compare(a->kind, v, target) != 0 ? 1 : 0;
    }
    case Op::In: {
        // A null attribute makes In unknown; null elements never match, just as compile leaves
        // them out of the IN list.
        if (!v.isValid())
            return -1;
        for (const auto& element : p.value().toList()) {
            QVariant target;
            if (convert(a->kind, element, &target) && target.isValid() && compare(a->kind, v, target) == 0)
                return 1;
        }
        return 0;
    }
    case Op::BeginsWith:
    case Op::EndsWith:
    case Op::Contains: {
        if (!v.isValid())
            return -1;
        QString hay = v.toString(), needle = p.value().toString();
        if (p.caseInsensitive()) {
            hay = asciiLower(hay);
            needle = asciiLower(needle);
        }
        if (p.op() == Op::BeginsWith)
            return hay.startsWith(needle) ? 1 : 0;
        if (p.op() == Op::EndsWith)
            return hay.endsWith(needle) ? 1 : 0;
        return hay.contains(needle) ? 1 : 0;
    }
    default: {
        QVariant target;
        convert(a->kind, p.value(), &target);
        // Equal against null matches only a null attribute, as compile emits IS NULL.
        if (p.op() == Op::Equal && !target.isValid())
            return v.isValid() ? 0 : 1;
        // Ordering comparisons with a null side are unknown, as in SQL.
        if (!v.isValid() || !target.isValid())
            return -1;
        const int c = compare(a->kind, v, target);
        switch (p.op()) {
        case Op::Equal:
            return c == 0;
        case Op::Less:
            return c < 0;
        case Op::LessEqual:
            return c <= 0;
        case Op::Greater:
            return c > 0;
        case Op::GreaterEqual:
            return c >= 0;
        default:
            return 0;
        }
    }
    }
}

} // namespace

// Puts a backslash before \, % and _, the escape character that compile declares with ESCAPE;
// "50%" becomes "50\%".
QString escapeLike(const QString& text) {
    QString out;
    out.reserve(text.size() + 4);
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out.append(QLatin1Char('\\'));
        out.append(c);
    }
    return out;
}

bool convert(AttributeKind kind, const QVariant& in, QVariant* out) {
    // Null input converts to an invalid QVariant and succeeds for every kind; callers turn it into
    // IS NULL.
    if (!in.isValid() || in.isNull()) {
        *out = QVariant();
        return true;
    }
    qint64 i = 0;
    bool huge = false;
    switch (kind) {
    case AttributeKind::Int16:
        // Int16 accepts -32768 to 32767; 40000 or a bit-cast unsigned value fails.
        if (!integerOf(in, &i, &huge) || huge || i < -32768 || i > 32767)
            return false;
        *out = QVariant(int(i));
        return true;
    case AttributeKind::Int64:
        if (!integerOf(in, &i, &huge) || huge)
            return false;
        *out = QVariant(qlonglong(i));
        return true;
    case AttributeKind::UInt64:
        // Negative numbers fail unless they are bit-cast huge unsigned values, so -1 fails while
        // 2^64-1 is kept as that bit pattern.
        if (!integerOf(in, &i, &huge) || (i < 0 && !huge))
            return false;
        *out = QVariant(qulonglong(static_cast<quint64>(i)));
        return true;
    case AttributeKind::Bool:
        // Only strings try the word forms, ignoring case and surrounding spaces; any other value
        // that reduces to an integer is true when non-zero.
        if (in.typeId() == QMetaType::QString) {
            const QString t = in.toString().trimmed().toLower();
            if (t == QLatin1String("true") || t == QLatin1String("yes")) {
                *out = QVariant(true);
                return true;
            }
            if (t == QLatin1String("false") || t == QLatin1String("no")) {
                *out = QVariant(false);
                return true;
            }
        }
        if (!integerOf(in, &i, &huge))
            return false;
        *out = QVariant(i != 0);
        return true;
    case AttributeKind::String:
        if (in.typeId() == QMetaType::QString) {
            *out = in;
            return true;
        }
        if (in.typeId() == QMetaType::QByteArray) {
            *out = QVariant(QString::fromUtf8(in.toByteArray()));
            return true;
        }
        // Lists and maps are refused rather than flattened to text.
        if (in.typeId() == QMetaType::QVariantList || in.typeId() == QMetaType::QVariantMap ||
            !in.canConvert<QString>())
            return false;
        *out = QVariant(in.toString());
        return true;
    case AttributeKind::Date:
        if (in.typeId() == QMetaType::QDateTime && in.toDateTime().isValid()) {
            *out = in;
            return true;
        }
        // A date alone becomes the start of that day in local time.
        if (in.typeId() == QMetaType::QDate && in.toDate().isValid()) {
            *out = QVariant(in.toDate().startOfDay());
            return true;
        }
        return false;
    }
    return false;
}

// The stored integer becomes the kind's QVariant type without range checks. UInt64 reverses the
// bit-cast, so a stored -1 reads as 2^64-1.
QVariant readColumn(sqlite3_stmt* stmt, int column, AttributeKind kind) {
    if (sqlite3_column_type(stmt, column) == SQLITE_NULL)
        return QVariant();
    switch (kind) {
    case AttributeKind::Int16:
        return QVariant(int(sqlite3_column_int64(stmt, column)));
    case AttributeKind::Int64:
        return QVariant(qlonglong(sqlite3_column_int64(stmt, column)));
    case AttributeKind::UInt64:
        return QVariant(qulonglong(static_cast<quint64>(sqlite3_column_int64(stmt, column))));
    case AttributeKind::Bool:
        return QVariant(sqlite3_column_int64(stmt, column) != 0);
    case AttributeKind::String: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(stmt, column)));
    }
    case AttributeKind::Date:
        return QVariant(dateFromEpochMs(sqlite3_column_int64(stmt, column)));
    }
    return QVariant();
}

int compare(AttributeKind kind, const QVariant& a, const QVariant& b, bool caseInsensitive) {
    // Null sorts before any value and equals another null.
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid() ? 0 : (a.isValid() ? 1 : -1);
    switch (kind) {
    case AttributeKind::String: {
        const QString x = caseInsensitive ? asciiLower(a.toString()) : a.toString();
        const QString y = caseInsensitive ? asciiLower(b.toString()) : b.toString();
        const int c = x.compare(y);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case AttributeKind::Date: {
        const qint64 x = epochMs(a.toDateTime()), y = epochMs(b.toDateTime());
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case AttributeKind::UInt64: {
        // Same order as the stored (bit-cast) integers.
        const qint64 x = static_cast<qint64>(a.toULongLong()), y = static_cast<qint64>(b.toULongLong());
        // A value above INT64_MAX compares below 0: 2^63, stored as INT64_MIN, comes before 1.
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    default: {
        // Int16, Int64 and Bool compare as signed integers.
        const qint64 x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    }
}

// A local-time date is computed from its fields minus an offset cached per local hour; other time
// specs go straight to Qt.
qint64 epochMs(const QDateTime& date) {
    if (date.timeSpec() != Qt::LocalTime)
        return date.toMSecsSinceEpoch();
    constexpr qint64 hour = 3600000;
    // The local fields are read as if they were UTC, so 12:00 local gives the ms value of 12:00
    // UTC, from which the offset is subtracted below.
    const qint64 local = QDateTime(date.date(), date.time(), Qt::UTC).toMSecsSinceEpoch();
    // Floor division puts negatives in the right hour: -1 ms gives bucket -1, not 0.
    const qint64 bucket = local >= 0 ? local / hour : (local - hour + 1) / hour;
    thread_local QHash<qint64, qint64> offsets; // local hour -> offset in ms, or a marker
    constexpr qint64 unstable = std::numeric_limits<qint64>::min();
    auto it = offsets.constFind(bucket);
    if (it == offsets.cend()) {
        // For a local instant, its fields read as local time give the real instant, and the
        // difference is the offset in ms.
        auto offsetAt = [](qint64 localMs) {
            const QDateTime utcFields = QDateTime::fromMSecsSinceEpoch(localMs, Qt::UTC);
            return localMs - QDateTime(utcFields.date(), utcFields.time(), Qt::LocalTime).toMSecsSinceEpoch();
        };
        // When the offset differs between the first and last ms of the hour, a transition lies
        // inside it. That hour is marked unstable, so Qt resolves those dates directly.
        const qint64 first = offsetAt(bucket * hour), last = offsetAt(bucket * hour + hour - 1);
        // The cache is emptied once it holds more than 4096 hours, which bounds its size.
        if (offsets.size() > 4096)
            offsets.clear();
        it = offsets.insert(bucket, first == last ? first : unstable);
    }
    return *it == unstable ? date.toMSecsSinceEpoch() : local - *it;
}

// When the hour's offset is stable, builds the date with a fixed offset from UTC, so the cached
// offset is used instead of a time zone lookup for each value. Hours holding a transition use Qt's
// local-time conversion.
QDateTime dateFromEpochMs(qint64 ms) {
    constexpr qint64 hour = 3600000;
    const qint64 bucket = ms >= 0 ? ms / hour : (ms - hour + 1) / hour;
    thread_local QHash<qint64, int> offsets; // UTC hour -> offset in seconds, or a marker
    constexpr int unstable = std::numeric_limits<int>::min();
    auto it = offsets.constFind(bucket);
    if (it == offsets.cend()) {
        const int first = QDateTime::fromMSecsSinceEpoch(bucket * hour).offsetFromUtc();
        const int last = QDateTime::fromMSecsSinceEpoch(bucket * hour + hour - 1).offsetFromUtc();
        if (offsets.size() > 4096)
            offsets.clear();
        it = offsets.insert(bucket, first == last ? first : unstable);
    }
    return *it == unstable ? QDateTime::fromMSecsSinceEpoch(ms)
                           : QDateTime::fromMSecsSinceEpoch(ms, Qt::OffsetFromUTC, *it);
}

bool evaluate(const Predicate& predicate, const ManagedObject& object) {
    return eval(predicate, object) == 1;
}

// Doubles any embedded quote and wraps the result in quotes: a"b becomes "a""b".
QByteArray quote(const QString& identifier) {
    QByteArray out = identifier.toUtf8();
    out.replace('"', "\"\"");
    return '"' + out + '"';
}

// _pk comes first, then the attributes in the entity's order.
QByteArray selectColumns(const EntityDescription& entity) {
    QByteArray sql = "\"_pk\"";
    for (const auto& a : entity.attributes())
        sql += ", " + quote(a.name);
    return sql;
}

// Appends a WHERE fragment to sql, and its bound values to values in the order of their ? marks.
// On error sql may already hold part of a fragment.
bool compile(const Predicate& p, const EntityDescription& entity, QByteArray* sql, QVariantList* values,
             KXError* error) {
    using Op = Predicate::Op;
    switch (p.op()) {
    case Op::True:
        sql->append("1");
        return true;
    case Op::And:
    case Op::Or: {
        if (p.parts().isEmpty()) {
            sql->append(p.op() == Op::And ? "1" : "0");
            return true;
        }
        sql->append("(");
        for (qsizetype i = 0; i < p.parts().size(); ++i) {
            if (i)
                sql->append(p.op() == Op::And ? " AND " : " OR ");
            if (!compile(p.parts()[i], entity, sql, values, error))
                return false;
        }
        sql->append(")");
        return true;
    }
    case Op::Not:
        sql->append("NOT (");
        // An empty Not compiles as NOT (1), which is always false.
        if (!compile(p.parts().isEmpty() ? Predicate() : p.parts().first(), entity, sql, values, error))
            return false;
        sql->append(")");
        return true;
    default:
        break;
    }
    const AttributeDescription* a = entity.attribute(p.attribute());
    if (!a) {
        if (error)
            *error = invalid(
                QStringLiteral("Entity %1 has no attribute \"%2\"").arg(entity.name(), p.attribute()));
        return false;
    }
    const QByteArray column = quote(a->name);
    switch (p.op()) {
    case Op::IsNull:
        sql->append(column + " IS NULL");
        return true;
    case Op::IsNotNull:
        sql->append(column + " IS NOT NULL");
        return true;
    case Op::In: {
        QByteArray marks;
        for (const auto& element : p.value().toList()) {
            QVariant v;
            if (!convert(a->kind, element, &v)) {
                if (error)
                    *error = invalid(QStringLiteral("A value does not fit attribute \"%1\"").arg(a->name));
                return false;
            }
            if (!v.isValid())
                continue;
            marks.append(marks.isEmpty() ? "?" : ", ?");
            values->append(v);
        }
        // When the list is empty or all its elements are null, "0" is emitted, which matches no
        // row.
        sql->append(marks.isEmpty() ? QByteArray("0") : column + " IN (" + marks + ")");
        return true;
    }
    case Op::BeginsWith:
    case Op::EndsWith:
    case Op::Contains:
        if (a->kind != AttributeKind::String) {
            if (error)
                *error = invalid(QStringLiteral("Attribute \"%1\" is not text").arg(a->name));
            return false;
        }
        // Case-insensitive matching lowers the column here, and likeValue lowers the pattern.
        sql->append((p.caseInsensitive() ? "lower(" + column + ")" : column) + " LIKE ? ESCAPE '\\'");
        values->append(likeValue(p));
        return true;
    default: {
        QVariant v;
        if (!convert(a->kind, p.value(), &v)) {
            if (error)
                *error = invalid(QStringLiteral("The value does not fit attribute \"%1\"").arg(a->name));
            return false;
        }
        // Equal and NotEqual with null become IS NULL and IS NOT NULL; other comparisons bind the
        // null and so match nothing.
        if (!v.isValid() && (p.op() == Op::Equal || p.op() == Op::NotEqual)) {
            sql->append(column + (p.op() == Op::Equal ? " IS NULL" : " IS NOT NULL"));
            return true;
        }
        sql->append(column + opText(p.op()));
        values->append(v);
        return true;
    }
    }
}

// Appends an ORDER BY body such as "name" COLLATE NOCASE ASC, "_pk" ASC. The trailing _pk makes
// the order total, so rows with equal keys keep a fixed order.
bool compileSort(const QList<SortDescriptor>& sort, const EntityDescription& entity, QByteArray* sql,
                 KXError* error) {
    for (const auto& s : sort) {
        const AttributeDescription* a = entity.attribute(s.key);
        if (!a) {
            if (error)
                *error =
                    invalid(QStringLiteral("Entity %1 has no attribute \"%2\"").arg(entity.name(), s.key));
            return false;
        }
        sql->append(quote(a->name));
        // NOCASE applies to text attributes only; for other kinds caseInsensitive is ignored.
        if (s.caseInsensitive && a->kind == AttributeKind::String)
            sql->append(" COLLATE NOCASE");
        sql->append(s.ascending ? " ASC, " : " DESC, ");
    }
    sql->append("\"_pk\" ASC");
    return true;
}

// Every statement uses IF NOT EXISTS or adds only what the file lacks, so running this again on
// the same file changes nothing.
bool ensureSchema(SqliteConnection& db, const ObjectModel& model, KXError* error) {
    QSet<QString> links;
    for (const EntityDescription* e : model.entities()) {
        const QByteArray table = quote(e->tableName());
        QByteArray create =
            "CREATE TABLE IF NOT EXISTS " + table + " (\"_pk\" INTEGER PRIMARY KEY AUTOINCREMENT";
        for (const auto& a : e->attributes()) {
            // String attributes are TEXT and every other kind is INTEGER, dates included as epoch
            // ms.
            create += ", " + quote(a.name) + (a.kind == AttributeKind::String ? " TEXT" : " INTEGER");
            // NOT NULL is applied only when this statement creates the table.
            if (!a.options.optional)
                create += " NOT NULL";
        }
        create += ")";
        if (!db.exec(create, error))
            return false;
        // Columns the file lacks (added to the model later) are added as nullable columns.
        QSet<QString> present;
        sqlite3_stmt* info = db.prepare("PRAGMA table_info(" + table + ")", error);
        if (!info)
            return false;
        while (sqlite3_step(info) == SQLITE_ROW)
            present.insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info, 1))));
        sqlite3_reset(info);
        for (const auto& a : e->attributes()) {
            // Added columns carry no NOT NULL, since SQLite cannot add a NOT NULL column without a
            // default.
            if (!present.contains(a.name) &&
                !db.exec("ALTER TABLE " + table + " ADD COLUMN " + quote(a.name) +
                             (a.kind == AttributeKind::String ? " TEXT" : " INTEGER"),
                         error))
                return false;
            if (a.options.indexed || a.options.unique) {
                // Index names join entity and attribute, as in "Item_title".
                const QByteArray index = quote(e->name() + QLatin1Char('_') + a.name);
                if (!db.exec("CREATE " + QByteArray(a.options.unique ? "UNIQUE " : "") +
                                 "INDEX IF NOT EXISTS " + index + " ON " + table + " (" + quote(a.name) + ")",
                             error))
                    return false;
            }
        }
        for (const auto& r : e->relationships()) {
            // A relationship and its inverse share a link table, so each link table is created
            // once per call.
            if (links.contains(r.linkTable))
                continue;
            links.insert(r.linkTable);
            const QByteArray link = quote(r.linkTable);
            if (!db.exec("CREATE TABLE IF NOT EXISTS " + link +
                             " (\"_owner\" INTEGER NOT NULL, \"_member\" INTEGER NOT NULL, \"_position\" "
                             "INTEGER NOT NULL);"
                             "CREATE INDEX IF NOT EXISTS " +
                             quote(r.linkTable + QStringLiteral("_owner")) + " ON " + link +
                             " (\"_owner\", \"_position\");"
                             "CREATE INDEX IF NOT EXISTS " +
                             quote(r.linkTable + QStringLiteral("_member")) + " ON " + link +
                             " (\"_member\")",
                         error))
                return false;
        }
    }
    return true;
}

} // namespace StoreSql
