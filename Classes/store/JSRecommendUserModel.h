#pragma once
// A recommended user as the hot-user list of the search page gets it.
// The reply also carries the user's "password", "user_token" and "installation_id": they are
// another user's secrets, so the model has no property for them and they are dropped when mapped.
#include "net/JSONModel.h"

class JSRecommendUserModel : public JSModel {
    TESSEL_JS_MODEL(JSRecommendUserModel)
  public:
    JSInt id;
    JSText device;
    JSText username;
    JSText nickname;
    JSText country;
    JSText mobile;
    JSInt mobile_verified;
    JSText email;
    JSInt email_verified;
    JSText intro;
    JSInt experience;
    JSInt coins;
    JSInt gems;
    JSDouble money;
    JSInt rating;
    JSInt comic_count;
    JSInt likes;
    JSInt comments;
    JSInt disable_comment;
    JSInt comment_notify;
    JSInt favorite_notify;
    JSInt notify_sound_enabled;
    JSInt notify_sound;
    JSInt allow_favorite;
    JSInt hide_all_comics;
    JSInt rated;
    JSInt sfx;
    JSInt music;
    JSInt vibration;
    JSInt following;
    JSInt fans;
    JSInt level;
    JSText language;
    JSText avatar;
    JSText avatar_path;
    JSText current_version;
    JSText last_opened;
    JSInt badge;
    JSText created;
    JSText location;
    JSInt sex;
    JSInt rank_rating;
    JSInt rank_comments;
    JSInt rank_likes;
    JSInt f_fans;

    static QStringList getProperties();
};
