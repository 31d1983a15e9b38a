/*
 * Masks log-bound parameters: isSecretKey tests a lowercased name against substrings, and
 * redactedParameters copies the map and replaces each matching value with the redaction marker.
 */
#include "api/KXAPIRoadLog.h"

#include "core/KXLog.h"

bool KXAPIRoadLog::isSecretKey(const QString& key) {
    const QString k = key.toLower();
    static const char* const parts[] = {"password",   "passwd",      "pwd",      "token", "secret",
                                        "check_code", "verify_code", "sms_code", "auth"};
    for (const char* part : parts)
        if (k.contains(QLatin1String(part)))
            return true;
    // Bare "code" must match exactly, so "country_code" stays visible while "sms_code" hits the
    // list.
    return k == QLatin1String("code");
}

QVariantMap KXAPIRoadLog::redactedParameters(const QVariantMap& parameters) {
    QVariantMap out = parameters;
    for (auto it = out.begin(); it != out.end(); ++it)
        if (isSecretKey(it.key()))
            it.value() = QString::fromLatin1(KXLogging::kRedacted);
    return out;
}
