#pragma once
// A package of the beauty shop: clothes, hair, face or expression parts for beauty characters.
#include "net/JSONModel.h"
#include "store/JSSPDIYResInfo.h"

class JSONMapping;

class JSSPDIYPackage : public JSModel {
    TESSEL_JS_MODEL(JSSPDIYPackage)
  public:
    JSInt package_id;
    JSText title;
    JSInt category; // the shop's part category (1 hair, 2 face, 3 expression, 4 clothes)
    JSText title_thumb;
    JSInt price;
    JSInt has_buy;
    JSInt is_new;
    JSList<JSSPDIYResInfo> res_list;

    static QStringList getProperties();
    // Package lists: getProperties and "id" → package_id; with the parts from "res_list" when asked.
    static JSONMapping packageListMapping(bool withParts);
    // The reply detailing one package: its parts come under "actionList", mapped by the part's
    // getProperties alone.
    static JSONMapping packageInfoMapping();
};
