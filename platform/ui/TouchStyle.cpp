#include "ui/TouchStyle.h"

#include <QApplication>
#include <QStyleOption>

namespace {

// Clears the hover state of an option for one drawing call. The options come from the drawing
// widget's own stack (styles never get const objects), so the state is put back afterwards rather
// than copied into a new option of the right subclass.
class HoverCleared {
  public:
    explicit HoverCleared(const QStyleOption* option)
        : m_option(const_cast<QStyleOption*>(option)), m_state(option ? option->state : QStyle::State_None) {
        if (m_option)
            m_option->state &= ~QStyle::State_MouseOver;
    }
    ~HoverCleared() {
        if (m_option)
            m_option->state = m_state;
    }
    HoverCleared(const HoverCleared&) = delete;
    HoverCleared& operator=(const HoverCleared&) = delete;

  private:
    QStyleOption* m_option;
    QStyle::State m_state;
};

} // namespace

TouchStyle::TouchStyle(const QString& baseStyleKey) : QProxyStyle(baseStyleKey) {}

void TouchStyle::install() {
    if (qobject_cast<TouchStyle*>(QApplication::style()))
        return;
    QApplication::setStyle(new TouchStyle(QApplication::style()->name()));
}

void TouchStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
    const HoverCleared cleared(option);
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void TouchStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
    const HoverCleared cleared(option);
    QProxyStyle::drawControl(element, option, painter, widget);
}

void TouchStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                    QPainter* painter, const QWidget* widget) const {
    const HoverCleared cleared(option);
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}
