#pragma once
// Small widget helpers discovery's screens share: a named label in the light house font and a colour
// (on the home feeds' label helpers).
#include "feeds/KXFeedViews.h"

#include <QLabel>

namespace KXDiscoveryViews {

// A label named for tests, in "HelveticaNeue-Light" at that size and colour.
inline QLabel* lightLabel(QWidget* parent, const char* name, double size, const QColor& color) {
    QLabel* made = KXFeedViews::label(parent, KXFeedViews::light(size), color);
    made->setObjectName(QLatin1String(name));
    return made;
}

} // namespace KXDiscoveryViews
