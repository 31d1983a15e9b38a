#pragma once
// A suggested search keyword.
#include "net/JSONModel.h"

#include <QMap>

class JSKeyWord : public JSModel {
    TESSEL_JS_MODEL(JSKeyWord)
  public:
    JSInt key_id; // reply key "id"
    JSInt hot;
    JSText keyword;
    JSInt count;
    JSInt toped;
    JSText created;

    static QStringList getProperties();
    static QMap<QString, QString> getKeyWordLiteMap(); // {"id": key_id}
    // Every absent value of getProperties gets one: texts "", numbers 0.
    void checkValueNull();
};
