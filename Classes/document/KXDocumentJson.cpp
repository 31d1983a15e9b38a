/*
 * Writes KXJson trees as indented JSON text laid out as QJsonDocument lays it out, and converts
 * them to QJsonValue. The builders (object, fromObject, array, insert, append) fill a variant.
 * insert replaces a member whose key compares equal, so an object holds one member per name.
 * write() sorts object members by Key::operator< before emitting them, so the order they were
 * built in never reaches the text. Values read from a QJsonObject are kept as Raw and written by
 * writeRaw, which walks Qt's own objects in their iteration order.
 */
#include "document/KXDocumentJson.h"

#include <QCborValue>
#include <QJsonArray>
#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace {

// Called only with 0 to 15 and gives lower-case digits.
inline char hexDigit(uint value) {
    return static_cast<char>(value < 10 ? '0' + value : 'a' + value - 10);
}

void writeEscapedUnit(QByteArray& out, char16_t unit) {
    out += "\\u";
    out += hexDigit((unit >> 12) & 0xf);
    out += hexDigit((unit >> 8) & 0xf);
    out += hexDigit((unit >> 4) & 0xf);
    out += hexDigit(unit & 0xf);
}

// A string as Qt's JSON writer escapes it: quotes, backslashes and control characters escaped,
// everything else as UTF-8, a lone surrogate as \uXXXX.
void writeString(QByteArray& out, QStringView text) {
    out += '"';
    const char16_t* p = text.utf16();
    const char16_t* end = p + text.size();
    while (p != end) {
        const char16_t u = *p++;
        if (u < 0x80) {
            if (u < 0x20 || u == '"' || u == '\\') {
                switch (u) {
                case '"':
                    out += "\\\"";
                    break;
                case '\\':
                    out += "\\\\";
                    break;
                case '\b':
                    out += "\\b";
                    break;
                case '\f':
                    out += "\\f";
                    break;
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                default:
                    writeEscapedUnit(out, u);
                }
            } else {
                out += static_cast<char>(u);
            }
        } else if (u < 0x800) {
            out += static_cast<char>(0xc0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3f));
        } else if (QChar::isHighSurrogate(u) && p != end && QChar::isLowSurrogate(*p)) {
            const char32_t c = QChar::surrogateToUcs4(u, *p++);
            out += static_cast<char>(0xf0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (c & 0x3f));
        } else if (QChar::isSurrogate(u)) {
            writeEscapedUnit(out, u);
        } else {
            out += static_cast<char>(0xe0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (u & 0x3f));
        }
    }
    out += '"';
}

// Copies the bytes straight in only when every one is printable ASCII needing no escape; any
// control byte, quote, backslash or byte of 0x80 or more sends the whole text through writeString,
// which writes Latin-1 high bytes as their UTF-8 form.
void writeLatin1(QByteArray& out, QLatin1String text) {
    bool plain = true;
    for (const char c : text)
        plain =
            plain && static_cast<uchar>(c) >= 0x20 && static_cast<uchar>(c) < 0x80 && c != '"' && c != '\\';
    if (!plain) {
        writeString(out, QString(text));
        return;
    }
    out += '"';
    out.append(text.data(), text.size());
    out += '"';
}

// 24 chars hold the 20 of the most negative qint64.
void writeInteger(QByteArray& out, qint64 value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr - buffer);
}

// As Qt's JSON writer writes a double: a whole number up to 2^53 as an integer, anything else the
// shorter of the fixed and the exponent form of its shortest digits.
void writeDouble(QByteArray& out, double value) {
    // Infinity and NaN have no JSON form and become null. The 2^53 bound keeps the qint64 cast
    // exact; 3.0 is written "3", and −0.0 passes the trunc test and is written "0".
    if (!std::isfinite(value))
        out += "null";
    else if (std::abs(value) <= 9007199254740992.0 && std::trunc(value) == value)
        writeInteger(out, static_cast<qint64>(value));
    else
        out += QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
}

void writeIndent(QByteArray& out, int indent) {
    out.append(4 * indent, ' ');
}

// Declared ahead because writeRaw and writeRawObject call each other for nested values.
void writeRaw(QByteArray& out, const QJsonValue& value, int indent);

// An empty object gives "{", a newline, then the closing brace at the object's own indent.
void writeRawObject(QByteArray& out, const QJsonObject& object, int indent) {
    out += "{\n";
    for (auto it = object.begin(); it != object.end();) {
        writeIndent(out, indent + 1);
        writeString(out, it.key());
        out += ": ";
        writeRaw(out, it.value(), indent + 1);
        // The iterator is advanced before the separator so the test sees whether another member
        // follows; the last one ends without a comma.
        ++it;
        out += it == object.end() ? "\n" : ",\n";
    }
    writeIndent(out, indent);
    out += '}';
}

