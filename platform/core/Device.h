#pragma once
// Facts about this device and install.
#include <QString>
#include <QStringList>

namespace Device {

QString name();
// A UUID made once per install and kept under Library (Library/device.uuid).
QString installUUID();
QString appVersion(); // short version, e.g. "2.6.0"
QString systemVersion();
// The user's preferred languages, first first ("zh-Hans", "en-US"...); tests may override.
QStringList preferredLanguages();
void setPreferredLanguages(const QStringList& languages); // empty list: back to the system's
// The phone-style tags for a list of BCP 47 tags as the desktop gives them: Chinese in the
// simplified script "zh-Hans", traditional "zh-Hant", Hong Kong "zh-HK"; others "en-US" style.
QStringList phoneLanguages(const QStringList& uiLanguages);
// The current locale's identifier ("en_US") and its two-letter country ("US").
QString localeIdentifier();
QString localeCountryCode();
void setLocaleIdentifier(const QString& identifier); // tests; empty: back to the system's

} // namespace Device
