#pragma once
// The account manager: holds the signed-in user's record, keeps it in the preference store under
// "KeyAccountManager", and answers whether somebody is signed in ("keyIsLogin").
// Main thread only.
#include "account/KXUserInfo.h"

#include <QJsonObject>
#include <QJsonValue>
#include <memory>

class KXAccountManager {
  public:
    static inline const QString kRecordKey = QStringLiteral("KeyAccountManager");

    static KXAccountManager& sharedManager();
    // Fills KXLinks::account() so that Settings reaches the signed-in user.
    static void installLinks();

    bool isLogin() const;
    // Never null: without a stored record an empty one is made and kept.
    std::shared_ptr<KXUserInfo> currentUserInfo();
    // Copies every profile property (absent ones too) into the current record and stores it;
    // the signed-in state does not change.
    void updateUserDetailedProfile(const std::shared_ptr<JSUserProfile>& profile);
    void updateAssets(const QJsonObject& assets);
    void updateAssetsforCoins(const QJsonValue& coins);
    // Drops the stored record; the record in memory stays.
    void logout();
    void getPurchasedList() {}

    // Writes the current record to the preference store.
    void saveCurrentUserInfo();
    // Forgets the record held in memory (tests, sign-out of a process-wide state).
    void reset() { m_current.reset(); }

  private:
    KXAccountManager() = default;
    std::shared_ptr<KXUserInfo> m_current;
};
