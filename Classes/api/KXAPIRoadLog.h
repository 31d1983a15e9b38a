#pragma once
// What the road may write to the log: parameters with passwords, codes and tokens redacted.
#include <QString>
#include <QVariantMap>

namespace KXAPIRoadLog {

// Passwords ("password", "pwd"), SMS and check codes, and every kind of token.
bool isSecretKey(const QString& key);
// A copy with the value of every secret key replaced by the redaction marker.
QVariantMap redactedParameters(const QVariantMap& parameters);

} // namespace KXAPIRoadLog
