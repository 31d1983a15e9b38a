#pragma once
// A category of the item store. Its reply is not mapped by lists: fromDictionary sets every
// key by name and classifyId from "id".
#include "net/JSONModel.h"

class JSShopClassify : public JSModel {
    TESSEL_JS_MODEL(JSShopClassify)
  public:
    JSInt classifyId;
    JSText icon;
    JSText title;
    JSInt sort;
    JSInt toped;
    JSText created;

    static QStringList getProperties();
    static std::shared_ptr<JSShopClassify> fromDictionary(const QJsonObject& dictionary);
};
