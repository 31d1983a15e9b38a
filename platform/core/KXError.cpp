/*
 * Formats an error as its domain, code and quoted description.
 */
#include "core/KXError.h"

QString KXError::description() const {
    return QStringLiteral("Error Domain=%1 Code=%2 \"%3\"").arg(domain).arg(code).arg(localizedDescription);
}
