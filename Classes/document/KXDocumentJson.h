#pragma once
// A JSON value being written: a small tree that the document writers fill and that writes itself as
// the same text as QJsonDocument::toJson(Indented) would for the same object (keys in UTF-16 order,
// four-space indentation, numbers and escapes as Qt writes them), without the cost of building a
// QJsonObject member by member. toQJson() gives the QJsonValue for callers that want one.
#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1String>
#include <QString>
#include <initializer_list>
#include <variant>
#include <vector>

class KXJson {
  public:
    // A member name: a literal (no copy) or a text.
    class Key {
      public:
        template <size_t N>
        Key(const char (&literal)[N]) : m_name(QLatin1String(literal, qsizetype(N - 1))) {}
        Key(QLatin1String latin) : m_name(latin) {}
        Key(const QString& text) : m_name(text) {}
        bool operator==(const Key& other) const;
        bool operator<(const Key& other) const;
        QString toString() const;
        void write(QByteArray& out) const;

      private:
        std::variant<QLatin1String, QString> m_name;
    };
    struct Member;

    KXJson();
    KXJson(bool value);
    KXJson(int value);
    KXJson(qint64 value);
    KXJson(double value);
    KXJson(const QString& text);
    KXJson(QLatin1String text);
    template <size_t N> KXJson(const char (&literal)[N]);
    KXJson(const KXJson& other);
    KXJson(KXJson&& other) noexcept;
    KXJson& operator=(const KXJson& other);
    KXJson& operator=(KXJson&& other) noexcept;
    ~KXJson();
    // A value as read (written as Qt writes it).
    static KXJson raw(const QJsonValue& value);
    // A single-precision number: the float's own value (never −0).
    static KXJson single(float value);

    // `capacity`: how many members the object will have, so that it is allocated once.
    static KXJson object(std::initializer_list<Member> members, size_t capacity = 0);
    // The members of a read object, each replaceable, with room for `extra` more.
    static KXJson fromObject(const QJsonObject& object, size_t extra = 4);
    static KXJson array(size_t capacity = 0);

    bool isObject() const { return std::holds_alternative<Members>(m_value); }
    // Objects: sets a member (replacing one of the same name) or removes it.
    KXJson& insert(const Key& key, KXJson value);
    void remove(const Key& key);
    bool contains(const Key& key) const;
    // Arrays.
    void append(KXJson value);

    QJsonValue toQJson() const;
    QJsonObject toObject() const { return toQJson().toObject(); }
    // The text of a top-level object as QJsonDocument writes it, indented, with the final newline.
    QByteArray toIndented() const;

  private:
    using Members = std::vector<Member>;
    using Items = std::vector<KXJson>;
    struct Raw {
        QJsonValue value;
    };
    void write(QByteArray& out, int indent) const;

    std::variant<std::monostate, bool, qint64, double, QString, QLatin1String, Members, Items, Raw> m_value;
};

struct KXJson::Member {
    Key key;
    KXJson value;
};

inline KXJson::KXJson() = default;
inline KXJson::KXJson(bool value) : m_value(value) {}
inline KXJson::KXJson(int value) : m_value(qint64(value)) {}
inline KXJson::KXJson(qint64 value) : m_value(value) {}
inline KXJson::KXJson(double value) : m_value(value) {}
inline KXJson::KXJson(const QString& text) : m_value(text) {}
inline KXJson::KXJson(QLatin1String text) : m_value(text) {}
template <size_t N>
inline KXJson::KXJson(const char (&literal)[N]) : m_value(QLatin1String(literal, qsizetype(N - 1))) {}
inline KXJson::KXJson(const KXJson& other) = default;
inline KXJson::KXJson(KXJson&& other) noexcept = default;
inline KXJson& KXJson::operator=(const KXJson& other) = default;
inline KXJson& KXJson::operator=(KXJson&& other) noexcept = default;
inline KXJson::~KXJson() = default;
