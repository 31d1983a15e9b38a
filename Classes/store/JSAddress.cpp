/*
 * Maps the address model's reply keys onto its fields through a descriptor that is built once, and
 * turns a filled address back into request parameters. The descriptor feeds getProperties.
 * addressParameters and addressParameterKeys form a separate, hand-written key set, so the two
 * must be changed together.
 */
#include "store/JSAddress.h"

#include "net/FieldTable.h"

const ModelDescriptor& JSAddress::staticDescriptor() {
    static const ModelDescriptor d =
        ModelDescriptor::of<JSAddress>("JSAddress", {
                                                        field("add_id", &JSAddress::add_id),
                                                        field("prov_id", &JSAddress::prov_id),
                                                        field("city_id", &JSAddress::city_id),
                                                        field("area_id", &JSAddress::area_id),
                                                        field("rev_name", &JSAddress::rev_name),
                                                        field("rev_addr", &JSAddress::rev_addr),
                                                        field("pos_num", &JSAddress::pos_num),
                                                        field("prov_name", &JSAddress::prov_name),
                                                        field("city_name", &JSAddress::city_name),
                                                        field("area_name", &JSAddress::area_name),
                                                    });
    return d;
}

QStringList JSAddress::getProperties() {
    return staticDescriptor().keys();
}

// An absent field adds no key, so an address with only add_id 5 and rev_name set yields two
// entries. The street address goes out under "rev_add", not under the model key "rev_addr".
// QVariantMap keeps its keys sorted, so iteration follows key order, not insertion order.
QVariantMap JSAddress::addressParameters() const {
    QVariantMap p;
    if (rev_name)
        p.insert(QStringLiteral("rev_name"), *rev_name);
    if (add_id)
        p.insert(QStringLiteral("add_id"), *add_id);
    if (rev_addr)
        p.insert(QStringLiteral("rev_add"), *rev_addr);
    if (pos_num)
        p.insert(QStringLiteral("pos_num"), *pos_num);
    if (prov_id)
        p.insert(QStringLiteral("prov_id"), *prov_id);
    if (city_id)
        p.insert(QStringLiteral("city_id"), *city_id);
    if (area_id)
        p.insert(QStringLiteral("area_id"), *area_id);
    return p;
}

// These are the same seven keys that addressParameters can emit, including "rev_add"; both lists
// must change together.
QStringList JSAddress::addressParameterKeys() {
    return {QStringLiteral("rev_name"), QStringLiteral("add_id"),  QStringLiteral("rev_add"),
            QStringLiteral("pos_num"),  QStringLiteral("prov_id"), QStringLiteral("city_id"),
            QStringLiteral("area_id")};
}
