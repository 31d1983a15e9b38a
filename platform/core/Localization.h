#pragma once
// The English text is the key; a missing translation shows the English text.
#include <QString>

namespace Localization {

// The one translation context of the app's texts.
inline constexpr const char* kContext = "Tessel";

// Loads the table for the language ("zh-Hans", "en"...) from the resources' translations
// folder (tessel_<lang>.qm, else the language without its region: "zh-Hans-CN" → "zh-Hans" →
// "zh"); false when there is none (English is then shown). Replaces the table loaded before.
bool load(const QString& language);
void unload();
// The language whose table is loaded; empty when English is shown.
QString currentLanguage();

} // namespace Localization

// Marks a text that a table keeps and KXLocalizedString looks up later: it is the literal itself,
// and tells the translation tables' check that the literal is a key.
#define KX_TEXT(text) text

QString KXLocalizedString(const char* english);
QString KXLocalizedString(const QString& english);
