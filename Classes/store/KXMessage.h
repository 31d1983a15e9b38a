#pragma once
// A stored message-centre record (kept in the model; the message centre works on replies).
#include "store/_KXMessage.h"

#include <QJsonObject>

class KXMessage : public _KXMessage {
  public:
    // One message as the server sends it; keys without an attribute are dropped.
    void loadFromDictionary(const QJsonObject& dictionary);
};
