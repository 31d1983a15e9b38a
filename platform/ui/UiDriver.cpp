/*
 * Drives widgets the way a user would. It finds visible buttons, widgets, labels and edits under a
 * root by text or object name, and delivers synthetic mouse, wheel and key events straight to
 * widgets with QCoreApplication::sendEvent. Each pointer gesture starts with press, which picks
 * the deepest child under the point, gives it click focus and sends the press. The moves and
 * release of tapAt, drag and HeldPointer then go to that same widget, mapped from global
 * positions, and stop once it is destroyed. A shared counter stamps events with increasing times.
 */
#include "ui/UiDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QTextEdit>
#include <QWheelEvent>

namespace UiDriver {

namespace {

// Synthetic event times, always increasing across calls.
quint64 g_time = 1'000'000;

// Text as shown: ampersands are removed and a leading "‹ " is dropped, so "‹ Back" matches "Back".
QString plainButtonText(const QAbstractButton* button) {
    QString text = button->text();
    text.remove(QLatin1Char('&'));
    if (text.startsWith(QStringLiteral("‹ ")))
        text = text.mid(2);
    return text;
}

// The root itself always counts; a descendant counts when it would be shown with the root.
bool visibleUnder(const QWidget* w, const QWidget* root) {
    return w == root || w->isVisibleTo(root);
}

void sendMouse(QWidget* target, QEvent::Type type, const QPoint& local, Qt::MouseButtons buttons) {
    if (!target)
        return;
    const QPointF global = target->mapToGlobal(QPointF(local));
    // The changed button is always left; buttons is what is held after the event, none on a
    // release.
    QMouseEvent event(type, QPointF(local), global, global, Qt::LeftButton, buttons, Qt::NoModifier);
    event.setTimestamp(g_time);
    QCoreApplication::sendEvent(target, &event);
}

// A press from the pointer gives the keyboard focus to the first widget from the pressed one up
// that takes focus by click, as the application does for real (spontaneous) presses only.
void giveClickFocus(QWidget* pressed) {
    for (QWidget* w = pressed; w; w = w->parentWidget()) {
        // Stops at the first enabled widget that takes click focus, or at the window without
        // changing focus.
        if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus)) {
            w->setFocus(Qt::MouseFocusReason);
            return;
        }
        if (w->isWindow())
            return;
    }
}

// Presses at a point. As with a real pointer, the widget under the press gets the moves and
// the release that follow; the application passes what it ignores on to its parents.
QWidget* press(QWidget* widget, const QPoint& pos) {
    // childAt gives null over the widget's own area, and then the widget itself gets the press.
    QWidget* deepest = widget->childAt(pos);
    if (!deepest)
        deepest = widget;
    giveClickFocus(deepest);
    sendMouse(deepest, QEvent::MouseButtonPress, deepest->mapFrom(widget, pos), Qt::LeftButton);
    return deepest;
}

} // namespace

// Visible descendants are checked first, in findChildren order, so the root matches only when none
// of them does.
QAbstractButton* findButton(QWidget* root, const QString& textOrName) {
    if (!root)
        return nullptr;
    const auto buttons = root->findChildren<QAbstractButton*>();
    for (QAbstractButton* b : buttons) {
        if (visibleUnder(b, root) && (plainButtonText(b) == textOrName || b->objectName() == textOrName))
            return b;
    }
    if (auto* self = qobject_cast<QAbstractButton*>(root);
        self && (plainButtonText(self) == textOrName || self->objectName() == textOrName))
        return self;
    return nullptr;
}

QWidget* findWidget(QWidget* root, const QString& objectName) {
    if (!root)
        return nullptr;
    // The first visible widget with that name; null when every match is hidden or there is none.
    const auto widgets = root->findChildren<QWidget*>(objectName);
    for (QWidget* w : widgets) {
        if (visibleUnder(w, root))
            return w;
    }
    return nullptr;
}

// Labels must match the whole text; buttons match through findButton, by text or object name.
bool showsText(QWidget* root, const QString& text) {
    if (!root)
        return false;
    for (QLabel* l : root->findChildren<QLabel*>()) {
        if (visibleUnder(l, root) && l->text() == text)
            return true;
    }
    return findButton(root, text) != nullptr;
}

bool tap(QWidget* root, const QString& textOrName) {
    QAbstractButton* button = findButton(root, textOrName);
    // A missing or disabled button reports false and gets no events.
    if (!button || !button->isEnabled())
        return false;
    tapAt(button, button->rect().center());
    return true;
}

void tapAt(QWidget* widget, const QPoint& pos) {
    if (!widget)
        return;
    // Press and release are 50 ms apart; the release goes to the pressed widget even if it no
    // longer lies under the point.
    ++g_time;
    QPointer<QWidget> target = press(widget, pos);
    g_time += 50;
    if (target)
        sendMouse(target, QEvent::MouseButtonRelease, target->mapFromGlobal(widget->mapToGlobal(pos)),
                  Qt::NoButton);
}

