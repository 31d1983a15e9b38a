/*
 * Builds the widgets and bar items the order screens share and routes the go-home action. Labels
 * and step buttons take the mall's light font and colours from KXMallLook. Both bar items hold
 * their screen through a QPointer, so a tap after the screen is gone does nothing. The home item
 * ends in goHome, which uses the mall's own stack before it tries dismissing a presented
 * navigation.
 */
#include "mall_orders/KXMallOrderLook.h"

#include "account/KXAccountScreens.h"
#include "core/Localization.h"
#include "mall/KXMallLook.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXMallNavigationController.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXStyle.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPointer>

namespace KXMallOrderLook {

QLabel* label(double pointSize, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFont(KXMallLook::light(pointSize));
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
    return label;
}

KXPlainButton* stepButton(const QString& title, QWidget* parent) {
    auto* button = new KXPlainButton(title, parent);
    button->setTitleFont(KXStyle::kLightFont, 20);
    button->setTitleColor(KXMallLook::accent());
    button->setBorder(1, KXMallLook::pageGrey());
    button->setCornerRadius(4);
    return button;
}

QImage picture(const QString& name) {
    return KXAppImage::named(name);
}

int textHeight(const QString& text, double pointSize, int width) {
    const QFontMetrics metrics(KXMallLook::light(pointSize));
    // The box is taller than any text needs, so only the width limits the wrap. An empty text is
    // measured as one space, which gives one line's height, and a width of zero or less is taken
    // as 1.
    const QRect box = metrics.boundingRect(QRect(0, 0, qMax(1, width), 100000), Qt::TextWordWrap,
                                           text.isEmpty() ? QStringLiteral(" ") : text);
    return box.height();
}

BarButtonItem* backItem(ViewController* screen, const QString& objectName) {
    QPointer<ViewController> guard(screen);
    return KXAccountScreens::backItem(objectName, [guard] {
        if (guard && guard->navigationController())
            guard->navigationController()->popViewController(true);
    });
}

BarButtonItem* homeItem(ViewController* screen, const QString& objectName) {
    QPointer<ViewController> guard(screen);
    const QImage home = picture(QStringLiteral("huidaozhuye"));
    const auto action = [guard] {
        if (guard)
            goHome(guard);
    };
    // Without the picture the item falls back to the localised title "Home", so the button still
    // shows.
    auto* item = home.isNull() ? new BarButtonItem(KXLocalizedString("Home"), action)
                               : new BarButtonItem(QIcon(QPixmap::fromImage(home)), action);
    item->setObjectName(objectName);
    return item;
}

void goHome(ViewController* screen) {
    // Inside the mall its stack goes home, so whoever opened the mall hears it.
    if (KXMallNavigationController* mall = KXMallNavigationController::of(screen)) {
        mall->weNeedGoHome();
        return;
    }
    NavigationController* navigation = screen ? screen->navigationController() : nullptr;
    // Only a presented navigation is dismissed; a screen outside the mall whose stack was never
    // presented is left as it is.
    if (navigation && navigation->presentingViewController())
        navigation->dismissViewController(true);
}

} // namespace KXMallOrderLook
