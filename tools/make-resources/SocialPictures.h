#pragma once
// The pictures of the social screens, drawn in code: the message centre's category icons, the app's
// own avatar and the series-message icons of the message lists, the sex marks of a user's page and
// the cover placeholder of the works list.
#include <QString>

namespace SocialPictures {

// Writes every picture as "<name>.png" into the folder; false when one cannot be written.
bool writeAll(const QString& folder);

} // namespace SocialPictures
