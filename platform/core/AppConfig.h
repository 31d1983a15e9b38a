#pragma once
// Build constants as settings: Library/tessel.conf (key = value lines, or INI groups),
// then environment variables TESSEL_<KEY> (upper case, "/" and "." as "_"), else the development
// default the caller gives (the same values as the test server's).
#include <QString>
#include <QVariant>

namespace AppConfig {

QString value(const QString& key, const QString& developmentDefault = {});
void setOverride(const QString& key, const QString& value); // tests and command-line flags
void clearOverrides();
void reload();

} // namespace AppConfig
