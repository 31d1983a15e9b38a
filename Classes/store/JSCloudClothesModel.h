#pragma once
// A clothes column: title, column id, packages.
#include "net/JSONModel.h"
#include "store/JSCloudPackage.h"

class JSCloudClothesModel : public JSModel {
    TESSEL_JS_MODEL(JSCloudClothesModel)
  public:
    JSText name;
    JSInt columns_id;
    JSList<JSCloudPackage> package_list;

    static QStringList getProperties();
};
