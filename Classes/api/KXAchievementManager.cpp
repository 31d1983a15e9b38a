/*
 * Reads the reward part of a reply and applies its side effects. parseAchievementWith gathers
 * records from "alerts", "achievement" and "achievements", applies "assets" to the current
 * profile, and folds the records into one result. Alert records are merged by type, and each one
 * is passed to Settings::saveMyTaskBy. Achievement entries keyed as one-day or seven-day signs
 * also store the consecutive day count and a flat copy of the record in Preferences, flushed at
 * once. The stored copies are read back by the getters, and removeDaySignRecord clears the main
 * one.
 */
#include "api/KXAchievementManager.h"

#include "core/NotificationCenter.h"
#include "core/Preferences.h"
#include "foundation/KXFoundationNotifications.h"
#include "foundation/KXLinks.h"
#include "foundation/KXNumber.h"
#include "foundation/Settings.h"
#include "store/JSAchievement.h"
#include "store/JSUserProfile.h"

#include <QHash>
#include <QJsonValue>

namespace {

// Preference keys for three records: the last day-sign record of either kind, the last one-day
// record, and the last seven-day record.
const QString kDaySignKey = QStringLiteral("KeyDaySign");
const QString kDaySignRewardKey = QStringLiteral("KeyDaySignRewardData");
const QString kSevenDayRewardKey = QStringLiteral("KeySevenDayRewardData");

// Synchronizes after every write, so the value is flushed at once rather than left to the store.
void writeAndFlush(const QString& key, const QVariant& value) {
    Preferences::standard().setValue(key, value);
    Preferences::standard().synchronize();
}

// A missing key, or a value that is not a map, reads as an empty map.
QVariantMap readMap(const QString& key) {
    const QVariant value = Preferences::standard().value(key);
    return value.toMap();
}

// Steps 1 of storing a sign-in record: the consecutive day count, when the data reads as one.
void saveSignDays(const JSAchievement& record) {
    // A record without data leaves the stored day count as it was.
    if (!record.data)
        return;
    const qint64 days = KXNumber::integerValue(QVariant(*record.data));
    // Saves when integerValue gives a positive count, or saves 0 when the trimmed text is exactly
    // "0"; other results of 0 or below are ignored. For example, " 0 " stores 0, while a text
    // giving -2 stores nothing.
    if (days > 0 || record.data->trimmed() == QLatin1String("0"))
        Settings::saveTaskSignDays(days > 0 ? days : 0);
}

} // namespace

std::shared_ptr<JSAchievement> KXAchievementManager::parseAchievementWith(const QJsonObject& data) {
    QList<std::shared_ptr<JSAchievement>> records;
    const QJsonValue alerts = data.value(QLatin1String("alerts"));
    if (alerts.isArray())
        records = parseAlertData(alerts.toArray());
    const QJsonValue achievement = data.value(QLatin1String("achievement"));
    if (achievement.isObject())
        records += parseAchievementData(achievement.toObject());
    const QJsonValue achievements = data.value(QLatin1String("achievements"));
    if (achievements.isObject())
        records += parseAchievementData(achievements.toObject());
    // Assets are applied even when no records were found. A reply holding only "assets" still
    // updates the profile and returns null.
    parseAssetsOnly(data);

    if (records.isEmpty())
        return nullptr;
    // A single record is returned as is; two or more are wrapped by initWithAchievementArray in
    // the order they were gathered.
    if (records.size() == 1)
        return records.first();
    return JSAchievement::initWithAchievementArray(records);
}

void KXAchievementManager::parseAssetsOnly(const QJsonObject& data) {
    const QJsonValue assets = data.value(QLatin1String("assets"));
    if (!assets.isObject())
        return;
    updateAssets(assets.toObject());
    NotificationCenter::defaultCenter().post(KXFoundationNotification::UserProfileChanged);
}

void KXAchievementManager::updateAssets(const QJsonObject& assets) {
    const auto& link = KXLinks::account().currentProfile;
    // When no link is set, or the link returns no profile, the assets are dropped, but
    // UserProfileChanged is still posted.
    if (auto profile = link ? link() : nullptr)
        profile->updateAssets(assets);
    NotificationCenter::defaultCenter().post(KXFoundationNotification::UserProfileChanged);
}

QList<std::shared_ptr<JSAchievement>> KXAchievementManager::parseAlertData(const QJsonArray& alerts) {
    QList<std::shared_ptr<JSAchievement>> records;
    for (const QJsonValue& element : alerts) {
        if (!element.isObject())
            continue;
        auto record = JSAchievement::initWithAlertDictionary(element.toObject());
        records.append(record);
        // Called for every object element before merging, so each duplicate of a type reaches
        // saveMyTaskBy. A missing type or time is passed as an empty string.
        Settings::saveMyTaskBy(record->type.value_or(QString()), record->created.value_or(QString()));
    }
    return mergeAlerts(records);
}

