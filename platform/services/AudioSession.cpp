/*
 * Keeps the category and active flag in atomics so any thread may set or read them; the setters
 * always succeed and touch no system audio.
 */
#include "services/AudioSession.h"

#include <atomic>

namespace {
// Stored as an int inside the atomic; it starts as SoloAmbient.
std::atomic<int> g_category{int(AudioSession::Category::SoloAmbient)};
std::atomic<bool> g_active{false};
} // namespace

bool AudioSession::isOtherAudioPlaying() {
    return false;
}

std::optional<KXError> AudioSession::setCategory(Category category) {
    g_category = int(category);
    return std::nullopt;
}

AudioSession::Category AudioSession::category() {
    return Category(g_category.load());
}

QString AudioSession::categoryName(Category category) {
    // Every category other than Ambient is reported under the solo-ambient name.
    return category == Category::Ambient ? QStringLiteral("AVAudioSessionCategoryAmbient")
                                         : QStringLiteral("AVAudioSessionCategorySoloAmbient");
}

std::optional<KXError> AudioSession::setActive(bool active) {
    g_active = active;
    return std::nullopt;
}

bool AudioSession::isActive() {
    return g_active;
}
