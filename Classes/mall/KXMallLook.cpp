/*
 * Gives the mall one way to make labels and fill backgrounds, setting font and colour through each
 * widget's palette.
 */
#include "mall/KXMallLook.h"

#include <QPalette>

namespace KXMallLook {

QLabel* label(QWidget* parent, const QFont& font, const QColor& color, int lines) {
    auto* label = new QLabel(parent);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    // Any line count other than 1 only turns on word wrap; the number sets no limit on lines.
    label->setWordWrap(lines != 1);
    // Clicks on the label pass through to the widget below.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

void setStruck(QLabel* label, const QString& text) {
    QFont font = label->font();
    font.setStrikeOut(true);
    label->setFont(font);
    label->setText(text);
}

void paintBackground(QWidget* widget, const QColor& color) {
    // Without autoFillBackground the palette's Window colour is never painted.
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
}

} // namespace KXMallLook
