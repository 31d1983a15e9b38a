#pragma once
// A stored news item (kept in the model; the news page works on replies).
#include "store/_KXNews.h"

#include <QJsonObject>
#include <QVariantMap>

class KXNews : public _KXNews {
  public:
    // One news item as the server sends it ("id" is the news id).
    void loadFromDictionary(const QJsonObject& dictionary);
    // "title" and "body", each only when it has a value.
    QVariantMap contentDict() const;
};
