#pragma once
// A delivery address of the coin mall with its three region levels.
#include "net/JSONModel.h"

#include <QVariantMap>

class JSAddress : public JSModel {
    TESSEL_JS_MODEL(JSAddress)
  public:
    JSInt add_id;
    JSInt prov_id;
    JSInt city_id;
    JSInt area_id;
    JSText rev_name;
    JSText rev_addr;
    JSText pos_num;
    JSText prov_name;
    JSText city_name;
    JSText area_name;

    static QStringList getProperties();
    // The parameters for saving or editing the address, set values only, in the order
    // rev_name, add_id, rev_add (the street address), pos_num, prov_id, city_id, area_id.
    // The region names are never sent.
    QVariantMap addressParameters() const;
    static QStringList addressParameterKeys();
};
