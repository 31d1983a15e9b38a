#pragma once
// The app's audio session. The desktop mixes every app's sound, so a category is only recorded
// and activation always succeeds; the shape lets the app keep its start/stop logic.
#include "core/KXError.h"

#include <QString>
#include <optional>

class AudioSession {
  public:
    enum class Category { Ambient, SoloAmbient };

    static bool isOtherAudioPlaying();
    static std::optional<KXError> setCategory(Category category);
    static Category category();
    static QString categoryName(Category category); // "AVAudioSessionCategoryAmbient"-style names for logs
    static std::optional<KXError> setActive(bool active);
    static bool isActive();
};
