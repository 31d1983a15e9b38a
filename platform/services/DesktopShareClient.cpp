/*
 * Stores the app key and each platform's keys in a hash keyed by the enum's int value. Every share
 * and sign-in calls its completion later on the main thread with a "not available" error, and the
 * query methods report nothing installed or authorized.
 */
#include "services/DesktopShareClient.h"

#include "core/Dispatch.h"
#include "core/Localization.h"

void DesktopShareClient::registerApp(const QString& appKey) {
    appKey_ = appKey;
}

void DesktopShareClient::setPlatform(SharePlatform platform, const SharePlatformKeys& keys) {
    // A later call for the same platform replaces its keys.
    platforms_.insert(int(platform), keys);
}

bool DesktopShareClient::isConfigured(SharePlatform platform) const {
    const auto it = platforms_.constFind(int(platform));
    // A platform counts as configured only when its keys carry a non-empty app key.
    return it != platforms_.constEnd() && !it->appKey.isEmpty();
}

bool DesktopShareClient::isInstalled(SharePlatform) const {
    return false;
}

QString DesktopShareClient::platformName(SharePlatform platform) {
    switch (platform) {
    case SharePlatform::WechatSession:
        return QStringLiteral("WeChat");
    case SharePlatform::WechatTimeline:
        return QStringLiteral("WeChat Moments");
    case SharePlatform::Sina:
        return QStringLiteral("Sina Weibo");
    case SharePlatform::QQ:
        return QStringLiteral("QQ");
    case SharePlatform::QZone:
        return QStringLiteral("QZone");
    case SharePlatform::Facebook:
        return QStringLiteral("Facebook");
    case SharePlatform::Twitter:
        return QStringLiteral("Twitter");
    case SharePlatform::Google:
        return QStringLiteral("Google");
    }
    // Reached only for values outside the listed enumerators, giving an empty name.
    return {};
}

KXError DesktopShareClient::notAvailableError(SharePlatform platform) {
    // The platform name fills the localized template, e.g. "QQ is not available on this device."
    return KXError(kErrorDomain, NotAvailable,
                   KXLocalizedString("%1 is not available on this device.").arg(platformName(platform)));
}

void DesktopShareClient::share(SharePlatform platform, const ShareContent&, ShareCompletion completion) {
    // With no completion nothing is posted.
    if (!completion)
        return;
    // Posted rather than called directly, so the completion always runs after share has returned.
    Dispatch::main([completion, platform]() { completion(notAvailableError(platform)); });
}

void DesktopShareClient::authorize(SharePlatform platform, AuthCompletion completion) {
    if (!completion)
        return;
    // One signs in with an account, not a timeline: QZone's authorization is the QQ account's.
    const SharePlatform account = platform == SharePlatform::QZone            ? SharePlatform::QQ
                                  : platform == SharePlatform::WechatTimeline ? SharePlatform::WechatSession
                                                                              : platform;
    // Authorizing QZone reports "QQ is not available on this device."
    Dispatch::main([completion, account]() { completion(std::nullopt, notAvailableError(account)); });
}

// Nothing is ever authorized, so there is nothing to cancel.
void DesktopShareClient::cancelAuthorization(SharePlatform) {}

bool DesktopShareClient::isAuthorized(SharePlatform) const {
    return false; // nothing is ever authorized here
}

bool DesktopShareClient::handleOpenURL(const QUrl&) {
    return false;
}
