#include "account/KXStartVCRegistViewController.h"

#include "core/Localization.h"
#include "ui/Fonts.h"
#include "ui/Screen.h"

#include <QLabel>
#include <QPushButton>

KXStartVCRegistViewController::KXStartVCRegistViewController(QObject* parent) : BaseViewController(parent) {}

void KXStartVCRegistViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    QWidget* root = view();
    m_skip = new QPushButton(KXLocalizedString("Skip"), root);
    m_skip->setObjectName(QStringLiteral("skipButton"));
    m_skip->setFlat(true);
    m_skip->setGeometry(Screen::size().width() - 76, Screen::statusBarHeight() + 6, 64, 32);
    QObject::connect(m_skip, &QPushButton::clicked, this, [this] { skip(); });
    auto* welcome = new QLabel(KXLocalizedString("Welcome"), root);
    welcome->setAlignment(Qt::AlignCenter);
    welcome->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), 22));
    welcome->setGeometry(0, Screen::size().height() / 2 - 20, Screen::size().width(), 40);
}

void KXStartVCRegistViewController::skip() {
    std::function<void()> done = m_done;
    dismissViewController(true, [done] {
        if (done)
            done();
    });
}
