#pragma once
// One entry of the hot-author ranking.
// Every absent value becomes "" on checkValueNull; a number field then reads 0.
#include "net/JSONModel.h"

class JSHotAuthorModel : public JSModel {
    TESSEL_JS_MODEL(JSHotAuthorModel)
  public:
    JSInt id;
    JSText nickname;
    JSText avatar;
    JSInt rank;
    JSText summary;
    JSText magnum_opus;
    JSInt sex;
    JSInt following;
    JSText created;
    JSInt user_id;
    JSText title_image;
    JSText name;
    JSInt group_id;

    static QStringList getProperties();
    void checkValueNull();
};
