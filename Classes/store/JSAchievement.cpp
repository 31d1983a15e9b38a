/*
 * Describes JSAchievement's fields and builds alert, achievement and wrapper records from
 * dictionaries. The alert and achievement constructors share fill, which routes the reply's "id"
 * to the right field. The helpers that follow report whether a reward is large and what it grants.
 */
#include "store/JSAchievement.h"

#include "net/FieldTable.h"
#include "net/JSONMapping.h"

const ModelDescriptor& JSAchievement::staticDescriptor() {
    using A = JSAchievement;
    // The descriptor is built once. achievement_id is read from the "id" key. alerts_id,
    // achievements and times are marked manual().
    static const ModelDescriptor d =
        ModelDescriptor::of<A>("JSAchievement", {
                                                    field("achievement_id", &A::achievement_id).from("id"),
                                                    field("alerts_id", &A::alerts_id).manual(),
                                                    field("message", &A::message),
                                                    field("function", &A::function),
                                                    field("type", &A::type),
                                                    field("data", &A::data),
                                                    field("state", &A::state),
                                                    field("created", &A::created),
                                                    field("user_id", &A::user_id),
                                                    field("coins", &A::coins),
                                                    field("gems", &A::gems),
                                                    field("num", &A::num),
                                                    field("unit", &A::unit),
                                                    field("achievements", &A::achievements).manual(),
                                                    field("times", &A::times).manual(),
                                                });
    return d;
}

QStringList JSAchievement::getDaySignProperties() {
    return {QStringLiteral("type"), QStringLiteral("achievement_id"), QStringLiteral("coins"),
            QStringLiteral("gems"), QStringLiteral("message"),        QStringLiteral("created"),
            QStringLiteral("data"), QStringLiteral("state")};
}

QStringList JSAchievement::getAchievementProperties() {
    return {QStringLiteral("type"),  QStringLiteral("user_id"), QStringLiteral("num"),
            QStringLiteral("unit"),  QStringLiteral("data"),    QStringLiteral("message"),
            QStringLiteral("state"), QStringLiteral("created")};
}

JSONMapping JSAchievement::achievementListMapping() {
    return JSONMapping::withKeys<JSAchievement>(getAchievementProperties())
        .addRename(QStringLiteral("id"), QStringLiteral("achievement_id"));
}

// Null and undefined values are skipped. The "id" key goes to idProperty: alerts_id for alerts,
// achievement_id for achievements. After every key is set, a present num is written to the
// property unit names. For example, unit "coins" and num 5 set coins to 5 even if the dictionary
// had its own coins value.
void JSAchievement::fill(const QJsonObject& dictionary, const QString& idProperty) {
    for (auto it = dictionary.constBegin(); it != dictionary.constEnd(); ++it) {
        if (it.value().isNull() || it.value().isUndefined())
            continue;
        setValue(it.value(), it.key() == QLatin1String("id") ? idProperty : it.key());
    }
    if (num && unit)
        setValue(QJsonValue(*num), *unit);
}

std::shared_ptr<JSAchievement> JSAchievement::initWithAlertDictionary(const QJsonObject& dictionary) {
    auto a = std::make_shared<JSAchievement>();
    a->fill(dictionary, QStringLiteral("alerts_id"));
    // Every alert counts as one occurrence.
    a->times = 1;
    a->achievementType = Alert;
    return a;
}

std::shared_ptr<JSAchievement> JSAchievement::initWithAchievementDictionary(const QJsonObject& dictionary) {
    auto a = std::make_shared<JSAchievement>();
    a->fill(dictionary, QStringLiteral("achievement_id"));
    // Absent state and gems default to 0 for achievements.
    if (!a->state)
        a->state = 0;
    if (!a->gems)
        a->gems = 0;
    a->achievementType = Achievement;
    return a;
}

// A wrapper carries only the records and its type.
std::shared_ptr<JSAchievement>
JSAchievement::initWithAchievementArray(const QList<std::shared_ptr<JSAchievement>>& records) {
    auto a = std::make_shared<JSAchievement>();
    a->achievements = records;
    a->achievementType = Wrapper;
    return a;
}

// Absent coins or gems count as 0. For example, 10 coins is not huge but 11 is.
bool JSAchievement::isHugeReward() const {
    if (coins.value_or(0) > 10)
        return true;
    if (gems.value_or(0) >= 1)
        return true;
    return type && (*type == QLatin1String("edit_avatar") || *type == QLatin1String("edit_intro") ||
                    *type == QLatin1String("edit_nickname"));
}

// Coins and gems below 1 are left out. For example, with coins 0, no gems, unit "x" and num 3, the
// result is {"x": 3}; with no unit it is {"coins": 0}. An alert adds "times": 1.
QJsonObject JSAchievement::getRewards() const {
    QJsonObject r;
    if (coins && *coins >= 1)
        r.insert(QStringLiteral("coins"), *coins);
    if (gems && *gems >= 1)
        r.insert(QStringLiteral("gems"), *gems);
    if (r.isEmpty()) {
        if (unit && num)
            r.insert(*unit, *num);
        else
            r.insert(QStringLiteral("coins"), 0);
    }
    if (times >= 1)
        r.insert(QStringLiteral("times"), times);
    return r;
}
