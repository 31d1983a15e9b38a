#pragma once
// The editor's sound effects, synthesised as 16-bit mono PCM WAV files (22 050 Hz) under
// <out>/sounds: "wuiii" (a rising sweep), "remove" (a falling blip), "sparkle" (a few bright
// pings), "savesuccess" (two rising notes) and "woosh" (filtered noise that swells and fades).
#include <QString>

namespace EditorSounds {
bool writeAll(const QString& out);
} // namespace EditorSounds
