#pragma once
// The "Mall" storyboard: the mall's navigation stack ("MallNavigation", the home at its root), the
// home, the goods of one type and a good's detail under their identifiers (uikit/KXScreenIds.h), and the
// segues between them. The order form and the exchange records they open are the mall orders' screens.
#include <QList>
#include <QPair>
#include <QString>

namespace KXMallScreens {

void registerScreens();

} // namespace KXMallScreens
