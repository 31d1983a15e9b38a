/*
 * Describes a category of the item store and builds one from a raw JSON object; its key list is
 * written by hand, not taken from the descriptor.
 */
#include "store/JSShopClassify.h"

#include "net/FieldTable.h"

const ModelDescriptor& JSShopClassify::staticDescriptor() {
    static const ModelDescriptor d = ModelDescriptor::of<JSShopClassify>(
        "JSShopClassify", {
                              field("classifyId", &JSShopClassify::classifyId).from("id"),
                              field("icon", &JSShopClassify::icon),
                              field("title", &JSShopClassify::title),
                              field("sort", &JSShopClassify::sort),
                              field("toped", &JSShopClassify::toped),
                              field("created", &JSShopClassify::created),
                          });
    return d;
}

// Hand-written, in the same order as the descriptor.
QStringList JSShopClassify::getProperties() {
    return {QStringLiteral("classifyId"), QStringLiteral("icon"),  QStringLiteral("title"),
            QStringLiteral("sort"),       QStringLiteral("toped"), QStringLiteral("created")};
}

std::shared_ptr<JSShopClassify> JSShopClassify::fromDictionary(const QJsonObject& dictionary) {
    auto c = std::make_shared<JSShopClassify>();
    // The dictionary is applied first and "id" is written into classifyId afterwards, so "id"
    // overrides any "classifyId" key the object may carry.
    c->setValuesForKeysWithDictionary(dictionary);
    c->setValue(dictionary.value(QStringLiteral("id")), QStringLiteral("classifyId"));
    return c;
}
