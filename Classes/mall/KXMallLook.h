#pragma once
// The mall's house colours and light font, and the few ways its widgets make labels and fill
// backgrounds, written once; the order screens (mall_orders) draw in the same look.
#include "ui/Fonts.h"

#include <QColor>
#include <QLabel>
#include <QString>

namespace KXMallLook {

inline QColor accent() {
    return QColor(QStringLiteral("#fc6970"));
}
inline QColor grey() {
    return QColor(QStringLiteral("#7e7e7e"));
}
inline QColor dark() {
    return QColor(QStringLiteral("#323232"));
}
inline QColor pageGrey() {
    return QColor(QStringLiteral("#e9e9e9"));
}
inline QFont light(double size) {
    return Fonts::font(QStringLiteral("HelveticaNeue-Light"), size);
}

// A label in that font and colour, one line unless told.
QLabel* label(QWidget* parent, const QFont& font, const QColor& color, int lines = 1);
// The text, struck through when asked (the market price).
void setStruck(QLabel* label, const QString& text);
// Fills a widget's background.
void paintBackground(QWidget* widget, const QColor& color);

} // namespace KXMallLook
