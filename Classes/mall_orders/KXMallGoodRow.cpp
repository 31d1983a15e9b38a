/*
 * Builds the shared good row: the constructor makes the picture and three labels from their Line
 * descriptions, and layoutSubviews puts the 60 by 60 picture left, the name on top and the two
 * lower lines in the order m_order names, so subclasses only choose fonts, colours and order.
 */
#include "mall_orders/KXMallGoodRow.h"

#include "mall_orders/KXMallOrderLook.h"
#include "ui/ImageView.h"

#include <QLabel>

KXMallGoodRow::KXMallGoodRow(const QString& reuseIdentifier, const Line& info, const Line& gold,
                             const Line& detail, Order order, QWidget* parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent), m_order(order) {
    const auto make = [this](const Line& line) {
        QLabel* label = KXMallOrderLook::label(line.pointSize, line.color, contentView());
        label->setObjectName(line.objectName);
        return label;
    };
    m_icon = new ImageView(contentView());
    m_icon->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    m_info = make(info);
    m_gold = make(gold);
    m_detail = make(detail);
}

void KXMallGoodRow::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const QRect area = contentView()->rect();
    m_icon->setGeometry(10, 10, 60, 60);
    // 80 is 10 margin, 60 picture and a 10 gap; w keeps 10 px on the right, e.g. width 320 gives
    // 230.
    const int x = 80, w = area.width() - x - 10;
    const bool goldFirst = m_order == Order::GoldAboveDetail;
    m_info->setGeometry(x, 8, w, 22);
    (goldFirst ? m_gold : m_detail)->setGeometry(x, 32, w, 20);
    (goldFirst ? m_detail : m_gold)->setGeometry(x, 54, w, 20);
}
