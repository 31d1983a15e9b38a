/*
 * Maps the signed-in user's full profile JSON onto 49 fields through one descriptor and keeps the
 * values current as later replies arrive. Asset totals replace coins and gems, achievement rewards
 * add to them, and count replies refresh the comic and series counts. Higher-layer services (the
 * purchase-list request, the count request and a toast) come through one shared Links record whose
 * members may be empty, so each caller checks a member before calling it. transitionToUserInfo
 * copies the profile into the other-user model by field name.
 */
#include "store/JSUserProfile.h"

#include "foundation/Settings.h"
#include "net/FieldTable.h"
#include "net/JSONTransform.h"
#include "store/JSUserInfo.h"

const ModelDescriptor& JSUserProfile::staticDescriptor() {
    using P = JSUserProfile;
    // Built once on the first call and shared afterwards. The 25 entries after the account block
    // are the fields that JSUserInfo lacks or shares only in part.
    static const ModelDescriptor d =
        ModelDescriptor::of<P>("JSUserProfile", {
                                                    field("avatar", &P::avatar),
                                                    field("coins", &P::coins),
                                                    field("comic_count", &P::comic_count),
                                                    field("comment_notify", &P::comment_notify),
                                                    field("email", &P::email),
                                                    field("email_verified", &P::email_verified),
                                                    field("fans_count", &P::fans_count),
                                                    field("follows_count", &P::follows_count),
                                                    field("hide_all_comics", &P::hide_all_comics),
                                                    field("intro", &P::intro),
                                                    field("language", &P::language),
                                                    field("location", &P::location),
                                                    field("mobile", &P::mobile),
                                                    field("mobile_verified", &P::mobile_verified),
                                                    field("nickname", &P::nickname),
                                                    field("notify_sound", &P::notify_sound),
                                                    field("notify_sound_enabled", &P::notify_sound_enabled),
                                                    field("rated", &P::rated),
                                                    field("sex", &P::sex),
                                                    field("sfx", &P::sfx),
                                                    field("user_id", &P::user_id),
                                                    field("username", &P::username),
                                                    field("vibration", &P::vibration),
                                                    field("gems", &P::gems),
                                                    field("country", &P::country),
                                                    field("allow_favorite", &P::allow_favorite),
                                                    field("device", &P::device),
                                                    field("level", &P::level),
                                                    field("level_name", &P::level_name),
                                                    field("user_level", &P::user_level),
                                                    field("max_level", &P::max_level),
                                                    field("experience", &P::experience),
                                                    field("cur_exp", &P::cur_exp),
                                                    field("max_exp", &P::max_exp),
                                                    field("wear_p_id", &P::wear_p_id),
                                                    field("wear_p_url", &P::wear_p_url),
                                                    field("birthday", &P::birthday),
                                                    field("blood_type", &P::blood_type),
                                                    field("user_property", &P::user_property),
                                                    field("sys_tags", &P::sys_tags),
                                                    field("user_tags", &P::user_tags),
                                                    field("min_exp", &P::min_exp),
                                                    field("lty_free_time", &P::lty_free_time),
                                                    field("lty_nxt_coin", &P::lty_nxt_coin),
                                                    field("lty_pay_time", &P::lty_pay_time),
                                                    field("lty_tips", &P::lty_tips),
                                                    field("group_count", &P::group_count),
                                                    field("favorite_count", &P::favorite_count),
                                                    field("mycomic_count", &P::mycomic_count),
                                                });
    return d;
}

QStringList JSUserProfile::getProperties() {
    // 24 account keys plus these 23 give 47. user_property and sys_tags are the two descriptor
    // fields left out, so checkValueNull never gives them defaults.
    return JSUserInfo::accountPropertyKeys() +
           QStringList{QStringLiteral("level"),         QStringLiteral("level_name"),
                       QStringLiteral("user_level"),    QStringLiteral("max_level"),
                       QStringLiteral("experience"),    QStringLiteral("cur_exp"),
                       QStringLiteral("max_exp"),       QStringLiteral("wear_p_id"),
                       QStringLiteral("wear_p_url"),    QStringLiteral("birthday"),
                       QStringLiteral("blood_type"),    QStringLiteral("user_tags"),
                       QStringLiteral("min_exp"),       QStringLiteral("allow_favorite"),
                       QStringLiteral("country"),       QStringLiteral("device"),
                       QStringLiteral("lty_free_time"), QStringLiteral("lty_nxt_coin"),
                       QStringLiteral("lty_pay_time"),  QStringLiteral("lty_tips"),
                       QStringLiteral("group_count"),   QStringLiteral("favorite_count"),
                       QStringLiteral("mycomic_count")};
}

QStringList JSUserProfile::getStringProperties() {
    // Each of these 18 names is declared as a text field, and no other field is.
    return {QStringLiteral("avatar"),     QStringLiteral("email"),      QStringLiteral("intro"),
            QStringLiteral("language"),   QStringLiteral("location"),   QStringLiteral("mobile"),
            QStringLiteral("nickname"),   QStringLiteral("username"),   QStringLiteral("notify_sound"),
            QStringLiteral("country"),    QStringLiteral("device"),     QStringLiteral("level"),
            QStringLiteral("level_name"), QStringLiteral("experience"), QStringLiteral("wear_p_url"),
            QStringLiteral("birthday"),   QStringLiteral("blood_type"), QStringLiteral("lty_tips")};
}

