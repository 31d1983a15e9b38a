// The account manager keeps the current profile up to date: a profile loaded again, balances, the
// avatar and nickname taken from a platform, and App/sync after a sign-in.
#include "account/KXAccountManager.h"
#include "account/KXAccountNotifications.h"
#include "account/KXAvatarFetch.h"

#include "api/KXAPI.h"
#include "api/KXAPINotifications.h"
#include "api/KXUploadManager.h"
#include "core/KXLog.h"
#include "core/NotificationCenter.h"
#include "core/Preferences.h"
#include "foundation/KXFoundationNotifications.h"
#include "foundation/Settings.h"
#include "store/JSAchievement.h"

namespace {

// The user an avatar or nickname change was started for is still the current one.
bool isStillCurrentUser(KXAccountManager& manager, qint64 userId) {
    return manager.currentUserInfo()->detailProfile()->user_id.value_or(0) == userId;
}

} // namespace

// A null profile leaves the stored one untouched; otherwise every property of the loaded profile
// is copied onto the current profile object in place, so holders of that object see the new
// values, and the result is saved at once.
void KXAccountManager::updateUserDetailedProfile(const std::shared_ptr<JSUserProfile>& profile) {
    if (!profile)
        return;
    const auto target = currentUserInfo()->detailProfile();
    target->copyValuesFrom(*profile, JSUserProfile::allPropertyNames(), false);
    storeUserInfoToFile();
}

void KXAccountManager::updateAssets(const QJsonObject& assets) {
    currentUserInfo()->detailProfile()->updateAssets(assets);
    // Each callback registered through followCoins runs on this post and re-reads the coin count.
    NotificationCenter::defaultCenter().post(KXFoundationNotification::UserProfileChanged);
}

void KXAccountManager::updateAssetsforCoins(const QJsonValue& coins) {
    currentUserInfo()->detailProfile()->updateAssetsforCoins(coins);
    NotificationCenter::defaultCenter().post(KXFoundationNotification::UserProfileChanged);
}

// The closure reads the profile from Settings on every UserProfileChanged post, not from the
// notification. It calls show only when there is a profile with a coin count. The owner is the key
// the observer is registered under.
void KXAccountManager::followCoins(QObject* owner, std::function<void(qint64 coins)> show) {
    NotificationCenter::defaultCenter().addObserver(
        owner, KXFoundationNotification::UserProfileChanged, [show = std::move(show)](const Notification&) {
            const std::shared_ptr<JSUserProfile> profile = Settings::getUserProfile();
            if (profile && profile->coins)
                show(*profile->coins);
        });
}

void KXAccountManager::moveFavoriteCount(int delta) {
    if (const std::shared_ptr<JSUserProfile> profile = Settings::getUserProfile())
        profile->favorite_count = std::max<qint64>(0, profile->favorite_count.value_or(0) + delta);
    // Posted even when Settings has no profile to change.
    NotificationCenter::defaultCenter().post(KXFoundationNotification::UserProfileChanged);
}

void KXAccountManager::updateUserAvatar(const QString& avatarUrl, const QString& nickname) {
    // Read once, before any request, so each asynchronous reply can check isStillCurrentUser
    // before it writes to the profile.
    const qint64 userId = currentUserInfo()->detailProfile()->user_id.value_or(0);
    if (!avatarUrl.isEmpty()) {
        // Three chained steps: the image bytes are fetched, uploaded for a key, and the key is
        // sent to the server. A failure at any step logs and ends the chain, and the profile's
        // avatar stays as it was.
        KXAvatarFetch::fetch(QUrl(avatarUrl), [this, userId](const QByteArray& jpeg,
                                                             std::optional<KXError> error) {
            if (error) {
                KXLog("[KXAccountManager updateUserAvatar] the avatar was not fetched: %@", error);
                return;
            }
            KXUploadManager::uploadUserAvatarWith(jpeg, [this, userId](const QJsonObject& reply,
                                                                       std::optional<KXError> uploadError) {
                const QString key = reply.value(QStringLiteral("key")).toString();
                // A reply without a "key" counts as a failure even when no error came back.
                if (uploadError || key.isEmpty()) {
                    KXLog("[KXAccountManager updateUserAvatar] the avatar was not uploaded: %@", uploadError);
                    return;
                }
                KXAPI::updateUserAvatarWithParameter(
                    {{QStringLiteral("avatar"), key}, {QStringLiteral("version"), 1}},
                    [this, userId, key](std::shared_ptr<JSResponse>, std::shared_ptr<JSAchievement>,
                                        std::optional<KXError> refused) {
                        if (refused) {
                            KXLog("[KXAccountManager updateUserAvatar] the avatar was refused: %@", refused);
                            return;
                        }
                        if (!isStillCurrentUser(*this, userId))
                            return; // somebody else signed in meanwhile
                        // The stored avatar is the upload key, not the URL the picture was fetched
                        // from.
                        currentUserInfo()->detailProfile()->avatar = key;
                        storeUserInfoToFile();
                        NotificationCenter::defaultCenter().post(
                            KXFoundationNotification::UserProfileChanged);
                    });
            });
        });
    }
    // The nickname request runs alongside the avatar chain; neither waits for the other.
    if (!nickname.isEmpty()) {
        KXAPI::editUser(
            [this, userId, nickname](QJsonValue, std::shared_ptr<JSAchievement>,
                                     std::optional<KXError> error) {
                if (error) {
                    KXLog("[KXAccountManager updateUserAvatar] the nickname was refused: %@", error);
                    return;
                }
                if (!isStillCurrentUser(*this, userId))
                    return;
                currentUserInfo()->detailProfile()->nickname = nickname;
                storeUserInfoToFile();
            },
            {{QStringLiteral("nickname"), nickname}});
    }
    // Saved right away, before any reply arrives; the replies save again when they change the
    // profile.
    storeUserInfoToFile();
}

void KXAccountManager::updateAvatarToQiNiuIfNeed(const QString& avatar) {
    // Only a value that begins with "http" is fetched and uploaded again. The empty nickname skips
    // the nickname request.
    if (avatar.startsWith(QLatin1String("http")))
        updateUserAvatar(avatar, {});
}

void KXAccountManager::sync() {
    KXAPI::sync([](QJsonValue data, std::shared_ptr<JSAchievement> reward, std::optional<KXError> error) {
        // A failed sync, or one with null or undefined data, leaves the daily view and the
        // preferences untouched.
        if (error || data.isUndefined() || data.isNull())
            return;
        if (reward)
            NotificationCenter::defaultCenter().post(KXAccountNotification::ShowDailyGiftView);
        NotificationCenter::defaultCenter().post(KXAPINotification::ReloadDaily);
        const QJsonObject flags = data.toObject();
        Preferences& prefs = Preferences::standard();
        // Each flag mirrors the reply. A present value is stored, and an absent or null one
        // removes the preference, so a flag from an earlier sync does not linger.
        for (const QString& key : {QStringLiteral("new_spdiy_out"), QStringLiteral("new_spdiy_in")}) {
            const QJsonValue value = flags.value(key);
            if (value.isUndefined() || value.isNull())
                prefs.remove(key);
            else
                prefs.setValue(key, value.toVariant());
        }
        // Written out once, after both keys are settled.
        prefs.synchronize();
    });
}
