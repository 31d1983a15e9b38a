#pragma once
// Another user as the server lists them: followers, followings, rankings, recommendations and
// another user's page.
#include "net/JSONModel.h"
#include "store/JSSystemTag.h"
#include "store/JSUserProperty.h"

class JSUserInfo : public JSModel {
    TESSEL_JS_MODEL(JSUserInfo)
  public:
    JSText avatar;
    JSInt coins;
    JSInt comic_count;
    JSInt comment_notify;
    JSText email;
    JSInt email_verified;
    JSInt fans_count;
    JSInt follows_count;
    JSInt hide_all_comics;
    JSText intro;
    JSText language;
    JSText location;
    JSText mobile;
    JSInt mobile_verified;
    JSText nickname;
    JSText notify_sound;
    JSInt notify_sound_enabled;
    JSInt rated;
    JSInt sex;
    JSInt sfx;
    JSInt user_id;
    JSText username;
    JSInt vibration;
    JSInt gems;
    JSInt allow_favorite;
    JSInt following_id;
    JSJson comics; // the user's comics as plain dictionaries, set by the client
    JSInt has_follow;
    JSInt comments;
    JSInt likes;
    JSInt rating;
    JSInt rank_comments;
    JSInt rank_likes;
    JSInt rank_rating;
    qint64 ranking = 0; // display place, set by the ranking screens
    JSText level;
    JSText level_name;
    JSInt user_level;
    JSInt max_level;
    JSText experience;
    JSInt cur_exp;
    JSInt max_exp;
    JSInt wear_p_id;
    JSText wear_p_url;
    JSText birthday;
    JSText blood_type;
    JSList<JSUserProperty> user_property;
    JSList<JSSystemTag> sys_tags;
    JSJson user_tags; // a list of texts

    // The account keys that every user key list starts with ("avatar" … "gems", with "user_id").
    static QStringList accountPropertyKeys();
    static QStringList getProperties();          // 37 keys: user info and new-user recommendation
    static QStringList getFollowersProperties(); // 11 keys: followers
    static QStringList getFollowingProperties(); // 18 keys: followings
    static QStringList getPropertiesWithoutID(); // 31 keys: user ranking, with "id" → user_id
    static QStringList getStringProperties();    // 15 text keys
    static QStringList allPropertyNames();       // all 49, in declaration order

    // Absent text keys become "", an absent user_tags an empty list, other absent keys 0.
    void checkValueNull();
    // The user id the list screens use: following_id when present, else user_id.
    std::optional<qint64> listedUserId() const;

  protected:
    // "id" fills user_id; other unknown keys are ignored.
    void setValueForUndefinedKey(const QJsonValue& value, const QString& key) override;
};
