#pragma once
// A banner of the material shop.
#include "net/JSONModel.h"

class JSCloudBanner : public JSModel {
    TESSEL_JS_MODEL(JSCloudBanner)
  public:
    JSText banner_image;
    JSInt cloud_package_id; // the package the banner opens
    JSInt category_id;

    static QStringList getProperties();
};
