/*
 * Wraps a stored login record, replacing a null record with an empty one and giving it an empty
 * profile when it has none, so every getter can reach the profile without a null check.
 */
#include "account/KXUserInfo.h"

#include "core/KXLog.h"

KXUserInfo::KXUserInfo(std::shared_ptr<JSLoginUserInfo> login)
    : m_login(login ? std::move(login) : std::make_shared<JSLoginUserInfo>()) {
    if (!m_login->profile)
        m_login->profile = std::make_shared<JSUserProfile>();
}

std::shared_ptr<JSUserProfile> KXUserInfo::detailProfile() const {
    return m_login->profile;
}

QString KXUserInfo::userId() const {
    const auto& id = m_login->profile->user_id;
    return KXLogging::describe(id ? QVariant(qlonglong(*id)) : QVariant());
}