void writeRaw(QByteArray& out, const QJsonValue& value, int indent) {
    switch (value.type()) {
    case QJsonValue::Bool:
        out += value.toBool() ? "true" : "false";
        break;
    // QCborValue::fromJsonValue gives an integer for a whole number within qint64 range, so such
    // read values keep their exact digits; the rest go through writeDouble.
    case QJsonValue::Double: {
        const QCborValue cbor = QCborValue::fromJsonValue(value);
        if (cbor.isInteger())
            writeInteger(out, cbor.toInteger());
        else
            writeDouble(out, value.toDouble());
        break;
    }
    case QJsonValue::String:
        writeString(out, value.toString());
        break;
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        out += "[\n";
        for (qsizetype i = 0; i < array.size(); ++i) {
            writeIndent(out, indent + 1);
            writeRaw(out, array.at(i), indent + 1);
            out += i + 1 == array.size() ? "\n" : ",\n";
        }
        writeIndent(out, indent);
        out += ']';
        break;
    }
    case QJsonValue::Object:
        writeRawObject(out, value.toObject(), indent);
        break;
    // Null and Undefined are both written as null.
    default:
        out += "null";
    }
}

} // namespace

// ---- keys ----

bool KXJson::Key::operator==(const Key& other) const {
    // Compares across both alternatives, so a literal key and a QString key with the same text are
    // equal; this is what lets insert replace either form.
    return std::visit([](const auto& a, const auto& b) { return a == b; }, m_name, other.m_name);
}

bool KXJson::Key::operator<(const Key& other) const {
    // UTF-16 code unit order, as QJsonObject keeps its keys; Latin-1 bytes compare as their units.
    const auto* a = std::get_if<QLatin1String>(&m_name);
    const auto* b = std::get_if<QLatin1String>(&other.m_name);
    // Both literals: a byte comparison with no conversion. Any mix with a QString goes through
    // Qt's case-sensitive compareStrings overloads.
    if (a && b)
        return std::string_view(a->data(), size_t(a->size())) <
               std::string_view(b->data(), size_t(b->size()));
    return std::visit(
        [](const auto& x, const auto& y) { return QtPrivate::compareStrings(x, y, Qt::CaseSensitive) < 0; },
        m_name, other.m_name);
}

QString KXJson::Key::toString() const {
    return std::visit([](const auto& name) { return QString(name); }, m_name);
}

// Literal keys take the copy-through path of writeLatin1; text keys always go through writeString.
void KXJson::Key::write(QByteArray& out) const {
    if (const auto* latin = std::get_if<QLatin1String>(&m_name))
        writeLatin1(out, *latin);
    else
        writeString(out, std::get<QString>(m_name));
}

// ---- values ----

KXJson KXJson::raw(const QJsonValue& value) {
    KXJson json;
    json.m_value = Raw{value};
    return json;
}

// −0.0f equals 0 and so becomes +0.0. Other floats widen exactly, so 0.1f is written with the
// widened double's digits rather than as 0.1.
KXJson KXJson::single(float value) {
    return KXJson(value == 0 ? 0.0 : static_cast<double>(value));
}

// Reserves at least four members beyond the list so a few later insert calls don't reallocate. The
// members go through insert, so a key repeated in the list keeps its first position with the last
// value.
KXJson KXJson::object(std::initializer_list<Member> members, size_t capacity) {
    KXJson json;
    Members& list = json.m_value.emplace<Members>();
    list.reserve(std::max(members.size() + 4, capacity));
    for (const Member& m : members)
        json.insert(m.key, m.value);
    return json;
}

// Copies straight in without insert's duplicate search, as QJsonObject keys are already unique.
// Each value is wrapped as Raw and later written by writeRaw.
KXJson KXJson::fromObject(const QJsonObject& object, size_t extra) {
    KXJson json;
    Members& list = json.m_value.emplace<Members>();
    list.reserve(static_cast<size_t>(object.size()) + extra);
    for (auto it = object.begin(); it != object.end(); ++it)
        list.push_back(Member{Key(it.key()), raw(it.value())});
    return json;
}

KXJson KXJson::array(size_t capacity) {
    KXJson json;
    json.m_value.emplace<Items>().reserve(capacity);
    return json;
}

