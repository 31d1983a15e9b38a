#pragma once
// Internal to the Settings sources: the preference store they all write through, and preference
// keys given as the Latin-1 constants of SettingsKey.
#include "core/Preferences.h"

#include <QString>

namespace SettingsStore {

inline Preferences& prefs() {
    return Preferences::standard();
}

inline QString key(const char* name) {
    return QString::fromLatin1(name);
}

} // namespace SettingsStore
