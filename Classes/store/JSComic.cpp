/*
 * Models a comic as replies and local records describe it, and offers fixed key lists for the
 * different reply shapes. The descriptor drives getProperties and the copy and fill helpers, while
 * the hand-written lists select subsets for user, favourite, update and lite replies. A comic's id
 * may arrive as "comic_id" or as "id", so comicId and takeIdFrom reconcile the two. Both update
 * methods call takeIdFrom before copying values.
 */
#include "store/JSComic.h"

#include "net/JSONMapping.h"

const ModelDescriptor& JSComic::staticDescriptor() {
    using C = JSComic;
    // The reply's "comment_list" key is read into commentArr.
    static const ModelDescriptor d =
        ModelDescriptor::of<C>("JSComic", {
                                              field("comic_id", &C::comic_id),
                                              field("title", &C::title),
                                              field("data_json", &C::data_json),
                                              field("title_image", &C::title_image),
                                              field("feature_image", &C::feature_image),
                                              field("font_face", &C::font_face),
                                              field("bg_color", &C::bg_color),
                                              field("block_count", &C::block_count),
                                              field("tags", &C::tags),
                                              field("author_id", &C::author_id),
                                              field("nickname", &C::nickname),
                                              field("avatar", &C::avatar),
                                              field("location", &C::location),
                                              field("sex", &C::sex),
                                              field("level", &C::level),
                                              field("has_follow", &C::has_follow),
                                              field("has_like", &C::has_like),
                                              field("has_favorite", &C::has_favorite),
                                              field("has_report", &C::has_report),
                                              field("likes", &C::likes),
                                              field("comments", &C::comments),
                                              field("views", &C::views),
                                              field("share", &C::share),
                                              field("group_id", &C::group_id),
                                              field("group_name", &C::group_name),
                                              field("group_image", &C::group_image),
                                              field("group_index", &C::group_index),
                                              field("topic_id", &C::topic_id),
                                              field("topic_name", &C::topic_name),
                                              field("created", &C::created),
                                              field("published", &C::published),
                                              field("last_updated", &C::last_updated),
                                              field("state", &C::state),
                                              field("type", &C::type),
                                              field("rating", &C::rating),
                                              field("original_id", &C::original_id),
                                              field("id", &C::id).unlisted(),
                                              field("pos_comics_created", &C::pos_comics_created).unlisted(),
                                              field("comic_token", &C::comic_token).unlisted(),
                                              field("firsttime", &C::firsttime).unlisted(),
                                              field("ranking", &C::ranking).manual(),
                                              field("commentArr", &C::commentArr).from("comment_list"),
                                          });
    return d;
}

QStringList JSComic::getProperties() {
    return staticDescriptor().keys();
}

// Leaves out comic_id so that mappingWithoutId can fill it from the renamed "id".
QStringList JSComic::getPropertiesWithoutId() {
    return {"title",    "data_json",  "title_image", "feature_image", "font_face",    "block_count",
            "tags",     "author_id",  "nickname",    "avatar",        "location",     "sex",
            "level",    "has_follow", "has_like",    "has_favorite",  "has_report",   "likes",
            "comments", "views",      "share",       "group_id",      "group_name",   "group_index",
            "topic_id", "topic_name", "created",     "published",     "last_updated", "pos_comics_created",
            "state",    "original_id"};
}

// Keeps comic_id, unlike getPropertiesWithoutId.
QStringList JSComic::getUserComicProperties() {
    return {"comic_id",     "title",      "data_json",  "title_image", "feature_image", "nickname",
            "avatar",       "location",   "sex",        "level",       "has_follow",    "has_like",
            "has_favorite", "likes",      "comments",   "views",       "share",         "group_id",
            "group_name",   "topic_id",   "topic_name", "created",     "published",     "last_updated",
            "state",        "original_id"};
}

