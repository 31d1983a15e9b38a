/*
 * Applies the two navigation-bar looks to the bar of a controller's navigation controller. Both
 * looks run through apply, which sets the background image, shadow, title font and colour, tint
 * and the status-bar style, and does nothing for a null controller, a missing navigation
 * controller or a missing bar. showNavigationBar styles the bar before unhiding it.
 */
#include "uikit/KXNavigationBarStyle.h"

#include "core/Bundle.h"
#include "core/ImageRead.h"
#include "ui/Fonts.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "uikit/KXStyle.h"

#include <QImage>

namespace {

// Looks for the resource with a .png suffix first, then by the bare name; returns a null image
// when neither path is found.
QImage appImage(const QString& name) {
    for (const QString& candidate : {name + QStringLiteral(".png"), name}) {
        const QString path = Bundle::pathForResource(candidate);
        if (!path.isEmpty())
            return ImageRead::fromFile(path);
    }
    return {};
}

void apply(ViewController* controller, const char* background, const QColor& title, const QColor& tint,
           Screen::StatusBarStyle statusBar) {
    NavigationController* navigation = controller ? controller->navigationController() : nullptr;
    if (!navigation)
        return;
    NavigationBar* bar = navigation->navigationBar();
    if (!bar)
        return;
    // A missing resource passes a null image as the bar's background.
    bar->setBackgroundImage(appImage(QString::fromLatin1(background)));
    bar->setShadowHidden(false);
    bar->setTitleTextAttributes(
        Fonts::font(QString::fromLatin1(KXStyle::kLightFont), KXNavigationBarStyle::kTitleFontSize), title);
    bar->setTintColor(tint);
    // The status-bar style is set through Screen, not on the bar itself.
    Screen::setStatusBarStyle(statusBar);
}

} // namespace

void KXNavigationBarStyle::configNavigationBar(ViewController* controller) {
    // Dark look: white title colour, white tint, light status-bar content.
    apply(controller, kDarkBackground, darkTitleColor(), QColor(Qt::white),
          Screen::StatusBarStyle::LightContent);
}

void KXNavigationBarStyle::showNavigationBar(ViewController* controller, bool animated) {
    // Styled first, so the bar is already in the dark look when it reappears.
    configNavigationBar(controller);
    if (NavigationController* navigation = controller ? controller->navigationController() : nullptr)
        navigation->setNavigationBarHidden(false, animated);
}

void KXNavigationBarStyle::configLightNavigationBar(ViewController* controller) {
    // Light look: the dark title colour serves as both title and tint, with the default status
    // bar.
    apply(controller, kLightBackground, lightTitleColor(), lightTitleColor(),
          Screen::StatusBarStyle::Default);
}
