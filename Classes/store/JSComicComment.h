#pragma once
// One comment on a comic, a cloud comic or a news item; also the record a new comment is
// composed in.
#include "net/JSONModel.h"

#include <QMap>

class JSComicComment : public JSModel {
    TESSEL_JS_MODEL(JSComicComment)
  public:
    JSInt comment_id;
    JSInt comic_id;
    JSInt user_id;
    JSText message;
    JSInt reply_to;
    JSText created;
    JSText nickname;
    JSText avatar;
    JSInt commenter_id;
    JSText reply_to_user;

    static QStringList getProperties();
    static QStringList getStringProperties();
    // Reply key → property, "id" to comment_id included (comments of comics and cloud comics).
    static QMap<QString, QString> getPropertiesMapDict();
    // The same with "news_id" as the source of comic_id (comments of a news item).
    static QMap<QString, QString> getNewsPropertiesMapDict();

    void checkValueNull();
};
