/*
 * Sends a profile switch change to the server and applies it locally only after the server accepts
 * it. handleProfileSwitch stores one key and value in m_pramas, and updateUserInfo posts them with
 * editUser. The callback writes the value into the shared profile, refreshes the items and posts a
 * profile change; it reloads the table whether or not the change was accepted.
 */
#include "profile/SettingProfilePage.h"

#include "api/KXAPI.h"
#include "core/Localization.h"
#include "foundation/KXFoundationNotifications.h"
#include "foundation/Settings.h"
#include "profile/SettingCells.h"
#include "store/JSUserProfile.h"
#include "uikit/KXUtilUI.h"

std::shared_ptr<JSUserProfile> SettingProfilePage::userProfile() {
    return Settings::getUserProfile();
}

// A missing profile gives 0, so the switches show off when no one is signed in.
int SettingProfilePage::profileFlag(const QString& key) {
    const auto profile = userProfile();
    return profile ? profile->valueForKey(key).toInt() : 0;
}

void SettingProfilePage::registerCells(TableView* tableView) {
    SettingCells::registerOn(tableView);
}

void SettingProfilePage::updateUserInfo(std::function<void(bool)> done) {
    QPointer<SettingProfilePage> self = this;
    KXAPI::editUser(
        [self, done](QJsonValue, std::shared_ptr<JSAchievement>, std::optional<KXError> error) {
            // The error toast shows even if the page has already gone.
            if (error)
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
            if (self && done)
                done(!error);
        },
        m_pramas, this);
}

void SettingProfilePage::handleProfileSwitch(const Notification& notification,
                                             std::function<void()> accepted) {
    const IndexPath indexPath = notification.userInfo.value(QStringLiteral("indexPath")).value<IndexPath>();
    const QString key = itemOfItems(m_keys, indexPath);
    const int status = notification.userInfo.value(QStringLiteral("status")).toInt();
    // A row without a key, or a status equal to the value already shown, sends no request.
    if (key.isEmpty() || status == itemAt(indexPath).toInt())
        return;
    m_pramas = {{key, QString::number(status)}};
    // This callback runs only while the page still exists, because done is called only when the
    // weak pointer is still set.
    updateUserInfo([this, key, status, accepted](bool ok) {
        if (ok) {
            if (const auto profile = userProfile())
                profile->setValue(QJsonValue(status), key);
            updateItems();
            NotificationCenter::defaultCenter().post(KXFoundationNotification::UserProfileChanged);
            if (accepted)
                accepted();
        }
        // A refusal shows the switch as the profile still has it.
        reloadTable();
    });
}
