#pragma once
// The "Mall" storyboard: the mall's navigation stack ("MallNavigation", the home at its root), the
// home, the goods of one type and a good's detail under their identifiers (uikit/KXScreenIds.h), and the
// segues between them. The screens they open that are not in the app yet (the order form, the exchange
// records) are stand-ins the shell registers under their identifiers.
#include <QList>
#include <QPair>
#include <QString>

namespace KXMallScreens {

// The screens that stand in until they are built: (identifier, title), in the "Mall" storyboard.
QList<QPair<QString, QString>> standIns();
void registerScreens();

} // namespace KXMallScreens
