/*
 * Helpers the modal widgets share: finding a host window, attaching a view on top of it, and
 * keeping fractional frames. setFrame rounds a frame to whole pixels for the widget but stores the
 * exact frame in a property; frame() returns it while the geometry still matches, so repeated
 * moves keep their fractions. The label helpers build labels in the house fonts, sized to their
 * text.
 */
#include "uikit/KXModalHost.h"

#include "ui/Fonts.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QVariant>
#include <QtMath>

namespace KXModalHost {

namespace {
// Dynamic property holding the last frame in points given to setFrame.
constexpr const char* kFrameProperty = "_kxFrame";

// Rounds each component separately: (10.4, 0, 20.6, 5) becomes (10, 0, 21, 5).
QRect pixelRect(const QRectF& frame) {
    return QRect(qRound(frame.x()), qRound(frame.y()), qRound(frame.width()), qRound(frame.height()));
}
} // namespace

QWidget* keyWindow() {
    if (Window* key = Window::keyWindow())
        return key;
    // Without a key window, the first top-level Window found is used; other top-level widgets are
    // skipped.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<Window*>(w))
            return window;
    }
    return nullptr;
}

bool attach(QWidget* view, QWidget* host) {
    if (!view)
        return false;
    if (!host)
        host = keyWindow();
    if (!host)
        return false;
    // The frame in points is read before reparenting and set again after, so the view keeps its
    // exact frame on the new host.
    const QRectF kept = frame(view);
    if (view->parentWidget() != host)
        view->setParent(host);
    setFrame(view, kept);
    // A reparented widget is hidden by Qt, so it must be shown again.
    view->show();
    view->raise();
    if (auto* window = qobject_cast<Window*>(host))
        window->raiseOverlays();
    return true;
}

void setFrame(QWidget* view, const QRectF& frame) {
    view->setGeometry(pixelRect(frame));
    view->setProperty(kFrameProperty, frame);
}

QRectF frame(const QWidget* view) {
    const QVariant stored = view->property(kFrameProperty);
    if (stored.isValid()) {
        const QRectF f = stored.toRectF();
        // The stored frame is used only while the widget still sits where its rounding puts it; a
        // widget moved by other means falls back to its whole-pixel geometry.
        if (pixelRect(f) == view->geometry())
            return f;
    }
    return QRectF(view->geometry());
}

void moveBy(QWidget* view, double dx, double dy) {
    // The fractions add up: two moves of 0.5 from x 10 give 10.5 then 11.0, drawn at 11; building
    // on whole pixels instead would give 11 then 11.5, drawn at 12.
    setFrame(view, frame(view).translated(dx, dy));
}

QRectF centredAt(const QSizeF& size, const QPointF& centre) {
    return QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());
}

void setLabelColor(QLabel* label, const QColor& color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    // Both roles are set so the colour holds for whichever one the label's style uses for text.
    palette.setColor(QPalette::Text, color);
    label->setPalette(palette);
}

void sizeToFit(QLabel* label) {
    const QPoint origin = label->pos();
    label->resize(label->sizeHint());
    label->move(origin);
}

QLabel* makeLabel(QWidget* parent, const QString& text, const char* fontName, double pointSize,
                  const QColor& color) {
    auto* label = new QLabel(text, parent);
    label->setFont(Fonts::font(QString::fromLatin1(fontName), pointSize));
    // Zero margins make the size hint, and so sizeToFit, cover the text alone.
    label->setContentsMargins(0, 0, 0, 0);
    label->setMargin(0);
    label->setAutoFillBackground(false);
    setLabelColor(label, color);
    sizeToFit(label);
    return label;
}

} // namespace KXModalHost
