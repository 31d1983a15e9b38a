#pragma once
// The reward record of a server reply: one alert, one achievement, or a wrapper around several
// records. Filled by its own constructors, except the achievement list reply, which is mapped.
#include "net/JSONModel.h"

class JSONMapping;

class JSAchievement : public JSModel {
    TESSEL_JS_MODEL(JSAchievement)
  public:
    enum Type : qint32 { Alert = 0, Achievement = 1, Wrapper = 2 };

    JSInt achievement_id;
    JSInt alerts_id;
    JSText message;
    JSText function;
    JSText type;
    JSText data; // for a sign-in entry the number of signed days
    JSInt state;
    JSText created;
    JSInt user_id;
    JSInt coins;
    JSInt gems;
    JSInt num;
    JSText unit; // the property that num also fills
    JSList<JSAchievement> achievements;
    qint64 times = 0;
    qint32 achievementType = Alert;

    static QStringList getDaySignProperties();     // the stored sign-in record's keys
    static QStringList getAchievementProperties(); // the achievement list's keys ("id" renamed)
    // The achievement list reply's mapping: getAchievementProperties plus "id" → achievement_id.
    static JSONMapping achievementListMapping();

    static std::shared_ptr<JSAchievement> initWithAlertDictionary(const QJsonObject& dictionary);
    static std::shared_ptr<JSAchievement> initWithAchievementDictionary(const QJsonObject& dictionary);
    static std::shared_ptr<JSAchievement>
    initWithAchievementArray(const QList<std::shared_ptr<JSAchievement>>& records);

    bool isAlert() const { return achievementType == Alert; }
    bool isAchievement() const { return achievementType == Achievement; }
    // Whether the reward is shown big: more than 10 coins, any gems, or an avatar, intro or
    // nickname edit.
    bool isHugeReward() const;
    // What the record rewards: "coins" and "gems" of at least 1, else unit: num, else "coins": 0;
    // and "times" when at least 1.
    QJsonObject getRewards() const;

  private:
    void fill(const QJsonObject& dictionary, const QString& idProperty);
};
