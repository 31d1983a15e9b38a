/*
 * Defines the horoscope field table, with the EmptyText null rule on every field, and a
 * hand-written key list that checkValueNull fills. The key list does not come from the table. A
 * field added to the table is therefore not filled by checkValueNull unless it is also added to
 * getProperties.
 */
#include "store/JSHoroscope.h"

#include "net/FieldTable.h"

const ModelDescriptor& JSHoroscope::staticDescriptor() {
    static const ModelDescriptor d = ModelDescriptor::of<JSHoroscope>(
        "JSHoroscope",
        {
            field("summary", &JSHoroscope::summary).nullAs(NullRule::EmptyText),
            field("love", &JSHoroscope::love).nullAs(NullRule::EmptyText),
            field("health", &JSHoroscope::health).nullAs(NullRule::EmptyText),
            field("treasure", &JSHoroscope::treasure).nullAs(NullRule::EmptyText),
            field("cause", &JSHoroscope::cause).nullAs(NullRule::EmptyText),
            field("narrate", &JSHoroscope::narrate).nullAs(NullRule::EmptyText),
            field("suitable", &JSHoroscope::suitable).nullAs(NullRule::EmptyText),
            field("unsuitable", &JSHoroscope::unsuitable).nullAs(NullRule::EmptyText),
            field("destine_id", &JSHoroscope::destine_id).nullAs(NullRule::EmptyText),
            field("has_unlock", &JSHoroscope::has_unlock).nullAs(NullRule::EmptyText),
            field("destine_avatar", &JSHoroscope::destine_avatar).nullAs(NullRule::EmptyText),
            field("destine_nickname", &JSHoroscope::destine_nickname).nullAs(NullRule::EmptyText),
            field("constellation", &JSHoroscope::constellation).nullAs(NullRule::EmptyText),
            field("has_follow", &JSHoroscope::has_follow).nullAs(NullRule::EmptyText),
        });
    return d;
}

// Names the same fourteen keys as the table, but has_unlock comes before destine_id and has_follow
// before constellation. Code that depends on the order must use this list, not the table's.
QStringList JSHoroscope::getProperties() {
    return {
        QStringLiteral("summary"),    QStringLiteral("love"),           QStringLiteral("health"),
        QStringLiteral("treasure"),   QStringLiteral("cause"),          QStringLiteral("narrate"),
        QStringLiteral("suitable"),   QStringLiteral("unsuitable"),     QStringLiteral("has_unlock"),
        QStringLiteral("destine_id"), QStringLiteral("destine_avatar"), QStringLiteral("destine_nickname"),
        QStringLiteral("has_follow"), QStringLiteral("constellation")};
}

// Fills absent values over the hand-written list above, not over the table.
void JSHoroscope::checkValueNull() {
    fillAbsentValues(getProperties());
}
