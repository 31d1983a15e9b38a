/*
 * Navigation-bar helpers shared by the mall screens, keeping no state of their own. install puts
 * back and home picture buttons on a page's navigation item. style applies the app's bar style
 * plus a white medium title font. goHome asks the enclosing mall navigation controller to go home,
 * and currentUserId reads the signed-in user's id.
 */
#include "mall/KXMallBar.h"

#include "foundation/Settings.h"
#include "store/JSUserProfile.h"
#include "ui/Fonts.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationItem.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXMallNavigationController.h"
#include "uikit/KXNavigationBarStyle.h"

#include <QPixmap>

namespace KXMallBar {

namespace {

BarButtonItem* item(const QString& picture, const QString& name, std::function<void()> action) {
    // The icon is the named app picture. The object name lets the button be found by name.
    auto* button =
        new BarButtonItem(QIcon(QPixmap::fromImage(KXAppImage::named(picture))), std::move(action));
    button->setObjectName(name);
    return button;
}

} // namespace

void install(ViewController* page, std::function<void()> back, std::function<void()> home) {
    page->navigationItem()->setLeftBarButtonItem(
        item(QStringLiteral("BackButton"), QStringLiteral("mallBack"), std::move(back)));
    page->navigationItem()->setRightBarButtonItem(
        item(QStringLiteral("huidaozhuye"), QStringLiteral("mallHome"), std::move(home)));
}

void style(ViewController* page) {
    KXNavigationBarStyle::configNavigationBar(page);
    // The title font is set only when the page is inside a navigation controller that has a bar.
    if (NavigationController* navigation = page->navigationController();
        navigation && navigation->navigationBar())
        navigation->navigationBar()->setTitleTextAttributes(
            Fonts::font(QStringLiteral("HelveticaNeue-Medium"), KXNavigationBarStyle::kTitleFontSize),
            Qt::white);
}

void goHome(ViewController* page) {
    // Outside a mall navigation controller, this does nothing.
    if (KXMallNavigationController* mall = KXMallNavigationController::of(page))
        mall->weNeedGoHome();
}

qint64 currentUserId() {
    // Signed out, with no profile, or with no id, the result is 0.
    if (!Settings::isLogin())
        return 0;
    const auto profile = Settings::getUserProfile();
    return profile ? profile->user_id.value_or(0) : 0;
}

} // namespace KXMallBar
