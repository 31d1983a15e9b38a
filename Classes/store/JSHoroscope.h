#pragma once
// Today's horoscope of the signed-in user with the destined person.
// Every absent value becomes "" on checkValueNull; a number field then reads 0. The five luck
// values are read as doubles: the server sends halves (3.5).
#include "net/JSONModel.h"

class JSHoroscope : public JSModel {
    TESSEL_JS_MODEL(JSHoroscope)
  public:
    JSDouble summary;
    JSDouble love;
    JSDouble health;
    JSDouble treasure;
    JSDouble cause;
    JSText narrate;
    JSText suitable;
    JSText unsuitable;
    JSInt destine_id;
    JSInt has_unlock;
    JSText destine_avatar;
    JSText destine_nickname;
    JSText constellation;
    JSInt has_follow;

    static QStringList getProperties();
    void checkValueNull();
};
