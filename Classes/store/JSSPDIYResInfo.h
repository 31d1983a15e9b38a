#pragma once
// One beauty part (an action of a clothes package) with its images and placements for the
// facing directions.
#include "net/JSONModel.h"
#include "store/JSSPDIYResAtom.h"

class JSSPDIYResInfo : public JSModel {
    TESSEL_JS_MODEL(JSSPDIYResInfo)
  public:
    JSInt res_id;
    JSInt category;
    JSInt package_id;
    JSInt sp_type;
    JSText title;
    JSText title_thumb;
    JSText turn;
    JSText turn_front;
    JSText turn_right_front;
    JSText turn_right_back;
    JSRef<JSSPDIYResAtom> data;
    JSRef<JSSPDIYResAtom> data_front;
    JSRef<JSSPDIYResAtom> data_right_front;
    JSRef<JSSPDIYResAtom> data_right_back;

    static QStringList getProperties();
    static QStringList getPropertiesWithId();

    // The placement and the image of a facing direction: 1 front, 2 and 4 right front, 3 and 5
    // right back, any other the single view ("data", "turn"). Null / empty when the record has none.
    std::shared_ptr<JSSPDIYResAtom> resAtomOfDirection(qint64 direction) const;
    JSText fileNameOfDirection(qint64 direction) const;
    // The part entry a character element is made from, for one direction: 18 keys, "db_id" the part's
    // id and "res_id" its package's; absent values are 0 (numbers) or "" (the image path).
    QJsonObject toCharaterPartEntityWithDirection(qint64 direction) const;
};