// A value that is not an object is replaced by an empty one first, dropping what it held. The
// search is linear. The returned reference points into the member vector, so a later insert that
// grows it can leave the reference dangling.
KXJson& KXJson::insert(const Key& key, KXJson value) {
    Members* members = std::get_if<Members>(&m_value);
    if (!members)
        members = &m_value.emplace<Members>();
    for (Member& m : *members)
        if (m.key == key) {
            m.value = std::move(value);
            return m.value;
        }
    members->push_back(Member{key, std::move(value)});
    return members->back().value;
}

// Does nothing on a non-object; removes every member with an equal key.
void KXJson::remove(const Key& key) {
    if (Members* members = std::get_if<Members>(&m_value))
        members->erase(std::remove_if(members->begin(), members->end(),
                                      [&key](const Member& m) { return m.key == key; }),
                       members->end());
}

bool KXJson::contains(const Key& key) const {
    const Members* members = std::get_if<Members>(&m_value);
    return members &&
           std::any_of(members->begin(), members->end(), [&key](const Member& m) { return m.key == key; });
}

// A value that is not an array is replaced by an empty one first.
void KXJson::append(KXJson value) {
    Items* items = std::get_if<Items>(&m_value);
    if (!items)
        items = &m_value.emplace<Items>();
    items->push_back(std::move(value));
}

QJsonValue KXJson::toQJson() const {
    struct Converter {
        QJsonValue operator()(std::monostate) const { return QJsonValue(); }
        QJsonValue operator()(bool v) const { return v; }
        QJsonValue operator()(qint64 v) const { return v; }
        QJsonValue operator()(double v) const { return v; }
        QJsonValue operator()(const QString& v) const { return v; }
        QJsonValue operator()(QLatin1String v) const { return QString(v); }
        // QJsonObject orders and de-duplicates keys itself, so member order does not matter here.
        QJsonValue operator()(const Members& members) const {
            QJsonObject object;
            for (const Member& m : members)
                object.insert(m.key.toString(), m.value.toQJson());
            return object;
        }
        QJsonValue operator()(const Items& items) const {
            QJsonArray array;
            for (const KXJson& item : items)
                array.append(item.toQJson());
            return array;
        }
        QJsonValue operator()(const Raw& raw) const { return raw.value; }
    };
    return std::visit(Converter{}, m_value);
}

// Reserves 64 KiB up front so a typical document is appended without regrowing.
QByteArray KXJson::toIndented() const {
    QByteArray out;
    out.reserve(64 * 1024);
    write(out, 0);
    out += '\n';
    return out;
}

// The case numbers are the positions of m_value's alternatives (monostate 0 through Raw 8);
// reordering the variant without changing these cases writes values as the wrong type.
void KXJson::write(QByteArray& out, int indent) const {
    switch (m_value.index()) {
    case 0:
        out += "null";
        break;
    case 1:
        out += std::get<bool>(m_value) ? "true" : "false";
        break;
    case 2:
        writeInteger(out, std::get<qint64>(m_value));
        break;
    case 3:
        writeDouble(out, std::get<double>(m_value));
        break;
    case 4:
        writeString(out, std::get<QString>(m_value));
        break;
    case 5:
        writeLatin1(out, std::get<QLatin1String>(m_value));
        break;
    case 6: {
        const Members& members = std::get<Members>(m_value);
        // Sorted through pointers so the stored order stays as built; an empty object or array
        // writes its brackets on two lines.
        std::vector<const Member*> sorted;
        sorted.reserve(members.size());
        for (const Member& m : members)
            sorted.push_back(&m);
        std::sort(sorted.begin(), sorted.end(),
                  [](const Member* a, const Member* b) { return a->key < b->key; });
        out += "{\n";
        for (size_t i = 0; i < sorted.size(); ++i) {
            writeIndent(out, indent + 1);
            sorted[i]->key.write(out);
            out += ": ";
            sorted[i]->value.write(out, indent + 1);
            out += i + 1 == sorted.size() ? "\n" : ",\n";
        }
        writeIndent(out, indent);
        out += '}';
        break;
    }
    case 7: {
        const Items& items = std::get<Items>(m_value);
        out += "[\n";
        for (size_t i = 0; i < items.size(); ++i) {
            writeIndent(out, indent + 1);
            items[i].write(out, indent + 1);
            out += i + 1 == items.size() ? "\n" : ",\n";
        }
        writeIndent(out, indent);
        out += ']';
        break;
    }
    case 8:
        writeRaw(out, std::get<Raw>(m_value).value, indent);
        break;
    }
}
