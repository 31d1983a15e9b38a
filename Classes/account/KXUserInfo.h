#pragma once
// The signed-in user's record as the account manager holds it: the stored login record
// (profile and login accounts).
#include "store/JSLoginUserInfo.h"

#include <memory>

class KXUserInfo {
  public:
    explicit KXUserInfo(std::shared_ptr<JSLoginUserInfo> login);
    std::shared_ptr<JSLoginUserInfo> loginInfo() const { return m_login; }
    std::shared_ptr<JSLoginUserInfo> detailInfo() const { return m_login; }
    // The profile of the login record (created empty when the record has none).
    std::shared_ptr<JSUserProfile> detailProfile() const;
    // The profile's user id as text ("(null)" when it has none).
    QString userId() const;

  private:
    std::shared_ptr<JSLoginUserInfo> m_login;
};
