#pragma once
// The details of one news item.
#include "net/JSONModel.h"

class JSNewsInfo : public JSModel {
    TESSEL_JS_MODEL(JSNewsInfo)
  public:
    JSText title;
    JSText body;
    JSInt likes;
    JSInt comments;
    JSInt has_like;

    static QStringList getProperties();
    // Every absent value gets a value: texts "", the counters 0 (how the news page reads them).
    void checkValueNull();
};
