/*
 * Maps one sign-in account's six JSON keys (name, username, token, avatar URL, nickname and
 * gender) onto its fields through a descriptor that is built once, and gives that descriptor's
 * keys as the property list.
 */
#include "store/JSUserAccount.h"

#include "net/FieldTable.h"

const ModelDescriptor& JSUserAccount::staticDescriptor() {
    // Static local: built on the first call, then reused, so every account object shares this one
    // table.
    static const ModelDescriptor d =
        ModelDescriptor::of<JSUserAccount>("JSUserAccount", {
                                                                field("name", &JSUserAccount::name),
                                                                field("username", &JSUserAccount::username),
                                                                field("token", &JSUserAccount::token),
                                                                field("avatarUrl", &JSUserAccount::avatarUrl),
                                                                field("nickname", &JSUserAccount::nickname),
                                                                field("gender", &JSUserAccount::gender),
                                                            });
    return d;
}

QStringList JSUserAccount::getProperties() {
    return staticDescriptor().keys();
}
