#pragma once
// One picture of a cloud comic.
#include "net/JSONModel.h"

class JSCloundPhoto : public JSModel {
    TESSEL_JS_MODEL(JSCloundPhoto)
  public:
    JSText image;
    JSInt width;
    JSInt height;

    static QStringList getProperties();
};
