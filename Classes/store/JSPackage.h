#pragma once
// The material package that an item of the item store sells.
#include "net/JSONModel.h"

class JSPackage : public JSModel {
    TESSEL_JS_MODEL(JSPackage)
  public:
    JSInt packageId;
    JSText name;
    JSInt state;
    JSInt downloads;
    JSInt target_version;
    JSText package_location;
    JSText thumb;
    JSText detail_image;
    JSText intro;
    JSText created;
    JSInt my_downloads;
    JSInt item_id;
    JSInt type;
    JSInt sort;
    JSText banner;
    JSInt has_buy;

    static QStringList getProperties();
};
