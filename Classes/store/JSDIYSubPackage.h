#pragma once
// The downloadable archive of a cloud package.
#include "net/JSONModel.h"

class JSDIYSubPackage : public JSModel {
    TESSEL_JS_MODEL(JSDIYSubPackage)
  public:
    JSInt diy_id; // reply key "id"
    JSInt cloud_package_id;
    JSInt created;
    JSText package_location; // path of the zip archive in public storage
    JSText intro_image;
    JSText intro;
    JSInt downloads;

    static QStringList getProperties();
};
