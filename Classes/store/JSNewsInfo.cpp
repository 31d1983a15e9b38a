/*
 * Describes the fields of a news detail and fills the ones the reply leaves out. checkValueNull
 * passes the full property list to fillAbsentValues, so it covers every field the descriptor
 * declares.
 */
#include "store/JSNewsInfo.h"

#include "net/FieldTable.h"

const ModelDescriptor& JSNewsInfo::staticDescriptor() {
    using C = JSNewsInfo;
    static const ModelDescriptor d =
        ModelDescriptor::of<C>("JSNewsInfo", {
                                                 field("title", &C::title),
                                                 field("body", &C::body),
                                                 field("likes", &C::likes).nullAs(NullRule::EmptyText),
                                                 field("comments", &C::comments).nullAs(NullRule::EmptyText),
                                                 field("has_like", &C::has_like).nullAs(NullRule::EmptyText),
                                             });
    return d;
}

QStringList JSNewsInfo::getProperties() {
    return staticDescriptor().keys();
}

// Call this after mapping, so that the values the reply did supply are already in place.
void JSNewsInfo::checkValueNull() {
    fillAbsentValues(getProperties());
}
