#pragma once
// A device record (brand, push token, type, model, language); no key list of its own.
#include "net/JSONModel.h"

class JSInstall : public JSModel {
    TESSEL_JS_MODEL(JSInstall)
  public:
    JSText device_brand;
    JSText device_token;
    JSText device_type;
    JSText device_model;
    JSText language;
};
