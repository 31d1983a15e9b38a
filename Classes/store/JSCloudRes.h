#pragma once
// One material item of a cloud package.
#include "net/JSONModel.h"
#include "store/JSCloudResatom.h"

class JSCloudRes : public JSModel {
    TESSEL_JS_MODEL(JSCloudRes)
  public:
    JSText name;
    JSText code;
    JSText title;
    JSText tag;
    JSText thumbnail;
    JSInt res_id;
    JSList<JSCloudResatom> resatom_list; // the first is the one placed in the editor

    static QStringList getProperties();
};
