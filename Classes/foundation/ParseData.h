#pragma once
// Clean-up and lookup in server dictionaries. Failures are written to the log only.
#include <QJsonObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class ParseData {
  public:
    ParseData() = delete;

    // A copy in which every top-level null value is the empty text; nested containers stay.
    static QVariantMap parseDictionary(const QVariantMap& dictionary);
    static QJsonObject parseDictionary(const QJsonObject& dictionary);
    // The same for a dictionary held in a variant (QVariantMap or QJsonObject); no dictionary
    // logs "Dictionary to parese is nil." and gives an invalid variant.
    static QVariant parseDictionary(const QVariant& dictionary);

    // The value at a dotted key path through dictionaries and lists ("data.list.0.name"), or an
    // invalid variant. Dictionaries and lists may be Qt variants or JSON values.
    static QVariant parseDictionaryForKeyPath(const QVariant& data, const QString& keyPath);

    // NO for no text, "" and a single space.
    static bool parseStringIsAvaliable(const QString& text);
};
