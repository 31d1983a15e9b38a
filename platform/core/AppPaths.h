#pragma once
// The app's folders, all under one home folder: --home DIR, else $TESSEL_HOME, else the
// user's data location. Documents/, Library/, Library/Caches/, tmp/.
#include <QString>
#include <QStringList>

namespace AppPaths {

// Reads --home from the arguments and $TESSEL_HOME; call once at start before any use.
void initFromArguments(const QStringList& arguments);
// Sets the home folder directly (tests) and creates the four roots.
void setHome(const QString& home);
QString home();

QString documents();
QString library();
QString caches(); // Library/Caches
QString tmp();

} // namespace AppPaths
