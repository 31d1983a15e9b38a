#pragma once
// The rules and texts of the mall's order screens, without widgets: the order form's checks, its phone
// field rule and the order it sends; the exchange records' texts (currency, state, date, destination).
// Messages come localised.
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

class JSMItem;
class JSOrder;

namespace KXOrderRules {

inline constexpr int kPhoneLength = 11;
// Goods of this type are not shipped: the form has no address row and the order no address.
inline constexpr qint64 kUnshippedType = 4;

bool isShipped(const JSMItem& item);
// quantity × item_gold, in 64 bits.
qint64 price(qint64 quantity, const JSMItem& item);

// The form's checks in order (quantity, stock, coins, phone present, phone length); the message of
// the first that fails, none when all pass. A price equal to the coins passes.
std::optional<QString> checkOrder(qint64 quantity, const JSMItem& item, qint64 coins, const QString& phone);

// The phone field's rule for one edit (KXTextField::EditRule): an insertion holding anything but the
// digits 0 to 9 is refused whole; a longer text is cut to its first 11 characters.
QString phoneEdit(const QString& before, const QString& after);

// What an order sends: user_id, item_id, exg_type "1", user_phone, addr_id (only with an address),
// item_num and remark, keys in that order.
struct Request {
    QVariantMap parameters;
    QStringList keys;
};
struct Refusal {
    QString message;
};
// The order, or the refusal "Please fill address" for a shipped good without an address; none for a
// good without an item_id (nothing can be ordered).
std::optional<Request> orderRequest(qint64 userId, const JSMItem& item, const QString& phone,
                                    std::optional<qint64> addressId, qint64 quantity, const QString& remark,
                                    std::optional<Refusal>* refusal);

} // namespace KXOrderRules

namespace KXOrderTexts {

// The order's state, localised: 0 "Being processed", 1 "Delivered", 2 "Received", else "Completed".
QString statusText(const JSOrder& order);
// 1 the localised "coins", 2 the localised "gems", anything else "￥".
QString currencyText(std::optional<qint64> payType);
// "<currency>: <pay_num>".
QString paidText(const JSOrder& order);
// exg_date (seconds since 1970) as "yyyy-MM-dd" in the device's time zone; empty when it is no number.
QString dateText(const JSOrder& order);
// The area text of the order's region names followed by item_addr.
QString destinationText(const JSOrder& order);

} // namespace KXOrderTexts