QStringList JSUserProfile::allPropertyNames() {
    return staticDescriptor().propertyNames();
}

QString JSUserProfile::ensureNickname() {
    // A set nickname, even an empty one, is returned as it is. Only an unset one is replaced, and
    // after that the field counts as set.
    if (!nickname)
        nickname = QString();
    return *nickname;
}

void JSUserProfile::checkValueNull() {
    // Every text key is a text field and every other listed key but user_tags a number, so the
    // fields' own null rules give "" and 0.
    if (!user_tags || !user_tags->isArray())
        user_tags = QJsonValue(QJsonArray());
    // Covers only the 47 getProperties keys, so user_property and sys_tags can stay absent.
    fillAbsentValues(getProperties());
}

namespace {

// The integer value of an asset figure; none for a null or a value that is no number or text.
std::optional<qint64> assetValue(const QJsonValue& v) {
    // Numbers and booleans go straight to toInt64. If it gives no value, the caller leaves the
    // balance unchanged.
    if (v.isDouble() || v.isBool())
        return JSONTransform::toInt64(v);
    // Text is converted as well, and text that cannot be converted counts as 0: "120" gives 120
    // and "abc" gives 0.
    if (v.isString())
        return JSONTransform::toInt64(v).value_or(0);
    // Null, missing, list and object values give no value, so the callers keep the old balance.
    return std::nullopt;
}

} // namespace

void JSUserProfile::updateAssets(const QJsonObject& assets) {
    // Each key is handled on its own: {"coins": 50} sets coins to 50 and leaves gems as they were,
    // and {"coins": null} changes nothing.
    if (auto c = assetValue(assets.value(QStringLiteral("coins"))))
        coins = *c;
    if (auto g = assetValue(assets.value(QStringLiteral("gems"))))
        gems = *g;
}

void JSUserProfile::updateAssetsforCoins(const QJsonValue& value) {
    // Uses the same conversion for a bare value: 80 or "80" sets coins to 80, and null keeps the
    // old balance.
    if (auto c = assetValue(value))
        coins = *c;
}

bool JSUserProfile::checkForAchievement(const QJsonObject& data) {
    const QJsonValue achievementValue = data.value(QStringLiteral("achievement"));
    // A missing achievement, or one that is not an object, returns before any balance changes and
    // before any toast.
    if (!achievementValue.isObject())
        return false;
    const QJsonObject achievement = achievementValue.toObject();
    // Adds instead of replacing, and an unset balance or an absent reward counts as 0. Coins of
    // 100 with a reward of "20" give 120, and unset gems with no gems reward become 0, so gems are
    // set afterwards.
    coins = coins.value_or(0) + assetValue(achievement.value(QStringLiteral("coins"))).value_or(0);
    gems = gems.value_or(0) + assetValue(achievement.value(QStringLiteral("gems"))).value_or(0);
    // When toText gives nothing the message is an empty text, and the toast is still shown.
    const QString message =
        JSONTransform::toText(achievement.value(QStringLiteral("message"))).value_or(QString());
    // Without an installed toast service, the reward is still applied and true is still returned.
    if (links().showToast)
        links().showToast(message);
    return true;
}

void JSUserProfile::updateComicGroupCount(const QJsonObject& data) {
    const QJsonValue comics = data.value(QStringLiteral("mycomic_count"));
    // Null and missing values are skipped, so a reply without the key never clears a count. The
    // value goes through setValue and gets the field's own conversion.
    if (!comics.isUndefined() && !comics.isNull())
        setValue(comics, QStringLiteral("mycomic_count"));
    const QJsonValue groups = data.value(QStringLiteral("mygroup_count"));
    // The reply's key differs from the field name: {"mygroup_count": 3} sets group_count to 3.
    if (!groups.isUndefined() && !groups.isNull())
        setValue(groups, QStringLiteral("group_count"));
}

void JSUserProfile::updateComicGroupCountFromNet() {
    // Does nothing until the service is installed. Any new counts come from that service, not from
    // a return value here.
    if (links().updateComicGroupCount)
        links().updateComicGroupCount();
}

std::shared_ptr<JSUserInfo> JSUserProfile::transitionToUserInfo() const {
    auto info = std::make_shared<JSUserInfo>();
    const ModelDescriptor& target = JSUserInfo::staticDescriptor();
    for (const QString& name : allPropertyNames()) {
        // Skips unset values and names that JSUserInfo lacks, such as country, device, min_exp or
        // mycomic_count; an unset profile value leaves the copy's field unset.
        if (!hasValueForKey(name) || !target.field(name))
            continue;
        // Copies through setValue, so each value passes through the JSUserInfo field's own
        // conversion. ranking is not a profile field and stays 0.
        info->setValue(valueForKey(name), name);
    }
    return info;
}

JSUserProfile::Links& JSUserProfile::links() {
    // Function-local static: one record for the whole program, created on first use. Its members
    // stay empty until something assigns them.
    static Links l;
    return l;
}