QStringList JSComic::getFavouriteProperties() {
    return {"comic_id",   "title",      "data_json", "title_image",  "font_face",  "author_id",
            "nickname",   "has_follow", "has_like",  "has_favorite", "has_report", "likes",
            "comments",   "views",      "share",     "group_id",     "group_name", "topic_id",
            "topic_name", "created",    "published", "last_updated"};
}

QStringList JSComic::getStringProperties() {
    return {"title",       "data_json",  "title_image", "feature_image", "font_face",    "bg_color",
            "tags",        "nickname",   "avatar",      "location",      "level",        "group_name",
            "group_image", "topic_name", "created",     "published",     "last_updated", "comic_token"};
}

// Includes "id", "comic_token" and "firsttime", which loadFromUpdateComic copies along with the
// shared fields.
QStringList JSComic::getComicUpdateMap() {
    return {"id",    "title",    "data_json", "title_image", "font_face", "tags",        "author_id",
            "likes", "comments", "views",     "group_id",    "created",   "comic_token", "firsttime"};
}

// Maps reply key to property name. Only "id" is renamed, to "comic_id"; the rest keep their names.
QMap<QString, QString> JSComic::getComicLiteMap() {
    return {{"font_face", "font_face"},
            {"id", "comic_id"},
            {"title_image", "title_image"},
            {"data_json", "data_json"},
            {"created", "created"}};
}

// loadFromDictionary passes this set as the first entry of its load rules, the same slot where
// JSCategory lists count, toped and sort.
QSet<QString> JSComic::numericKeys() {
    return {"comic_id", "block_count",  "author_id",   "sex",   "has_follow",
            "has_like", "has_favorite", "has_report",  "likes", "comments",
            "views",    "group_id",     "group_index", "state", "original_id"};
}

// The rename makes the reply's "id" fill comic_id. Comments are attached only on request, with
// each comment_list element mapped into commentArr through JSComicComment's renames.
JSONMapping JSComic::mappingWithoutId(bool withComments) {
    JSONMapping m = JSONMapping::withKeys<JSComic>(getPropertiesWithoutId()).addRename("id", "comic_id");
    if (withComments)
        m.addRelationship("comment_list", "commentArr",
                          JSONMapping::withRenames<JSComicComment>(JSComicComment::getPropertiesMapDict()));
    return m;
}

// comic_id wins when it is set and nonzero, then id; a zero counts as missing. With comic_id 0 and
// id 12 the result is 12; with neither set it is 0.
qint64 JSComic::comicId() const {
    if (comic_id && *comic_id != 0)
        return *comic_id;
    if (id && *id != 0)
        return *id;
    return 0;
}

// Fills comic_id only when this comic has no usable id, and it copies the other comic's id field,
// not its comic_id. If other.id is set but 0, comic_id becomes 0 and comicId stays 0.
void JSComic::takeIdFrom(const JSComic& other) {
    if (comicId() == 0 && other.id)
        comic_id = other.id;
}

// takeIdFrom runs first so it sees this comic's id before the copy changes comic_id. commentArr is
// then replaced wholesale with the other comic's list.
void JSComic::updateFromComic(const JSComic& other) {
    takeIdFrom(other);
    copyValuesFrom(other, getProperties(), true);
    commentArr = other.commentArr;
}

// Copies only the update keys, with the copy flag false where updateFromComic passes true, and
// leaves commentArr as it was.
void JSComic::loadFromUpdateComic(const JSComic& other) {
    takeIdFrom(other);
    copyValuesFrom(other, getComicUpdateMap(), false);
}

// An absent count is treated as 0, so the first share sets it to 1.
void JSComic::increaseShareCount() {
    share = share.value_or(0) + 1;
}

// Covers the descriptor keys only; what fills an absent value is decided by fillAbsentValues.
void JSComic::checkValueNull() {
    fillAbsentValues(getProperties());
}

void JSComic::loadFromDictionary(const QJsonObject& dictionary) {
    loadFromDictionaryWith(dictionary, LoadRules{numericKeys(), {}, true});
}
