#pragma once
// A profile tag as the tag list and tag save replies give it; t_flag stays text here.
#include "net/JSONModel.h"

class JSLabel : public JSModel {
    TESSEL_JS_MODEL(JSLabel)
  public:
    JSInt t_id;
    JSText t_name;
    JSText t_flag;

    static QStringList getProperties();
    // Keyed archive under the key names; a missing key reads as absent.
    QJsonObject encode() const;
    static std::shared_ptr<JSLabel> decode(const QJsonObject& archive);
};
