#pragma once
// One item of the coin mall.
#include "net/JSONModel.h"

class JSMItem : public JSModel {
    TESSEL_JS_MODEL(JSMItem)
  public:
    JSInt item_id;
    JSText item_name;
    JSJson url_list;
    JSText item_url;
    JSInt item_type;
    JSDouble item_price;
    JSInt item_gold;
    JSInt item_exnum;
    JSInt item_totalnum;
    JSText item_desc;
    JSInt left_time;
    JSText recom_url;
    JSInt exg_type;
    JSText come_from;

    static QStringList getProperties();
    // Pieces still to exchange (item_totalnum - item_exnum, never below 0); 0 when unknown.
    qint64 leftCount() const;
    // The exchanged share item_exnum / item_totalnum in [0, 1]; 0 without a total.
    double exchangedShare() const;
    // The texts of url_list (other entries skipped).
    QStringList urlList() const;
};
