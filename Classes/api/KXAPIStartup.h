#pragma once
// KXAPI's start-up, task and notice actions (static members; callers write KXAPI::<action>).
#include "api/KXAPICore.h"

#include <QJsonValue>
#include <QList>
#include <QStringList>
#include <QVariantMap>
#include <memory>

class JSAchievement;
class JSComic;
class JSMessage;
class JSTheme;
class JSTopicActivityModel;
class KXAsset;
class KXTask;

class KXAPIStartup {
  public:
    // App/sync: (data, reward, error). The sign-in day record of the reply is stored on every reply
    // that arrives, before its status is looked at. The parameter is not read.
    static void sync(KXRewardCompletion<QJsonValue> completion, const QVariantMap& parameter = {},
                     const QObject* owner = nullptr);
    // App/install: (data, error). The caller keeps "install_token" and "user_id".
    // installParameters() is what both the first run and the sign-out send: the device's brand
    // "apple", install UUID, type "1", name and first preferred language in lower case.
    static QVariantMap installParameters();
    static void install(KXResultCompletion<QJsonValue> completion, const QVariantMap& parameters,
                        const QObject* owner = nullptr);
    // App/get_sevenday_sign with the caller's keys: (data, reward, error).
    static void getSevenDaySignInfo(KXRewardCompletion<QJsonValue> completion, const QVariantMap& parameters,
                                    const QStringList& keys, const QObject* owner = nullptr);
    // App/get_update: the parameters travel unsigned; (every mapped object, envelope first, error).
    static void getUpdateWithParameters(const QVariantMap& parameters,
                                        KXResultCompletion<QList<std::shared_ptr<JSModel>>> completion,
                                        const QObject* owner = nullptr);
    // App/click_pencil: (error), nil on "ok".
    static void isShowOrnotsucessfulCompletion(KXErrorCompletion completion, const QObject* owner = nullptr);
    // User/achievement_list with the caller's keys: (achievements, error); the list is required.
    static void getAchievementData(KXResultCompletion<QList<std::shared_ptr<JSAchievement>>> completion,
                                   const QVariantMap& parameters, const QStringList& keys,
                                   const QObject* owner = nullptr);
    // User/get_theme: (theme, error).
    static void getThemeWithParameter(const QVariantMap& parameters,
                                      KXResultCompletion<std::shared_ptr<JSTheme>> completion,
                                      const QObject* owner = nullptr);
    // Comic/pos_news: (activities, error).
    static void getTopicActivityListWithParameter(
        const QVariantMap& parameters,
        KXResultCompletion<QList<std::shared_ptr<JSTopicActivityModel>>> completion,
        const QObject* owner = nullptr);
    // Comic/pos_comics: (comics, error).
    static void getTopicComicListWithParameter(const QVariantMap& parameters,
                                               KXResultCompletion<QList<std::shared_ptr<JSComic>>> completion,
                                               const QObject* owner = nullptr);
    // Comic/group_track: (messages, error). Page and size are sent only when both are 1 or more;
    // without a series id (0) nothing is sent and the completion gets an error at once.
    static void groupMessageWithGroupID(qint64 groupId, int page, int pageSize,
                                        KXResultCompletion<QList<std::shared_ptr<JSMessage>>> completion,
                                        const QObject* owner = nullptr);
    // Task/my_task: (assets, tasks, error); both are required. The parameter is not read.
    static void
    getTaskDataWith(const QVariantMap& parameter,
                    KXPairCompletion<std::shared_ptr<KXAsset>, QList<std::shared_ptr<KXTask>>> completion,
                    const QObject* owner = nullptr);
    // Task/task_receive: (error).
    static void upTaskMoneyDataWithParams(const QVariantMap& parameters, KXErrorCompletion completion,
                                          const QObject* owner = nullptr);
    // Task/game_house: (error).
    static void getDailyTopCellStatuscompletion(KXErrorCompletion completion, const QObject* owner = nullptr);
    // Notification/notification_page: (data "notification_status", error); the field is required.
    static void messageListCompletion(KXResultCompletion<QJsonValue> completion,
                                      const QObject* owner = nullptr);
    // Notification/notification_category_page: (messages, error); the list is required.
    static void
    messageListOfCategoryAndParam(const QVariantMap& parameters,
                                  KXResultCompletion<QList<std::shared_ptr<JSMessage>>> completion,
                                  const QObject* owner = nullptr);

    // The sign-in day record of an App/sync reply's data: "day_num", "tessel_day" when present, and
    // "awardArray" with the seven day rewards in day order when "awardlist" is there.
    static QVariantMap signDayRecord(const QJsonValue& data);
};
