#pragma once
// The social share-and-login client. The platforms' client libraries do not exist on the desktop:
// DesktopShareClient answers "not available"; tests use a recording fake.
#include "core/KXError.h"

#include <QImage>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

enum class SharePlatform { WechatSession, WechatTimeline, Sina, QQ, QZone, Facebook, Twitter, Google };

// The platforms' numbers as the app's screens and analytics know them (the "share type").
namespace ShareType {
inline constexpr int Sina = 1;
inline constexpr int QZone = 6;
inline constexpr int Facebook = 10;
inline constexpr int Twitter = 11;
inline constexpr int Google = 14;
inline constexpr int WechatSession = 22;
inline constexpr int WechatTimeline = 23;
inline constexpr int QQ = 24;

inline int of(SharePlatform platform) {
    switch (platform) {
    case SharePlatform::Sina:
        return Sina;
    case SharePlatform::QZone:
        return QZone;
    case SharePlatform::Facebook:
        return Facebook;
    case SharePlatform::Twitter:
        return Twitter;
    case SharePlatform::Google:
        return Google;
    case SharePlatform::WechatSession:
        return WechatSession;
    case SharePlatform::WechatTimeline:
        return WechatTimeline;
    case SharePlatform::QQ:
        return QQ;
    }
    return 0;
}

// The platform of a number; none for a number no platform has.
inline std::optional<SharePlatform> platform(int shareType) {
    for (SharePlatform p : {SharePlatform::Sina, SharePlatform::QZone, SharePlatform::Facebook,
                            SharePlatform::Twitter, SharePlatform::Google, SharePlatform::WechatSession,
                            SharePlatform::WechatTimeline, SharePlatform::QQ})
        if (of(p) == shareType)
            return p;
    return std::nullopt;
}
} // namespace ShareType

struct SharePlatformKeys {
    QString appKey;      // app id / app key / consumer key
    QString appSecret;   // never logged
    QString redirectUrl; // empty where the platform has none
};

struct ShareContent {
    QString title;
    QString text;
    QUrl url;
    QImage image;
};

struct ShareUser {
    QString uid;
    QString name;
    QString iconUrl;
    QString accessToken; // goes to the secret store, never to the log
    int gender = 0;      // the platform's own value, passed on as it came
};

class ShareClient {
  public:
    static inline const QString kErrorDomain = QStringLiteral("ShareClient");
    enum ErrorCode { NotAvailable = 1, NotConfigured = 2, Cancelled = 3 };

    using ShareCompletion = std::function<void(std::optional<KXError> error)>;
    using AuthCompletion = std::function<void(std::optional<ShareUser> user, std::optional<KXError> error)>;

    virtual ~ShareClient() = default;
    virtual void registerApp(const QString& appKey) = 0;
    virtual void setPlatform(SharePlatform platform, const SharePlatformKeys& keys) = 0;
    virtual bool isConfigured(SharePlatform platform) const = 0;
    // Whether the platform's own app is on this device.
    virtual bool isInstalled(SharePlatform platform) const = 0;
    // Completions run once, on the main thread; a cancelled share is an error, not a share.
    virtual void share(SharePlatform platform, const ShareContent& content, ShareCompletion completion) = 0;
    virtual void authorize(SharePlatform platform, AuthCompletion completion) = 0;
    virtual void cancelAuthorization(SharePlatform platform) = 0;
    // Whether an authorization of the platform is held (given and not cancelled).
    virtual bool isAuthorized(SharePlatform platform) const = 0;
    // A URL opened by another app; true when it was the client's.
    virtual bool handleOpenURL(const QUrl& url) = 0;
};
