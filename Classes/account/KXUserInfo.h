#pragma once
// The signed-in user's record as the account manager holds it: the stored login record
// (profile and login accounts).
#include "store/JSLoginUserInfo.h"

#include <memory>

class KXUserInfo {
  public:
    explicit KXUserInfo(std::shared_ptr<JSLoginUserInfo> login);
    std::shared_ptr<JSLoginUserInfo> loginInfo() const { return m_login; }
    // The profile of the login record (created empty when the record has none).
    std::shared_ptr<JSUserProfile> detailProfile() const;

  private:
    std::shared_ptr<JSLoginUserInfo> m_login;
};
