#pragma once
// A task alert as a plain model.
#include "net/JSONModel.h"

class KXTaskAlerts : public JSModel {
    TESSEL_JS_MODEL(KXTaskAlerts)
  public:
    JSText type;
    JSInt id;
    JSInt coins;
    JSInt gems;
    JSText message;
    JSText created;

    static QStringList getProperties();
};
