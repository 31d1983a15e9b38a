#include "shell/KXStandInViewController.h"

#include "ui/Fonts.h"

#include <QLabel>
#include <QVBoxLayout>

KXStandInViewController::KXStandInViewController(const QString& title, QObject* parent)
    : BaseViewController(parent) {
    setTitle(title);
}

void KXStandInViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    auto* layout = new QVBoxLayout(view());
    auto* label = new QLabel(title(), view());
    label->setObjectName(QStringLiteral("standInTitle"));
    label->setAlignment(Qt::AlignCenter);
    label->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), 18));
    layout->addWidget(label);
}
