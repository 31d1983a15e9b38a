/*
 * Maps a beauty part that has one image and one placement per facing direction, and turns it into
 * the flat JSON entry a character element is made from. resAtomOfDirection and fileNameOfDirection
 * share one direction table. toCharaterPartEntityWithDirection calls both with the same direction,
 * so an entry's image and placement come from the same view. Besides the descriptor there are two
 * hand-written key lists; both leave out the four placement records, and only getPropertiesWithId
 * includes res_id.
 */
#include "store/JSSPDIYResInfo.h"

#include "net/FieldTable.h"

#include <QJsonObject>

const ModelDescriptor& JSSPDIYResInfo::staticDescriptor() {
    static const ModelDescriptor d = ModelDescriptor::of<JSSPDIYResInfo>(
        "JSSPDIYResInfo", {
                              field("res_id", &JSSPDIYResInfo::res_id).from("id"),
                              field("category", &JSSPDIYResInfo::category),
                              field("package_id", &JSSPDIYResInfo::package_id),
                              field("sp_type", &JSSPDIYResInfo::sp_type),
                              field("title", &JSSPDIYResInfo::title),
                              field("title_thumb", &JSSPDIYResInfo::title_thumb),
                              field("turn", &JSSPDIYResInfo::turn),
                              field("turn_front", &JSSPDIYResInfo::turn_front),
                              field("turn_right_front", &JSSPDIYResInfo::turn_right_front),
                              field("turn_right_back", &JSSPDIYResInfo::turn_right_back),
                              field("data", &JSSPDIYResInfo::data),
                              field("data_front", &JSSPDIYResInfo::data_front),
                              field("data_right_front", &JSSPDIYResInfo::data_right_front),
                              field("data_right_back", &JSSPDIYResInfo::data_right_back),
                          });
    return d;
}

// JSSPDIYPackage::packageInfoMapping uses this list, so adding a key here changes which fields the
// detail reply fills.
QStringList JSSPDIYResInfo::getProperties() {
    return {QStringLiteral("category"),
            QStringLiteral("package_id"),
            QStringLiteral("title"),
            QStringLiteral("title_thumb"),
            QStringLiteral("turn"),
            QStringLiteral("turn_front"),
            QStringLiteral("turn_right_front"),
            QStringLiteral("turn_right_back"),
            QStringLiteral("sp_type")};
}

// The same nine names, with res_id first.
QStringList JSSPDIYResInfo::getPropertiesWithId() {
    return {QStringLiteral("res_id"),          QStringLiteral("category"),
            QStringLiteral("package_id"),      QStringLiteral("title"),
            QStringLiteral("title_thumb"),     QStringLiteral("turn"),
            QStringLiteral("turn_front"),      QStringLiteral("turn_right_front"),
            QStringLiteral("turn_right_back"), QStringLiteral("sp_type")};
}

std::shared_ptr<JSSPDIYResAtom> JSSPDIYResInfo::resAtomOfDirection(qint64 direction) const {
    // Directions 4 and 5 reuse the views of 2 and 3, so only four records exist. Zero, negative
    // values and anything above 5 fall to the default view. The result is null when the chosen
    // record is absent; the default view is not used in its place.
    switch (direction) {
    case 1:
        return data_front;
    case 2:
    case 4:
        return data_right_front;
    case 3:
    case 5:
        return data_right_back;
    default:
        return data;
    }
}

// Follows the same case table as resAtomOfDirection; change both together, or images and
// placements will come from different views.
JSText JSSPDIYResInfo::fileNameOfDirection(qint64 direction) const {
    switch (direction) {
    case 1:
        return turn_front;
    case 2:
    case 4:
        return turn_right_front;
    case 3:
    case 5:
        return turn_right_back;
    default:
        return turn;
    }
}

QJsonObject JSSPDIYResInfo::toCharaterPartEntityWithDirection(qint64 direction) const {
    const auto atom = resAtomOfDirection(direction);
    // Returns 0 for a missing record or a missing value, so one absent coordinate does not zero
    // the others. For example, direction 2 with data_right_front holding only bound_x 12.5 gives
    // bound_x 12.5 and 0 for the other three.
    const auto placement = [&atom](const JSDouble JSSPDIYResAtom::*field) -> QJsonValue {
        if (!atom || !((*atom).*field))
            return 0;
        return *((*atom).*field);
    };
    // The remaining keys are constants: no animation, publish_type 1, iscloud true and empty text
    // fields. filename is "" when this direction's image is absent, even if another view has one.
    return QJsonObject{
        {"db_id", res_id.value_or(0)},
        {"res_id", package_id.value_or(0)},
        {"category_id", category.value_or(0)},
        {"part_id", sp_type.value_or(0)},
        {"bound_x", placement(&JSSPDIYResAtom::bound_x)},
        {"bound_y", placement(&JSSPDIYResAtom::bound_y)},
        {"default_x", placement(&JSSPDIYResAtom::default_x)},
        {"default_y", placement(&JSSPDIYResAtom::default_y)},
        {"filename", fileNameOfDirection(direction).value_or(QString())},
        {"is_animated", 0},
        {"fps", 0},
        {"frames", 0},
        {"publish_type", 1},
        {"name", ""},
        {"code", ""},
        {"data", ""},
        {"created", ""},
        {"iscloud", true},
    };
}
