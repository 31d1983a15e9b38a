#pragma once
// The pictures of the beauty parts the server's Spdiy fixtures describe: each part is one layer of
// a whole figure (hair, face, expression, clothes on a body), so the layers of a character stack
// into a person, seen from the front, the right front or the right back. Every layer is drawn at
// 252 × 400 pixels, which the part records place at (193, 156), 126 × 200 units, in the character's
// 512 × 512 box: the 125 × 200 the editor outlines a beauty character with, around its centre.
#include <QString>

namespace BeautyParts {

// Where every beauty part record places its picture (the fixtures give these numbers).
inline constexpr int kBoundX = 126;
inline constexpr int kBoundY = 200;
inline constexpr int kDefaultX = 193;
inline constexpr int kDefaultY = 156;

// Draws, below `publicFolder`, every direction's picture ("turn", "turn_front",
// "turn_right_front", "turn_right_back") and the thumbnail ("title_thumb") of every part record in
// the Spdiy fixtures under `fixtures`. False with a message on failure.
bool write(const QString& fixtures, const QString& publicFolder, QString* message);

} // namespace BeautyParts
