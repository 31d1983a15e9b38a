#pragma once
// Sounds of the scene (play-sound actions): Qt Multimedia, silent while muted or when the
// machine has no audio output, never failing. Tests mute it; TESSEL_MUTE=1 mutes at start.
#include <QString>
#include <QStringList>

namespace SceneAudio {

void setMuted(bool muted);
bool isMuted();
// Resolves "name.ext" among the app resources (or takes an absolute path); empty when missing.
// The resources ship their sounds as WAV: a missing "name.mp3" falls back to "name.wav".
QString resolve(const QString& nameOrPath);
// Plays once; false when muted, without device or file (nothing happens then).
bool play(const QString& nameOrPath);
// Length in seconds when it can be read without playing (PCM WAV headers); 0 otherwise.
double duration(const QString& nameOrPath);
// Sounds started so far (also the muted ones that would have played): for tests and logs.
int requestCount();
// The names asked for since the last clearRequests, in order (muted ones too).
QStringList requests();
void clearRequests();

} // namespace SceneAudio
