#pragma once
// The app's log: "%@"-style lines, one line each, no levels.
// Secrets never reach it: pass them through KXLogSecret() and the line shows a marker.
#include "core/KXError.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <type_traits>

namespace KXLogging {

// How "%@" prints a value, like a Foundation description: strings as they are, numbers in
// decimal, bools as 1/0, maps and lists as compact JSON, errors by description(), null as "(null)".
QString describe(const QVariant& value);
// Replaces each conversion ("%@", "%d", "%ld", "%lld", "%zd", "%u", "%lu", "%f", "%.2f", "%s", "%x"...)
// by the next argument; "%%" is a percent sign. Missing arguments print "(null)".
QString format(const QString& format, const QVariantList& args);
// Writes one line: newlines in it are escaped so that a line is always one line.
void write(const QString& line);

// Redaction marker printed in place of secrets.
inline constexpr const char* kRedacted = "<redacted>";

// Tests capture lines (as written, without the time prefix); returns a token to remove the sink.
using Sink = std::function<void(const QString&)>;
int addSink(Sink sink);
void removeSink(int token);
// Also write lines to this file (appended); empty to stop.
void setLogFile(const QString& path);
void setEchoToStderr(bool echo);

} // namespace KXLogging

// A value that must never be printed: the log shows the redaction marker instead.
struct KXLogSecret {
    KXLogSecret() = default;
    template <typename T> explicit KXLogSecret(const T&) {}
};
Q_DECLARE_METATYPE(KXLogSecret)

namespace KXLogging {

// Turns one KXLog argument into the QVariant that describe() prints.
template <typename T> QVariant logArgument(const T& value) {
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, QVariant>) {
        return value;
    } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
        const char* text = value;
        return text ? QVariant(QString::fromUtf8(text)) : QVariant();
    } else if constexpr (std::is_same_v<D, bool>) {
        return QVariant(value);
    } else if constexpr (std::is_same_v<D, char>) {
        return QVariant(QString(QLatin1Char(value)));
    } else if constexpr (std::is_enum_v<D>) {
        return QVariant(static_cast<qint64>(value));
    } else if constexpr (std::is_integral_v<D> && std::is_signed_v<D>) {
        return QVariant(static_cast<qint64>(value));
    } else if constexpr (std::is_integral_v<D>) {
        return QVariant(static_cast<quint64>(value));
    } else if constexpr (std::is_floating_point_v<D>) {
        return QVariant(static_cast<double>(value));
    } else if constexpr (std::is_same_v<D, std::optional<KXError>>) {
        return value ? QVariant::fromValue(*value) : QVariant();
    } else if constexpr (std::is_same_v<D, std::string>) {
        return QVariant(QString::fromStdString(value));
    } else {
        return QVariant::fromValue(value);
    }
}

} // namespace KXLogging

template <typename... Args> void KXLog(const QString& format, const Args&... args) {
    QVariantList list;
    (list.append(KXLogging::logArgument(args)), ...);
    KXLogging::write(KXLogging::format(format, list));
}
inline void KXLog(const char* format) {
    KXLogging::write(QString::fromUtf8(format));
}
