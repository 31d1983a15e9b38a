#pragma once
// The login record's content: the user's profile and login accounts (either may be unset).
// The account manager archives it; the sign-in actions build it.
#include "net/JSONModel.h"
#include "store/JSUserAccount.h"
#include "store/JSUserProfile.h"

class JSLoginUserInfo : public JSModel {
    TESSEL_JS_MODEL(JSLoginUserInfo)
  public:
    JSRef<JSUserProfile> profile;
    JSList<JSUserAccount> accounts;
};
