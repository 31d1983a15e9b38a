#pragma once
// A settings page whose switches edit the signed-in user's server profile (the General,
// Notification and Privacy pages). A flip of a row whose key names a profile field sends that
// field with user_edit; only after the server accepts is the value written into the shared
// profile and "UserProfileChangedNotificaiton" posted. A refused change puts the switch back and
// shows the error.
//
//   class NotificationController : public SettingProfilePage { ... };   // keys name the fields
#include "uikit/SettingController.h"

#include <QVariantMap>
#include <memory>

class JSUserProfile;

class SettingProfilePage : public SettingController {
    Q_OBJECT
  public:
    using SettingController::SettingController;

    // The signed-in user's profile, read live each time (null when there is none).
    static std::shared_ptr<JSUserProfile> userProfile();
    // The profile's integer field under the key, 0 when absent.
    static int profileFlag(const QString& key);
    // The parameters the next updateUserInfo sends: one key and its new value as text.
    QVariantMap pramas() const { return m_pramas; }

    void registerCells(TableView* tableView) override;

  protected:
    // Sends pramas with user_edit; the block gets whether the server accepted it.
    void updateUserInfo(std::function<void(bool accepted)> done);
    // The shared rule for a profile switch; `accepted` runs after the profile took the new value.
    void handleProfileSwitch(const Notification& notification, std::function<void()> accepted = {});

    QVariantMap m_pramas;
};
