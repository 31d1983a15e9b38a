#pragma once
// The user's coin figures: the Daily tab's coin account and the balances after a purchase.
#include "net/JSONModel.h"

class KXAsset : public JSModel {
    TESSEL_JS_MODEL(KXAsset)
  public:
    JSInt my_coin;
    JSInt total_coin;
    JSInt surplus_coin;
    JSInt coins;
    JSInt gems;

    static QStringList getProperties();
    static QStringList getShopProperties();
};
