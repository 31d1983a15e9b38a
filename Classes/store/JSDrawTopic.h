#pragma once
// A drawing topic.
#include "net/JSONModel.h"

class JSDrawTopic : public JSModel {
    TESSEL_JS_MODEL(JSDrawTopic)
  public:
    JSInt id;
    JSText topic_name;
    JSInt works;
    JSInt views;
    JSText intro;
    JSText banner1; // shown in topic lists
    JSText banner2; // head of the topic page, share image
    JSInt has_follow;
    JSText created;
    JSInt sort;
    JSInt toped;
    JSInt recommend;
    JSText starttime;
    JSText endtime;

    static QStringList getProperties();
    static QStringList getPropertiesInRecommend(); // topics inside a home-feed section
    // Every absent value of getProperties gets one: texts "", numbers 0.
    void checkValueNull();
};
