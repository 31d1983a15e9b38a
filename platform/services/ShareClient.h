#pragma once
// The social share-and-login client. The platforms' client libraries do not exist on the desktop:
// DesktopShareClient answers "not available"; tests use a recording fake.
#include "core/KXError.h"

#include <QImage>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

enum class SharePlatform { WechatSession, WechatTimeline, Sina, QQ, QZone, Facebook, Twitter };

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
    // A URL opened by another app; true when it was the client's.
    virtual bool handleOpenURL(const QUrl& url) = 0;
};
