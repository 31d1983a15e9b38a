/*
 * Turns achievement types and reward records into the texts a reward HUD shows. Titles, tips and
 * coin counts are chosen by matching the type string, with a default for any unmatched type.
 * Reward lines are built from the record's rewards object through localised templates whose "%@"
 * is filled in. Coin and sign-in entities come either from a record or as fixed presets. Sign-in
 * entities also read the stored days signed and the current month's length.
 */
#include "rewards/WZRewardEntity.h"

#include "core/Localization.h"
#include "foundation/KXUtil.h"
#include "foundation/Settings.h"
#include "store/JSAchievement.h"

namespace {

// JSON numbers arrive as doubles and are printed as whole numbers, so 20.0 becomes "20". Any other
// value goes through its variant's string form.
QString rewardNumberText(const QJsonValue& value) {
    if (value.isDouble())
        return QString::number(value.toInteger());
    return value.toVariant().toString();
}

// Looks up the template first, then swaps in the value. With the key as its own text, "Coins +%@,"
// and "20" give "Coins +20,".
QString filledIn(const char* key, const QString& value) {
    return KXLocalizedString(key).replace(QStringLiteral("%@"), value);
}

// A missing record or a missing type both give an empty type, which falls through to the default
// text.
QString typeOf(const std::shared_ptr<JSAchievement>& record) {
    return record && record->type ? *record->type : QString();
}

} // namespace

QString WZRewardEntity::assembleTitleWith(const QString& type) {
    const char* title = "Congratulations!";
    if (type == QLatin1String("comic_publish"))
        title = "Publish successfully!";
    else if (type == QLatin1String("comment_by"))
        title = "Add a comment successfully!";
    else if (type == QLatin1String("follow_by"))
        title = "Follow successfully!";
    else if (type == QLatin1String("like_comic_by"))
        title = "Like successfully!";
    else if (type == QLatin1String("edit_avatar"))
        title = "Edit avatar successfully!";
    else if (type == QLatin1String("edit_nickname"))
        title = "Edit nickname successfully!";
    else if (type == QLatin1String("edit_intro"))
        title = "Edit introductions successfully!";
    else if (type.contains(QLatin1String("day_sign")))
        title = "Sign in successfully!";
    else if (type == QLatin1String("comic_share"))
        title = "Share comic successfully!";
    else if (type == QLatin1String("rank_comic"))
        title = "Your comic is in the ranking!";
    else if (type == QLatin1String("rank_comment"))
        title = "You are in the comment ranking!";
    else if (type == QLatin1String("rank_like"))
        title = "You are in the like ranking!";
    else if (type == QLatin1String("rank_rating"))
        title = "You are in the author ranking!";
    else if (type == QLatin1String("register"))
        title = "Register succeed!";
    else if (type == QLatin1String("shareApp"))
        title = "Share app succeed!";
    return KXLocalizedString(title);
}

QString WZRewardEntity::assembleContentWith(const QJsonObject& rewards) {
    QString text;
    // The object's own order: "coins" before "gems".
    for (auto it = rewards.begin(); it != rewards.end(); ++it) {
        if (it.key() == QLatin1String("coins"))
            text += filledIn("Coins +%@,", rewardNumberText(it.value()));
        else if (it.key() == QLatin1String("gems"))
            text += filledIn("Gems +%@,", rewardNumberText(it.value()));
    }
    // Drops the trailing comma of the last part; an object with neither key yields an empty
    // string.
    if (!text.isEmpty())
        text.chop(1);
    return text;
}

QString WZRewardEntity::getRewardCoinsWith(const QString& type) {
    int coins = 0;
    if (type == QLatin1String("comic_publish"))
        coins = 15;
    else if (type == QLatin1String("comment_by"))
        coins = 10;
    else if (type == QLatin1String("follow_by") || type == QLatin1String("like_comic_by"))
        coins = 5;
    else if (type.contains(QLatin1String("day_sign")) || type == QLatin1String("comic_share") ||
             type == QLatin1String("shareApp"))
        coins = 20;
    // Unlisted types give 0, and no space is put between the number and the localised word, so
    // "edit_avatar" yields "0" followed by it directly.
    return QString::number(coins) + KXLocalizedString("coins");
}

