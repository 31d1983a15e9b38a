#pragma once
// Short sound effects by resource name ("savesuccess.mp3"), looked up among the app resources
// (also under sounds/). WAV files play through QSoundEffect, other formats through QMediaPlayer.
// Silent and harmless when muted ($TESSEL_MUTE=1 mutes at start), without an audio output,
// without a running application or when the file is missing.
#include <QString>

class SoundPlayer {
  public:
    static void setMuted(bool muted);
    static bool isMuted();
    static QString resolve(const QString& resourceName);
    // True when a sound was started.
    static bool play(const QString& resourceName);
};
