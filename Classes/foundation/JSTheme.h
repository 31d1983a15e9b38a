#pragma once
// A skin: four texts and fourteen images. From the server the image values are paths under the
// user-file base of cloud storage; in a stored skin an image the server left empty is "ImageEmpty".
#include "net/JSONModel.h"

class JSTheme : public JSModel {
    TESSEL_JS_MODEL(JSTheme)
  public:
    JSText t_id;
    JSText t_name;
    JSText works_check;
    JSText works_uncheck;
    JSText create_check;
    JSText create_uncheck;
    JSText me_check;
    JSText me_uncheck;
    JSText me_notice;
    JSText type_img;
    JSText home_img;
    JSText home_title_img;
    JSText me_title_img;
    JSText tag_img;
    JSText bg_img;
    JSText bg_tessel;
    JSText check_color;
    JSText uncheck_color;

    // All 18 properties in declaration order: the keys a server reply is mapped by.
    static QStringList allPropertyNames();
    // The 14 image properties, in download order.
    static QStringList getDownloadImagePropertyNames();
    // t_id, t_name, uncheck_color, check_color.
    static QStringList getNormalStringPropertyNames();

    // Sets every key that names a property; a null value is skipped with "key %@ is Null".
    void loadFromDictionary(const QJsonObject& dictionary);
};