void drag(QWidget* widget, const QPoint& from, const QPoint& to, int durationMs, int steps, int holdMs) {
    if (!widget)
        return;
    // Steps below 1 become 1: the pointer goes straight to the end point.
    steps = qMax(1, steps);
    // The pointer moves over the screen: fix its path before anything under it moves.
    const QPoint globalFrom = widget->mapToGlobal(from);
    const QPoint globalTo = widget->mapToGlobal(to);
    ++g_time;
    QPointer<QWidget> target = press(widget, from);
    for (int i = 1; i <= steps && target; ++i) {
        // Moves share durationMs evenly, at least 1 ms each: 300 ms in 10 steps puts them 30 ms
        // apart.
        g_time += quint64(qMax(1, durationMs / steps));
        // Division rounds: from y 0 to y 100 in 3 steps gives 33, 67 and 100.
        const QPoint g = globalFrom + (globalTo - globalFrom) * i / steps;
        sendMouse(target, QEvent::MouseMove, target->mapFromGlobal(g), Qt::LeftButton);
    }
    // The pointer rests at the end for holdMs before the release; a negative hold counts as zero.
    g_time += quint64(qMax(0, holdMs));
    if (target)
        sendMouse(target, QEvent::MouseButtonRelease, target->mapFromGlobal(globalTo), Qt::NoButton);
}

void wheel(QWidget* widget, const QPoint& pos, double notches, Qt::KeyboardModifiers modifiers) {
    if (!widget)
        return;
    const QPointF global = widget->mapToGlobal(QPointF(pos));
    // 120 units per notch: 1.5 notches gives 180.
    const QPoint delta(0, qRound(notches * 120));
    g_time += 20;
    // Qt passes a synthetic wheel event to no parent: go up by hand, as a real wheel would.
    for (QWidget* w = widget->childAt(pos) ? widget->childAt(pos) : widget; w; w = w->parentWidget()) {
        QWheelEvent event(w->mapFromGlobal(global), global, QPoint(), delta, Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        event.setTimestamp(g_time);
        QCoreApplication::sendEvent(w, &event);
        // Stops at the first widget that accepts the event, or at the window.
        if (event.isAccepted() || w->isWindow())
            break;
    }
}

bool typeText(QWidget* root, const QString& nameOrPlaceholder, const QString& text) {
    if (!root)
        return false;
    // Line edits are searched before text edits; the text is inserted at the cursor, not put in
    // place of the whole content.
    for (QLineEdit* e : root->findChildren<QLineEdit*>()) {
        if (visibleUnder(e, root) &&
            (e->objectName() == nameOrPlaceholder || e->placeholderText() == nameOrPlaceholder)) {
            e->setFocus();
            e->insert(text);
            return true;
        }
    }
    for (QTextEdit* e : root->findChildren<QTextEdit*>()) {
        if (visibleUnder(e, root) &&
            (e->objectName() == nameOrPlaceholder || e->placeholderText() == nameOrPlaceholder)) {
            e->setFocus();
            e->insertPlainText(text);
            return true;
        }
    }
    return false;
}

bool typeKeys(const QString& text) {
    QWidget* focused = QApplication::focusWidget();
    if (!focused)
        return false;
    for (const QChar c : text) {
        // Focus is read again for each character, so a key that moves focus sends the rest to the
        // new widget.
        QPointer<QWidget> target = QApplication::focusWidget();
        if (!target)
            return false;
        // Only ASCII letters and digits get a key code, their upper-case one; any other character
        // goes as Key_unknown with only its text.
        const Qt::Key key =
            c.isLetterOrNumber() && c.unicode() < 128 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(target, &down);
        // A press that destroyed its target skips the release.
        if (!target)
            continue;
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(target, &up);
    }
    return true;
}

bool saveScreenshot(QWidget* widget, const QString& path) {
    if (!widget)
        return false;
    // Creates the folder first; the result is whether the PNG could be written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return widget->grab().save(path, "PNG");
}

HeldPointer::HeldPointer(QWidget* widget, const QPoint& pos) : m_widget(widget) {
    if (!widget) {
        // With no widget the pointer starts released, so moveTo and release send nothing.
        m_down = false;
        return;
    }
    m_global = widget->mapToGlobal(pos);
    ++g_time;
    m_target = press(widget, pos);
}

// Destruction releases a pointer still held, so no press is left without its release.
HeldPointer::~HeldPointer() {
    release();
}

// Each step is 16 ms after the last, starting from the last position reached.
void HeldPointer::moveTo(const QPoint& pos, int steps) {
    if (!m_down || !m_widget)
        return;
    steps = qMax(1, steps);
    const QPoint from = m_global;
    const QPoint to = m_widget->mapToGlobal(pos);
    // Stops early if the pressed widget is destroyed; m_global keeps the last point reached, where
    // the release is sent.
    for (int i = 1; i <= steps && m_target; ++i) {
        g_time += 16;
        m_global = from + (to - from) * i / steps;
        sendMouse(m_target, QEvent::MouseMove, m_target->mapFromGlobal(m_global), Qt::LeftButton);
    }
}

void HeldPointer::release() {
    // A second release sends nothing.
    if (!m_down)
        return;
    m_down = false;
    g_time += 16;
    if (m_target)
        sendMouse(m_target, QEvent::MouseButtonRelease, m_target->mapFromGlobal(m_global), Qt::NoButton);
}

} // namespace UiDriver
