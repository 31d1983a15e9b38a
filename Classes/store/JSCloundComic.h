#pragma once
// A comic that the server serves as a sequence of pictures.
#include "net/JSONModel.h"
#include "store/JSCloundPhoto.h"

class JSCloundComic : public JSModel {
    TESSEL_JS_MODEL(JSCloundComic)
  public:
    JSInt id;
    JSText title;
    JSText tags;
    JSInt likes;
    JSInt views;
    JSInt has_like;
    JSInt has_favorite;
    JSList<JSCloundPhoto> content; // the pictures in reading order

    static QStringList getProperties();
};
