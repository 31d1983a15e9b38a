#pragma once
// The coin mall's pictures, drawn in code: the go-home mark of its navigation bar ("huidaozhuye"), the
// four pictures of its type strip ("dingzhi", "baihuo", "liquan", "choujian") and the box of its "See I
// Can Exchange" switch, empty and ticked ("zhikan01", "zhikan02").
#include <QString>

namespace MallPictures {

// Writes every picture as "<name>.png" into the folder; false when one cannot be written.
bool writeAll(const QString& folder);

} // namespace MallPictures
