#pragma once
// One region of the three-level region picker (1 province, 2 city, 3 area).
#include "net/JSONModel.h"

class JSCity : public JSModel {
    TESSEL_JS_MODEL(JSCity)
  public:
    JSInt city_code;
    JSText city_name;
    JSInt city_level;

    static QStringList getProperties();
};
