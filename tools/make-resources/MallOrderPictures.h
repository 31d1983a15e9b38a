#pragma once
// The pictures of the mall's order screens, drawn in code: the go-home button of the mall's bars and
// the mark of a submitted order (the address list's marks "Selected" and "Unselect" are the app's own).
#include <QString>

namespace MallOrderPictures {

// Writes every picture as "<name>.png" into the folder; false when one cannot be written.
bool writeAll(const QString& folder);

} // namespace MallOrderPictures
