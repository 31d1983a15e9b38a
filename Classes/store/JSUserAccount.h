#pragma once
// One sign-in account of the signed-in user, kept in the login record.
#include "net/JSONModel.h"

class JSUserAccount : public JSModel {
    TESSEL_JS_MODEL(JSUserAccount)
  public:
    JSText name;
    JSText username;
    JSText token;
    JSText avatarUrl;
    JSText nickname;
    JSInt gender;

    static QStringList getProperties();
};
