/*
 * Names a screen for missed hand-off reports: "no screen" for null, then its non-empty storyboard
 * identifier, else its meta-object class name.
 */
#include "uikit/KXScreenHandoff.h"

#include "ui/ViewController.h"

namespace KXScreenHandoff {

QString describe(const ViewController* screen) {
    if (!screen)
        return QStringLiteral("no screen");
    if (!screen->storyboardIdentifier().isEmpty())
        return screen->storyboardIdentifier();
    return QString::fromLatin1(screen->metaObject()->className());
}

} // namespace KXScreenHandoff
