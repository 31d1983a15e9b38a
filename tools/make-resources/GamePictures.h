#pragma once
// The game house's pictures, drawn in code with shapes only: the card scene (background, emblem,
// table, fortune teller, the 3 × 7 shine sheet, quit and play buttons, the four cards and their
// faces, coin, sacks, the two menu buttons), the horoscope card (background, the twelve sign
// pictures and the placeholder, big and small stars lit and unlit, the destined person's panel)
// and the birthday panel with its button.
#include <QString>

namespace GamePictures {

// Writes every picture as "<name>.png" into the folder; false when one cannot be written.
bool writeAll(const QString& folder);

} // namespace GamePictures
