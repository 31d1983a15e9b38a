/*
 * Declares the two login fields as manual in the field table: the nested profile and the list of
 * accounts.
 */
#include "store/JSLoginUserInfo.h"

#include "net/FieldTable.h"

const ModelDescriptor& JSLoginUserInfo::staticDescriptor() {
    static const ModelDescriptor d = ModelDescriptor::of<JSLoginUserInfo>(
        "JSLoginUserInfo", {
                               field("profile", &JSLoginUserInfo::profile).manual(),
                               field("accounts", &JSLoginUserInfo::accounts).manual(),
                           });
    return d;
}
