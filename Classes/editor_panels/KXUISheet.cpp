/*
 * The shared sheet frame sets the geometry, makes the close button at the top-right, keeps it
 * there on every resize, and paints a white rounded body with a faint border. leaveSuperview hides
 * the sheet and drops its parent.
 */
#include "editor_panels/KXUISheet.h"

#include "editor_panels/KXSheetLayout.h"
#include "editor_panels/KXUIButton.h"

#include <QPainter>
#include <QPainterPath>

KXUISheet::KXUISheet(const QRect& frame, QWidget* parent) : QWidget(parent) {
    setGeometry(frame);
    m_closeButton = new KXUIButton(this);
    m_closeButton->setObjectName(QStringLiteral("sheetCloseButton"));
    m_closeButton->setBackgroundImageNamed(QStringLiteral("guanbi"));
    // The corner is 28 in from the right edge and 8 down, for example at x 272 on a 300-wide
    // sheet.
    m_closeButton->setGeometry(KXSheetLayout::closeButtonFrame(frame.width()).toRect());
}

void KXUISheet::resizeEvent(QResizeEvent*) {
    m_closeButton->setGeometry(KXSheetLayout::closeButtonFrame(width()).toRect());
}

void KXUISheet::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-point inset keeps the 1-point stroke on whole pixels and inside the widget.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    painter.fillPath(path, Qt::white);
    painter.strokePath(path, QPen(QColor::fromRgbF(0.5, 0.5, 0.5, 0.2), 1));
}

void KXUISheet::leaveSuperview() {
    QWidget::hide();
    // Without a parent the widget is no longer deleted with its old parent, so the host that keeps
    // it owns it.
    if (parentWidget())
        setParent(nullptr);
}
