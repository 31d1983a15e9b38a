/*
 * Restyles the image picker and the photo editor as their views load: install() registers a
 * viewDidLoad hook on each controller class, and each hook calls the matching apply function. Both
 * apply functions first set light status-bar text. They then turn the controller's navigation bar
 * into an opaque black bar and set its tint, white on the picker and red on the editor. The
 * editor's bar also gets a white title in the header's font.
 */
#include "uikit/KXPickerLook.h"

#include "ui/Fonts.h"
#include "ui/ImagePickerController.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationItem.h"
#include "ui/PhotoEditViewController.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace {

// Shows the status bar with light text and redraws it.
void lightStatusBar() {
    Screen::setStatusBarStyle(Screen::StatusBarStyle::LightContent);
    // With no key window, only the screen-level status bar is un-hidden; with one, the window does
    // the work.
    if (Window* window = Window::keyWindow()) {
        window->setStatusBarHidden(false);
        window->raiseOverlays();
        window->update();
    } else {
        Screen::setStatusBarHidden(false);
    }
}

// The black bar style: an opaque black bar with no picture over it.
void blackBar(NavigationBar* bar) {
    bar->setBackgroundImage({});
    bar->setBarTintColor(Qt::black);
}

} // namespace

void KXPickerLook::install() {
    ImagePickerController::setViewDidLoadHook([](ImagePickerController* picker) { applyToPicker(picker); });
    PhotoEditViewController::setViewDidLoadHook(
        [](PhotoEditViewController* editor) { applyToEditor(editor); });
}

void KXPickerLook::applyToPicker(ImagePickerController* picker) {
    // Null controllers are ignored, so a hook may pass whatever it is given.
    if (!picker)
        return;
    lightStatusBar();
    if (NavigationBar* bar = picker->navigationBar()) {
        blackBar(bar);
        bar->setTintColor(Qt::white);
    }
}

void KXPickerLook::applyToEditor(PhotoEditViewController* editor) {
    if (!editor)
        return;
    lightStatusBar();
    if (NavigationBar* bar = editor->navigationBar()) {
        blackBar(bar);
        bar->setTintColor(Qt::red);
        bar->setTitleTextAttributes(Fonts::font(QString::fromLatin1(kEditorTitleFont), kEditorTitleFontSize),
                                    Qt::white);
    }
}
