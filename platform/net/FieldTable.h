#pragma once
// The field table of a JSON model: one FieldSpec per property, in declaration order, built with
// field("key", &Class::member) and a few modifiers; the member's C++ type gives the kind.
// A ModelDescriptor holds the table, a factory and the class's default mapping; it is the
// type-erased entry that the API client names per action (see net/JSONModel.h for an example).
#include "net/JSONModel.h"
#include "net/JSONTransform.h"

#include <QHash>
#include <initializer_list>
#include <type_traits>

class JSONMapping;

enum class FieldKind { Text, Int, Double, Bool, Date, Json, Model, ModelList, PlainInt, PlainBool };

// What fillAbsentValues() puts into an absent field. ByKind: "" for text, 0 for numbers, false for
// flags, an empty list for lists; dates, raw values and nested records stay absent.
// EmptyText on a number field stores 0 (a number cannot hold text; read as a number it is 0 either way).
enum class NullRule { ByKind, EmptyText, Zero, EmptyList, Keep };

// Type-erased access to one member.
class FieldAccess {
  public:
    virtual ~FieldAccess() = default;
    virtual bool present(const JSModel& m) const = 0;
    virtual QJsonValue get(const JSModel& m) const = 0;          // Null when absent
    virtual bool set(JSModel& m, const QJsonValue& v) const = 0; // converts; false leaves it absent
    virtual void clear(JSModel& m) const = 0;
    virtual void fill(JSModel& m, NullRule rule) const = 0; // only called when absent
    virtual bool setDate(JSModel&, const QDateTime&) const { return false; }
    virtual bool setModel(JSModel&, const std::shared_ptr<JSModel>&) const { return false; }
    virtual bool setModels(JSModel&, const QList<std::shared_ptr<JSModel>>&) const { return false; }
    virtual void copy(JSModel& to, const JSModel& from) const = 0; // same class
};

struct FieldSpec {
    QString name; // property name, also the key of name-based access
    FieldKind kind = FieldKind::Text;
    QString sourceKey;  // reply key or key path in the default mapping ("id", "data.list")
    bool listed = true; // in keys() (getProperties); renamed and nested fields never are
    bool mapped = true; // in the default mapping; manual() fields are set only by the client
    NullRule nullRule = NullRule::ByKind;
    const ModelDescriptor* (*nested)() = nullptr; // nested model class of Model / ModelList fields
    std::shared_ptr<const FieldAccess> access;
    QStringList extraSources; // further reply keys of the default mapping

    // The default mapping reads the field from this reply key (key path) instead of its name.
    FieldSpec from(const QString& key) const {
        FieldSpec c = *this;
        c.sourceKey = key;
        return c;
    }
    // Mapped by default but not in getProperties (keys of other lists only).
    FieldSpec unlisted() const {
        FieldSpec c = *this;
        c.listed = false;
        return c;
    }
    // Set only by the client, never mapped from a reply.
    FieldSpec manual() const {
        FieldSpec c = *this;
        c.listed = false;
        c.mapped = false;
        return c;
    }
    FieldSpec nullAs(NullRule rule) const {
        FieldSpec c = *this;
        c.nullRule = rule;
        return c;
    }
    // The default mapping also reads the field from this reply key (a second name the server uses).
    FieldSpec alsoFrom(const QString& key) const {
        FieldSpec c = *this;
        c.extraSources.append(key);
        return c;
    }
    bool isRelationship() const { return kind == FieldKind::Model || kind == FieldKind::ModelList; }
    bool isInList() const { return listed && mapped && !isRelationship() && sourceKey == name; }
};

class ModelDescriptor {
  public:
    using Factory = std::shared_ptr<JSModel> (*)();

    ModelDescriptor(QString className, Factory factory, std::initializer_list<FieldSpec> fields);
    ~ModelDescriptor();
    ModelDescriptor(const ModelDescriptor&) = delete;
    ModelDescriptor& operator=(const ModelDescriptor&) = delete;

    template <class T>
    static ModelDescriptor of(const char* className, std::initializer_list<FieldSpec> fields) {
        return ModelDescriptor(QString::fromLatin1(className), &makeModel<T>, fields);
    }

    const QString& className() const { return m_className; }
    std::shared_ptr<JSModel> create() const { return m_factory(); }
    const QList<FieldSpec>& fields() const { return m_fields; }
    const FieldSpec* field(const QString& name) const;
    int indexOf(const QString& name) const { return m_index.value(name, -1); }
    // The keys mapped by their own name, in declaration order (a model's +getProperties).
    QStringList keys() const;
    QStringList propertyNames() const;
    // Every mapped field from its source key, nested fields with their classes' default mappings.
    const JSONMapping& defaultMapping() const;

