#pragma once
// The app's log: "%@"-style lines, one line each, no levels.
// Secrets never reach it: pass them through KXLogSecret() and the line shows a marker.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace KXLogging {

QString describe(const QVariant& value);  // how "%@" prints a value
QString format(const QString& format, const QVariantList& args);
void write(const QString& line);

// Redaction marker printed in place of secrets.
inline constexpr const char* kRedacted = "<redacted>";

// Tests capture lines; returns a token to remove the sink.
using Sink = std::function<void(const QString&)>;
int addSink(Sink sink);
void removeSink(int token);
// Also write lines to this file (appended); empty to stop.
void setLogFile(const QString& path);
void setEchoToStderr(bool echo);

} // namespace KXLogging

// A value that must never be printed: the log shows the redaction marker instead.
struct KXLogSecret {
    template <typename T> explicit KXLogSecret(const T&) {}
};
Q_DECLARE_METATYPE(KXLogSecret)

template <typename... Args> void KXLog(const QString& format, const Args&... args) {
    QVariantList list;
    (list.append(QVariant::fromValue(args)), ...);
    KXLogging::write(KXLogging::format(format, list));
}
inline void KXLog(const char* format) { KXLogging::write(QString::fromUtf8(format)); }
