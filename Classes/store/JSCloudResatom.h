#pragma once
// One image or animation of a cloud material item.
#include "net/JSONModel.h"

#include <QVariantMap>

class JSCloudResatom : public JSModel {
    TESSEL_JS_MODEL(JSCloudResatom)
  public:
    JSInt resatom_id;
    JSText name;
    JSText code;
    JSText filename; // relative to the resources root
    JSText data;
    JSInt is_animated;
    JSInt frames;
    JSInt fps;
    JSInt bound_x;
    JSInt bound_y;
    JSInt default_x;
    JSInt default_y;
    JSInt resman_res_id;
    JSInt resman_category_id;

    static QStringList getProperties();
    // The atom dictionary the editor places: the fourteen keys (null marker when absent), "db_id",
    // "res_id" and "category_id" (0 when absent), "publish_type" "" and "iscloud" true.
    QVariantMap toDictionary() const;
};
