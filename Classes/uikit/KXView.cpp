/*
 * Implements the KXView helpers: frame getters and setters over a widget's geometry, hit-test
 * insets stored as a dynamic property on a button, and a mask that rounds a widget. pointInside
 * reads the property on every test, and one event filter per button uses it to turn presses on the
 * parent into clicks or to drop presses on the button, so later inset changes need no new filter.
 */
#include "uikit/KXView.h"

#include <QAbstractButton>
#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVariant>

namespace {
// Serves as both the property name and the filter's object name, which lets setHitTestEdgeInsets
// find an existing filter instead of adding a second one.
constexpr const char* kHitTestEdgeInsets = "HitTestEdgeInsets";

// Applies a button's hit-test insets to real touches: presses on the parent inside the grown
// area work the button; presses on the button outside a shrunk area are dropped.
class HitAreaFilter : public QObject {
  public:
    // The parent widget is watched only if it exists now; the button, as QObject parent, also
    // takes the filter with it when destroyed.
    explicit HitAreaFilter(QAbstractButton* button) : QObject(button), m_button(button) {
        setObjectName(QString::fromLatin1(kHitTestEdgeInsets));
        button->installEventFilter(this);
        if (QWidget* parent = button->parentWidget())
            parent->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (!m_button || (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease))
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        // Returning true consumes the press so the button never sees it; releases on the button
        // pass through.
        if (watched == m_button) {
            // A shrunk area: the button ignores presses outside it.
            return type == QEvent::MouseButtonPress && !KXView::pointInside(m_button, mouse->position());
        }
        if (watched != m_button->parentWidget())
            return false;
        // Parent coordinates become button coordinates by subtracting its position: a 40x40 button
        // at (100, 50) with insets -10 grows to (-10, -10, 60, 60), and a press at (95, 60) maps
        // to (-5, 10), inside it.
        const QPointF local = mouse->position() - QPointF(m_button->pos());
        if (type == QEvent::MouseButtonPress) {
            if (!m_button->isVisible() || !KXView::pointInside(m_button, local))
                return false;
            // Tracking ties the coming release to this press, and the click below fires only if
            // that release is still inside the area.
            m_tracking = true;
            m_button->setDown(true);
            return true;
        }
        if (!m_tracking)
            return false;
        m_tracking = false;
        m_button->setDown(false);
        if (KXView::pointInside(m_button, local))
            m_button->click();
        return true;
    }

  private:
    QPointer<QAbstractButton> m_button;
    bool m_tracking = false;
};

} // namespace

int KXView::x(const QWidget* view) {
    return view->geometry().x();
}
int KXView::y(const QWidget* view) {
    return view->geometry().y();
}
int KXView::width(const QWidget* view) {
    return view->geometry().width();
}
int KXView::height(const QWidget* view) {
    return view->geometry().height();
}
// Integer division rounds the half width down: x 10 and width 41 give 30, and setCenterX(30) moves
// it back to 10.
int KXView::centerX(const QWidget* view) {
    return view->geometry().x() + view->geometry().width() / 2;
}
int KXView::centerY(const QWidget* view) {
    return view->geometry().y() + view->geometry().height() / 2;
}

void KXView::setX(QWidget* view, int value) {
    view->move(value, view->y());
}
void KXView::setY(QWidget* view, int value) {
    view->move(view->x(), value);
}
void KXView::setWidth(QWidget* view, int value) {
    view->resize(value, view->height());
}
void KXView::setHeight(QWidget* view, int value) {
    view->resize(view->width(), value);
}
void KXView::setCenterX(QWidget* view, int value) {
    view->move(value - view->width() / 2, view->y());
}
void KXView::setCenterY(QWidget* view, int value) {
    view->move(view->x(), value - view->height() / 2);
}

// Each call overwrites the property; only the first creates the filter, later ones find it among
// direct children by name.
void KXView::setHitTestEdgeInsets(QAbstractButton* button, const QMarginsF& insets) {
    button->setProperty(kHitTestEdgeInsets, QVariant::fromValue(insets));
    if (!button->findChild<HitAreaFilter*>(QString::fromLatin1(kHitTestEdgeInsets),
                                           Qt::FindDirectChildrenOnly))
        new HitAreaFilter(button);
}

QMarginsF KXView::hitTestEdgeInsets(const QAbstractButton* button) {
    const QVariant value = button->property(kHitTestEdgeInsets);
    return value.canConvert<QMarginsF>() ? value.value<QMarginsF>() : QMarginsF();
}

// Zero insets (also what an unset property yields), a disabled or a hidden button use the plain
// rectangle. 40x40 with 5 on each side gives (5, 5, 30, 30), so (2, 2) misses.
bool KXView::pointInside(const QAbstractButton* button, const QPointF& point) {
    const QMarginsF insets = hitTestEdgeInsets(button);
    if (insets.isNull() || !button->isEnabled() || button->isHidden())
        return QRectF(button->rect()).contains(point);
    const QRectF bounds(0, 0, button->width(), button->height());
    const QRectF area(bounds.x() + insets.left(), bounds.y() + insets.top(),
                      bounds.width() - insets.left() - insets.right(),
                      bounds.height() - insets.top() - insets.bottom());
    return area.contains(point);
}

void KXView::circleMask(QWidget* view) {
    if (!view || !view->mask().isEmpty())
        return;
    // Half the height as corner radius makes a square view a circle and a wider one a pill.
    const double radius = view->height() / 2.0;
    QBitmap bitmap(view->size());
    // color0 bits are masked out and color1 bits stay visible; antialiasing is off since the
    // bitmap holds only these two values.
    bitmap.fill(Qt::color0);
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPainterPath path;
    path.addRoundedRect(QRectF(view->rect()), radius, radius);
    painter.fillPath(path, Qt::color1);
    painter.end();
    view->setMask(bitmap);
}
