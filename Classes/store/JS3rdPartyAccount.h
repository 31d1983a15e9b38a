#pragma once
// A social account bound to the signed-in user (the account list reply).
#include "net/JSONModel.h"

class JS3rdPartyAccount : public JSModel {
    TESSEL_JS_MODEL(JS3rdPartyAccount)
  public:
    JSText username;
    JSText name;

    static QStringList getProperties();
};
