/*
 * Maps another user's JSON, as follower, following, ranking and profile replies send it, onto 49
 * fields through one descriptor. Each reply kind has its own key list that picks the fields it
 * uses. Most of these lists start with the 24 account keys of accountPropertyKeys, which
 * JSUserProfile also builds on. checkValueNull gives the getProperties keys default values,
 * turning user_tags into a list first, and a reply's "id" key is routed into user_id. listedUserId
 * then picks which id a list row stands for.
 */
#include "store/JSUserInfo.h"

#include "net/FieldTable.h"

const ModelDescriptor& JSUserInfo::staticDescriptor() {
    using U = JSUserInfo;
    // Built once on the first call and shared afterwards. ranking is a plain qint64 that starts at
    // 0, not a JS field, and it is set only by whoever writes to it.
    static const ModelDescriptor d =
        ModelDescriptor::of<U>("JSUserInfo", {
                                                 field("avatar", &U::avatar),
                                                 field("coins", &U::coins),
                                                 field("comic_count", &U::comic_count),
                                                 field("comment_notify", &U::comment_notify),
                                                 field("email", &U::email),
                                                 field("email_verified", &U::email_verified),
                                                 field("fans_count", &U::fans_count),
                                                 field("follows_count", &U::follows_count),
                                                 field("hide_all_comics", &U::hide_all_comics),
                                                 field("intro", &U::intro),
                                                 field("language", &U::language),
                                                 field("location", &U::location),
                                                 field("mobile", &U::mobile),
                                                 field("mobile_verified", &U::mobile_verified),
                                                 field("nickname", &U::nickname),
                                                 field("notify_sound", &U::notify_sound),
                                                 field("notify_sound_enabled", &U::notify_sound_enabled),
                                                 field("rated", &U::rated),
                                                 field("sex", &U::sex),
                                                 field("sfx", &U::sfx),
                                                 field("user_id", &U::user_id),
                                                 field("username", &U::username),
                                                 field("vibration", &U::vibration),
                                                 field("gems", &U::gems),
                                                 field("allow_favorite", &U::allow_favorite),
                                                 field("following_id", &U::following_id),
                                                 field("comics", &U::comics).manual(),
                                                 field("has_follow", &U::has_follow),
                                                 field("comments", &U::comments),
                                                 field("likes", &U::likes),
                                                 field("rating", &U::rating),
                                                 field("rank_comments", &U::rank_comments),
                                                 field("rank_likes", &U::rank_likes),
                                                 field("rank_rating", &U::rank_rating),
                                                 field("ranking", &U::ranking).manual(),
                                                 field("level", &U::level),
                                                 field("level_name", &U::level_name),
                                                 field("user_level", &U::user_level),
                                                 field("max_level", &U::max_level),
                                                 field("experience", &U::experience),
                                                 field("cur_exp", &U::cur_exp),
                                                 field("max_exp", &U::max_exp),
                                                 field("wear_p_id", &U::wear_p_id),
                                                 field("wear_p_url", &U::wear_p_url),
                                                 field("birthday", &U::birthday),
                                                 field("blood_type", &U::blood_type),
                                                 field("user_property", &U::user_property),
                                                 field("sys_tags", &U::sys_tags),
                                                 field("user_tags", &U::user_tags),
                                             });
    return d;
}

// The shared prefix of getProperties and getPropertiesWithoutID here and of
// JSUserProfile::getProperties, so editing or reordering it changes all three lists; "user_id" is
// its 21st entry.
QStringList JSUserInfo::accountPropertyKeys() {
    return {QStringLiteral("avatar"),
            QStringLiteral("coins"),
            QStringLiteral("comic_count"),
            QStringLiteral("comment_notify"),
            QStringLiteral("email"),
            QStringLiteral("email_verified"),
            QStringLiteral("fans_count"),
            QStringLiteral("follows_count"),
            QStringLiteral("hide_all_comics"),
            QStringLiteral("intro"),
            QStringLiteral("language"),
            QStringLiteral("location"),
            QStringLiteral("mobile"),
            QStringLiteral("mobile_verified"),
            QStringLiteral("nickname"),
            QStringLiteral("notify_sound"),
            QStringLiteral("notify_sound_enabled"),
            QStringLiteral("rated"),
            QStringLiteral("sex"),
            QStringLiteral("sfx"),
            QStringLiteral("user_id"),
            QStringLiteral("username"),
            QStringLiteral("vibration"),
            QStringLiteral("gems")};
}

