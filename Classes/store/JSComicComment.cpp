/*
 * Defines the comment model's field table and the key lists and reply-key maps built on it.
 * getProperties reads its keys straight from the table, so a field added there also reaches
 * checkValueNull. The two map functions translate reply keys into property names. The news map is
 * derived from the comic map rather than written out, so both stay in step.
 */
#include "store/JSComicComment.h"

#include "net/FieldTable.h"

const ModelDescriptor& JSComicComment::staticDescriptor() {
    using C = JSComicComment;
    static const ModelDescriptor d =
        ModelDescriptor::of<C>("JSComicComment", {
                                                     field("comment_id", &C::comment_id).alsoFrom("id"),
                                                     field("comic_id", &C::comic_id),
                                                     field("user_id", &C::user_id),
                                                     field("message", &C::message),
                                                     field("reply_to", &C::reply_to),
                                                     field("created", &C::created),
                                                     field("nickname", &C::nickname),
                                                     field("avatar", &C::avatar),
                                                     field("commenter_id", &C::commenter_id),
                                                     field("reply_to_user", &C::reply_to_user),
                                                 });
    return d;
}

QStringList JSComicComment::getProperties() {
    return staticDescriptor().keys();
}

// Only five of the ten properties are text; comment_id, comic_id, user_id, reply_to and
// commenter_id are numbers and are left out.
QStringList JSComicComment::getStringProperties() {
    return {"message", "created", "nickname", "avatar", "reply_to_user"};
}

QMap<QString, QString> JSComicComment::getPropertiesMapDict() {
    return {{"id", "comment_id"},
            {"comic_id", "comic_id"},
            {"user_id", "user_id"},
            {"message", "message"},
            {"reply_to", "reply_to"},
            {"created", "created"},
            {"nickname", "nickname"},
            {"avatar", "avatar"},
            {"commenter_id", "commenter_id"},
            {"reply_to_user", "reply_to_user"}};
}

// Starts from the comic map and swaps one source key. For example, a news reply with "news_id": 7
// puts 7 into comic_id. A "comic_id" key in a news reply is then left unmapped. The result still
// holds ten pairs.
QMap<QString, QString> JSComicComment::getNewsPropertiesMapDict() {
    QMap<QString, QString> map = getPropertiesMapDict();
    map.remove("comic_id");
    map.insert("news_id", "comic_id");
    return map;
}

// Runs the same absent-value filling as the other models, over every key of the field table.
void JSComicComment::checkValueNull() {
    fillAbsentValues(getProperties());
}
