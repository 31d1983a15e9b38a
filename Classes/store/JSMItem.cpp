/*
 * Defines the field table of a shop item and three readers built on it. Each reader treats an
 * absent count as 0 and never returns a value out of range.
 */
#include "store/JSMItem.h"

#include "net/FieldTable.h"

const ModelDescriptor& JSMItem::staticDescriptor() {
    static const ModelDescriptor d =
        ModelDescriptor::of<JSMItem>("JSMItem", {
                                                    field("item_id", &JSMItem::item_id),
                                                    field("item_name", &JSMItem::item_name),
                                                    field("url_list", &JSMItem::url_list),
                                                    field("item_url", &JSMItem::item_url),
                                                    field("item_type", &JSMItem::item_type),
                                                    field("item_price", &JSMItem::item_price),
                                                    field("item_gold", &JSMItem::item_gold),
                                                    field("item_exnum", &JSMItem::item_exnum),
                                                    field("item_totalnum", &JSMItem::item_totalnum),
                                                    field("item_desc", &JSMItem::item_desc),
                                                    field("left_time", &JSMItem::left_time),
                                                    field("recom_url", &JSMItem::recom_url),
                                                    field("exg_type", &JSMItem::exg_type),
                                                    field("come_from", &JSMItem::come_from),
                                                });
    return d;
}

QStringList JSMItem::getProperties() {
    return staticDescriptor().keys();
}

// The count still available is the total minus the number already exchanged. For example, 10 total
// with 3 exchanged gives 7. 10 total with 12 exchanged is clamped to 0, never negative.
qint64 JSMItem::leftCount() const {
    const qint64 left = item_totalnum.value_or(0) - item_exnum.value_or(0);
    return left > 0 ? left : 0;
}

// This is the exchanged fraction of the total. A total of 0, below 0 or absent gives 0.0, which
// avoids dividing by zero. 3 of 12 gives 0.25; 15 of 10 is clamped to 1.0.
double JSMItem::exchangedShare() const {
    const qint64 total = item_totalnum.value_or(0);
    if (total <= 0)
        return 0.0;
    return qBound(0.0, double(item_exnum.value_or(0)) / double(total), 1.0);
}

// Reads url_list only when it holds a JSON array and keeps only the string elements. For example,
// ["a", 3, "b"] gives ["a", "b"]. An absent value or a non-array value gives an empty list.
QStringList JSMItem::urlList() const {
    QStringList out;
    if (url_list && url_list->isArray())
        for (const QJsonValue& v : url_list->toArray())
            if (v.isString())
                out.append(v.toString());
    return out;
}
