/*
 * Binds a comic served as a picture sequence to reply keys through a descriptor built once on
 * first use. Here "id" maps straight to the id field with no rename, and content holds
 * JSCloundPhoto entries. getProperties returns the descriptor's keys.
 */
#include "store/JSCloundComic.h"

#include "net/FieldTable.h"

const ModelDescriptor& JSCloundComic::staticDescriptor() {
    using C = JSCloundComic;
    static const ModelDescriptor d =
        ModelDescriptor::of<C>("JSCloundComic", {
                                                    field("id", &C::id),
                                                    field("title", &C::title),
                                                    field("tags", &C::tags),
                                                    field("likes", &C::likes),
                                                    field("views", &C::views),
                                                    field("has_like", &C::has_like),
                                                    field("has_favorite", &C::has_favorite),
                                                    field("content", &C::content),
                                                });
    return d;
}

QStringList JSCloundComic::getProperties() {
    return staticDescriptor().keys();
}
