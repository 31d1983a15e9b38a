#pragma once
// The pieces the mall's order screens share: labels, the quantity buttons, pictures, text heights, the
// back and go-home bar buttons, and leaving the mall. Their colours, font and fills are the mall's own
// (mall/KXMallLook.h).
#include <QColor>
#include <QImage>
#include <QString>
#include <functional>

class BarButtonItem;
class KXPlainButton;
class QLabel;
class QWidget;
class ViewController;

namespace KXMallOrderLook {

// A one-line label in the mall's light font at the size.
QLabel* label(double pointSize, const QColor& color, QWidget* parent);
KXPlainButton* stepButton(const QString& title, QWidget* parent);
QImage picture(const QString& name);
// The height of a text wrapped at a width in the light font of that size (one line at least).
int textHeight(const QString& text, double pointSize, int width);

// The left item "BackButton" that pops the screen, and the right item "huidaozhuye" that leaves the mall.
BarButtonItem* backItem(ViewController* screen, const QString& objectName);
BarButtonItem* homeItem(ViewController* screen, const QString& objectName);
// Leaves the whole mall: inside the mall's stack through weNeedGoHome (its opener hears it first);
// any other presented navigation is dismissed.
void goHome(ViewController* screen);

} // namespace KXMallOrderLook
