#pragma once
// An avatar decoration (pendant): its price, image and whether the user owns it.
#include "net/JSONModel.h"

class JSAvatarDecorate : public JSModel {
    TESSEL_JS_MODEL(JSAvatarDecorate)
  public:
    JSInt p_id;
    JSText p_name;
    JSInt pay_type;
    JSInt pay_price;
    JSText p_url;
    JSInt have_flag;

    static QStringList getProperties();
};
