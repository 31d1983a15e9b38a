#pragma once
// The English text is the key; a missing translation shows the English text.
#include <QString>

namespace Localization {

// Loads the table for the language ("zh-Hans", "en"...) from the resources' translations
// folder (tessel_<lang>.qm); false when there is none (English is then shown).
bool load(const QString& language);
void unload();

} // namespace Localization

QString KXLocalizedString(const char* english);
QString KXLocalizedString(const QString& english);
