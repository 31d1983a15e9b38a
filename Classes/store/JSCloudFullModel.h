#pragma once
// One column of a shop category page.
#include "net/JSONModel.h"
#include "store/JSCloudPackage.h"

class JSCloudFullModel : public JSModel {
    TESSEL_JS_MODEL(JSCloudFullModel)
  public:
    JSText fullModel_id; // reply key "id", kept as text
    JSInt columns_id;
    JSText name;
    JSInt cloud_category_id;
    JSInt status;
    JSInt created;
    JSList<JSCloudPackage> package_list;

    static QStringList getProperties();
};
