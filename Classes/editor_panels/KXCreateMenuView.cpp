/*
 * Builds a fixed-height white strip of image-and-title buttons from a list of items and reports
 * the tapped item's info string through a stored callback. setButtonDataArray rebuilds the
 * buttons, each tagged with its index into the kept item list, and then lays them out; resize
 * events repeat that layout. Button centres come from the static buttonCentres helper, sized from
 * the first item's image width and the screen width rather than the view's own width.
 */
#include "editor_panels/KXCreateMenuView.h"

#include "ui/Fonts.h"
#include "ui/Screen.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXCenterButton.h"

KXCreateMenuView::KXCreateMenuView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("createMenuView"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#createMenuView { background: white; }"));
    setFixedHeight(kHeight);
    QWidget::hide();
}

void KXCreateMenuView::setButtonDataArray(const std::optional<QList<KXCreateMenuItem>>& items) {
    if (!items)
        return;
    qDeleteAll(m_buttons);
    m_buttons.clear();
    m_items = *items;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const KXCreateMenuItem& item = m_items.at(i);
        auto* button = new KXCenterButton(this);
        button->setSpacing(12);
        button->setObjectName(QStringLiteral("createMenu_%1").arg(item.info));
        button->setImage(KXAppImage::named(item.imageName));
        button->setImage(KXAppImage::named(item.selectedImageName), Button::Highlighted);
        button->setTitle(item.title);
        button->setTitleColor(QColor(QStringLiteral("#999999")));
        button->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), 11));
        button->setTag(int(i));
        // The tag picks the item and is checked against m_items, and the call is made only when a
        // callback is set, so a tap with no callback does nothing.
        connect(button, &Button::clicked, this, [this, button] {
            const int tag = button->tag();
            if (tag >= 0 && tag < m_items.size() && m_tap)
                m_tap(m_items.at(tag).info);
        });
        button->show();
        m_buttons.append(button);
    }
    layoutButtons();
}

QList<double> KXCreateMenuView::buttonCentres(int count, double imageWidth, double screenWidth) {
    QList<double> centres;
    // With 3 buttons, image width 40 and screen width 375, first is (375 − 120 − 80) / 2 + 20 =
    // 107.5, so the centres are 107.5, 187.5 and 267.5.
    const double first = (screenWidth - count * imageWidth - (count - 1) * kGap) / 2 + imageWidth / 2;
    for (int i = 0; i < count; ++i)
        centres.append(first + i * (imageWidth + kGap));
    return centres;
}

void KXCreateMenuView::layoutButtons() {
    if (m_buttons.isEmpty())
        return;
    double imageWidth = KXAppImage::named(m_items.first().imageName).width();
    if (imageWidth <= 0)
        imageWidth = 40; // a missing picture still gets a slot
    const QList<double> centres = buttonCentres(int(m_buttons.size()), imageWidth, Screen::size().width());
    // Each slot is the image width plus half a gap, 60 for a 40-wide image, so a centre of 107.5
    // gives a button whose left edge is at x 77.
    const int slot = int(imageWidth + kGap / 2);
    for (qsizetype i = 0; i < m_buttons.size(); ++i)
        m_buttons.at(i)->setGeometry(int(centres.at(i) - slot / 2.0), 6, slot, kHeight - 12);
}

void KXCreateMenuView::resizeEvent(QResizeEvent*) {
    layoutButtons();
}

void KXCreateMenuView::show() {
    if (!isVisible()) {
        raise();
        QWidget::show();
    }
}

void KXCreateMenuView::hide() {
    QWidget::hide();
}
