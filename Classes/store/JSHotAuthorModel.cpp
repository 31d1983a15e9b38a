/*
 * Defines the hot-author field table, with the EmptyText null rule on all thirteen fields.
 * getProperties reads the keys from the table, so checkValueNull always covers exactly the fields
 * listed here, in this order.
 */
#include "store/JSHotAuthorModel.h"

#include "net/FieldTable.h"

const ModelDescriptor& JSHotAuthorModel::staticDescriptor() {
    static const ModelDescriptor d = ModelDescriptor::of<JSHotAuthorModel>(
        "JSHotAuthorModel",
        {
            field("id", &JSHotAuthorModel::id).nullAs(NullRule::EmptyText),
            field("nickname", &JSHotAuthorModel::nickname).nullAs(NullRule::EmptyText),
            field("avatar", &JSHotAuthorModel::avatar).nullAs(NullRule::EmptyText),
            field("rank", &JSHotAuthorModel::rank).nullAs(NullRule::EmptyText),
            field("summary", &JSHotAuthorModel::summary).nullAs(NullRule::EmptyText),
            field("magnum_opus", &JSHotAuthorModel::magnum_opus).nullAs(NullRule::EmptyText),
            field("sex", &JSHotAuthorModel::sex).nullAs(NullRule::EmptyText),
            field("following", &JSHotAuthorModel::following).nullAs(NullRule::EmptyText),
            field("created", &JSHotAuthorModel::created).nullAs(NullRule::EmptyText),
            field("user_id", &JSHotAuthorModel::user_id).nullAs(NullRule::EmptyText),
            field("title_image", &JSHotAuthorModel::title_image).nullAs(NullRule::EmptyText),
            field("name", &JSHotAuthorModel::name).nullAs(NullRule::EmptyText),
            field("group_id", &JSHotAuthorModel::group_id).nullAs(NullRule::EmptyText),
        });
    return d;
}

QStringList JSHotAuthorModel::getProperties() {
    return staticDescriptor().keys();
}

// Fills every key of the table, as no field is unlisted here.
void JSHotAuthorModel::checkValueNull() {
    fillAbsentValues(getProperties());
}
