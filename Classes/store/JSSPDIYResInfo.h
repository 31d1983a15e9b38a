#pragma once
// One beauty part (an action of a clothes package) with its images and placements for the
// facing directions.
#include "net/JSONModel.h"
#include "store/JSSPDIYResAtom.h"

class JSSPDIYResInfo : public JSModel {
    TESSEL_JS_MODEL(JSSPDIYResInfo)
  public:
    JSInt res_id;
    JSInt category;
    JSInt package_id;
    JSInt sp_type;
    JSText title;
    JSText title_thumb;
    JSText turn;
    JSText turn_front;
    JSText turn_right_front;
    JSText turn_right_back;
    JSRef<JSSPDIYResAtom> data;
    JSRef<JSSPDIYResAtom> data_front;
    JSRef<JSSPDIYResAtom> data_right_front;
    JSRef<JSSPDIYResAtom> data_right_back;

    static QStringList getProperties();
    static QStringList getPropertiesWithId();
};