  private:
    template <class T> static std::shared_ptr<JSModel> makeModel() { return std::make_shared<T>(); }

    QString m_className;
    Factory m_factory;
    QList<FieldSpec> m_fields;
    QHash<QString, int> m_index;
    std::shared_ptr<const JSONMapping> m_default;
};

// ---- kinds by member type ------------------------------------------------------------------------

namespace FieldDetail {

// A nested model read by its property names, as the parent's name-based access writes it (toJson),
// so a renamed nested field ("diy_id", read from the reply's "id") survives the round trip. Replies are
// read by the mappings, never through here (defined in FieldTable.cpp).
std::shared_ptr<JSModel> nestedFromProperties(const ModelDescriptor& d, const QJsonObject& object);

template <class M> struct Traits;

template <class V, FieldKind K> struct OptionalTraits {
    static constexpr FieldKind kind = K;
    static bool present(const std::optional<V>& m) { return m.has_value(); }
    static void clear(std::optional<V>& m) { m.reset(); }
};

template <> struct Traits<JSText> : OptionalTraits<QString, FieldKind::Text> {
    static QJsonValue get(const JSText& m) { return m ? QJsonValue(*m) : QJsonValue(QJsonValue::Null); }
    static bool set(JSText& m, const QJsonValue& v) { return (m = JSONTransform::toText(v)).has_value(); }
    static void fill(JSText& m, NullRule) { m = QString(); }
};
template <> struct Traits<JSInt> : OptionalTraits<qint64, FieldKind::Int> {
    static QJsonValue get(const JSInt& m) { return m ? QJsonValue(*m) : QJsonValue(QJsonValue::Null); }
    static bool set(JSInt& m, const QJsonValue& v) { return (m = JSONTransform::toInt64(v)).has_value(); }
    static void fill(JSInt& m, NullRule) { m = 0; }
};
template <> struct Traits<JSDouble> : OptionalTraits<double, FieldKind::Double> {
    static QJsonValue get(const JSDouble& m) { return m ? QJsonValue(*m) : QJsonValue(QJsonValue::Null); }
    static bool set(JSDouble& m, const QJsonValue& v) { return (m = JSONTransform::toDouble(v)).has_value(); }
    static void fill(JSDouble& m, NullRule) { m = 0.0; }
};
template <> struct Traits<JSBool> : OptionalTraits<bool, FieldKind::Bool> {
    static QJsonValue get(const JSBool& m) { return m ? QJsonValue(*m) : QJsonValue(QJsonValue::Null); }
    static bool set(JSBool& m, const QJsonValue& v) { return (m = JSONTransform::toBool(v)).has_value(); }
    static void fill(JSBool& m, NullRule) { m = false; }
};
template <> struct Traits<JSDate> : OptionalTraits<QDateTime, FieldKind::Date> {
    static QJsonValue get(const JSDate& m) {
        return m ? QJsonValue(JSONTransform::dateText(*m)) : QJsonValue(QJsonValue::Null);
    }
    static bool set(JSDate& m, const QJsonValue& v) { return (m = JSONTransform::toDate(v)).has_value(); }
    static void fill(JSDate&, NullRule) {}
};
template <> struct Traits<JSJson> : OptionalTraits<QJsonValue, FieldKind::Json> {
    static QJsonValue get(const JSJson& m) { return m ? *m : QJsonValue(QJsonValue::Null); }
    static bool set(JSJson& m, const QJsonValue& v) {
        if (v.isNull() || v.isUndefined())
            m.reset();
        else
            m = v;
        return m.has_value();
    }
    static void fill(JSJson&, NullRule) {}
};
template <> struct Traits<qint64> {
    static constexpr FieldKind kind = FieldKind::PlainInt;
    static bool present(const qint64&) { return true; }
    static void clear(qint64& m) { m = 0; }
    static QJsonValue get(const qint64& m) { return QJsonValue(m); }
    static bool set(qint64& m, const QJsonValue& v) {
        m = JSONTransform::toInt64(v).value_or(0);
        return true;
    }
    static void fill(qint64&, NullRule) {}
};
template <> struct Traits<bool> {
    static constexpr FieldKind kind = FieldKind::PlainBool;
    static bool present(const bool&) { return true; }
    static void clear(bool& m) { m = false; }
    static QJsonValue get(const bool& m) { return QJsonValue(m); }
    static bool set(bool& m, const QJsonValue& v) {
        m = JSONTransform::toBool(v).value_or(false);
        return true;
    }
    static void fill(bool&, NullRule) {}
};
template <class T> struct Traits<std::shared_ptr<T>> {
    static constexpr FieldKind kind = FieldKind::Model;
    static const ModelDescriptor* nested() { return &T::staticDescriptor(); }
    static bool present(const std::shared_ptr<T>& m) { return m != nullptr; }
    static void clear(std::shared_ptr<T>& m) { m.reset(); }
    static QJsonValue get(const std::shared_ptr<T>& m) {
        return m ? QJsonValue(m->toJson()) : QJsonValue(QJsonValue::Null);
    }
    static bool set(std::shared_ptr<T>& m, const QJsonValue& v) {
        m = v.isObject()
                ? std::static_pointer_cast<T>(nestedFromProperties(T::staticDescriptor(), v.toObject()))
                : nullptr;
        return m != nullptr;
    }
    static void fill(std::shared_ptr<T>&, NullRule) {}
};
template <class T> struct Traits<JSList<T>> {
    static constexpr FieldKind kind = FieldKind::ModelList;
    static const ModelDescriptor* nested() { return &T::staticDescriptor(); }
    static bool present(const JSList<T>& m) { return m.has_value(); }
    static void clear(JSList<T>& m) { m.reset(); }
    static QJsonValue get(const JSList<T>& m) {
        if (!m)
            return QJsonValue(QJsonValue::Null);
        QJsonArray a;
        for (const auto& item : *m)
            a.append(item ? QJsonValue(item->toJson()) : QJsonValue(QJsonValue::Null));
        return a;
    }
    static bool set(JSList<T>& m, const QJsonValue& v) {
        if (!v.isArray()) {
            m.reset();
            return false;
        }
        QList<std::shared_ptr<T>> list;
        for (const QJsonValue& e : v.toArray())
            if (e.isObject())
                list.append(
                    std::static_pointer_cast<T>(nestedFromProperties(T::staticDescriptor(), e.toObject())));
        m = std::move(list);
        return true;
    }
    static void fill(JSList<T>& m, NullRule rule) {
        if (rule != NullRule::Keep)
            m = QList<std::shared_ptr<T>>();
    }
};

template <class C, class M> class MemberAccess final : public FieldAccess {
  public:
    explicit MemberAccess(M C::*member) : m_member(member) {}
    bool present(const JSModel& m) const override { return Traits<M>::present(ref(m)); }
    QJsonValue get(const JSModel& m) const override { return Traits<M>::get(ref(m)); }
    bool set(JSModel& m, const QJsonValue& v) const override { return Traits<M>::set(ref(m), v); }
    void clear(JSModel& m) const override { Traits<M>::clear(ref(m)); }
    void fill(JSModel& m, NullRule rule) const override {
        if (rule != NullRule::Keep)
            Traits<M>::fill(ref(m), rule);
    }
    bool setDate(JSModel& m, const QDateTime& d) const override {
        if constexpr (std::is_same_v<M, JSDate>) {
            ref(m) = d;
            return true;
        } else {
            return false;
        }
    }
    bool setModel(JSModel& m, const std::shared_ptr<JSModel>& value) const override {
        if constexpr (Traits<M>::kind == FieldKind::Model) {
            auto typed = std::dynamic_pointer_cast<typename M::element_type>(value);
            ref(m) = typed;
            return typed != nullptr;
        } else {
            return false;
        }
    }
    bool setModels(JSModel& m, const QList<std::shared_ptr<JSModel>>& values) const override {
        if constexpr (Traits<M>::kind == FieldKind::ModelList) {
            using T = typename M::value_type::value_type::element_type;
            ref(m) = JSModel::castList<T>(values);
            return true;
        } else {
            return false;
        }
    }

    void copy(JSModel& to, const JSModel& from) const override { ref(to) = ref(from); }

  private:
    M& ref(JSModel& m) const { return static_cast<C&>(m).*m_member; }
    const M& ref(const JSModel& m) const { return static_cast<const C&>(m).*m_member; }
    M C::*m_member;
};

} // namespace FieldDetail

// field("key", &Class::member): one table entry; the member's type gives the kind.
template <class C, class M> FieldSpec field(const char* name, M C::*member) {
    using Tr = FieldDetail::Traits<M>;
    FieldSpec f;
    f.name = QString::fromLatin1(name);
    f.sourceKey = f.name;
    f.kind = Tr::kind;
    if constexpr (Tr::kind == FieldKind::Model || Tr::kind == FieldKind::ModelList)
        f.nested = &Tr::nested;
    f.access = std::make_shared<FieldDetail::MemberAccess<C, M>>(member);
    return f;
}
