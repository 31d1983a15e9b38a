/*
 * Maps the server's reply envelope to its three JSON fields and reads two things out of it: the
 * message as text, and the reward part of the data.
 */
#include "api/JSResponse.h"

#include "api/KXAchievementManager.h"
#include "net/FieldTable.h"

#include <QJsonObject>

const ModelDescriptor& JSResponse::staticDescriptor() {
    using R = JSResponse;
    // Built once, on first use, as a function-local static; each string is the JSON key its member
    // is filled from.
    static const ModelDescriptor d = ModelDescriptor::of<R>("JSResponse", {
                                                                              field("status", &R::status),
                                                                              field("message", &R::message),
                                                                              field("data", &R::data),
                                                                          });
    return d;
}

QString JSResponse::messageText() const {
    if (!message)
        return {};
    if (message->isString())
        return message->toString();
    if (message->isObject()) {
        const QJsonValue text = message->toObject().value(QLatin1String("message"));
        return text.isString() ? text.toString() : QString();
    }
    return {};
}

std::shared_ptr<JSAchievement> JSResponse::parseAchievement() const {
    // Missing or non-object data reads as an empty dictionary, so both reward parsers always
    // receive an object.
    const QJsonObject payload = data && data->isObject() ? data->toObject() : QJsonObject();
    if (isOk())
        return KXAchievementManager::parseAchievementWith(payload);
    KXAchievementManager::parseAssetsOnly(payload);
    return nullptr;
}
