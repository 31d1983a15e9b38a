#pragma once
// One entry of the message centre's lists and of a series' track.
#include "net/JSONModel.h"

class JSMessage : public JSModel {
    TESSEL_JS_MODEL(JSMessage)
  public:
    JSInt message_id; // reply key "id" in the list calls
    JSText title;
    JSText content;
    JSDate created;
    JSInt type;
    JSInt data;   // id of the object the entry is about (a comment id for type 1)
    JSInt status; // above 0: read
    JSText avatar;
    JSInt user_id;
    JSInt sp_type;
    JSInt comic_id;
    JSInt reply_to;
    JSText nickname;
    JSInt sender_id;
    JSInt news_id;

    static QStringList getProperties(); // the fourteen keys without "id"

    // The image to show for the sender: an app image name or a full address.
    QString avatarUrl() const;
    bool hasRead() const;
    // The comment an entry of type 1 is about; 0 otherwise.
    qint64 comment_id() const;
};
