#pragma once
// Where a beauty part sits in one facing direction.
#include "net/JSONModel.h"

class JSSPDIYResAtom : public JSModel {
    TESSEL_JS_MODEL(JSSPDIYResAtom)
  public:
    JSDouble bound_x;
    JSDouble bound_y;
    JSDouble default_x;
    JSDouble default_y;

    static QStringList getProperties();
};
