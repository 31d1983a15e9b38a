#pragma once
// One gem-to-coin exchange tier of the wallet.
#include "net/JSONModel.h"

class JSMyAccountEg : public JSModel {
    TESSEL_JS_MODEL(JSMyAccountEg)
  public:
    JSInt coin_num;
    JSInt gem_num;

    static QStringList getProperties();
};
