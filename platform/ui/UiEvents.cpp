#include "ui/UiEvents.h"

UiEvents* UiEvents::instance() {
    static UiEvents* hub = new UiEvents; // lives for the process, never destroyed after QApplication
    return hub;
}

void UiEvents::postToast(const QString& text) {
    emit instance()->toastShown(text);
}
