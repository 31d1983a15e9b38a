/*
 * Declares JS3rdPartyAccount's two JSON fields, username and name, once in a static descriptor.
 * getProperties returns that descriptor's keys.
 */
#include "store/JS3rdPartyAccount.h"

#include "net/FieldTable.h"

const ModelDescriptor& JS3rdPartyAccount::staticDescriptor() {
    static const ModelDescriptor d = ModelDescriptor::of<JS3rdPartyAccount>(
        "JS3rdPartyAccount", {
                                 field("username", &JS3rdPartyAccount::username),
                                 field("name", &JS3rdPartyAccount::name),
                             });
    return d;
}

QStringList JS3rdPartyAccount::getProperties() {
    return staticDescriptor().keys();
}
