#pragma once
// The reply to placing an order: the coins left and the new order number.
#include "net/JSONModel.h"

class JSOrderBackInfo : public JSModel {
    TESSEL_JS_MODEL(JSOrderBackInfo)
  public:
    JSInt left_gold;
    JSText order_id;

    static QStringList getProperties();
};
