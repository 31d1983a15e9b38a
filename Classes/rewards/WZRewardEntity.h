#pragma once
// The texts a reward HUD shows, and how an achievement type becomes a title, a reward line, a coin
// count and a task tip. A coin entity feeds the coin content, a sign-in entity the sign-in content
// (with the month's sign-in progress). Entities made from a reward record carry no button titles,
// so such a HUD shows only its close button; the preset entities carry fixed texts and titles.
#include <QJsonObject>
#include <QString>
#include <memory>

class JSAchievement;

class WZRewardEntity {
  public:
    virtual ~WZRewardEntity() = default;
    qint64 coinCount = 0; // kept, not shown
    // The entity's kind, for the log.
    virtual QString description() const { return QStringLiteral("WZRewardEntity"); }

    // "Publish successfully!" and the other titles by type; "Congratulations!" for any other.
    static QString assembleTitleWith(const QString& type);
    // "Coins +N" and "Gems +N" joined by "," (coins first).
    static QString assembleContentWith(const QJsonObject& rewards);
    // The coins a task of the type gives, followed by the localised "coins".
    static QString getRewardCoinsWith(const QString& type);
    // The tip of a task not done yet today.
    static QString getTaskTitleTipsWith(const QString& type);
};

class WZRewardCoinEntity : public WZRewardEntity {
  public:
    QString rewardTitle;
    QString rewardContent;
    QString rewardMainButtonTitle;
    QString rewardDetailButtonTitle;

    QString description() const override { return QStringLiteral("WZRewardCoinEntity"); }
    static std::shared_ptr<WZRewardCoinEntity> coinEntityWith(const std::shared_ptr<JSAchievement>& record);
    static std::shared_ptr<WZRewardCoinEntity> normalCoinEntity();
};

class WZRewardSignInEntity : public WZRewardEntity {
  public:
    static constexpr int kSevenDayCoins = 50;
    static constexpr int kMonthCoins = 300;

    QString rewardTitle;
    QString rewardContent;
    QString rewardMainButtonTitle;
    QString rewardDetailButtonTitle;
    qint64 signDayCurrent = 0;
    qint64 signDayMax = 0;
    QString sevenDayTitle;
    QString sevenDayReward;
    QString thirtyDayTitle;
    QString thirtyDayReward;

    QString description() const override { return QStringLiteral("WZRewardSignInEntity"); }
    // The days signed in a row come from "taskSignDays", the month's length from the calendar.
    static std::shared_ptr<WZRewardSignInEntity>
    signInEntityWith(const std::shared_ptr<JSAchievement>& record);
    static std::shared_ptr<WZRewardSignInEntity> normalSignInEntity();
};
