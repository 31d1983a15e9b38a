#pragma once
// The names of login accounts: the platform names that key the account manager's map, the
// identifiers the server and the records use ("qq", "wechat", ...), and the share-and-login client's
// platform numbers. One table links the three (KXAccountManager::identifierWithPlatformName ...).
#include <QString>

namespace KXSNSPlatformName {

inline const QString QQ = QStringLiteral("kSNSPlatformName_QQ");
inline const QString Wechat = QStringLiteral("kSNSPlatformName_Wechat");
inline const QString Weibo = QStringLiteral("kSNSPlatformName_Weibo");
inline const QString Facebook = QStringLiteral("kSNSPlatformName_Facebook");
inline const QString Twitter = QStringLiteral("kSNSPlatformName_Twitter");
inline const QString Google = QStringLiteral("kSNSPlatformName_Google");
inline const QString Email = QStringLiteral("kSNSPlatformName_Email");
inline const QString Phone = QStringLiteral("kSNSPlatformName_Phone");
// A phone number sent for verification and not confirmed yet (kept in memory only).
inline const QString UnverifiedPhone = QStringLiteral("Unverified Phone");
// Not a platform: the name reported with a sign-in whose platform account was new to the server.
inline const QString FirstLogin = QStringLiteral("kSNSPlatformName_fisrtLogin");

// What shareTypeFromPlatformName answers for a name without a platform number.
inline constexpr int kNoShareType = 99;

} // namespace KXSNSPlatformName
