/*
 * Implements the app's log: printf-style formatting of QVariant arguments, value descriptions, and
 * output. format walks the text, parses each directive and hands it with the next argument to
 * convert, which pads the result and falls back to describe for non-numbers. describe and toJson
 * call each other for containers. write escapes line breaks and stamps the line for stderr and the
 * optional file under one shared lock. It then passes the unstamped line to each registered sink
 * after releasing that lock.
 */
#include "core/KXLog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QMutex>
#include <QUrl>
#include <algorithm>
#include <cstdio>

namespace {

// All mutable logging settings, guarded by one mutex and built on first use by logState.
struct LogState {
    QMutex mutex;
    bool echo = true;
    QString filePath;
    QMap<int, KXLogging::Sink> sinks;
    int nextToken = 1;
};

LogState& logState() {
    static LogState s;
    return s;
}

QJsonValue toJson(const QVariant& value);

// Secrets and errors are checked before the container switch, so a secret nested inside a map or
// list still prints as the marker. Nested containers recurse into JSON objects and arrays.
QJsonValue toJson(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return QJsonValue(QJsonValue::Null);
    const int type = value.metaType().id();
    if (type == qMetaTypeId<KXLogSecret>())
        return QString::fromLatin1(KXLogging::kRedacted);
    if (type == qMetaTypeId<KXError>())
        return value.value<KXError>().description();
    switch (type) {
    case QMetaType::QVariantMap: {
        QJsonObject object;
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            object.insert(it.key(), toJson(it.value()));
        return object;
    }
    case QMetaType::QVariantHash: {
        QJsonObject object;
        const QVariantHash hash = value.toHash();
        for (auto it = hash.begin(); it != hash.end(); ++it)
            object.insert(it.key(), toJson(it.value()));
        return object;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        QJsonArray array;
        for (const QVariant& item : value.toList())
            array.append(toJson(item));
        return array;
    }
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    case QMetaType::QDateTime:
        return KXLogging::describe(value);
    default:
        return QJsonValue::fromVariant(value);
    }
}

// Objects and arrays print as one-line JSON. Any other value goes through describe, so a string
// prints without quotes.
QString compact(const QJsonValue& json) {
    if (json.isObject())
        return QString::fromUtf8(QJsonDocument(json.toObject()).toJson(QJsonDocument::Compact));
    if (json.isArray())
        return QString::fromUtf8(QJsonDocument(json.toArray()).toJson(QJsonDocument::Compact));
    return KXLogging::describe(json.toVariant());
}

// One printf-style conversion: "%[flags][width][.precision][length]conversion".
struct Directive {
    QString flags;
    // -1 marks an absent width or precision; format sets precision 0 for a dot with no digits.
    int width = -1;
    int precision = -1;
    QChar conversion;
};

// Pads only when the width exceeds the text. The '-' flag pads on the right; '0' pads with zeros
// after any sign, so "-42" at width 6 becomes "-00042". Zero padding is ignored together with '-'
// and for %@ and %s.
QString padded(QString text, const Directive& directive) {
    if (directive.width > text.size()) {
        const bool left = directive.flags.contains(QLatin1Char('-'));
        const bool zero = directive.flags.contains(QLatin1Char('0')) && !left &&
                          directive.conversion != QLatin1Char('@') &&
                          directive.conversion != QLatin1Char('s');
        const qsizetype fill = directive.width - text.size();
        if (left)
            text += QString(fill, QLatin1Char(' '));
        else if (zero && (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+'))))
            text.insert(1, QString(fill, QLatin1Char('0')));
        else
            text.prepend(QString(fill, zero ? QLatin1Char('0') : QLatin1Char(' ')));
    }
    return text;
}

// Bool counts as a number, so %d of true prints 1.
bool isNumber(const QVariant& value) {
    switch (value.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// A secret is replaced before any conversion, so even %d or %x of it prints the padded marker. A
// missing argument prints 0 for the integer and float conversions.
QString convert(const Directive& directive, const QVariant& arg) {
    const char c = directive.conversion.toLatin1();
    const bool secret = arg.metaType().id() == qMetaTypeId<KXLogSecret>();
    if (secret)
        return padded(QString::fromLatin1(KXLogging::kRedacted), directive);
    const bool missing = !arg.isValid() || arg.isNull();
    switch (c) {
    case 'd':
    case 'i': {
        // A non-numeric argument, such as a string passed for %d, prints its description instead
        // of a number.
        if (missing || !isNumber(arg))
            return padded(missing ? QStringLiteral("0") : KXLogging::describe(arg), directive);
        QString text = QString::number(arg.toLongLong());
        // Precision is a minimum digit count here: %.3d of 7 gives "007".
        if (directive.precision > 0 && text.size() < directive.precision)
            text.prepend(QString(directive.precision - text.size(), QLatin1Char('0')));
        if (directive.flags.contains(QLatin1Char('+')) && !text.startsWith(QLatin1Char('-')))
            text.prepend(QLatin1Char('+'));
        return padded(text, directive);
    }
    case 'u':
    case 'x':
    case 'X':
    case 'o': {
        if (missing || !isNumber(arg))
            return padded(missing ? QStringLiteral("0") : KXLogging::describe(arg), directive);
        const int base = c == 'u' ? 10 : (c == 'o' ? 8 : 16);
        // Only an unsigned 64-bit argument is read as unsigned. Every other argument passes
        // through toLongLong, so -1 in %x prints ffffffffffffffff.
        const quint64 number =
            arg.metaType().id() == QMetaType::ULongLong ? arg.toULongLong() : quint64(arg.toLongLong());
        QString text = QString::number(number, base);
        if (c == 'X')
            text = text.toUpper();
        if (directive.precision > 0 && text.size() < directive.precision)
            text.prepend(QString(directive.precision - text.size(), QLatin1Char('0')));
        return padded(text, directive);
    }
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G': {
        const double number = missing ? 0.0 : arg.toDouble();
        const int precision = directive.precision >= 0 ? directive.precision : 6;
        // The C library's rounding, so "%.0f" of 2.5 prints "2" as the app's lines expect.
        const char pattern[] = {'%', '.', '*', c, '\0'};
        char buffer[512];
        // Precision is capped at 100 to keep the text within the buffer. The length is clamped
        // because snprintf returns the untruncated length, or a negative value on error.
        const int length = std::snprintf(buffer, sizeof buffer, pattern, std::min(precision, 100), number);
        return padded(QString::fromLatin1(buffer, std::clamp(length, 0, int(sizeof buffer) - 1)), directive);
    }
    case 'c':
        // A number prints as the single UTF-16 unit with that code, so 65 gives "A".
        if (isNumber(arg))
            return padded(QString(QChar(char16_t(arg.toUInt()))), directive);
        return padded(KXLogging::describe(arg), directive);
    case 'p':
        return padded(missing ? QStringLiteral("0x0") : KXLogging::describe(arg), directive);
    default: { // '@', 's' and anything else: the description
        QString text = KXLogging::describe(arg);
        // Only %s honours precision, as a character limit; %@ always prints the whole description.
        if (directive.precision >= 0 && c == 's')
            text.truncate(directive.precision);
        return padded(text, directive);
    }
    }
}

// Only line feeds and carriage returns are escaped, so "a\nb" is written as the four characters a,
// backslash, n, b.
QString escapeLine(const QString& line) {
    QString out;
    out.reserve(line.size());
    for (QChar ch : line) {
        if (ch == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (ch == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else
            out += ch;
    }
    return out;
}

} // namespace

namespace KXLogging {

// The checks run in order: invalid, secret, error, then the listed types. A null value of any type
// not listed falls through to "(null)". Doubles use 16 significant digits, so 0.1 prints "0.1".
// Dates are converted to UTC and given a fixed +0000 suffix.
QString describe(const QVariant& value) {
    if (!value.isValid())
        return QStringLiteral("(null)");
    const int type = value.metaType().id();
    if (type == qMetaTypeId<KXLogSecret>())
        return QString::fromLatin1(kRedacted);
    if (type == qMetaTypeId<KXError>())
        return value.value<KXError>().description();
    switch (type) {
    case QMetaType::Nullptr:
        return QStringLiteral("(null)");
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'g', 16);
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return QString::number(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
        return QString::number(value.toULongLong());
    case QMetaType::QDateTime:
        return value.toDateTime().toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss +0000"));
    case QMetaType::QUrl:
        return value.toUrl().toString();
    case QMetaType::QJsonObject:
        return compact(value.toJsonObject());
    case QMetaType::QJsonArray:
        return compact(value.toJsonArray());
    case QMetaType::QJsonDocument: {
        const QJsonDocument doc = value.toJsonDocument();
        if (doc.isNull())
            return QStringLiteral("(null)");
        return QString::fromUtf8(doc.toJson(QJsonDocument::Compact));
    }
    case QMetaType::QJsonValue: {
        const QJsonValue json = value.toJsonValue();
        if (json.isNull() || json.isUndefined())
            return QStringLiteral("(null)");
        return compact(json);
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return compact(toJson(value));
    default:
        break;
    }
    if (value.isNull())
        return QStringLiteral("(null)");
    // QObject pointers print as class name and hex address, or "(null)" when the pointer is empty.
    if (value.metaType().flags() & QMetaType::PointerToQObject) {
        const QObject* object = value.value<QObject*>();
        if (!object)
            return QStringLiteral("(null)");
        return QStringLiteral("<%1: 0x%2>")
            .arg(QString::fromLatin1(object->metaObject()->className()))
            .arg(quintptr(object), 0, 16);
    }
    // Other types print through their string conversion when Qt has one, else as their type name
    // in angle brackets.
    if (value.canConvert<QString>())
        return value.toString();
    return QStringLiteral("<%1>").arg(QString::fromLatin1(value.metaType().name()));
}

// Arguments are taken in order, one per conversion, and a conversion past the last argument gets
// an invalid QVariant. Example: "%5.1f|%-4d|" with 3.14159 and 7 gives "  3.1|7   |".
QString format(const QString& format, const QVariantList& args) {
    QString out;
    out.reserve(format.size() + 16 * args.size());
    qsizetype next = 0;
    const qsizetype n = format.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = format.at(i);
        // A '%' at the very end of the text is copied as is.
        if (ch != QLatin1Char('%') || i + 1 >= n) {
            out += ch;
            continue;
        }
        if (format.at(i + 1) == QLatin1Char('%')) {
            out += QLatin1Char('%');
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        Directive directive;
        while (j < n && QStringLiteral("-+ #0").contains(format.at(j)))
            directive.flags += format.at(j++);
        qsizetype start = j;
        while (j < n && format.at(j).isDigit())
            ++j;
        if (j > start)
            directive.width = format.mid(start, j - start).toInt();
        if (j < n && format.at(j) == QLatin1Char('.')) {
            start = ++j;
            while (j < n && format.at(j).isDigit())
                ++j;
            directive.precision = format.mid(start, j - start).toInt();
        }
        // Length modifiers are skipped, so %ld, %lld and %zd all convert as %d.
        while (j < n && QStringLiteral("hlqLzjt").contains(format.at(j)))
            ++j;
        if (j >= n || !QStringLiteral("@diuxXofFeEgGcsp").contains(format.at(j))) {
            // Only the '%' is copied here. The loop then continues at the next character, so the
            // rest of the would-be directive is kept verbatim and takes no argument.
            out += ch; // not a conversion: keep the text as written
            continue;
        }
        directive.conversion = format.at(j);
        const QVariant arg = next < args.size() ? args.at(next) : QVariant();
        ++next;
        out += convert(directive, arg);
        i = j;
    }
    return out;
}

void write(const QString& line) {
    const QString escaped = escapeLine(line);
    LogState& s = logState();
    QList<Sink> sinks;
    {
        QMutexLocker lock(&s.mutex);
        // The stamped line is built only when some output needs it: local time with milliseconds,
        // application name and process id, then the escaped text.
        if (s.echo || !s.filePath.isEmpty()) {
            const QByteArray stamped =
                (QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz ")) +
                 QCoreApplication::applicationName() + QLatin1Char('[') +
                 QString::number(QCoreApplication::applicationPid()) + QStringLiteral("] ") + escaped)
                    .toUtf8() +
                '\n';
            if (s.echo) {
                std::fwrite(stamped.constData(), 1, size_t(stamped.size()), stderr);
                std::fflush(stderr);
            }
            if (!s.filePath.isEmpty()) {
                // The file is opened in append mode for each line and closed at the end of the
                // scope, so a new path takes effect at the next write. A file that fails to open
                // drops only that line from the file.
                QFile file(s.filePath);
                if (file.open(QIODevice::WriteOnly | QIODevice::Append))
                    file.write(stamped);
            }
        }
        // Sinks are copied under the lock. Because they sit in a map ordered by token, they run in
        // the order they were added.
        sinks = s.sinks.values();
    }
    // Sinks run outside the lock so that a sink may log or remove itself.
    for (const Sink& sink : sinks)
        sink(escaped);
}

int addSink(Sink sink) {
    LogState& s = logState();
    QMutexLocker lock(&s.mutex);
    // Tokens count up from 1, so removing a sink does not free its token for a later one.
    const int token = s.nextToken++;
    s.sinks.insert(token, std::move(sink));
    return token;
}

void removeSink(int token) {
    LogState& s = logState();
    QMutexLocker lock(&s.mutex);
    // An unknown or already removed token is ignored.
    s.sinks.remove(token);
}

void setLogFile(const QString& path) {
    LogState& s = logState();
    QMutexLocker lock(&s.mutex);
    s.filePath = path;
}

void setEchoToStderr(bool echo) {
    LogState& s = logState();
    QMutexLocker lock(&s.mutex);
    s.echo = echo;
}

} // namespace KXLogging
