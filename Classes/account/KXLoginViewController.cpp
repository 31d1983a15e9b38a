#include "account/KXLoginViewController.h"

#include "core/Localization.h"
#include "ui/Fonts.h"

#include <QLabel>
#include <QVBoxLayout>

KXLoginViewController::KXLoginViewController(QObject* parent) : BaseViewController(parent) {
    setTitle(KXLocalizedString("Sign in"));
}

void KXLoginViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    auto* layout = new QVBoxLayout(view());
    layout->addStretch(1);
    auto* label = new QLabel(KXLocalizedString("Signing in arrives in a later version."), view());
    label->setObjectName(QStringLiteral("loginPlaceholder"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), 16));
    layout->addWidget(label);
    m_close = new QPushButton(KXLocalizedString("Close"), view());
    m_close->setObjectName(QStringLiteral("loginClose"));
    connect(m_close, &QPushButton::clicked, this, [this]() { close(); });
    layout->addWidget(m_close, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}

void KXLoginViewController::close() {
    dismissViewController(true);
}
