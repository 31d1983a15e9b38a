/*
 * Fills the exchange-record rows and lays out the detail cell's title–value pairs. A record row
 * takes the name, the count prefixed with "x", the paid text and the item picture from one
 * JSOrder. The detail cell rebuilds its labels each time it is set up and reports the height they
 * need.
 */
#include "mall_orders/KXMallRecordCells.h"

#include "core/Localization.h"
#include "mall/KXMallLook.h"
#include "mall_orders/KXMallOrderLook.h"
#include "mall_orders/KXMallOrderRules.h"
#include "store/JSOrder.h"
#include "ui/ImageView.h"
#include "ui/Screen.h"
#include "uikit/KXUtilUI.h"

#include <QFontMetrics>
#include <QLabel>

KXExchangeRecordCell::KXExchangeRecordCell(QWidget* parent)
    : KXMallGoodRow(kReuseIdentifier, {16, KXMallLook::dark(), QStringLiteral("recordNameLabel")},
                    {14, KXMallLook::dark(), QStringLiteral("recordPaidLabel")},
                    {14, KXMallLook::grey(), QStringLiteral("recordCountLabel")}, Order::DetailAboveGold,
                    parent) {}

void KXExchangeRecordCell::configureCellWithOrder(const std::shared_ptr<JSOrder>& order) {
    // A null order leaves the row's earlier texts and picture in place.
    if (!order)
        return;
    m_info->setText(order->item_name.value_or(QString()));
    m_detail->setText(QStringLiteral("x") + order->item_num.value_or(QString()));
    m_gold->setText(KXOrderTexts::paidText(*order));
    KXUtil::setImageView(m_icon, order->item_url.value_or(QString()), QStringLiteral("Loading"));
}

KXMulityLableCell::KXMulityLableCell(QWidget* parent)
    : TableViewCell(Style::Default, kReuseIdentifier, parent) {}

int KXMulityLableCell::titleColumnWidth(const QStringList& titles) {
    QString longest;
    for (const QString& title : titles)
        if (title.size() > longest.size())
            longest = title;
    // The column width is the 18-point advance of the title with the most characters; when titles
    // have equal length, the first one is kept.
    return QFontMetrics(KXMallLook::light(18)).horizontalAdvance(longest);
}

double KXMulityLableCell::setUpLabelsWithDictionary(const QMap<QString, QString>& values,
                                                    const QStringList& titles) {
    // The rows of an earlier set-up go (the cell's own labels stay).
    for (QWidget* label : m_rows)
        delete label;
    m_rows.clear();
    const int screenWidth = Screen::size().width();
    const int column = titleColumnWidth(titles);
    int h = 0;
    for (const QString& title : titles) {
        QLabel* name = KXMallOrderLook::label(14, KXMallLook::dark(), contentView());
        name->setText(title.isEmpty() ? QString() : title + QStringLiteral(":"));
        name->setGeometry(10, h + 10, column, 15);
        QLabel* value = KXMallOrderLook::label(14, KXMallLook::dark(), contentView());
        value->setWordWrap(true);
        value->setText(values.value(title));
        // Values wrap at half the screen width and start two pixels right of the title column.
        const int height = KXMallOrderLook::textHeight(value->text(), 14, screenWidth / 2);
        value->setGeometry(column + 2, h + 10, screenWidth / 2, height);
        name->show();
        value->show();
        m_rows << name << value;
        // Only the value's height advances h; the title stays 15 high. Two values of 17 and 34
        // pixels give h 51 and a returned height of 66.
        h += height;
    }
    return h + 15;
}
