#pragma once
// The widget style of a touch screen: the desktop style the app runs on, drawn without hover. A phone
// has no pointer resting over a control, so a button under the desktop's mouse must not light up as
// hovered (a bar button raised white under the pointer hid its own white title).
//
// Window installs it for the whole application with its first instance (install() is idempotent);
// the application owns the style.
#include <QProxyStyle>

class TouchStyle : public QProxyStyle {
    Q_OBJECT
  public:
    explicit TouchStyle(const QString& baseStyleKey);

    // Makes the application's style a TouchStyle over the style it has now, once.
    static void install();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
};
