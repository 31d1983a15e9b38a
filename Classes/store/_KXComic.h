/*
 * Declares the Comic entity's stored columns through the KX_*_ATTR macros, plus a hand-written
 * to-one link to KXGroup that the matching .cpp reads and writes under the key "group". Unlike
 * most of its sibling entities it has no db_id column, and comic_id comes first. The group link
 * stands beside the plain group_id, group_index and group_name columns, and nothing in this header
 * keeps the two in step.
 */
#pragma once
// Generated-style base of the entity "Comic": its attributes and relationships.
#include "store/KXEntity.h"

class KXComic;
class KXGroup;

// The object id of a row of "Comic" (the store's own id).
using KXComicID = ObjectID;

class _KXComic : public ManagedObject {
    KX_ENTITY(KXComic, "Comic")

  public:
    KX_INT64_ATTR(comic_id, Comic_id)
    KX_STRING_ATTR(comic_token, Comic_token)
    KX_INT16_ATTR(state, State)
    KX_INT16_ATTR(mode, Mode)
    KX_STRING_ATTR(title, Title)
    KX_STRING_ATTR(tags, Tags)
    KX_STRING_ATTR(data_json, Data_json)
    KX_STRING_ATTR(title_image, Title_image)
    KX_STRING_ATTR(feature_image, Feature_image)
    KX_STRING_ATTR(font_face, Font_face)
    KX_STRING_ATTR(bg_color, Bg_color)
    KX_INT16_ATTR(block_count, Block_count)
    KX_DATE_ATTR(created, Created)
    KX_DATE_ATTR(last_updated, Last_updated)
    KX_DATE_ATTR(published, Published)
    KX_INT64_ATTR(author_id, Author_id)
    KX_STRING_ATTR(nickname, Nickname)
    KX_STRING_ATTR(avatar, Avatar)
    KX_STRING_ATTR(level, Level)
    KX_STRING_ATTR(location, Location)
    KX_INT16_ATTR(sex, Sex)
    KX_INT64_ATTR(likes, Likes)
    KX_INT64_ATTR(comments, Comments)
    KX_INT64_ATTR(views, Views)
    KX_INT64_ATTR(reports, Reports)
    KX_INT16_ATTR(has_like, Has_like)
    KX_INT16_ATTR(has_favorite, Has_favorite)
    KX_INT16_ATTR(has_follow, Has_follow)
    KX_INT16_ATTR(has_report, Has_report)
    KX_INT16_ATTR(toped, Toped)
    KX_INT64_ATTR(original_id, Original_id)
    KX_INT64_ATTR(group_id, Group_id)
    KX_INT64_ATTR(group_index, Group_index)
    KX_STRING_ATTR(group_name, Group_name)
    std::shared_ptr<KXGroup> group() const;
    // Passes on setToOne's result unchanged.
    bool setGroup(const std::shared_ptr<KXGroup>& object);
};
