/*
 * Builds predicate trees through static factories and renders them as readable text; evaluating
 * one against an object is handed to StoreSql. A leaf holds an operator, an attribute name, a
 * value and a case flag, while And, Or and Not nodes hold their children in m_parts and leave the
 * attribute and value empty. matching, allOf and anyOf return a one-element list as that element
 * itself, so no single-child group is built there, and description walks the tree recursively,
 * bracketing each And or Or group.
 */
#include "store/Predicate.h"

#include "store/ManagedObject.h"
#include "store/StoreSql.h"

#include <QStringList>

Predicate Predicate::equal(const QString& a, const QVariant& v) {
    return Predicate(Op::Equal, a, v);
}
Predicate Predicate::notEqual(const QString& a, const QVariant& v) {
    return Predicate(Op::NotEqual, a, v);
}
Predicate Predicate::less(const QString& a, const QVariant& v) {
    return Predicate(Op::Less, a, v);
}
Predicate Predicate::lessOrEqual(const QString& a, const QVariant& v) {
    return Predicate(Op::LessEqual, a, v);
}
Predicate Predicate::greater(const QString& a, const QVariant& v) {
    return Predicate(Op::Greater, a, v);
}
Predicate Predicate::greaterOrEqual(const QString& a, const QVariant& v) {
    return Predicate(Op::GreaterEqual, a, v);
}
// The list is wrapped in one QVariant; description unpacks it again with toList to print each
// element.
Predicate Predicate::in(const QString& a, const QVariantList& values) {
    return Predicate(Op::In, a, QVariant(values));
}
Predicate Predicate::beginsWith(const QString& a, const QString& t, bool ci) {
    return Predicate(Op::BeginsWith, a, t, ci);
}
Predicate Predicate::endsWith(const QString& a, const QString& t, bool ci) {
    return Predicate(Op::EndsWith, a, t, ci);
}
Predicate Predicate::contains(const QString& a, const QString& t, bool ci) {
    return Predicate(Op::Contains, a, t, ci);
}
// An invalid QVariant is the absent value; description prints this leaf as "attr == nil", the same
// text equal(attr, QVariant()) gives.
Predicate Predicate::isNull(const QString& a) {
    return Predicate(Op::IsNull, a, QVariant());
}
Predicate Predicate::isNotNull(const QString& a) {
    return Predicate(Op::IsNotNull, a, QVariant());
}

// QVariantMap iterates in key order, so {"b": 2, "a": 1} yields a == 1 AND b == 2; a one-key map
// returns the bare equal leaf, and an empty map gives an And with no parts, which description
// shows as TRUEPREDICATE.
Predicate Predicate::matching(const QVariantMap& values) {
    QList<Predicate> parts;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        parts.append(equal(it.key(), it.value()));
    return allOf(parts);
}

// Only a single part is unwrapped; an empty list keeps Op::And with no children, and operator&&
// always builds a fresh two-part node, so a && b && c nests one And inside another rather than
// flattening.
Predicate Predicate::allOf(const QList<Predicate>& parts) {
    if (parts.size() == 1)
        return parts.first();
    Predicate p(Op::And, QString(), QVariant());
    p.m_parts = parts;
    return p;
}

// Mirrors allOf with Op::Or; an empty list has no part that can hold, which description shows as
// FALSEPREDICATE.
Predicate Predicate::anyOf(const QList<Predicate>& parts) {
    if (parts.size() == 1)
        return parts.first();
    Predicate p(Op::Or, QString(), QVariant());
    p.m_parts = parts;
    return p;
}

// Always a one-child Not node; negating twice keeps both nodes.
Predicate Predicate::negate(const Predicate& part) {
    Predicate p(Op::Not, QString(), QVariant());
    p.m_parts = {part};
    return p;
}

QString Predicate::description() const {
    // Invalid values print as nil and strings are wrapped in double quotes; every other type
    // prints through QVariant::toString, so 12 shows as 12.
    auto show = [](const QVariant& v) {
        if (!v.isValid())
            return QStringLiteral("nil");
        if (v.typeId() == QMetaType::QString)
            return QLatin1Char('"') + v.toString() + QLatin1Char('"');
        return v.toString();
    };
    // Recurses into every child and wraps the joined texts in parentheses, e.g. (a == 1 OR b ==
    // 2).
    auto joined = [this](const char* glue) {
        QStringList texts;
        for (const auto& p : m_parts)
            texts.append(p.description());
        return QLatin1Char('(') + texts.join(QLatin1String(glue)) + QLatin1Char(')');
    };
    // The [c] marker follows the operator keyword, so beginsWith("title", "a", true) reads title
    // BEGINSWITH[c] "a".
    const QString ci = m_caseInsensitive ? QStringLiteral("[c]") : QString();
    switch (m_op) {
    case Op::True:
        return QStringLiteral("TRUEPREDICATE");
    case Op::Equal:
        return m_attribute + QStringLiteral(" == ") + show(m_value);
    case Op::NotEqual:
        return m_attribute + QStringLiteral(" != ") + show(m_value);
    case Op::Less:
        return m_attribute + QStringLiteral(" < ") + show(m_value);
    case Op::LessEqual:
        return m_attribute + QStringLiteral(" <= ") + show(m_value);
    case Op::Greater:
        return m_attribute + QStringLiteral(" > ") + show(m_value);
    case Op::GreaterEqual:
        return m_attribute + QStringLiteral(" >= ") + show(m_value);
    case Op::In: {
        QStringList items;
        for (const auto& v : m_value.toList())
            items.append(show(v));
        return m_attribute + QStringLiteral(" IN {") + items.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    case Op::BeginsWith:
        return m_attribute + QStringLiteral(" BEGINSWITH") + ci + QLatin1Char(' ') + show(m_value);
    case Op::EndsWith:
        return m_attribute + QStringLiteral(" ENDSWITH") + ci + QLatin1Char(' ') + show(m_value);
    case Op::Contains:
        return m_attribute + QStringLiteral(" CONTAINS") + ci + QLatin1Char(' ') + show(m_value);
    case Op::IsNull:
        return m_attribute + QStringLiteral(" == nil");
    case Op::IsNotNull:
        return m_attribute + QStringLiteral(" != nil");
    case Op::And:
        return m_parts.isEmpty() ? QStringLiteral("TRUEPREDICATE") : joined(" AND ");
    case Op::Or:
        return m_parts.isEmpty() ? QStringLiteral("FALSEPREDICATE") : joined(" OR ");
    case Op::Not:
        // A Not node without a child prints only the NOT prefix.
        return QStringLiteral("NOT ") + (m_parts.isEmpty() ? QString() : m_parts.first().description());
    }
    return QString();
}

// An object without an entity never matches; the entity check comes first, so evaluate is only
// reached with one.
bool Predicate::matches(const ManagedObject& object) const {
    return object.entity() && StoreSql::evaluate(*this, object);
}
