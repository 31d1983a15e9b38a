#include "ui/Keyboard.h"

#include "core/NotificationCenter.h"
#include "ui/Screen.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

Keyboard* Keyboard::instance() {
    static Keyboard* keyboard = new Keyboard; // lives for the process
    return keyboard;
}

Keyboard::Keyboard() {
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        connect(app, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
            if (isTextInput(now)) {
                m_input = now;
                show();
            } else if (old && old == m_input && !isTextInput(old)) {
                // The input lost the focus while it is being destroyed (its own class has gone): the
                // screens hearing the hide would lay out widgets that are being torn down. They hear it
                // on the next turn of the event loop, if no input took the focus by then.
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        if (!isTextInput(QApplication::focusWidget()))
                            hide();
                    },
                    Qt::QueuedConnection);
            } else {
                hide();
            }
        });
    }
}

bool Keyboard::isTextInput(const QWidget* widget) {
    if (!widget)
        return false;
    if (auto* line = qobject_cast<const QLineEdit*>(widget))
        return !line->isReadOnly();
    if (auto* text = qobject_cast<const QTextEdit*>(widget))
        return !text->isReadOnly();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    return false;
}

QRect Keyboard::frame() const {
    if (!m_visible)
        return {};
    const QSize screen = Screen::size();
    const int h = Screen::isTablet() ? kTabletHeight : kPhoneHeight;
    return QRect(0, screen.height() - h, screen.width(), h);
}

void Keyboard::post(const QString& name, const QRect& frame) {
    NotificationCenter::defaultCenter().post(name, {},
                                             {{kFrameEndKey, frame}, {kDurationKey, kAnimationDuration}});
}

void Keyboard::show() {
    if (m_visible)
        return;
    m_visible = true;
    post(kWillShow, frame());
    post(kDidShow, frame());
}

void Keyboard::hide() {
    if (!m_visible)
        return;
    const QSize screen = Screen::size();
    const QRect end(0, screen.height(), screen.width(), Screen::isTablet() ? kTabletHeight : kPhoneHeight);
    m_visible = false;
    post(kWillHide, end);
    post(kDidHide, end);
}
