#pragma once
// Turns the reward part of a reply's data ("alerts", "achievement", "achievements", "assets") into one
// reward record, updates the signed-in user's coins and gems, marks the day's tasks as done and keeps
// the last day-sign records in the preference store. Class methods only; main thread.
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QVariantMap>
#include <memory>
#include <optional>

class JSAchievement;

class KXAchievementManager {
  public:
    KXAchievementManager() = delete;

    // Null when the data carries no record; the record itself for one; a wrapper for several (alerts
    // first, then "achievement", then "achievements").
    static std::shared_ptr<JSAchievement> parseAchievementWith(const QJsonObject& data);
    // Only the "assets" part (an error reply's reward part).
    static void parseAssetsOnly(const QJsonObject& data);

    static QList<std::shared_ptr<JSAchievement>> parseAlertData(const QJsonArray& alerts);
    static QList<std::shared_ptr<JSAchievement>>
    mergeAlerts(const QList<std::shared_ptr<JSAchievement>>& alerts);
    static QList<std::shared_ptr<JSAchievement>> parseAchievementData(const QJsonObject& achievements);

    static void handleDaySign(const JSAchievement& record);
    static void handleSevenDaySign(const JSAchievement& record);
    static std::shared_ptr<JSAchievement> getDaySignFromLocal();
    static void removeDaySignRecord();
    static void saveDaySignInAnotherKey(const QVariantMap& record);
    static QVariantMap getDaySignCoins();
    static void saveSevenDaySignReWard(const QVariantMap& record);
    static QVariantMap getSevenDaySignReWard();

    // The stored form of a record: the eight day-sign keys, empty fields as "".
    static QVariantMap daySignRecord(const JSAchievement& record);

    // The signed-in user's coins and gems from a reply's "assets" ({"coins", "gems"}), then
    // KXFoundationNotification::UserProfileChanged.
    static void updateAssets(const QJsonObject& assets);
};
