#pragma once
// The house look of the mall's order screens and the pieces they share: fonts and colours, labels,
// the quantity buttons, pictures, text heights, the back and go-home bar buttons, and leaving the mall.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <functional>

class BarButtonItem;
class KXPlainButton;
class QLabel;
class QWidget;
class ViewController;

namespace KXMallOrderLook {

inline QColor brand() {
    return QColor(QStringLiteral("#fc6970"));
}
inline QColor grey() {
    return QColor(QStringLiteral("#7e7e7e"));
}
inline QColor dark() {
    return QColor(QStringLiteral("#323232"));
}
inline QColor background() {
    return QColor(QStringLiteral("#e9e9e9"));
}

// "HelveticaNeue-Light" at the size.
QFont font(double pointSize);
QLabel* label(double pointSize, const QColor& color, QWidget* parent);
KXPlainButton* stepButton(const QString& title, QWidget* parent);
QImage picture(const QString& name);
// The height of a text wrapped at a width in the light font of that size (one line at least).
int textHeight(const QString& text, double pointSize, int width);
// A view's background colour (filled).
void fill(QWidget* view, const QColor& color);

// The left item "BackButton" that pops the screen, and the right item "huidaozhuye" that leaves the mall.
BarButtonItem* backItem(ViewController* screen, const QString& objectName);
BarButtonItem* homeItem(ViewController* screen, const QString& objectName);
// Leaves the whole mall: inside the mall's stack through weNeedGoHome (its opener hears it first);
// any other presented navigation is dismissed.
void goHome(ViewController* screen);

} // namespace KXMallOrderLook