QString WZRewardEntity::getTaskTitleTipsWith(const QString& type) {
    // Falls back to "Congratulations!" for types without a tip, so every type gets some text.
    const char* tip = "Congratulations!";
    if (type == QLatin1String("comic_publish"))
        tip = "Today have not published comic yet";
    else if (type == QLatin1String("comment_by"))
        tip = "Today have not commented comic yet";
    else if (type == QLatin1String("like_comic_by"))
        tip = "Today have not liked comic yet";
    else if (type == QLatin1String("comic_share"))
        tip = "Today have not shared comic yet";
    return KXLocalizedString(tip);
}

std::shared_ptr<WZRewardCoinEntity>
WZRewardCoinEntity::coinEntityWith(const std::shared_ptr<JSAchievement>& record) {
    auto entity = std::make_shared<WZRewardCoinEntity>();
    entity->rewardTitle = assembleTitleWith(typeOf(record));
    // A missing record contributes an empty rewards object, leaving the content empty. No button
    // titles are set here.
    entity->rewardContent = assembleContentWith(record ? record->getRewards() : QJsonObject());
    return entity;
}

std::shared_ptr<WZRewardCoinEntity> WZRewardCoinEntity::normalCoinEntity() {
    auto entity = std::make_shared<WZRewardCoinEntity>();
    entity->rewardTitle = KXLocalizedString("恭喜你");
    entity->rewardContent = KXLocalizedString("金币+10000");
    entity->rewardMainButtonTitle = KXLocalizedString("去素材商店消费");
    entity->rewardDetailButtonTitle = KXLocalizedString("返回");
    return entity;
}

std::shared_ptr<WZRewardSignInEntity>
WZRewardSignInEntity::signInEntityWith(const std::shared_ptr<JSAchievement>& record) {
    auto entity = std::make_shared<WZRewardSignInEntity>();
    entity->rewardTitle = assembleTitleWith(typeOf(record));
    entity->rewardContent = assembleContentWith(record ? record->getRewards() : QJsonObject());
    entity->sevenDayTitle = KXLocalizedString("Total Sign In 7 Days");
    // The bonus amounts come from the class constants 50 and 300, put through the same "Coins +%@"
    // template.
    entity->sevenDayReward = filledIn("Coins +%@", QString::number(kSevenDayCoins));
    entity->thirtyDayTitle = KXLocalizedString("Sign In A Month");
    entity->thirtyDayReward = filledIn("Coins +%@", QString::number(kMonthCoins));
    // The days signed come from stored settings, and the maximum is the current month's day count,
    // so the progress bar's scale changes with the month.
    entity->signDayCurrent = Settings::getTaskSignDays();
    entity->signDayMax = KXUtil::getNumberOfDaysInMonth();
    return entity;
}

std::shared_ptr<WZRewardSignInEntity> WZRewardSignInEntity::normalSignInEntity() {
    auto entity = std::make_shared<WZRewardSignInEntity>();
    entity->rewardTitle = KXLocalizedString("恭喜你");
    entity->rewardContent = KXLocalizedString("金币+10000");
    entity->rewardMainButtonTitle = KXLocalizedString("使用金币");
    entity->sevenDayTitle = KXLocalizedString("连续签到7天");
    entity->sevenDayReward = KXLocalizedString("金币+50");
    entity->thirtyDayTitle = KXLocalizedString("连续签到30天");
    entity->thirtyDayReward = KXLocalizedString("金币+300");
    entity->signDayCurrent = 0;
    // The preset fixes the maximum at 30 and the progress at zero, whatever the month.
    entity->signDayMax = 30;
    return entity;
}
