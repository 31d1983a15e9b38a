#include "editor_panels/KXMaterialPanelHeader.h"

#include "ui/Button.h"
#include "ui/Fonts.h"

#include <QLabel>

KXMaterialPanelHeader::KXMaterialPanelHeader(const QString& title, std::function<void()> dismiss,
                                             QWidget* parent)
    : QWidget(parent) {
    m_title = new QLabel(title, this);
    m_title->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Medium"), 15));
    m_title->setStyleSheet(QStringLiteral("color: #7e7e7e;"));
    m_dismiss = new Button(Button::Type::Custom, this);
    m_dismiss->setObjectName(QStringLiteral("panelDismissButton"));
    // Taking the focus from a caption being typed would drop the keyboard and move the panel
    // under the finger before the tap ends; the panel lets the caption go itself when it hides.
    m_dismiss->setFocusPolicy(Qt::NoFocus);
    m_dismiss->setTitle(QStringLiteral("▾"));
    m_dismiss->setTitleColor(QColor("#7e7e7e"));
    connect(m_dismiss, &Button::clicked, this, [dismiss] {
        if (dismiss)
            dismiss();
    });
}

void KXMaterialPanelHeader::resizeEvent(QResizeEvent*) {
    m_title->setGeometry(12, 0, width() - 60, kHeight);
    m_dismiss->setGeometry(width() - 44, 0, 40, kHeight);
}

void KXMaterialPanelHeader::setTitle(const QString& title) {
    m_title->setText(title);
}

QString KXMaterialPanelHeader::title() const {
    return m_title->text();
}