QList<std::shared_ptr<JSAchievement>>
KXAchievementManager::mergeAlerts(const QList<std::shared_ptr<JSAchievement>>& alerts) {
    QList<std::shared_ptr<JSAchievement>> merged;
    QHash<QString, std::shared_ptr<JSAchievement>> byType;
    for (const auto& record : alerts) {
        // Records with no type or an empty type are left out of the result.
        if (!record || !record->type || record->type->isEmpty())
            continue;
        // The first record of a type keeps its place and absorbs the later ones: times adds up,
        // and missing gems or coins count as 0. It is changed in place, so the input list sees the
        // sums too. For example, gems 5 and then no gems give gems 5 and coins 0.
        const auto kept = byType.value(*record->type);
        if (!kept) {
            byType.insert(*record->type, record);
            merged.append(record);
            continue;
        }
        kept->times += record->times;
        kept->gems = kept->gems.value_or(0) + record->gems.value_or(0);
        kept->coins = kept->coins.value_or(0) + record->coins.value_or(0);
    }
    return merged;
}

QList<std::shared_ptr<JSAchievement>>
KXAchievementManager::parseAchievementData(const QJsonObject& achievements) {
    QList<std::shared_ptr<JSAchievement>> records;
    bool oneRecord = false;
    bool sevenDayMet = false;
    for (auto it = achievements.constBegin(); it != achievements.constEnd(); ++it) {
        // A non-object value means the object is one flat record rather than a map of named
        // records. It is noted here and handled after the loop.
        if (!it.value().isObject()) {
            oneRecord = true;
            continue;
        }
        auto record = JSAchievement::initWithAchievementDictionary(it.value().toObject());
        records.append(record);
        // Keys are visited in QJsonObject's sorted order. Once a seven-day sign is seen, later
        // one-day entries are not stored. A one-day entry met earlier is stored, then overwritten
        // under kDaySignKey.
        if (it.key().contains(QLatin1String("sevenday_sign"))) {
            sevenDayMet = true;
            handleSevenDaySign(*record);
        } else if (it.key().contains(QLatin1String("oneday_sign")) && !sevenDayMet) {
            handleDaySign(*record);
        }
    }
    // The whole object is also read as one record. It is stored through handleDaySign only when
    // its type contains "day_sign", which matches both one-day and seven-day types.
    if (oneRecord) {
        auto record = JSAchievement::initWithAchievementDictionary(achievements);
        if (record->type && record->type->contains(QLatin1String("day_sign")))
            handleDaySign(*record);
        records.append(record);
    }
    return records;
}

QVariantMap KXAchievementManager::daySignRecord(const JSAchievement& record) {
    QVariantMap stored;
    for (const QString& key : JSAchievement::getDaySignProperties()) {
        const QJsonValue value = record.valueForKey(key);
        // Null, undefined and empty-string values all become "", so the stored map always has
        // every day-sign key.
        if (value.isNull() || value.isUndefined() || (value.isString() && value.toString().isEmpty()))
            stored.insert(key, QString());
        else
            stored.insert(key, value.toVariant());
    }
    return stored;
}

// Writes the same flat record under both kDaySignKey and kDaySignRewardKey.
void KXAchievementManager::handleDaySign(const JSAchievement& record) {
    saveSignDays(record);
    const QVariantMap stored = daySignRecord(record);
    writeAndFlush(kDaySignKey, stored);
    saveDaySignInAnotherKey(stored);
}

// Writes kDaySignKey and kSevenDayRewardKey, and leaves the one-day reward key as it was.
void KXAchievementManager::handleSevenDaySign(const JSAchievement& record) {
    saveSignDays(record);
    const QVariantMap stored = daySignRecord(record);
    writeAndFlush(kDaySignKey, stored);
    saveSevenDaySignReWard(stored);
}

std::shared_ptr<JSAchievement> KXAchievementManager::getDaySignFromLocal() {
    const QVariantMap stored = readMap(kDaySignKey);
    // An empty or missing stored map gives null rather than an empty record.
    if (stored.isEmpty())
        return nullptr;
    return JSAchievement::initWithAchievementDictionary(QJsonObject::fromVariantMap(stored));
}

void KXAchievementManager::removeDaySignRecord() {
    // Removes only kDaySignKey; the two reward copies stay in the store.
    Preferences::standard().remove(kDaySignKey);
    Preferences::standard().synchronize();
}

void KXAchievementManager::saveDaySignInAnotherKey(const QVariantMap& record) {
    writeAndFlush(kDaySignRewardKey, record);
}

QVariantMap KXAchievementManager::getDaySignCoins() {
    return readMap(kDaySignRewardKey);
}

void KXAchievementManager::saveSevenDaySignReWard(const QVariantMap& record) {
    writeAndFlush(kSevenDayRewardKey, record);
}

QVariantMap KXAchievementManager::getSevenDaySignReWard() {
    return readMap(kSevenDayRewardKey);
}
