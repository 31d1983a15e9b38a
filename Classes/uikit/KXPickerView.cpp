/*
 * A full-frame sheet owning a PickerView child that waits off-screen below it until showPicker()
 * slides it up; delegate, data-source, row and reload calls pass straight to that child. The
 * picker's height scales with the sheet's width from a 320-wide base of 250, so a 375-wide sheet
 * gets a picker about 293 high (375/320*250 = 292.97). A press and then a release inside the
 * sheet's own rect, both delivered to the sheet itself, call hide(). hide() slides the picker back
 * down, then detaches the sheet and deletes it unless autoDelete is off.
 */
#include "uikit/KXPickerView.h"

#include "ui/PickerView.h"
#include "ui/ViewAnimation.h"
#include "uikit/KXModalHost.h"

#include <QApplication>
#include <QMouseEvent>

KXPickerView::KXPickerView(const QRectF& frame, QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_NoSystemBackground);
    KXModalHost::setFrame(this, frame);
    m_picker = new PickerView(this);
    QPalette palette = m_picker->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Base, Qt::white);
    m_picker->setPalette(palette);
    const double w = frame.width();
    const double h = frame.height();
    // pickerHeight() reads the frame just set on this widget, so the sheet's frame must be set
    // first.
    const double p = pickerHeight();
    // A top at h + p puts the picker a full picker height below the sheet's bottom edge, so the
    // slide in travels 2p.
    KXModalHost::setFrame(m_picker, QRectF(0, h + p, w, p));
}

double KXPickerView::pickerHeight() const {
    return KXModalHost::frame(this).width() / kBaseWidth * kBasePickerHeight;
}

void KXPickerView::setDelegate(QObject* delegate) {
    m_picker->setDelegate(delegate);
}

void KXPickerView::setDataSource(QObject* dataSource) {
    m_picker->setDataSource(dataSource);
}

void KXPickerView::selectRow(int row, int component, bool animated) {
    m_picker->selectRow(row, component, animated);
}

void KXPickerView::reloadData() {
    m_picker->reloadAllComponents();
}

void KXPickerView::showPicker() {
    // Turns mouse input back on after hide() turned it off, so a sheet that is kept and shown
    // again takes taps.
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    const QRectF f = KXModalHost::frame(m_picker);
    // The target puts the picker's bottom flush with the sheet's bottom: y = sheet height minus
    // picker height.
    const QRectF target(f.x(), KXModalHost::frame(this).height() - f.height(), f.width(), f.height());
    KXModalHost::setFrame(m_picker, f); // keeps the exact frame through the animation's whole pixels
    ViewAnimation::animate(kSlideMs, {ViewAnimation::frameTo(m_picker, target.toRect())},
                           [picker = QPointer<PickerView>(m_picker), target](bool) {
                               if (picker)
                                   KXModalHost::setFrame(picker, target);
                           });
}

void KXPickerView::hide() {
    // Going, it takes no more touches: a tap right after the one that closed it reaches the field under
    // it. The focus a wheel took goes with it; hidden with it, it would pass to the next field.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    if (QWidget* focus = QApplication::focusWidget(); focus && isAncestorOf(focus))
        focus->clearFocus();
    const QRectF f = KXModalHost::frame(m_picker);
    const QRectF target(f.x(), KXModalHost::frame(this).height(), f.width(), f.height());
    QPointer<KXPickerView> self = this;
    ViewAnimation::animate(kSlideMs, {ViewAnimation::frameTo(m_picker, target.toRect())},
                           [self, target](bool) {
                               if (!self)
                                   return;
                               KXModalHost::setFrame(self->m_picker, target);
                               // A sheet already detached is left alone, so a second hide() that
                               // finishes late neither hides nor deletes it again.
                               if (!self->parentWidget())
                                   return;
                               self->setVisible(false);
                               self->setParent(nullptr);
                               if (self->m_autoDelete)
                                   self->deleteLater();
                           });
}

void KXPickerView::mousePressEvent(QMouseEvent* event) {
    m_pressed = true;
    event->accept();
}

void KXPickerView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    const bool wasPressed = m_pressed;
    m_pressed = false;
    // A release closes the sheet only when its press also landed here and the release point is
    // still inside the rect.
    if (wasPressed && rect().contains(event->position().toPoint()))
        hide();
}
