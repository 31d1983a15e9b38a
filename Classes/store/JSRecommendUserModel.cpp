/*
 * Declares the reply fields of a recommended user: forty-five entries, each read from the key of
 * the same name, with no renames and no null rules. getProperties is derived from this table, so
 * adding or removing an entry changes both the mapping and the reported keys at once.
 */
#include "store/JSRecommendUserModel.h"

#include "net/FieldTable.h"

const ModelDescriptor& JSRecommendUserModel::staticDescriptor() {
    // Unlike the store models, the user key "id" stays in a property named id instead of being
    // renamed. money is the only floating-point field, and time values such as created and
    // last_opened are kept as text.
    static const ModelDescriptor d = ModelDescriptor::of<JSRecommendUserModel>(
        "JSRecommendUserModel",
        {
            field("id", &JSRecommendUserModel::id),
            field("device", &JSRecommendUserModel::device),
            field("username", &JSRecommendUserModel::username),
            field("nickname", &JSRecommendUserModel::nickname),
            field("country", &JSRecommendUserModel::country),
            field("mobile", &JSRecommendUserModel::mobile),
            field("mobile_verified", &JSRecommendUserModel::mobile_verified),
            field("email", &JSRecommendUserModel::email),
            field("email_verified", &JSRecommendUserModel::email_verified),
            field("intro", &JSRecommendUserModel::intro),
            field("experience", &JSRecommendUserModel::experience),
            field("coins", &JSRecommendUserModel::coins),
            field("gems", &JSRecommendUserModel::gems),
            field("money", &JSRecommendUserModel::money),
            field("rating", &JSRecommendUserModel::rating),
            field("comic_count", &JSRecommendUserModel::comic_count),
            field("likes", &JSRecommendUserModel::likes),
            field("comments", &JSRecommendUserModel::comments),
            field("disable_comment", &JSRecommendUserModel::disable_comment),
            field("comment_notify", &JSRecommendUserModel::comment_notify),
            field("favorite_notify", &JSRecommendUserModel::favorite_notify),
            field("notify_sound_enabled", &JSRecommendUserModel::notify_sound_enabled),
            field("notify_sound", &JSRecommendUserModel::notify_sound),
            field("allow_favorite", &JSRecommendUserModel::allow_favorite),
            field("hide_all_comics", &JSRecommendUserModel::hide_all_comics),
            field("rated", &JSRecommendUserModel::rated),
            field("sfx", &JSRecommendUserModel::sfx),
            field("music", &JSRecommendUserModel::music),
            field("vibration", &JSRecommendUserModel::vibration),
            field("following", &JSRecommendUserModel::following),
            field("fans", &JSRecommendUserModel::fans),
            field("level", &JSRecommendUserModel::level),
            field("language", &JSRecommendUserModel::language),
            field("avatar", &JSRecommendUserModel::avatar),
            field("avatar_path", &JSRecommendUserModel::avatar_path),
            field("current_version", &JSRecommendUserModel::current_version),
            field("last_opened", &JSRecommendUserModel::last_opened),
            field("badge", &JSRecommendUserModel::badge),
            field("created", &JSRecommendUserModel::created),
            field("location", &JSRecommendUserModel::location),
            field("sex", &JSRecommendUserModel::sex),
            field("rank_rating", &JSRecommendUserModel::rank_rating),
            field("rank_comments", &JSRecommendUserModel::rank_comments),
            field("rank_likes", &JSRecommendUserModel::rank_likes),
            field("f_fans", &JSRecommendUserModel::f_fans),
        });
    return d;
}

// Returns the descriptor's keys rather than a hand-written list, so unlike JSSPDIYPackage or
// JSShopClassify it cannot drift from the table.
QStringList JSRecommendUserModel::getProperties() {
    return staticDescriptor().keys();
}
