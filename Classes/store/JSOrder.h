#pragma once
// One order of the coin mall (exchange records and order detail).
#include "net/JSONModel.h"

class JSOrder : public JSModel {
    TESSEL_JS_MODEL(JSOrder)
  public:
    JSInt item_id;
    JSText item_name;
    JSText item_url;
    JSText item_num;
    JSInt item_type;
    JSInt pay_type;
    JSInt pay_num;
    JSText item_status;
    JSText pos_type;
    JSText item_rev;
    JSText item_addr;
    JSText item_tel;
    JSText order_id;
    JSText exg_date;
    JSText prov_name;
    JSText city_name;
    JSText area_name;

    static QStringList getProperties();
    // The English source text of the order's state (item_status read as an integer):
    // 0 "Being processed", 1 "Delivered", 2 "Received", anything else "Completed".
    QString statusText() const;
};
