#pragma once
// The pictures of the account screens, the intro animation and the reward presentation, drawn in
// code: backgrounds, the sign-in illustrations, field icons, the social-platform buttons, the
// intro's figures and its caption pictures (one set per language: "AnimeText01" and
// "AnimeText01_zh"), the coin sack, its coins and its halo. Captions need the installed fonts, so
// the generator runs with a GUI application on the offscreen platform.
#include <QString>

namespace ScreenPictures {

// Writes every picture as "<name>.png" into the folder; false when one cannot be written.
bool writeAll(const QString& folder);

} // namespace ScreenPictures
