#pragma once
// Fetch conditions built from parts (attribute, operator, value; and/or/not). There is no way
// to pass SQL text: every value is bound as a parameter and every attribute name is checked
// against the entity when the fetch runs (an unknown name fails the fetch with an error).
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

class ManagedObject;

class Predicate {
  public:
    enum class Op {
        True, // matches every row
        Equal,
        NotEqual,
        Less,
        LessEqual,
        Greater,
        GreaterEqual,
        In, // value is a QVariantList
        BeginsWith,
        EndsWith,
        Contains, // strings, through LIKE with escaped, bound patterns
        IsNull,
        IsNotNull,
        And,
        Or,
        Not,
    };

    Predicate() = default; // True
    static Predicate always() { return Predicate(); }
    // equal(attr, QVariant()) is the same as isNull(attr).
    static Predicate equal(const QString& attribute, const QVariant& value);
    static Predicate notEqual(const QString& attribute, const QVariant& value);
    static Predicate less(const QString& attribute, const QVariant& value);
    static Predicate lessOrEqual(const QString& attribute, const QVariant& value);
    static Predicate greater(const QString& attribute, const QVariant& value);
    static Predicate greaterOrEqual(const QString& attribute, const QVariant& value);
    static Predicate in(const QString& attribute, const QVariantList& values);
    // caseInsensitive folds ASCII letters only.
    static Predicate beginsWith(const QString& attribute, const QString& text, bool caseInsensitive = false);
    static Predicate endsWith(const QString& attribute, const QString& text, bool caseInsensitive = false);
    static Predicate contains(const QString& attribute, const QString& text, bool caseInsensitive = false);
    static Predicate isNull(const QString& attribute);
    static Predicate isNotNull(const QString& attribute);
    // Rows whose attributes equal every value of the map (all rows for an empty map).
    static Predicate matching(const QVariantMap& values);
    static Predicate allOf(const QList<Predicate>& parts); // empty: True
    static Predicate anyOf(const QList<Predicate>& parts); // empty: matches nothing
    static Predicate negate(const Predicate& part);

    Predicate operator&&(const Predicate& other) const { return allOf({*this, other}); }
    Predicate operator||(const Predicate& other) const { return anyOf({*this, other}); }
    Predicate operator!() const { return negate(*this); }

    Op op() const { return m_op; }
    const QString& attribute() const { return m_attribute; }
    const QVariant& value() const { return m_value; }
    bool caseInsensitive() const { return m_caseInsensitive; }
    const QList<Predicate>& parts() const { return m_parts; }
    bool isTrue() const { return m_op == Op::True; }
    // Evaluates the predicate on an object's current values, as a fetch would (for filtering
    // objects already in memory, e.g. the members of a relationship). Unknown names never match.
    bool matches(const ManagedObject& object) const;
    // For logs: a readable form ("comic_id == 12 AND title BEGINSWITH \"a\"").
    QString description() const;

  private:
    Predicate(Op op, QString attribute, QVariant value, bool ci = false)
        : m_op(op), m_attribute(std::move(attribute)), m_value(std::move(value)), m_caseInsensitive(ci) {}
    Op m_op = Op::True;
    QString m_attribute;
    QVariant m_value;
    bool m_caseInsensitive = false;
    QList<Predicate> m_parts;
};

struct SortDescriptor {
    QString key; // an attribute name of the entity
    bool ascending = true;
    bool caseInsensitive = false; // strings: ASCII case folded
};

struct FetchRequest {
    QString entityName;
    Predicate predicate;                   // default: every row
    QList<SortDescriptor> sortDescriptors; // none: storage order, pending inserts last
    int fetchLimit = 0;                    // 0: no limit
    int fetchOffset = 0;

    FetchRequest() = default;
    explicit FetchRequest(QString entity, Predicate p = {}, QList<SortDescriptor> sort = {})
        : entityName(std::move(entity)), predicate(std::move(p)), sortDescriptors(std::move(sort)) {}
};
