/*
 * Describes a home-feed section or comic category and reads it from replies in two ways: through
 * the JSONMapping that comicIndexMapping builds, or directly through loadFromDictionary. Both
 * paths route the reply key "id" into category_id, either by a rename or through the
 * setValueForUndefinedKey hook. The nested comics, groups and topics come in through per-type
 * mappings of their own.
 */
#include "store/JSCategory.h"

const ModelDescriptor& JSCategory::staticDescriptor() {
    using C = JSCategory;
    static const ModelDescriptor d =
        ModelDescriptor::of<C>("JSCategory", {
                                                 field("name", &C::name),
                                                 field("icon", &C::icon),
                                                 field("intro", &C::intro),
                                                 field("count", &C::count),
                                                 field("toped", &C::toped),
                                                 field("sort", &C::sort),
                                                 field("created", &C::created),
                                                 field("title_image", &C::title_image),
                                                 field("banner", &C::banner),
                                                 field("category", &C::category),
                                                 field("color", &C::color),
                                                 field("category_id", &C::category_id).from("id"),
                                                 field("feature_image", &C::feature_image).unlisted(),
                                                 field("comics", &C::comics),
                                                 field("groups", &C::groups),
                                                 field("topics", &C::topics),
                                                 field("items", &C::items).unlisted(),
                                             });
    return d;
}

QStringList JSCategory::getProperties() {
    return staticDescriptor().keys();
}

JSONMapping JSCategory::comicIndexMapping() {
    // Starts from the descriptor keys, then renames "id" and attaches each nested list with its
    // element type's mapping. Topics use the recommend-only key list rather than the full one.
    return JSONMapping::withKeys<JSCategory>(getProperties())
        .addRename("id", "category_id")
        .addRelationship("comics", "comics", JSComic::mappingWithoutId())
        .addRelationship("groups", "groups", JSComicGroup::mappingWithoutId())
        .addRelationship("topics", "topics",
                         JSONMapping::withKeys<JSDrawTopic>(JSDrawTopic::getPropertiesInRecommend()));
}

// Any key other than "id" is dropped silently. A string such as "17" goes through the decimal
// parser; any other JSON value goes through the integer conversion.
void JSCategory::setValueForUndefinedKey(const QJsonValue& value, const QString& key) {
    if (key != QLatin1String("id"))
        return;
    if (value.isString())
        category_id = JSONTransform::parseDecimalInteger(value.toString());
    else
        category_id = JSONTransform::toInt64(value);
}

void JSCategory::loadFromDictionary(const QJsonObject& dictionary) {
    // "published" and "last_updated" are dates without a property: read as dates, then dropped.
    loadFromDictionaryWith(
        dictionary,
        LoadRules{{"category_id", "count", "toped", "sort"}, {"created", "published", "last_updated"}, true});
}
