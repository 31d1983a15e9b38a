/*
 * Declares the two fields of the reply to placing an order, the remaining coins as an integer and
 * the order number as text, and exposes their keys through getProperties.
 */
#include "store/JSOrderBackInfo.h"

#include "net/FieldTable.h"

const ModelDescriptor& JSOrderBackInfo::staticDescriptor() {
    static const ModelDescriptor d = ModelDescriptor::of<JSOrderBackInfo>(
        "JSOrderBackInfo", {
                               field("left_gold", &JSOrderBackInfo::left_gold),
                               field("order_id", &JSOrderBackInfo::order_id),
                           });
    return d;
}

QStringList JSOrderBackInfo::getProperties() {
    return staticDescriptor().keys();
}
