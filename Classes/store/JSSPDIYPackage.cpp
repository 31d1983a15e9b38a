/*
 * Describes a beauty-shop package and builds the two JSON mappings that its list reply and its
 * detail reply need. The descriptor holds all eight members, while getProperties names only six
 * plain fields. Each mapping therefore adds the id rename and the part relationship itself.
 */
#include "store/JSSPDIYPackage.h"

#include "net/FieldTable.h"
#include "net/JSONMapping.h"

const ModelDescriptor& JSSPDIYPackage::staticDescriptor() {
    using P = JSSPDIYPackage;
    static const ModelDescriptor d =
        ModelDescriptor::of<P>("JSSPDIYPackage", {
                                                     field("package_id", &P::package_id).from("id"),
                                                     field("title", &P::title),
                                                     field("category", &P::category),
                                                     field("title_thumb", &P::title_thumb),
                                                     field("price", &P::price),
                                                     field("has_buy", &P::has_buy),
                                                     field("is_new", &P::is_new),
                                                     field("res_list", &P::res_list),
                                                 });
    return d;
}

QStringList JSSPDIYPackage::getProperties() {
    return {QStringLiteral("title"), QStringLiteral("category"), QStringLiteral("title_thumb"),
            QStringLiteral("price"), QStringLiteral("is_new"),   QStringLiteral("has_buy")};
}

JSONMapping JSSPDIYPackage::packageListMapping(bool withParts) {
    JSONMapping m = JSONMapping::withKeys<JSSPDIYPackage>(getProperties());
    // Without this rename the package id would stay unset, since "package_id" is not in
    // getProperties.
    m.addRename(QStringLiteral("id"), QStringLiteral("package_id"));
    // When withParts is false, res_list is not mapped and list entries carry no parts. This
    // relationship is given no nested mapping of its own, unlike the one in packageInfoMapping.
    if (withParts)
        m.addRelationship(QStringLiteral("res_list"), QStringLiteral("res_list"));
    return m;
}

// Parts mapped this way keep res_id and the four placement records unset.
// toCharaterPartEntityWithDirection then gives them "db_id" 0 and all-zero bounds.
JSONMapping JSSPDIYPackage::packageInfoMapping() {
    JSONMapping m = JSONMapping::withKeys<JSSPDIYPackage>(getProperties());
    m.addRename(QStringLiteral("id"), QStringLiteral("package_id"));
    // The parts by their property list alone: no ids, no placements.
    m.addRelationship(QStringLiteral("actionList"), QStringLiteral("res_list"),
                      JSONMapping::withKeys<JSSPDIYResInfo>(JSSPDIYResInfo::getProperties()));
    return m;
}
