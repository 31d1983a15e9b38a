/*
 * A dimmed, full-size overlay with two centred buttons. Each button posts its own notification
 * through the default NotificationCenter, and a press anywhere else on the overlay closes it.
 */
#include "shell/KXCharacterTypeChooser.h"

#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "shell/KXShellNotifications.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

KXCharacterTypeChooser::KXCharacterTypeChooser(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("characterView"));
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    // Each button's lambda captures its own notification by value.
    auto add = [this, layout](const QString& title, const QString& objectName, const QString& notification) {
        auto* button = new QPushButton(title, this);
        button->setObjectName(objectName);
        QObject::connect(button, &QPushButton::clicked, this,
                         [notification]() { NotificationCenter::defaultCenter().post(notification); });
        layout->addWidget(button, 0, Qt::AlignHCenter);
    };
    add(KXLocalizedString("Classic characters"), QStringLiteral("classicCharacters"),
        KXShellNotification::JumpToCharacters);
    add(KXLocalizedString("Beauty characters"), QStringLiteral("beautyCharacters"),
        KXShellNotification::JumpToBeautyCharacters);
    layout->addStretch(1);
}

void KXCharacterTypeChooser::dismiss() {
    hide();
    // deleteLater lets dismiss be called from inside this widget's own event handler.
    deleteLater();
}

void KXCharacterTypeChooser::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Black at alpha 102 out of 255 dims whatever lies beneath.
    painter.fillRect(rect(), QColor(0, 0, 0, 102));
}

// Presses on the buttons are handled by the buttons themselves; any press that reaches this widget
// closes it.
void KXCharacterTypeChooser::mousePressEvent(QMouseEvent* event) {
    event->accept();
    dismiss();
}
