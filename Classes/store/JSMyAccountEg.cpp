/*
 * Declares how the two counts of a wallet exchange tier, coin_num and gem_num, are read from JSON
 * under their own names. The table is built once, and getProperties lists its keys.
 */
#include "store/JSMyAccountEg.h"

#include "net/FieldTable.h"

const ModelDescriptor& JSMyAccountEg::staticDescriptor() {
    static const ModelDescriptor d =
        ModelDescriptor::of<JSMyAccountEg>("JSMyAccountEg", {
                                                                field("coin_num", &JSMyAccountEg::coin_num),
                                                                field("gem_num", &JSMyAccountEg::gem_num),
                                                            });
    return d;
}

QStringList JSMyAccountEg::getProperties() {
    return staticDescriptor().keys();
}
