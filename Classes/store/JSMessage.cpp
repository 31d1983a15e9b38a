/*
 * Maps message-centre entries from their JSON reply and derives what the list shows for each: the
 * sender image, the read state and the comment an entry points to. staticDescriptor builds the
 * field table once and getProperties takes its keys from it, so the two stay in step. avatarUrl
 * relies on JSServerBases for relative avatar paths, and that base is an empty string until the
 * server bases are installed.
 */
#include "store/JSMessage.h"

#include "net/FieldTable.h"
#include "store/JSServerBases.h"

const ModelDescriptor& JSMessage::staticDescriptor() {
    using C = JSMessage;
    // Built once on the first call as a function-local static and returned by reference;
    // message_id is the only member read from a key of another name, "id".
    static const ModelDescriptor d =
        ModelDescriptor::of<C>("JSMessage", {
                                                field("title", &C::title),
                                                field("content", &C::content),
                                                field("created", &C::created),
                                                field("type", &C::type),
                                                field("data", &C::data),
                                                field("status", &C::status),
                                                field("avatar", &C::avatar),
                                                field("user_id", &C::user_id),
                                                field("sp_type", &C::sp_type),
                                                field("comic_id", &C::comic_id),
                                                field("reply_to", &C::reply_to),
                                                field("nickname", &C::nickname),
                                                field("sender_id", &C::sender_id),
                                                field("news_id", &C::news_id),
                                                field("message_id", &C::message_id).from("id"),
                                            });
    return d;
}

QStringList JSMessage::getProperties() {
    return staticDescriptor().keys();
}

QString JSMessage::avatarUrl() const {
    // The checks run in a fixed order and type wins over any avatar, so an entry of type 7 or 6
    // never shows its avatar field. An absent type counts as 0 and falls through to the avatar
    // checks.
    const qint64 kind = type.value_or(0);
    if (kind == 7)
        return QStringLiteral("TesSelAvatar");
    if (kind == 6) {
        // An absent sp_type reads as 0 and lands on "home_icon", like every value other than 2 and
        // 3.
        switch (sp_type.value_or(0)) {
        case 3:
            return QStringLiteral("like_icon");
        case 2:
            return QStringLiteral("views_icon");
        default:
            return QStringLiteral("home_icon");
        }
    }
    // "http" anywhere in the text marks a full address, which is returned unchanged; any other
    // non-empty path gets the user-file base in front, e.g. "u/9.png" becomes qiniuServer() +
    // "u/9.png".
    if (avatar && avatar->contains(QLatin1String("http")))
        return *avatar;
    if (avatar && !avatar->isEmpty())
        return JSServerBases::qiniuServer() + *avatar;
    return QStringLiteral("LoadingAvatar");
}

bool JSMessage::hasRead() const {
    // Absent, zero and negative statuses all count as unread.
    return status.value_or(0) > 0;
}

qint64 JSMessage::comment_id() const {
    // Both conditions must hold: a type 1 entry whose data is absent or 0 yields 0, and so does
    // any other type whatever data holds.
    if (type.value_or(0) == 1 && data.value_or(0) > 0)
        return *data;
    return 0;
}
