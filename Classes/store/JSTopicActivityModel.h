#pragma once
// An activity or news entry of a topic.
#include "net/JSONModel.h"

class JSTopicActivityModel : public JSModel {
    TESSEL_JS_MODEL(JSTopicActivityModel)
  public:
    JSInt id;
    JSText title;
    JSText thumb;
    JSInt featured;
    JSText body; // shown as a web page when the entry is opened
    JSText device_type;
    JSText comet;
    JSText language;
    JSText created;
    JSInt news_id;

    static QStringList getProperties();
    // Every absent value of getProperties gets one: texts "", numbers 0.
    void checkValueNull();
};
