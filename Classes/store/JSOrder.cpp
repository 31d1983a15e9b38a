/*
 * Describes the seventeen JSON fields of a coin-mall order, each taken under its own name, and
 * turns the order's status into a display string. Most order fields, item_num and item_status
 * among them, are held as text. For that reason statusText converts the status through
 * JSONTransform before it picks a label.
 */
#include "store/JSOrder.h"

#include "net/FieldTable.h"
#include "net/JSONTransform.h"

const ModelDescriptor& JSOrder::staticDescriptor() {
    static const ModelDescriptor d =
        ModelDescriptor::of<JSOrder>("JSOrder", {
                                                    field("item_id", &JSOrder::item_id),
                                                    field("item_name", &JSOrder::item_name),
                                                    field("item_url", &JSOrder::item_url),
                                                    field("item_num", &JSOrder::item_num),
                                                    field("item_type", &JSOrder::item_type),
                                                    field("pay_type", &JSOrder::pay_type),
                                                    field("pay_num", &JSOrder::pay_num),
                                                    field("item_status", &JSOrder::item_status),
                                                    field("pos_type", &JSOrder::pos_type),
                                                    field("item_rev", &JSOrder::item_rev),
                                                    field("item_addr", &JSOrder::item_addr),
                                                    field("item_tel", &JSOrder::item_tel),
                                                    field("order_id", &JSOrder::order_id),
                                                    field("exg_date", &JSOrder::exg_date),
                                                    field("prov_name", &JSOrder::prov_name),
                                                    field("city_name", &JSOrder::city_name),
                                                    field("area_name", &JSOrder::area_name),
                                                });
    return d;
}

QStringList JSOrder::getProperties() {
    return staticDescriptor().keys();
}

QString JSOrder::statusText() const {
    // The status text, e.g. "2", is wrapped in a QJsonValue because item_status is text, not a
    // number. An absent status, or a conversion that yields no value, counts as 0 and reads "Being
    // processed".
    const qint64 status = item_status ? JSONTransform::toInt64(QJsonValue(*item_status)).value_or(0) : 0;
    switch (status) {
    case 0:
        return QStringLiteral("Being processed");
    case 1:
        return QStringLiteral("Delivered");
    case 2:
        return QStringLiteral("Received");
    // Every value outside 0 to 2 lands here, negative ones included: 3 and -1 both read
    // "Completed".
    default:
        return QStringLiteral("Completed");
    }
}
