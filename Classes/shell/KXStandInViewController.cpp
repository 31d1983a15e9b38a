/*
 * Shows the title centred in a vertical layout and keeps handed-off values as dynamic properties
 * on the controller.
 */
#include "shell/KXStandInViewController.h"

#include "store/JSMItem.h"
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

void KXStandInViewController::setMallItem(const KXMallItemHandoff& handoff) {
    m_mallItem = handoff;
    // The item id comes from the handed-off item when there is one (0 if it has no id), otherwise
    // from the bare itemId. A missing leftTime leaves an invalid QVariant, not 0.
    setProperty("item_id", handoff.item ? handoff.item->item_id.value_or(0) : handoff.itemId);
    setProperty("userId", handoff.userId);
    setProperty("leftTime", handoff.leftTime ? QVariant(*handoff.leftTime) : QVariant());
}
