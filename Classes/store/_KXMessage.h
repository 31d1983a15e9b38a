/*
 * Declares the Message entity's columns through the KX_*_ATTR macros: 64-bit ids such as user_id,
 * comic_id and group_id, coin and gem counts, three 16-bit integers (messageType, read, status),
 * text fields and a creation date. It declares no relationships, so it refers to other rows only
 * by plain integer columns.
 */
#pragma once
// Generated-style base of the entity "Message": its attributes and relationships.
#include "store/KXEntity.h"

class KXMessage;

// The object id of a row of "Message" (the store's own id).
using KXMessageID = ObjectID;

class _KXMessage : public ManagedObject {
    KX_ENTITY(KXMessage, "Message")

  public:
    KX_INT64_ATTR(user_id, User_id)
    KX_INT64_ATTR(comic_id, Comic_id)
    KX_INT64_ATTR(comment_id, Comment_id)
    KX_INT64_ATTR(group_id, Group_id)
    KX_INT64_ATTR(item_id, Item_id)
    KX_INT64_ATTR(reply_to, Reply_to)
    KX_INT64_ATTR(type_id, Type_id)
    KX_INT64_ATTR(coins, Coins)
    KX_INT64_ATTR(gems, Gems)
    KX_INT16_ATTR(messageType, MessageType)
    KX_INT16_ATTR(read, Read)
    KX_INT16_ATTR(status, Status)
    KX_STRING_ATTR(title, Title)
    KX_STRING_ATTR(subtitle, Subtitle)
    KX_STRING_ATTR(message, Message)
    KX_STRING_ATTR(content, Content)
    KX_STRING_ATTR(comment, Comment)
    KX_STRING_ATTR(comment_reply_to, Comment_reply_to)
    KX_STRING_ATTR(nickname, Nickname)
    KX_STRING_ATTR(avatar, Avatar)
    KX_STRING_ATTR(group_name, Group_name)
    KX_STRING_ATTR(item_name, Item_name)
    KX_STRING_ATTR(url, Url)
    KX_STRING_ATTR(uniqid, Uniqid)
    KX_DATE_ATTR(created, Created)
};
