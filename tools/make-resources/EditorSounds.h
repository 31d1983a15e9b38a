#pragma once
// The editor's sound effects, synthesised as 16-bit mono PCM WAV files (22 050 Hz) under
// <out>/sounds: "wuiii" (a rising sweep), "remove" (a falling blip), "sparkle" (a few bright
// pings), "savesuccess" (two rising notes) and "woosh" (filtered noise that swells and fades).
#include <QString>

namespace EditorSounds {
bool writeAll(const QString& out);
// The game house's sounds, the same way: "theForestElf" (a looping tune), "mysterious",
// "awesome", "sucks" and "coinHit". The app asks for them as ".mp3" and plays these.
bool writeGameSounds(const QString& out);
} // namespace EditorSounds
