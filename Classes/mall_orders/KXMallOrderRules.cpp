/*
 * Holds the order form's checks and request building, and turns an exchange record's fields into
 * display texts. Missing optional fields count as 0 or an empty text throughout. So an item
 * without item_gold costs nothing, and one without stock figures refuses every positive quantity.
 */
#include "mall_orders/KXMallOrderRules.h"

#include "account/KXLoginFieldEdit.h"
#include "core/Localization.h"
#include "foundation/KXUtil.h"
#include "mall_orders/KXAddressViewModel.h"
#include "store/JSMItem.h"
#include "store/JSOrder.h"

#include <QDateTime>

namespace KXOrderRules {

bool isShipped(const JSMItem& item) {
    return item.item_type.value_or(0) != kUnshippedType;
}

qint64 price(qint64 quantity, const JSMItem& item) {
    return quantity * item.item_gold.value_or(0);
}

std::optional<QString> checkOrder(qint64 quantity, const JSMItem& item, qint64 coins, const QString& phone) {
    if (quantity == 0)
        return KXLocalizedString("The exchange count can not be zero!");
    // The stock left is item_totalnum minus item_exnum; with 10 and 7, a quantity of 3 passes and
    // 4 is refused.
    if (quantity > item.item_totalnum.value_or(0) - item.item_exnum.value_or(0))
        return KXLocalizedString("The exchange count is large than item count in mall!");
    if (price(quantity, item) > coins)
        return KXLocalizedString("Your coins are less than the price of the order!");
    if (phone.isEmpty())
        return KXLocalizedString("PhoneNumber can not be empty!");
    if (phone.size() != kPhoneLength)
        return KXLocalizedString("Please input correct phoneNumber!");
    return std::nullopt;
}

QString phoneEdit(const QString& before, const QString& after) {
    const KXLoginFieldEdit::Edit edit = KXLoginFieldEdit::difference(before, after);
    // Only inserted characters are checked. One non-digit in a paste such as "12a" keeps the whole
    // earlier text, and a digit paste that runs past 11 characters is cut at the end.
    for (const QChar c : edit.inserted)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return before;
    return after.left(kPhoneLength);
}

std::optional<Request> orderRequest(qint64 userId, const JSMItem& item, const QString& phone,
                                    std::optional<qint64> addressId, qint64 quantity, const QString& remark,
                                    std::optional<Refusal>* refusal) {
    // The refusal is cleared first, so a caller that reuses one sees only the outcome of this
    // call.
    if (refusal)
        refusal->reset();
    if (!item.item_id)
        return std::nullopt;
    const bool shipped = isShipped(item);
    // Only a shipped good needs the address; for an unshipped one addressId is ignored even when
    // it is present.
    if (shipped && !addressId) {
        if (refusal)
            *refusal = Refusal{KXLocalizedString("Please fill address")};
        return std::nullopt;
    }
    Request request;
    request.parameters = {{QStringLiteral("user_id"), userId},
                          {QStringLiteral("item_id"), *item.item_id},
                          {QStringLiteral("exg_type"), QStringLiteral("1")},
                          {QStringLiteral("user_phone"), phone},
                          {QStringLiteral("item_num"), quantity},
                          {QStringLiteral("remark"), remark}};
    request.keys = {QStringLiteral("user_id"), QStringLiteral("item_id"), QStringLiteral("exg_type"),
                    QStringLiteral("user_phone")};
    if (shipped) {
        // addr_id goes in as a decimal string while user_id, item_id and item_num stay numbers.
        request.parameters.insert(QStringLiteral("addr_id"), QString::number(*addressId));
        request.keys << QStringLiteral("addr_id");
    }
    // item_num and remark are appended after any addr_id, which keeps the key order the header
    // lists.
    request.keys << QStringLiteral("item_num") << QStringLiteral("remark");
    return request;
}

} // namespace KXOrderRules

namespace KXOrderTexts {

QString currencyText(std::optional<qint64> payType) {
    switch (payType.value_or(0)) {
    case 1:
        return KXLocalizedString("coins");
    case 2:
        return KXLocalizedString("gems");
    default:
        // Any pay type other than 1 or 2, and a missing one, gives this single currency sign.
        return QString(QChar(0xFFE5));
    }
}

QString statusText(const JSOrder& order) {
    // The texts JSOrder names the states by.
    static const char* const states[] = {KX_TEXT("Being processed"), KX_TEXT("Delivered"),
                                         KX_TEXT("Received"), KX_TEXT("Completed")};
    const QString english = order.statusText();
    // A match and a miss both end in KXLocalizedString of the same English text, so the result
    // does not depend on the list.
    for (const char* state : states)
        if (english == QLatin1String(state))
            return KXLocalizedString(state);
    return KXLocalizedString(english);
}

QString paidText(const JSOrder& order) {
    return QStringLiteral("%1: %2").arg(currencyText(order.pay_type),
                                        QString::number(order.pay_num.value_or(0)));
}

QString dateText(const JSOrder& order) {
    bool ok = false;
    // Surrounding spaces are trimmed before parsing, so " 42 " counts. A missing exg_date parses
    // as an empty text and gives an empty result.
    const qint64 seconds = order.exg_date.value_or(QString()).trimmed().toLongLong(&ok);
    if (!ok)
        return {};
    return KXUtil::getDateString(QDateTime::fromSecsSinceEpoch(seconds), QStringLiteral("yyyy-MM-dd"));
}

QString destinationText(const JSOrder& order) {
    // The area line comes first and item_addr second, and joinedPlaces joins them.
    return KXAddressViewModel::joinedPlaces(
        {KXAddressViewModel::areaText(order.prov_name, order.city_name, order.area_name),
         order.item_addr.value_or(QString())});
}

} // namespace KXOrderTexts
