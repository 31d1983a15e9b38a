#pragma once
// The reply envelope of every server action: "status" ("ok" or not), "message" (a text, or on
// failure a dictionary with "message" and "key") and "data" (the payload as the server sent it).
#include "core/KXError.h"
#include "net/JSONModel.h"

class JSAchievement;

class JSResponse : public JSModel {
    TESSEL_JS_MODEL(JSResponse)
  public:
    JSText status;
    JSJson message;
    JSJson data;

    bool isOk() const { return status && *status == QLatin1String("ok"); }
    // The message as a text: the text itself, or the "message" entry of a dictionary; empty otherwise.
    QString messageText() const;
    // The reward part of the data (KXAchievementManager::parseAchievementWith). On an "ok" reply every
    // part takes effect; on any other reply only the asset totals are updated and nothing is returned.
    std::shared_ptr<JSAchievement> parseAchievement() const;
};
