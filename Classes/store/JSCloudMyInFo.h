#pragma once
// One group of the signed-in user's own packages.
#include "net/JSONModel.h"
#include "store/JSCloudPackage.h"

class JSCloudMyInFo : public JSModel {
    TESSEL_JS_MODEL(JSCloudMyInFo)
  public:
    JSInt myPackage_id; // reply key "id"
    JSText name;
    JSInt parent_id;
    JSInt created;
    JSList<JSCloudPackage> package_list;

    static QStringList getProperties();
};
