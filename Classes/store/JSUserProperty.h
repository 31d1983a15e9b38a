#pragma once
// One ability score of a user: an entry of a profile's user_property list and of the
// personality quiz's result list.
#include "net/JSONModel.h"

class JSUserProperty : public JSModel {
    TESSEL_JS_MODEL(JSUserProperty)
  public:
    JSInt p_id;
    JSInt p_score;
    JSInt max_score;
    JSText p_name;

    static QStringList getProperties();
    static QStringList allPropertyNames();
    // Keyed archive: each property under its own name; a missing key reads as absent.
    QJsonObject encode() const;
    static std::shared_ptr<JSUserProperty> decode(const QJsonObject& archive);
};
