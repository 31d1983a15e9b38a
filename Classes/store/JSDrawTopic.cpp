/*
 * Defines the drawing-topic field table and its two key lists. The first eight fields are listed;
 * the six from created on are unlisted. As a result, getProperties and checkValueNull cover only
 * the first eight.
 */
#include "store/JSDrawTopic.h"

#include "net/FieldTable.h"

const ModelDescriptor& JSDrawTopic::staticDescriptor() {
    using C = JSDrawTopic;
    static const ModelDescriptor d =
        ModelDescriptor::of<C>("JSDrawTopic", {
                                                  field("id", &C::id),
                                                  field("topic_name", &C::topic_name),
                                                  field("works", &C::works),
                                                  field("views", &C::views),
                                                  field("intro", &C::intro),
                                                  field("banner1", &C::banner1),
                                                  field("banner2", &C::banner2),
                                                  field("has_follow", &C::has_follow),
                                                  field("created", &C::created).unlisted(),
                                                  field("sort", &C::sort).unlisted(),
                                                  field("toped", &C::toped).unlisted(),
                                                  field("recommend", &C::recommend).unlisted(),
                                                  field("starttime", &C::starttime).unlisted(),
                                                  field("endtime", &C::endtime).unlisted(),
                                              });
    return d;
}

QStringList JSDrawTopic::getProperties() {
    return staticDescriptor().keys();
}

// These 13 keys are every field except has_follow.
QStringList JSDrawTopic::getPropertiesInRecommend() {
    return {"id",      "topic_name", "works", "views",     "intro",     "banner1", "banner2",
            "created", "sort",       "toped", "recommend", "starttime", "endtime"};
}

// Covers only the eight listed keys. created, sort, toped, recommend, starttime and endtime stay
// absent when a reply omits them.
void JSDrawTopic::checkValueNull() {
    fillAbsentValues(getProperties());
}