QStringList JSUserInfo::getProperties() {
    // 24 account keys plus these 13 give 37. following_id, has_follow, the comment and rank
    // figures, comics, ranking, user_property and sys_tags are left out, so checkValueNull never
    // gives them defaults.
    return accountPropertyKeys() + QStringList{QStringLiteral("allow_favorite"), QStringLiteral("level"),
                                               QStringLiteral("level_name"),     QStringLiteral("user_level"),
                                               QStringLiteral("max_level"),      QStringLiteral("experience"),
                                               QStringLiteral("cur_exp"),        QStringLiteral("max_exp"),
                                               QStringLiteral("wear_p_id"),      QStringLiteral("wear_p_url"),
                                               QStringLiteral("birthday"),       QStringLiteral("blood_type"),
                                               QStringLiteral("user_tags")};
}

QStringList JSUserInfo::getFollowersProperties() {
    // A standalone list, not built from accountPropertyKeys: it keeps 11 fields and puts user_id
    // last instead of in account order.
    return {
        QStringLiteral("avatar"),         QStringLiteral("coins"),         QStringLiteral("comic_count"),
        QStringLiteral("fans_count"),     QStringLiteral("follows_count"), QStringLiteral("hide_all_comics"),
        QStringLiteral("nickname"),       QStringLiteral("username"),      QStringLiteral("gems"),
        QStringLiteral("allow_favorite"), QStringLiteral("user_id")};
}

QStringList JSUserInfo::getFollowingProperties() {
    // The 11 follower keys plus following_id and the six comment, like and rating figures make 18.
    // listedUserId prefers following_id whenever a reply of this kind sets it.
    return {
        QStringLiteral("avatar"),         QStringLiteral("coins"),         QStringLiteral("comic_count"),
        QStringLiteral("fans_count"),     QStringLiteral("follows_count"), QStringLiteral("hide_all_comics"),
        QStringLiteral("nickname"),       QStringLiteral("username"),      QStringLiteral("gems"),
        QStringLiteral("allow_favorite"), QStringLiteral("following_id"),  QStringLiteral("comments"),
        QStringLiteral("likes"),          QStringLiteral("rating"),        QStringLiteral("rank_comments"),
        QStringLiteral("rank_likes"),     QStringLiteral("rank_rating"),   QStringLiteral("user_id")};
}

QStringList JSUserInfo::getPropertiesWithoutID() {
    QStringList keys = accountPropertyKeys();
    // removeOne drops the single "user_id" entry: 24 − 1 = 23 keys, and the 8 below make 31. The
    // user id then arrives only when a reply uses "id", through setValueForUndefinedKey.
    keys.removeOne(QStringLiteral("user_id"));
    return keys + QStringList{QStringLiteral("allow_favorite"), QStringLiteral("has_follow"),
                              QStringLiteral("comments"),       QStringLiteral("likes"),
                              QStringLiteral("rating"),         QStringLiteral("rank_comments"),
                              QStringLiteral("rank_likes"),     QStringLiteral("rank_rating")};
}

QStringList JSUserInfo::getStringProperties() {
    // These are exactly the 15 fields declared as text. No number or list field is among them.
    return {QStringLiteral("avatar"),     QStringLiteral("email"),      QStringLiteral("intro"),
            QStringLiteral("language"),   QStringLiteral("location"),   QStringLiteral("mobile"),
            QStringLiteral("nickname"),   QStringLiteral("username"),   QStringLiteral("notify_sound"),
            QStringLiteral("level"),      QStringLiteral("level_name"), QStringLiteral("experience"),
            QStringLiteral("wear_p_url"), QStringLiteral("birthday"),   QStringLiteral("blood_type")};
}

QStringList JSUserInfo::allPropertyNames() {
    // Taken from the descriptor instead of a hand-kept list, so it follows the field table above,
    // including fields that no key list names.
    return staticDescriptor().propertyNames();
}

void JSUserInfo::checkValueNull() {
    // Runs before the fill. A missing user_tags, a JSON null or any value that is not a list (for
    // example the text "a,b") becomes [], so the key is already set when fillAbsentValues reaches
    // it.
    if (!user_tags || !user_tags->isArray())
        user_tags = QJsonValue(QJsonArray());
    // Touches only the 37 getProperties keys. Fields outside that list, such as following_id or
    // has_follow, stay absent.
    fillAbsentValues(getProperties());
}

std::optional<qint64> JSUserInfo::listedUserId() const {
    // Tests presence, not value: a following_id of 0 returns 0 even when user_id is 42. When both
    // are absent the result is empty.
    return following_id ? following_id : user_id;
}

void JSUserInfo::setValueForUndefinedKey(const QJsonValue& value, const QString& key) {
    // Every key except "id" is dropped here without a trace. {"id": 42} sets user_id to 42 through
    // the normal setter, which is how ranking replies, whose key list lacks "user_id", still get
    // an id.
    if (key == QLatin1String("id"))
        setValue(value, QStringLiteral("user_id"));
}
