#pragma once
// A profile tag inside a profile (the sys_tags list); t_flag is a number here, unlike JSLabel.
#include "net/JSONModel.h"

class JSSystemTag : public JSModel {
    TESSEL_JS_MODEL(JSSystemTag)
  public:
    JSInt t_flag;
    JSInt t_id;
    JSText t_name;

    static QStringList allPropertyNames();
    // Keyed archive under "t_id", "t_flag", "t_name"; a missing key reads as absent.
    QJsonObject encode() const;
    static std::shared_ptr<JSSystemTag> decode(const QJsonObject& archive);
};
