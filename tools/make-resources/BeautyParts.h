#pragma once
// The pictures of the beauty parts the test server's catalogue holds (fixtures/_state/
// spdiy_packages.json): every part is one layer of a figure 126 × 200 units high, drawn at two pixels
// a unit, so the layers of a character stack into a person: hair (a front and, for long hair, a back
// behind the body), the face with ears and neck, an expression (eyes, brows, mouth) and clothes on the
// body with arms and legs. Each layer covers only its own area of the figure, the rectangle its
// record places it at ("data": size and top-left corner in the character's 512 × 512 box, the figure
// at (193, 156)), so a new part changes that area only. A record's "look" names what is drawn; each
// is drawn from the front, the right front and the right back, with a thumbnail of the part and, for
// its package, the package's thumbnail.
#include <QImage>
#include <QJsonObject>
#include <QRect>
#include <QString>

namespace BeautyParts {

// Where the figure lies in the character's box.
inline constexpr int kFigureX = 193;
inline constexpr int kFigureY = 156;
inline constexpr int kFigureWidth = 126;
inline constexpr int kFigureHeight = 200;
inline constexpr int kPixelsPerUnit = 2;

// Draws, below `publicFolder`, every direction's picture ("turn", "turn_front", "turn_right_front",
// "turn_right_back") and the thumbnail ("title_thumb") of every part and pose of the catalogue under
// `fixtures`, and each package's thumbnail. False with a message on failure.
bool write(const QString& fixtures, const QString& publicFolder, QString* message);

} // namespace BeautyParts
