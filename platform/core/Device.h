#pragma once
// Facts about this device and install.
#include <QString>
#include <QStringList>

namespace Device {

QString name();
// A UUID made once per install and kept under Library.
QString installUUID();
QString appVersion();       // short version, e.g. "2.6.0"
QString systemVersion();
// The user's preferred languages, first first ("zh-Hans", "en-US"...); tests may override.
QStringList preferredLanguages();
void setPreferredLanguages(const QStringList& languages);  // empty list: back to the system's
// The current locale's identifier ("en_US") and its two-letter country ("US").
QString localeIdentifier();
QString localeCountryCode();
void setLocaleIdentifier(const QString& identifier);  // tests; empty: back to the system's

} // namespace Device
