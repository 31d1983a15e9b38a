/*
 * Gives derived view controllers the app's main object context and a grey, filled background once
 * the view loads, and passes that context on to segue destinations that accept one.
 */
#include "uikit/BaseViewController.h"

#include "ui/Storyboard.h"

#include <QPalette>
#include <QWidget>

ManagedObjectContextPtr BaseViewController::managedObjectContext() const {
    return KXCoreDataController::mainContext();
}

void BaseViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    QPalette palette = view()->palette();
    palette.setColor(QPalette::Window, QColor(kBackgroundGrey, kBackgroundGrey, kBackgroundGrey));
    view()->setPalette(palette);
    view()->setAutoFillBackground(true);
}

void BaseViewController::prepareForSegue(StoryboardSegue& segue, QObject*) {
    // A segue destination receives the main context only when this controller's own m_context is
    // set.
    if (!m_context)
        return;
    if (auto* receiver = dynamic_cast<KXManagedObjectContextReceiver*>(segue.destinationViewController()))
        receiver->setManagedObjectContext(managedObjectContext());
}
