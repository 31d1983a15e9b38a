/*
 * Registers KXAsset's five coin fields with the model layer in a descriptor built once, then names
 * two subsets by hand: three account keys and the two shop balance keys. The subsets are literals,
 * so renaming a descriptor field means renaming it here too.
 */
#include "store/KXAsset.h"

#include "net/FieldTable.h"

const ModelDescriptor& KXAsset::staticDescriptor() {
    static const ModelDescriptor d =
        ModelDescriptor::of<KXAsset>("KXAsset", {
                                                    field("my_coin", &KXAsset::my_coin),
                                                    field("total_coin", &KXAsset::total_coin),
                                                    field("surplus_coin", &KXAsset::surplus_coin),
                                                    field("coins", &KXAsset::coins),
                                                    field("gems", &KXAsset::gems),
                                                });
    return d;
}

QStringList KXAsset::getProperties() {
    return {QStringLiteral("my_coin"), QStringLiteral("total_coin"), QStringLiteral("surplus_coin")};
}

QStringList KXAsset::getShopProperties() {
    return {QStringLiteral("coins"), QStringLiteral("gems")};
}
